#include "diagnostics/Diagnostic.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

namespace {

struct RuleText {
  Rule rule;
  std::string_view id;
  std::string_view description;
};

constexpr RuleText kRules[] = {
    {Rule::LoadError, "load-error", "The file cannot be read or is not a settings file."},
    {Rule::UnacceptedSettingString, "unaccepted-setting-string",
     "A setting string that its key does not accept."},
    {Rule::WrongType, "wrong-type", "A value of another type than its key holds."},
    {Rule::MissingKey, "missing-key", "A required key is missing."},
    {Rule::UndeclaredParticipant, "undeclared-participant",
     "A reference to a participant that the file does not declare."},
    {Rule::UndeclaredRegion, "undeclared-region",
     "A reference to a region that its participant does not declare."},
    {Rule::UndeclaredVariable, "undeclared-variable",
     "A reference to a variable that its participant does not declare."},
    {Rule::UndefinedReferenceFrame, "undefined-reference-frame",
     "A reference frame that the settings library does not define."},
    {Rule::UndefinedInstancing, "undefined-instancing",
     "An instancing that the settings library does not define."},
    {Rule::QueryFailure, "query-failure", "A query fails for another reason."},
    {Rule::IterationLimits, "iteration-limits",
     "The minimum iteration count is above the maximum."},
    {Rule::RelaxationFactor, "relaxation-factor",
     "A relaxation factor that is not positive or above 1."},
    {Rule::ConvergenceTarget, "convergence-target", "A convergence target that is not positive."},
    {Rule::PoorIntersectionThreshold, "poor-intersection-threshold",
     "A poor-intersection threshold outside [0, 1]."},
    {Rule::NegativeCount, "negative-count",
     "A negative step count or iteration limit, which its query answers as a huge count."},
    {Rule::NoTimeSteps, "no-time-steps", "A transient analysis of no steps."},
    {Rule::ParticipantAnalysisType, "participant-analysis-type",
     "A participant whose analysis type differs from the analysis's."},
    {Rule::DanglingLink, "dangling-link", "A link to a key that does not exist."},
    {Rule::LinkCycle, "link-cycle",
     "A link that leads into itself, round in a cycle, through more links than the store "
     "follows, or back into a directory that holds it."},
    {Rule::UnknownKey, "unknown-key", "A key that no query reads, close to a known key."},
    {Rule::OtherSettingString, "other-setting-string",
     "A setting string that its key does not name, which the run reads as something else."},
    {Rule::ImplausibleValue, "implausible-value",
     "A value outside those that the run uses as meant."},
    {Rule::ReversedTargetSide, "reversed-target-side",
     "A transfer whose variables belong to the sides opposite to its target side."},
};

const RuleText& textOf(Rule rule) {
  for (const RuleText& text : kRules) {
    if (text.rule == rule) return text;
  }
  return kRules[0];
}

std::string queryName(const std::string& call) { return call.substr(0, call.find('(')); }

}  // namespace

std::string pointerOf(const Place& place) {
  std::string pointer = vorn::pointerOfKey(place.key);
  if (place.element) pointer += "/" + std::to_string(*place.element);
  return pointer;
}

Diagnostic warningAt(Rule rule, const std::string& key, std::string message, std::string note) {
  Diagnostic diagnostic;
  diagnostic.severity = Severity::Warning;
  diagnostic.rule = rule;
  diagnostic.place = {key};
  diagnostic.message = std::move(message);
  if (!note.empty()) diagnostic.notes.push_back(std::move(note));
  return diagnostic;
}

std::string_view severityName(Severity severity) {
  return severity == Severity::Error ? "error" : "warning";
}

const std::vector<Rule>& allRules() {
  static const std::vector<Rule> rules = [] {
    std::vector<Rule> all;
    for (const RuleText& text : kRules) all.push_back(text.rule);
    return all;
  }();
  return rules;
}

std::string_view ruleId(Rule rule) { return textOf(rule).id; }

std::string_view ruleDescription(Rule rule) { return textOf(rule).description; }

std::size_t Findings::count(Severity severity) const {
  return static_cast<std::size_t>(
      std::count_if(diagnostics.begin(), diagnostics.end(),
                    [&](const Diagnostic& diagnostic) { return diagnostic.severity == severity; }));
}

std::string queriesNote(const std::vector<std::string>& queries) {
  std::vector<std::string> names;
  for (const std::string& call : queries) {
    const std::string name = queryName(call);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  if (names.empty()) return "";
  // Four names read well in a line; past that, three and a count.
  const std::size_t shown = names.size() <= 4 ? names.size() : 3;
  std::string text;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) text += i + 1 == shown && shown == names.size() ? " and " : ", ";
    text += names[i];
  }
  if (shown < names.size()) text += " and " + std::to_string(names.size() - shown) + " more";
  return text + (names.size() == 1 ? " fails" : " fail") + " because of this";
}

}  // namespace cosim::diagnostics
