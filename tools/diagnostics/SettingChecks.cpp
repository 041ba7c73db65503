// The first pass of check: the stored tree against the catalogue, key by key. The query walk
// comes after it and adds what only the queries can tell.

#include "diagnostics/SettingChecks.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "diagnostics/FileExamples.h"
#include "diagnostics/References.h"
#include "diagnostics/StoreErrors.h"
#include "diagnostics/Suggestions.h"
#include "diagnostics/TreeValues.h"
#include "nlohmann/json.hpp"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"

namespace cosim::diagnostics {

namespace {

constexpr char kOneWayKey[] = "/Settings/IsOptimizedOneWay";
constexpr char kAnalysisTypeKey[] = "/Settings/AnalysisType";
constexpr char kStepsKey[] = "/Settings/NumberOfSteps";

// The keys whose queries answer an unsigned count: a negative number comes back huge.
constexpr std::string_view kCountKeys[] = {kStepsKey, "/Settings/MaximumIterations",
                                           "/Settings/MinimumIterations"};

// The levels of a transfer's directory: "/Settings/CouplingInterface/I/DataTransfer/T".
constexpr std::size_t kTransferDepth = 5;

// The raw text of a value in the file, shortened for a message.
std::string sourceText(const vorn::SourceMap& source, const std::string& key) {
  const vorn::SourceEntry* entry = source.find(key);
  if (entry == nullptr) return "";
  std::string text = source.text().substr(entry->value.offset, entry->value.length);
  if (text.size() > 40 || text.find('\n') != std::string::npos) return "";
  return text;
}

std::string numberText(double value) { return querytable::answerText(querytable::Answer(value)); }

// The transfer directory that "key" lies in, or empty.
std::string transferOf(const std::string& key) {
  const std::vector<std::string_view> levels = settings::patternLevels(key);
  if (levels.size() <= kTransferDepth || levels[1] != "CouplingInterface" ||
      levels[3] != "DataTransfer") {
    return "";
  }
  std::string transfer;
  for (std::size_t i = 0; i < kTransferDepth; ++i) transfer += "/" + std::string(levels[i]);
  return transfer;
}

// The settings that an optimized one-way analysis overrides.
bool oneWayOverrides(const std::string& key) {
  if (key == "/Settings/MaximumIterations" || key == "/Settings/MinimumIterations") return true;
  const std::string transfer = transferOf(key);
  if (transfer.empty()) return false;
  const std::string rest = key.substr(transfer.size() + 1);
  return rest == "RampingOption" || rest == "RelaxationFactor" || rest == "Stabilization/Option";
}

// The JSON text of the string or truth value at "key", when it is one that its key accepts.
std::string acceptedValueText(const std::string& key) {
  if (const bool* flag = storedValue<bool>(key)) return *flag ? "true" : "false";
  const std::string* text = storedValue<std::string>(key);
  const settings::SettingKey* known = settings::findSettingKey(key);
  if (text == nullptr || known == nullptr) return "";
  if (!known->accepted.empty() && !known->othersAccepted &&
      std::find(known->accepted.begin(), known->accepted.end(), *text) == known->accepted.end()) {
    return "";
  }
  return nlohmann::json(*text).dump();
}

class FirstPass {
 public:
  FirstPass(const vorn::SourceMap& source, const SettingsFacts& facts)
      : _source(source), _facts(facts) {}

  std::vector<SettingFinding> run() {
    walk("/");
    for (BrokenReference& reference : brokenReferences()) {
      std::string identity = "reference:" + pointerOf(reference.diagnostic.place);
      add(std::move(identity), std::move(reference.diagnostic), std::move(reference.referencedKey));
    }
    return std::move(_found);
  }

 private:
  void add(std::string identity, Diagnostic diagnostic, std::string referencedKey = "") {
    const std::string why = hiddenBecause(diagnostic.place.key);
    if (!why.empty()) {
      if (diagnostic.severity == Severity::Warning) return;  // a suspect value nothing reads
      diagnostic.severity = Severity::Warning;
      diagnostic.notes.push_back("no query reads it while " + why +
                                 "; it is an error once it is read");
    }
    _found.push_back({std::move(identity), std::move(diagnostic), std::move(referencedKey)});
  }

  void walk(const std::string& directory) {
    const std::string prefix = directory == "/" ? "/" : directory + "/";
    for (const auto& [name, typeName] : Database(directory).getEntries()) {
      const std::string key = prefix + name;
      const KeyFacts known = _facts.describeValue(key);
      if (typeName == querytable::kDirectoryType) {
        if (!known.storedType.empty() && known.storedType != typeName) {
          add("type:" + key, wrongTypeDiagnostic(key, known.storedType, typeName, _source));
        } else if (settings::isDescribedDirectory(key)) {
          walk(key);
        }
        continue;
      }
      // A link is followed by the queries, and judged where it leads.
      if (typeName == "link") continue;
      if (known.type.empty() && settings::isDescribedDirectory(key)) {
        add("type:" + key, wrongTypeDiagnostic(key, querytable::kDirectoryType, typeName, _source));
        continue;
      }
      if (known.storedType.empty()) continue;
      // The listing names the stored type: the value is read once, as that type.
      if (typeName != known.storedType) {
        add("type:" + key, wrongTypeDiagnostic(key, known.storedType, typeName, _source));
      } else if (typeName == storedTypeName(static_cast<const std::string*>(nullptr))) {
        if (const std::string* text = storedValue<std::string>(key)) checkString(key, *text, known);
      } else if (typeName == storedTypeName(static_cast<const int*>(nullptr))) {
        if (const int* count = storedValue<int>(key)) checkCount(key, *count);
      } else if (typeName == storedTypeName(static_cast<const double*>(nullptr))) {
        if (const double* number = storedValue<double>(key)) checkNumber(key, *number);
      }
    }
  }

  void checkString(const std::string& key, const std::string& value, const KeyFacts& known) {
    if (known.acceptedStrings.empty()) return;
    if (std::find(known.acceptedStrings.begin(), known.acceptedStrings.end(), value) !=
        known.acceptedStrings.end()) {
      return;
    }
    add("string:" + key, unacceptedDiagnostic(key, value, known.acceptedStrings));
  }

  void checkCount(const std::string& key, int count) {
    const bool isCount =
        std::find(std::begin(kCountKeys), std::end(kCountKeys), key) != std::end(kCountKeys);
    if (isCount && count < 0) {
      Diagnostic diagnostic;
      diagnostic.rule = Rule::NegativeCount;
      diagnostic.place = {key};
      diagnostic.message = quoted(nameOf(key)) + " is " + std::to_string(count) +
                           ": its query reads a count without a sign and answers " +
                           std::to_string(static_cast<unsigned int>(count));
      diagnostic.help = "write a count of 0 or more";
      add("plausible:" + key, std::move(diagnostic));
    } else if (key == kStepsKey && count == 0) {
      const std::string* analysis = storedValue<std::string>(kAnalysisTypeKey);
      if (analysis == nullptr || *analysis != "Transient") return;
      warn(Rule::NoTimeSteps, key, "a transient analysis of 0 steps runs no time step");
    }
  }

  void checkNumber(const std::string& key, double value) {
    const std::string name = nameOf(key);
    const bool inTransfer = !transferOf(key).empty();
    if (inTransfer && name == "RelaxationFactor" && !(value > 0.0 && value <= 1.0)) {
      warn(Rule::RelaxationFactor, key,
           "the relaxation factor " + numberText(value) + " is not in (0, 1]",
           "1 takes the new values as they are; smaller factors damp them");
    } else if (inTransfer && name == "ConvergenceTarget" && !(value > 0.0)) {
      warn(Rule::ConvergenceTarget, key,
           "the convergence target " + numberText(value) +
               " is not positive, so the transfer never converges");
    } else if (name == "PoorIntersectionThreshold" && !(value >= 0.0 && value <= 1.0)) {
      warn(Rule::PoorIntersectionThreshold, key,
           "the poor-intersection threshold " + numberText(value) + " is outside [0, 1]",
           "it is the fraction of a side's area that must intersect the other side");
    }
  }

  void warn(Rule rule, const std::string& key, std::string message, std::string note = "") {
    add("plausible:" + key, warningAt(rule, key, std::move(message), std::move(note)));
  }

  const vorn::SourceMap& _source;
  const SettingsFacts& _facts;
  std::vector<SettingFinding> _found;
};

}  // namespace

std::vector<SettingFinding> checkSettings(const vorn::SourceMap& source,
                                          const SettingsFacts& facts) {
  return FirstPass(source, facts).run();
}

std::string hiddenBecause(const std::string& key) {
  const std::string transfer = transferOf(key);
  if (!transfer.empty() && key != transfer + "/Suppress") {
    const bool* suppressed = storedValue<bool>(transfer + "/Suppress");
    if (suppressed != nullptr && *suppressed) return "the transfer is suppressed";
  }
  if (oneWayOverrides(key)) {
    const bool* oneWay = storedValue<bool>(kOneWayKey);
    if (oneWay != nullptr && *oneWay) return "the analysis is an optimized one-way analysis";
  }
  for (const settings::DecidingSetting& decider : settings::decidingSettings(key)) {
    const std::string held = acceptedValueText(decider.path);
    if (held.empty()) continue;
    const bool read = (held == decider.test->value) == decider.test->holds;
    if (!read) return quoted(nameOf(decider.path)) + " is " + held;
  }
  return "";
}

Diagnostic wrongTypeDiagnostic(const std::string& key, const std::string& expected,
                               const std::string& found, const vorn::SourceMap& source) {
  Diagnostic diagnostic;
  diagnostic.rule = Rule::WrongType;
  diagnostic.place = {key};
  const std::string raw = sourceText(source, key);
  std::string foundText = typeInWords(found);
  if (!raw.empty()) {
    if (found == "string") {
      foundText = "the string " + raw;
    } else if (found == "int") {
      foundText = "the integer " + raw;
    } else if (found == "double") {
      foundText = "the real number " + raw;
    } else if (found == "bool") {
      foundText = raw;
    }
  }
  diagnostic.message =
      quoted(nameOf(key)) + ": expected " + typeInWords(expected) + ", found " + foundText;
  const bool numeric = expected == "int" || expected == "double";
  if (found == "string" && raw.size() > 2) {
    const std::string inside = raw.substr(1, raw.size() - 2);
    const bool number =
        !inside.empty() && inside.find_first_not_of("+-0123456789.eE") == std::string::npos;
    if ((numeric && number) || (expected == "bool" && (inside == "true" || inside == "false"))) {
      diagnostic.help = "write " + inside + " without the quotes";
    }
  } else if (expected == "double" && found == "int" && !raw.empty()) {
    diagnostic.help = "write " + raw + ".0: a number without a fraction is an integer";
  } else if (expected == "string" && !raw.empty() && found != querytable::kDirectoryType) {
    diagnostic.help = "write it in quotes: " + quoted(raw);
  }
  return diagnostic;
}

Diagnostic unacceptedDiagnostic(const std::string& key, const std::string& value,
                                const std::vector<std::string>& accepted) {
  Diagnostic diagnostic;
  diagnostic.rule = Rule::UnacceptedSettingString;
  diagnostic.place = {key};
  diagnostic.message = quoted(nameOf(key)) + " does not accept " + quoted(value);
  diagnostic.notes.push_back("accepted: " + quotedList(accepted));
  const std::optional<std::string> implied = impliedSettingString(key);
  diagnostic.suggestion = implied && *implied != value ? implied : closestMatch(value, accepted);
  return diagnostic;
}

}  // namespace cosim::diagnostics
