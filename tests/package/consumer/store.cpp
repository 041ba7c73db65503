// Uses the settings store through <vorn/Database.h> alone, linked to the store's library
// only, as a program built against the installed package would. Exits non-zero on the first
// wrong answer.

#include <vorn/Database.h>

#include <iostream>
#include <list>
#include <map>
#include <string>

#include "Check.h"

using consumer::check;
using consumer::failures;

namespace {

// The int at "key", read as a program that walks the tree reads it.
int intAt(const Database& handle, const std::string& key) {
  const Database::GenericData* item = handle.item(key);
  if (item == nullptr || std::string(item->type()) != "int") return -1;
  return static_cast<const Database::Data<int>*>(item)->value();
}

}  // namespace

int main() {
  Database::rebuild([] {
    Database::Directory* settings =
        Database::Filler::addDirectory(*Database::Filler::root(), "Settings");
    Database::Directory* participant = Database::Filler::addDirectory(*settings, "Participant");
    Database::Filler::addValue(*participant, "Count", 3);
    Database::Filler::addLink(*settings, "Again", "/Settings/Participant");
  });
  Database tree;
  tree.set("/Settings/Participant/Name", "Fluid");

  const Database participant("/Settings/Again");
  check(participant.cwd() == "/Settings/Participant", "cwd through a link");
  check(intAt(participant, "Count") == 3, "the filler's value");
  check(participant.type("Name") == "string", "type");
  check(tree.exists("/Settings/Again/Count"), "exists");
  const std::map<std::string, std::string> entries{{"Again", "Directory"},
                                                   {"Participant", "Directory"}};
  check(Database("/Settings").getEntries() == entries, "getEntries");
  check(tree.findDirPaths("/Settings", false) ==
            std::list<std::string>{"/Settings/Again", "/Settings/Participant"},
        "findDirPaths");

  bool caught = false;
  try {
    tree.set("/Settings/Participant/Count/Deeper", 1);
  } catch (const Database::WrongType&) {
    caught = true;
  }
  check(caught, "WrongType for a value below a value");
  tree.remove("/Settings/Participant");
  caught = false;
  try {
    static_cast<void>(participant.getEntries());
  } catch (const Database::NotFound& error) {
    caught = std::string(error.what()).rfind("Exception: NotFound: ", 0) == 0;
  }
  check(caught, "NotFound through a handle on a removed directory");

  if (failures == 0) std::cout << "store consumer: all answers right\n";
  return failures == 0 ? 0 : 1;
}
