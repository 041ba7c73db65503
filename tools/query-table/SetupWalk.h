#pragma once
// The walk over a whole set-up: every query of the query table for every entity of the tree,
// each answer or error kept with the entity it belongs to.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cosim/AnswerOverrides.h"
#include "query-table/QueryTable.h"

namespace cosim::querytable {

/// The type name that a directory listing gives a directory.
inline constexpr char kDirectoryType[] = "Directory";

/// The groups of a report, in walk order.
enum class Section : std::uint8_t { Analysis, Output, Library, Participants, Interfaces };

/// "Analysis", "Output", "Library", "Participants", "Interfaces".
std::string_view sectionName(Section section);

/// One level of the entity that a record belongs to; the mapping control has no name.
struct ScopeEntry {
  EntityKind kind;
  std::string name;

  bool operator==(const ScopeEntry& other) const {
    return kind == other.kind && name == other.name;
  }
};

/// A value that many records hold at once, by one counted pointer: a set-up's records number
/// hundreds of thousands, and each of their shared parts costs a pointer, not two.
template <class T>
class Shared {
 public:
  /// None.
  Shared() = default;
  explicit Shared(T value) : _node(new Node{{1}, std::move(value)}) {}
  Shared(const Shared& other) noexcept : _node(other._node) {
    if (_node != nullptr) _node->uses.fetch_add(1, std::memory_order_relaxed);
  }
  Shared(Shared&& other) noexcept : _node(std::exchange(other._node, nullptr)) {}
  Shared& operator=(Shared other) noexcept {
    std::swap(_node, other._node);
    return *this;
  }
  ~Shared() {
    if (_node != nullptr && _node->uses.fetch_sub(1, std::memory_order_acq_rel) == 1) delete _node;
  }

  explicit operator bool() const { return _node != nullptr; }
  const T& operator*() const { return _node->value; }
  const T* operator->() const { return &_node->value; }
  /// The same value, not an equal one.
  bool isSameAs(const Shared& other) const { return _node == other._node; }

 private:
  struct Node {
    std::atomic<std::size_t> uses;
    const T value;
  };
  Node* _node = nullptr;
};

/// A list that the records of one entity share: a record holds a pointer rather than a copy,
/// and reads it as the list it holds.
template <class List>
class SharedList {
 public:
  /// The empty list.
  SharedList() = default;
  explicit SharedList(List list) : _list(std::move(list)) {}

  const List& list() const {
    static const List kEmpty;
    return _list ? *_list : kEmpty;
  }
  operator const List&() const { return list(); }  // NOLINT(google-explicit-constructor)

  std::size_t size() const { return list().size(); }
  bool empty() const { return list().empty(); }
  const typename List::value_type& operator[](std::size_t i) const { return list()[i]; }
  const typename List::value_type& back() const { return list().back(); }
  typename List::const_iterator begin() const { return list().begin(); }
  typename List::const_iterator end() const { return list().end(); }

  /// The same items; true at once for two records of one entity.
  friend bool operator==(const SharedList& left, const SharedList& right) {
    return left._list.isSameAs(right._list) || left.list() == right.list();
  }
  friend bool operator==(const SharedList& left, const List& right) { return left.list() == right; }

 private:
  Shared<List> _list;
};

/// The entity of a record, outermost first: {interface "FSI", transfer "Force"}.
using Scope = SharedList<std::vector<ScopeEntry>>;

/// A row of one of the program's tables, by its number: a record names its query and its
/// override in two bytes each where a pointer takes eight, and reads them as pointers.
template <class Row, const std::vector<Row>& (*table)()>
class TableRow {
 public:
  TableRow(const Row* row = nullptr)  // NOLINT(google-explicit-constructor)
      : _number(row == nullptr ? kNone : static_cast<std::uint16_t>(row - table().data())) {}

  operator const Row*() const {  // NOLINT(google-explicit-constructor)
    return _number == kNone ? nullptr : &table()[_number];
  }
  const Row* operator->() const { return *this; }
  const Row& operator*() const { return table()[_number]; }

 private:
  static constexpr std::uint16_t kNone = 0xFFFF;
  std::uint16_t _number;
};

/// A record's parts are a pointer each where they can be, and its small ones share one word:
/// the walk of the largest set-up holds every record at once.
struct Record {
  Section section;
  /// The arguments before this count are the names of the scope; the rest tell records of one
  /// entity apart (the side of getVariableName, the type of isServerParticipant).
  std::uint8_t scopedArguments;
  /// The answer came from a default: its optional setting is absent. False in a walk that
  /// skips the marks (DefaultMarks::Skipped).
  bool isDefault = false;
  /// A row of queries().
  TableRow<Query, queries> query;
  /// The override that gave the answer in place of the query's own settings or, for a record
  /// without answer and error, that made the run not ask the query; null otherwise.
  TableRow<settings::AnswerOverride, settings::answerOverrides> overriddenBy = nullptr;
  Scope scope;
  /// Shared with the record before where both have the same arguments, as the records of
  /// one entity mostly do.
  SharedList<Arguments> arguments;
  /// Empty when the query threw; "error" then says what. Few queries fail, so the error is
  /// held apart and a record that answers carries only an empty pointer.
  std::optional<Answer> answer;
  Shared<QueryError> error;

  /// False for a query that the run does not ask: it has neither answer nor error.
  bool asked() const { return answer || error; }
};

/// The records of a walk in walk order: a deque grows without moving what it holds, so the
/// largest set-up's records are never held twice while they are gathered.
using RecordList = std::deque<Record>;

/// Runs every query for every entity of the current tree, in report order, and hands each
/// record to "visit". A failing query is recorded and the walk goes on; where a listing
/// fails, the entities it would have named are skipped. A query that an override takes out of
/// the run (the end time of a steady analysis) is recorded as not asked.
void walkSetup(const std::function<void(const Record&)>& visit);

/// Takes over a record of the walk and gives back the record that stays, from which the walk
/// reads the names that a listing answers.
using RecordKeeper = std::function<const Record&(Record&&)>;

/// Whether a walk marks the answers that come from a default (Record::isDefault). Telling
/// looks the default's key up in the tree for every such answer: check, which shows no
/// mark, skips it.
enum class DefaultMarks : std::uint8_t { Marked, Skipped };

/// The same walk, handing each record over to "keep" rather than lending it.
void walkSetup(const RecordKeeper& keep, DefaultMarks marks = DefaultMarks::Marked);

/// An interface's name and one of its transfers' names.
using TransferName = std::pair<std::string, std::string>;

/// The records of each of "transfers" as the walk makes them, one transfer after the other,
/// for transfers that the walk passes over: a suppressed one, or one of an interface whose
/// listing of transfers fails.
void walkTransfers(const std::vector<TransferName>& transfers, const RecordKeeper& keep);

/// The child directories of "<participant>/Variable", which no query lists; empty when the
/// participant has no such directory.
std::vector<std::string> participantVariableNames(const std::string& participantName);

/// Every record of one walk, with look-up by query and arguments.
class SetupRecords {
 public:
  /// Walks the current tree.
  explicit SetupRecords(DefaultMarks marks = DefaultMarks::Marked);

  const RecordList& records() const { return _records; }

  /// The record of "query" with "arguments", or null when the walk did not run it; found by a
  /// hash of both, so that a look-up builds no string.
  const Record* find(std::string_view query, const Arguments& arguments) const;
  /// The number in records() of the record of that row of the query table with "arguments",
  /// or none: another walk's counterpart of a record, where two rows share a name.
  std::optional<std::size_t> numberOf(const Query& query, const Arguments& arguments) const;

  /// The answer of that record as T, or null when it is absent, failed or of another type.
  template <class T>
  const T* answer(std::string_view query, const Arguments& arguments) const {
    const Record* record = find(query, arguments);
    if (record == nullptr || !record->answer) return nullptr;
    return std::get_if<T>(&*record->answer);
  }

 private:
  template <class Matches>
  std::optional<std::size_t> numberBy(std::uint32_t hash, const Matches& matches) const;
  RecordList _records;
  /// The hash of each record's query and arguments with the record's number, sorted: eight
  /// bytes a record.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> _index;
};

}  // namespace cosim::querytable
