// Uses the settings store through <vorn/Database.h> alone, linked to the store's library
// only, as a program built against the installed package would: it calls every operation
// that the header declares, but the typed lookup find<T>, which comes with the query library
// (main.cpp calls it), so that a declaration the library does not export fails to link here.
// Exits non-zero on the first wrong answer.

#include <vorn/Database.h>

#include <iostream>
#include <list>
#include <map>
#include <string>
#include <vector>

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
    Database::Filler::expect(16);
    Database::Directory* settings =
        Database::Filler::addDirectory(*Database::Filler::root(), "Settings");
    Database::Directory* participant = Database::Filler::addDirectory(*settings, "Participant");
    Database::Filler::addValue(*participant, "Count", 3);
    Database::Filler::addLink(*settings, "Again", "/Settings/Participant");
    Database::Directory* values = Database::Filler::addDirectory(*settings, "Values");
    Database::Filler::addValue(*values, "Real", 0.5);
    Database::Filler::addValue(*values, "Flag", true);
    Database::Filler::addValue(*values, "Text", std::string("text"));
    Database::Filler::addValue(*values, "Names", std::vector<std::string>{"a"});
    Database::Filler::addValue(*values, "Counts", std::vector<int>{1});
    Database::Filler::addValue(*values, "Reals", std::vector<double>{0.5});
    check(Database::Filler::holds(*values, "Reals"), "Filler::holds");
  });
  Database tree;
  tree.set("/Settings/Participant/Name", "Fluid");
  tree.mkdir("/Settings/Participant/Region");
  tree.set("/Settings/Participant/Extra/Reals", std::vector<double>{1.5});
  tree.set("/Settings/Participant/Extra/Real", 1.5);
  tree.set("/Settings/Participant/Extra/Flag", false);
  tree.set("/Settings/Participant/Extra/Text", std::string("text"));
  tree.set("/Settings/Participant/Extra/Names", std::vector<std::string>{"b"});
  tree.set("/Settings/Participant/Extra/Counts", std::vector<int>{2});
  tree.link("/Settings/Participant/Extra/Back", "/Settings/Participant");

  const Database participant("/Settings/Again");
  check(participant.cwd() == "/Settings/Participant", "cwd through a link");
  check(intAt(participant, "Count") == 3, "the filler's value");
  check(participant.type("Name") == "string", "type");
  check(tree.exists("/Settings/Again/Count"), "exists");
  const std::map<std::string, std::string> entries{
      {"Again", "Directory"}, {"Participant", "Directory"}, {"Values", "Directory"}};
  check(Database("/Settings").getEntries() == entries, "getEntries");
  check(Database("/Settings").getDirectoryNames() ==
            std::vector<std::string>{"Again", "Participant", "Values"},
        "getDirectoryNames");
  check(tree.findDirPaths("/Settings", false) ==
            std::list<std::string>{"/Settings/Again", "/Settings/Participant", "/Settings/Values"},
        "findDirPaths");

  // A walk over the tree: the children by name, a directory's through the node it holds.
  std::vector<Database::Child> children;
  Database("/Settings").listChildren(children);
  const Database::Directory* valuesDirectory =
      children.size() == 3 ? children[2].item->asDirectory() : nullptr;
  check(valuesDirectory != nullptr, "listChildren through a handle");
  if (valuesDirectory != nullptr) Database::listChildren(*valuesDirectory, children);
  check(children.size() == 6 && children[0].name == "Counts" && children[1].name == "Flag" &&
            children[1].item->type() == Database::storedTypeName<bool>(),
        "listChildren of a directory reached");
  Database("/Settings").readAhead(100);
  std::string dir;
  std::string leaf;
  Database::split("/Settings/Values/Real", dir, leaf);
  check(dir == "/Settings/Values" && leaf == "Real", "split");
  check(Database::escaped("a\x01") == "a\\x01", "escaped");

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
  Database::clear();
  check(!tree.exists("/Settings"), "clear");

  if (failures == 0) std::cout << "store consumer: all answers right\n";
  return failures == 0 ? 0 : 1;
}
