#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "query-table/SetupWalk.h"

namespace cosim::querytable {

namespace {

// Kept to 32 bits, as the index holds it beside the record's number: a look-up compares the
// records of one hash anyway.
std::uint32_t callHash(std::string_view query, const Arguments& arguments) {
  std::size_t hash = std::hash<std::string_view>()(query);
  for (const std::string& argument : arguments) {
    hash = hash * 31 + std::hash<std::string_view>()(argument);
  }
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
  _index.reserve(_records.size());
  for (std::size_t i = 0; i < _records.size(); ++i) {
    _index.emplace_back(callHash(_records[i].query->name, _records[i].arguments),
                        static_cast<std::uint32_t>(i));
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
      numberBy(callHash(query, arguments), [&](const Record& record) {
        return record.query->name == query && record.arguments == arguments;
      });
  return number ? &_records[*number] : nullptr;
}

std::optional<std::size_t> SetupRecords::numberOf(const Query& query,
                                                  const Arguments& arguments) const {
  return numberBy(callHash(query.name, arguments), [&](const Record& record) {
    return record.query == &query && record.arguments == arguments;
  });
}

}  // namespace cosim::querytable
