/*
 * Walks the set-up once on construction, keeping every record, and finds one again by query name
 * and arguments through a map to its position in the list.
 */
#include <string>
#include <string_view>
#include <utility>

#include "SetupWalk.h"

namespace cosim::catalog {

SetupRecords::SetupRecords() {
  walkSetup([this](const Record& record) {
    // The size before the push is the position this record is about to take, so the push must come
    // second.
    _index.emplace(std::make_pair(std::string(record.query->name), record.arguments),
                   _records.size());
    _records.push_back(record);
  });
}

const Record* SetupRecords::find(std::string_view query, const Arguments& arguments) const {
  const auto found = _index.find(std::make_pair(std::string(query), arguments));
  return found == _index.end() ? nullptr : &_records[found->second];
}

}  // namespace cosim::catalog
