#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "query-table/SetupWalk.h"

namespace cosim::querytable {

namespace {

std::size_t nameHash(std::string_view name) { return std::hash<std::string_view>()(name); }

std::size_t argumentsHash(const Arguments& arguments) {
  std::size_t hash = arguments.size();
  for (const std::string& argument : arguments) hash = hash * 31 + nameHash(argument);
  return hash;
}

// The hash of a call from those of its query's name and of its arguments, which the records
// of one entity share. Kept to 32 bits, as the index holds it beside the record's number: a
// look-up compares the records of one hash anyway.
std::uint32_t callHash(std::size_t query, std::size_t arguments) {
  const std::size_t hash = query * 0x9E3779B97F4A7C15U + arguments;
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

using IndexEntry = std::pair<std::uint32_t, std::uint32_t>;

// Sorts "entries", made in ascending order of their numbers, by hash and then number: a
// stable sort on the hash a byte at a time keeps the numbers of one hash in order, in four
// passes over the entries where a comparison sort makes about log n.
void sortByHash(std::vector<IndexEntry>& entries) {
  std::vector<IndexEntry> sorted(entries.size());
  for (unsigned shift = 0; shift < 32; shift += 8) {
    std::array<std::size_t, 257> starts{};
    for (const IndexEntry& entry : entries) ++starts[((entry.first >> shift) & 0xFFU) + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    for (const IndexEntry& entry : entries)
      sorted[starts[(entry.first >> shift) & 0xFFU]++] = entry;
    entries.swap(sorted);
  }
}

}  // namespace

SetupRecords::SetupRecords(DefaultMarks marks) {
  walkSetup(RecordKeeper([this](Record&& record) -> const Record& {
              _records.push_back(std::move(record));
              return _records.back();
            }),
            marks);
  // Each row's name is hashed once, and each list of arguments once for the records that
  // share it, which follow one another.
  const std::vector<Query>& table = queries();
  std::vector<std::size_t> rowHashes;
  rowHashes.reserve(table.size());
  for (const Query& query : table) rowHashes.push_back(nameHash(query.name));
  const Arguments* hashed = nullptr;
  std::size_t hashOfArguments = 0;
  _index.reserve(_records.size());
  for (std::size_t i = 0; i < _records.size(); ++i) {
    const Record& record = _records[i];
    const Arguments& arguments = record.arguments;
    if (&arguments != hashed) {
      hashed = &arguments;
      hashOfArguments = argumentsHash(arguments);
    }
    const std::size_t row = static_cast<std::size_t>(record.query - table.data());
    _index.emplace_back(callHash(rowHashes[row], hashOfArguments), static_cast<std::uint32_t>(i));
  }
  sortByHash(_index);
}

template <class Matches>
std::optional<std::size_t> SetupRecords::numberBy(std::uint32_t hash,
                                                  const Matches& matches) const {
  auto at = std::lower_bound(_index.begin(), _index.end(), std::make_pair(hash, std::uint32_t{0}));
  for (; at != _index.end() && at->first == hash; ++at) {
    if (matches(_records[at->second])) return at->second;
  }
  return std::nullopt;
}

const Record* SetupRecords::find(std::string_view query, const Arguments& arguments) const {
  const std::optional<std::size_t> number =
      numberBy(callHash(nameHash(query), argumentsHash(arguments)), [&](const Record& record) {
        return record.query->name == query && record.arguments == arguments;
      });
  return number ? &_records[*number] : nullptr;
}

std::optional<std::size_t> SetupRecords::numberOf(const Query& query,
                                                  const Arguments& arguments) const {
  return numberBy(callHash(nameHash(query.name), argumentsHash(arguments)),
                  [&](const Record& record) {
                    return record.query == &query && record.arguments == arguments;
                  });
}

}  // namespace cosim::querytable
