// Every query asked through the C interface answers as the C++ query does, over the whole walk
// of every example set-up: the same answer, or the status of the same error with its message.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "cosim/CosimulationSettingsC.h"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace {

using cosim::querytable::Answer;
using cosim::querytable::ArgumentKind;
using cosim::querytable::Arguments;
using cosim::querytable::Enumeration;

// What a C call gave: a status, and the answer or the first line of the message.
struct CResult {
  int status = COSIM_OK;
  Answer answer;
  std::string message;
};

// The message is that of the latest failure on this thread, so it has to be fetched before another
// C call can fail. The false only fills the answer's place; it means nothing unless the status is
// COSIM_OK.
CResult failed(int status) {
  return {status, false, cosim::testing::firstLine(cosim_last_error_message())};
}

// C enumerations answer by number; the C++ answer's setting name is not compared.
template <class T>
Answer toAnswer(T value) {
  if constexpr (std::is_enum_v<T>) {
    return Enumeration{"", static_cast<int>(value)};
  } else {
    return value;
  }
}

// T is the C type of the answer, taken from the table row. The call gets the address of a zeroed
// value, which is read only after COSIM_OK.
template <class T, class Call>
CResult callValue(Call&& call) {
  T value{};
  const int status = call(&value);
  return status == COSIM_OK ? CResult{status, toAnswer(value), ""} : failed(status);
}

// First the length alone, then the answer in a buffer of just that size.
template <class Call>
CResult callString(Call&& call) {
  std::size_t length = 0;
  // Even an empty answer needs a byte for its terminating null, so a buffer of size 0 has to be
  // too small. Any other status, COSIM_OK included, is handed on through failed().
  int status = call(nullptr, 0, &length);
  if (status != COSIM_BUFFER_TOO_SMALL) return failed(status);
  // An answer of 4 characters gets 5 bytes. The filling makes bytes that the call did not write
  // show up in the compared answer.
  std::vector<char> buffer(length + 1, 'x');
  status = call(buffer.data(), buffer.size(), &length);
  if (status != COSIM_OK) return failed(status);
  return {status, std::string(buffer.data(), length), ""};
}

// A list that a successful call returns belongs to the caller, so the names are copied out before
// it is freed. The early return on failure has no list to free.
template <class Call>
CResult callList(Call&& call) {
  cosim_list* list = nullptr;
  const int status = call(&list);
  if (status != COSIM_OK) return failed(status);
  std::size_t count = 0;
  cosim_list_count(list, &count);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = 0;
    cosim_list_item(list, i, nullptr, 0, &length);
    // The extra byte takes the terminating null, which the resize below cuts off again so that the
    // name compares equal to the C++ one.
    std::string name(length + 1, '\0');
    cosim_list_item(list, i, name.data(), name.size(), &length);
    name.resize(length);
    names.push_back(name);
  }
  cosim_list_free(list);
  return {status, names, ""};
}

// The walk gives its arguments as text. The cast relies on the C and C++ enumerations numbering
// the sides alike.
cosim_interface_side side(const std::string& text) {
  return static_cast<cosim_interface_side>(cosim::querytable::parseSide(text));
}

cosim_participant_type participantType(const std::string& text) {
  return static_cast<cosim_participant_type>(cosim::querytable::parseParticipantType(text));
}

// A row of the C table: the C++ query it answers for, whether each argument is a name, and
// the call of the C function.
enum class Slot { Name, Side, ParticipantType };

// Both views point at string literals that COSIM_QUERY makes from the row, so they stay valid
// without the row owning any text.
struct CRow {
  std::string_view cFunction;
  std::string_view query;
  std::vector<Slot> slots;
  std::function<CResult(const Arguments&)> call;
};

// COSIM_QUERY pastes a row's arguments column onto this prefix: NAME_SIDE(a) gives the slots Name
// and Side. The parameters a and b are not used.
#define COSIM_T_SLOTS_NONE \
  {}
#define COSIM_T_SLOTS_NAME(a) \
  { Slot::Name }
#define COSIM_T_SLOTS_NAMES(a, b) \
  { Slot::Name, Slot::Name }
#define COSIM_T_SLOTS_NAME_SIDE(a) \
  { Slot::Name, Slot::Side }
#define COSIM_T_SLOTS_NAMES_SIDE(a, b) \
  { Slot::Name, Slot::Name, Slot::Side }
#define COSIM_T_SLOTS_PARTICIPANT_TYPE \
  { Slot::ParticipantType }

// The C function's arguments from the walk's "given" ones, each followed by a comma.
#define COSIM_T_ARGUMENTS_NONE
// The indexes follow the order of the slots, so a side after two names is given[2].
#define COSIM_T_ARGUMENTS_NAME(a) given[0].c_str(),
#define COSIM_T_ARGUMENTS_NAMES(a, b) given[0].c_str(), given[1].c_str(),
#define COSIM_T_ARGUMENTS_NAME_SIDE(a) given[0].c_str(), side(given[1]),
#define COSIM_T_ARGUMENTS_NAMES_SIDE(a, b) given[0].c_str(), given[1].c_str(), side(given[2]),
#define COSIM_T_ARGUMENTS_PARTICIPANT_TYPE participantType(given[0]),

// The answer column picks the caller. Only VALUE carries a type, which becomes the template
// argument.
#define COSIM_T_CALL_VALUE(type) callValue<type>
#define COSIM_T_CALL_STRING callString
#define COSIM_T_CALL_LIST callList

// A row with NAME(a) and VALUE(bool) becomes callValue<bool> around a lambda that calls
// function(given[0].c_str(), out...). The pack lets one lambda serve all answers: one pointer for
// a value or a list, and buffer, size and length for a string.
#define COSIM_QUERY(family, function, query, arguments, answer)                                    \
  CRow{#function, #query, COSIM_T_SLOTS_##arguments, []([[maybe_unused]] const Arguments& given) { \
         return COSIM_T_CALL_##answer(                                                             \
             [&](auto... out) { return function(COSIM_T_ARGUMENTS_##arguments out...); });         \
       }},

// The rows are built once and never change, so the pointers that rowFor returns stay valid.
const std::vector<CRow>& cRows() {
  static const std::vector<CRow> rows = {
#include "cosim/Queries.def"
  };
  return rows;
}

Slot slotOf(ArgumentKind kind) {
  if (kind == ArgumentKind::Side) return Slot::Side;
  if (kind == ArgumentKind::ParticipantType) return Slot::ParticipantType;
  return Slot::Name;
}

// The name alone is not enough: queries that share a name but take different arguments need
// different rows. Null means that the C table has no row for the query.
const CRow* rowFor(const cosim::querytable::Query& query) {
  std::vector<Slot> slots;
  for (const ArgumentKind kind : query.arguments) slots.push_back(slotOf(kind));
  for (const CRow& row : cRows()) {
    if (row.query == query.name && row.slots == slots) return &row;
  }
  return nullptr;
}

// Mirrors the mapping of guard by the type names that the walk records; an unlisted type counts as
// COSIM_OTHER.
int statusOf(const std::string& errorType) {
  if (errorType == "Database::NotFound") return COSIM_NOT_FOUND;
  if (errorType == "Database::WrongType") return COSIM_WRONG_TYPE;
  if (errorType == "std::runtime_error") return COSIM_NOT_ACCEPTED;
  return COSIM_OTHER;
}

bool sameAnswer(const Answer& cAnswer, const Answer& cppAnswer) {
  const auto* cEnumeration = std::get_if<Enumeration>(&cAnswer);
  const auto* cppEnumeration = std::get_if<Enumeration>(&cppAnswer);
  // If only one answer is an enumeration, the variants hold different alternatives and the
  // comparison below gives false.
  if (cEnumeration != nullptr && cppEnumeration != nullptr) {
    return cEnumeration->value == cppEnumeration->value;
  }
  return cAnswer == cppAnswer;
}

TEST(CApiTable, HasOneRowForEachQuery) {
  std::set<std::string_view> functions;
  for (const cosim::querytable::Query& query : cosim::querytable::queries()) {
    const CRow* row = rowFor(query);
    ASSERT_NE(row, nullptr) << cosim::querytable::signature(query);
    functions.insert(row->cFunction);
  }
  // Each query has a row by now. Equal sizes rule out rows left over, and the set, which drops
  // duplicates, shows that no two queries share a C function.
  EXPECT_EQ(cRows().size(), cosim::querytable::queries().size());
  EXPECT_EQ(functions.size(), cosim::querytable::queries().size());
}

class CApiMatchesQueries : public ::testing::TestWithParam<const char*> {
 protected:
  // The settings tree is global, so an example left in it would leak into the next test.
  void TearDown() override { Database::clear(); }
};

TEST_P(CApiMatchesQueries, OverTheWholeWalk) {
  vorn::loadSettingsFile(std::string(VORN_EXAMPLES_DIR) + "/" + GetParam() + ".json");
  std::size_t answers = 0;
  std::size_t errors = 0;
  cosim::querytable::walkSetup([&](const cosim::querytable::Record& record) {
    // A query that the run does not ask has no answer to match.
    if (!record.asked()) return;
    // An ASSERT inside this lambda leaves only the lambda: the walk goes on with the next record.
    const CRow* row = rowFor(*record.query);
    ASSERT_NE(row, nullptr);
    const CResult result = row->call(record.arguments);
    const std::string call = cosim::querytable::signature(*record.query) + " with " +
                             ::testing::PrintToString(record.arguments);
    if (record.answer) {
      ++answers;
      ASSERT_EQ(result.status, COSIM_OK) << call << ": " << result.message;
      EXPECT_TRUE(sameAnswer(result.answer, *record.answer))
          << call << ": C " << cosim::querytable::answerText(result.answer) << ", C++ "
          << cosim::querytable::answerText(*record.answer);
    } else {
      ++errors;
      EXPECT_EQ(result.status, statusOf(record.error->type)) << call;
      EXPECT_EQ(result.message, record.error->message) << call;
    }
  });
  // Without these counts a walk that visited nothing would pass. The broken example must also
  // produce errors, or the error branch would go untested.
  EXPECT_GT(answers, 0u);
  if (std::string_view(GetParam()) == "broken") {
    EXPECT_GT(errors, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, CApiMatchesQueries,
                         ::testing::Values("conjugate-heat-transfer", "fluid-structure",
                                           "server-coupling", "broken"),
                         [](const ::testing::TestParamInfo<const char*>& example) {
                           // Test names may hold only letters, digits and underscores, so
                           // "fluid-structure" becomes "fluid_structure".
                           std::string name = example.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
