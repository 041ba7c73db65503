// The rules of check, one row each: see RuleRegistry.h for how to add one.

#include "diagnostics/RuleRegistry.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cosim::diagnostics {

namespace {

// The page that explains the rules, below the project's address.
constexpr char kRulesPage[] = "/doc/rules.md";

// One row per rule, matched to its fields by position: the rule, its id, a severity, a one-line
// summary, an explanation, an example with the problem, the key it is found at, a corrected
// example, then up to two flags, which rows may leave off. Adjacent string pieces join with
// nothing between them, so a piece that ends a word needs its own trailing space, and a comma lost
// between two texts would merge two fields. A raw example ends at the first closing parenthesis
// followed by a quote, so neither may stand together inside one. Row order is the order allRules
// gives.
const std::vector<RuleEntry> kRegistry = {
    {Rule::LoadError, "load-error", Severity::Error,
     "The file cannot be read or is not a settings file.",
     "The loader reads a settings file as JSON and refuses it whole at its first fault: a syntax "
     "error, a value the settings tree cannot hold (`null`, an integer beyond 32 bits, an array of "
     "mixed strings and numbers), a duplicate member, or a file without a top-level `\"Settings\"` "
     "object. No query can run on a refused file, so this is the only diagnostic then.",
     R"({"Settings": {"EndTime": 0.5,}})", "/Settings", R"({})", true},
    {Rule::UnacceptedSettingString, "unaccepted-setting-string", Severity::Error,
     "A setting string that its key does not accept.",
     "A key that holds a setting string accepts a closed set of strings, spelt exactly; the query "
     "that reads any other string fails, and every query that depends on it with it. The "
     "diagnostic names the accepted strings and suggests the closest.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"Stabilization": {"Option": "QuasiNewton"}}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/Stabilization/Option",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"Stabilization": {"Option": "Quasi-Newton"}}}}}}})",
     false, true},
    {Rule::OtherSettingString, "other-setting-string", Severity::Warning,
     "A setting string that its key does not name, which the run reads as something else.",
     "A few keys read any string: one of their setting strings means what it names, and every "
     "other string is read as something else (a face alignment as unrecognized, conservative-"
     "intensive mapping as off, a transfer that is not an expression). A string that is none of "
     "them is most likely one of them misspelt; the diagnostic says what the run makes of it and "
     "suggests the closest.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"MappingControl": {"FaceAlignment": "Opposite"}}}}})",
     "/Settings/CouplingInterface/Interface-1/MappingControl/FaceAlignment",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"MappingControl": {"FaceAlignment": "ProgramControlled"}}}}})",
     false, true},
    {Rule::WrongType, "wrong-type", Severity::Error, "A value of another type than its key holds.",
     "The queries read each value as the type its key holds and never convert: a number written in "
     "quotes is a string, and a whole number where a real number belongs is an integer. The query "
     "fails on the value.",
     R"({"Settings": {"MaximumIterations": "10"}})", "/Settings/MaximumIterations",
     R"({"Settings": {"MaximumIterations": 10}})", false, true},
    {Rule::MissingKey, "missing-key", Severity::Error, "A required key is missing.",
     "A key without a default must be written wherever the run reads it; some are read only under "
     "a condition (the end time of a transient analysis). The diagnostic stands at the opening "
     "brace of the object the key belongs in, with a value a set-up holds to add.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"MappingControl": {"PoorIntersectionThreshold": null}}}}})",
     "/Settings/CouplingInterface/Interface-1/MappingControl/PoorIntersectionThreshold",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"MappingControl": {"PoorIntersectionThreshold": 0.5}}}}})"},
    {Rule::UndeclaredParticipant, "undeclared-participant", Severity::Error,
     "A reference to a participant that the file does not declare.",
     "Each side of an interface names a participant of `\"CouplingParticipant\"`; a name that none "
     "has leaves the side without its regions and variables.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"SideTwoParticipant": "Thermal"}}}})",
     "/Settings/CouplingInterface/Interface-1/SideTwoParticipant", R"({})"},
    {Rule::UndeclaredRegion, "undeclared-region", Severity::Error,
     "A reference to a region that its participant does not declare.",
     "The regions of a side are regions of that side's participant; a region it does not declare "
     "cannot be coupled.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"SideOneRegions": ["flap-tip"]}}}})",
     "/Settings/CouplingInterface/Interface-1/SideOneRegions/0",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"SideOneRegions": ["flap-wall"]}}}})"},
    {Rule::UndeclaredVariable, "undeclared-variable", Severity::Error,
     "A reference to a variable that its participant does not declare.",
     "A transfer's source variable belongs to the participant of its source side, its target "
     "variable to the participant of its target side, and a region's input variables to the "
     "region's participant.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Displacement": {"TargetVariable": "mesh-displacement"}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Displacement/TargetVariable", R"({})"},
    {Rule::ReversedTargetSide, "reversed-target-side", Severity::Error,
     "A transfer whose variables belong to the sides opposite to its target side.",
     "A transfer's target variable belongs to the participant of its target side and its source "
     "variable to the other side's. When each belongs to the side opposite to where the transfer "
     "puts it, the transfer runs the wrong way round, and the one fix is the other "
     "`TargetSide`.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"TargetSide": "One"}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/TargetSide",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"TargetSide": "Two"}}}}}})",
     false, true},
    {Rule::UndefinedReferenceFrame, "undefined-reference-frame", Severity::Error,
     "A reference frame that the settings library does not define.",
     "A side's reference frame is one of `\"Library/ReferenceFrame\"`, or `GlobalReferenceFrame`, "
     "which is always defined.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"SideTwoReferenceFrame": "RotatingFrame"}}}})",
     "/Settings/CouplingInterface/Interface-1/SideTwoReferenceFrame", R"({})"},
    {Rule::UndefinedInstancing, "undefined-instancing", Severity::Error,
     "An instancing that the settings library does not define.",
     "A side's instancing is one of `\"Library/Instancing\"`, each with the names of its "
     "instances.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"SideOneInstancing": "Sector"}}}})",
     "/Settings/CouplingInterface/Interface-1/SideOneInstancing",
     R"({"Settings": {"Library": {"Instancing": {"Sector": {"InstanceNames": ["Sector-1", "Sector-2"]}}}, "CouplingInterface": {"Interface-1": {"SideOneInstancing": "Sector"}}}})"},
    {Rule::QueryFailure, "query-failure", Severity::Error, "A query fails for another reason.",
     "A query that fails for a reason no other rule names; the diagnostic quotes the query's own "
     "message. Today that is a value read through a link that leads round in a cycle: the link "
     "has its own diagnostic (link-cycle), and each query that reads through it fails beside it.",
     R"({"Settings": {"EndTime": {"$link": "/Settings/EndTime"}}})", "/Settings",
     R"({"Settings": {"EndTime": 0.5}})"},
    {Rule::IterationLimits, "iteration-limits", Severity::Warning,
     "The minimum iteration count is above the maximum.",
     "Each coupling step runs at least `MinimumIterations` and at most `MaximumIterations` "
     "coupling iterations; a minimum above the maximum contradicts itself.",
     R"({"Settings": {"MinimumIterations": 20}})", "/Settings/MinimumIterations",
     R"({"Settings": {"MinimumIterations": 5}})"},
    {Rule::RelaxationFactor, "relaxation-factor", Severity::Warning,
     "A relaxation factor that is not positive or above 1.",
     "Under-relaxation takes a fraction of each new value: 1 takes it whole, smaller factors damp "
     "it. A factor of 0 or less never moves, and one above 1 over-shoots, which rarely converges.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"RelaxationFactor": 1.5}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/RelaxationFactor",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"RelaxationFactor": 0.75}}}}}})"},
    {Rule::ConvergenceTarget, "convergence-target", Severity::Warning,
     "A convergence target that is not positive.",
     "A transfer converges when its normalised change falls below its target; a target of 0 or "
     "less is never reached, so every step runs to the iteration limit.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"ConvergenceTarget": 0.0}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/ConvergenceTarget",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"ConvergenceTarget": 0.001}}}}}})"},
    {Rule::PoorIntersectionThreshold, "poor-intersection-threshold", Severity::Warning,
     "A poor-intersection threshold outside [0, 1].",
     "The threshold is the fraction of a side's area that must intersect the other side for the "
     "mapping to count as good; outside [0, 1] every mapping is poor, or none is.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"MappingControl": {"PoorIntersectionThreshold": 1.5}}}}})",
     "/Settings/CouplingInterface/Interface-1/MappingControl/PoorIntersectionThreshold",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"MappingControl": {"PoorIntersectionThreshold": 0.8}}}}})"},
    {Rule::ImplausibleValue, "implausible-value", Severity::Error,
     "A value outside those that the run uses as meant.",
     "The catalogue gives some settings the values a run uses as meant: an end time above 0 in "
     "a transient analysis that ends by time, a list of regions that is not empty. Outside them "
     "the run stops (an error) or does something else than meant (a warning, such as a maximum "
     "of 0 coupling iterations).",
     R"({"Settings": {"EndTime": -0.2}})", "/Settings/EndTime",
     R"({"Settings": {"EndTime": 2.5}})"},
    {Rule::NegativeCount, "negative-count", Severity::Error,
     "A negative step count or iteration limit, which its query answers as a huge count.",
     "Step counts and iteration limits are read as counts without a sign: -1 becomes 4294967295 "
     "and the run goes on practically without end.",
     R"({"Settings": {"MaximumIterations": -1}})", "/Settings/MaximumIterations",
     R"({"Settings": {"MaximumIterations": 10}})"},
    {Rule::NoTimeSteps, "no-time-steps", Severity::Warning, "A transient analysis of no steps.",
     "A transient analysis that counts its steps runs `NumberOfSteps` of them; with 0 it runs "
     "none.",
     R"({"Settings": {"NumberOfSteps": 0}})", "/Settings/NumberOfSteps",
     R"({"Settings": {"NumberOfSteps": 100}})"},
    {Rule::ParticipantAnalysisType, "participant-analysis-type", Severity::Warning,
     "A participant whose analysis type differs from the analysis's.",
     "Each participant runs the analysis of its own `ParticipantAnalysisType`; one that runs a "
     "steady analysis in a transient coupled analysis (or the other way round) does not step with "
     "the others.",
     R"({"Settings": {"CouplingParticipant": {"Fluid": {"ParticipantAnalysisType": "Steady"}}}})",
     "/Settings/CouplingParticipant/Fluid/ParticipantAnalysisType", R"({})"},
    {Rule::QuantityMismatch, "quantity-mismatch", Severity::Warning,
     "A transfer between variables that hold different quantities.",
     "A transfer moves one physical quantity from its source variable to its target variable, so "
     "both hold the same `QuantityType`: a force sent into a variable that holds a displacement "
     "gives the target a value of the wrong kind and unit. It assumes each variable's "
     "`QuantityType` says what it holds; `Unspecified` says nothing, so it matches any quantity. "
     "An expression transfer has no source variable and is not judged.",
     R"({"Settings": {"CouplingParticipant": {"Structure": {"Variable": {"FDNS": {"QuantityType": "Incremental Displacement"}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/TargetVariable",
     R"({"Settings": {"CouplingParticipant": {"Structure": {"Variable": {"FDNS": {"QuantityType": "Unspecified"}}}}}})"},
    {Rule::TargetNotInput, "target-not-input", Severity::Warning,
     "A transfer into a variable that a region of its target side does not take as input.",
     "The regions of a transfer's target side receive its values, and a region takes only the "
     "variables of its `InputVariables`: a target variable that a region does not list is sent "
     "there and not taken. It assumes every region of the target side is meant to receive the "
     "transfer.",
     R"({"Settings": {"CouplingParticipant": {"Structure": {"Region": {"FSIN_1": {"InputVariables": []}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/TargetVariable", R"({})"},
    {Rule::UnfedInput, "unfed-input", Severity::Warning,
     "An input variable of a coupled region that no transfer feeds.",
     "A region that an interface couples takes its `InputVariables` from the transfers into it; "
     "an input that no transfer writes keeps its initial value for the whole run. An input that "
     "a suppressed transfer would feed is switched off on purpose and not judged. The rule "
     "judges a set-up without errors, since a transfer in error may be the one meant.",
     R"({"Settings": {"CouplingParticipant": {"Fluid": {"Region": {"flap-wall": {"InputVariables": ["displacement", "force"]}}}}}})",
     "/Settings/CouplingParticipant/Fluid/Region/flap-wall/InputVariables/1", R"({})"},
    {Rule::TwoWriters, "two-writers", Severity::Warning,
     "Two transfers that write one variable of one region.",
     "A variable of a region takes the values of one transfer; with two, in one interface or in "
     "two, which values the run keeps is not defined. A suppressed transfer writes nothing.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force-2": {"DisplayName": "Force again", "Suppress": false, "TargetSide": "Two", "SourceVariable": "force", "TargetVariable": "FDNS", "ConvergenceTarget": 0.01, "RelaxationFactor": 1.0, "MappingType": "Conservative"}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force-2/TargetVariable",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force-2": {"DisplayName": "Force again", "Suppress": true, "TargetSide": "Two", "SourceVariable": "force", "TargetVariable": "FDNS", "ConvergenceTarget": 0.01, "RelaxationFactor": 1.0, "MappingType": "Conservative"}}}}}})"},
    {Rule::SameParticipantSides, "same-participant-sides", Severity::Warning,
     "An interface whose two sides name the same participant.",
     "An interface couples two participants, one on each side, and its transfers move values "
     "between them; with one participant on both sides nothing is exchanged between codes.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"SideTwoParticipant": "Fluid", "SideTwoRegions": ["flap-wall"]}}}})",
     "/Settings/CouplingInterface/Interface-1/SideTwoParticipant", R"({})"},
    {Rule::UncoupledParticipant, "uncoupled-participant", Severity::Warning,
     "A participant that no interface couples.",
     "A participant takes part in the coupling through the sides of the interfaces that name it; "
     "one that no interface names runs alone. The rule judges a set-up without errors, since an "
     "interface in error may be the one meant.",
     R"({"Settings": {"CouplingParticipant": {"Thermal": {"DisplayName": "Thermal solver", "ParticipantType": "DEFAULT", "ParticipantAnalysisType": "Transient"}}}})",
     "/Settings/CouplingParticipant/Thermal", R"({})"},
    {Rule::MappingForQuantity, "mapping-for-quantity", Severity::Warning,
     "An extensive quantity mapped profile-preserving, or an intensive one mapped conservatively.",
     "Conservative mapping keeps a quantity's total over the interface, which is what counts for "
     "an extensive quantity: a force or a heat rate, or a variable whose `IsExtensive` is true. "
     "Profile-preserving mapping keeps the values at each place, which is what counts for an "
     "intensive one: a temperature, a displacement, a heat transfer coefficient. An intensive "
     "quantity mapped conservatively is right only with conservative-intensive mapping "
     "(`MappingControl/ConservativeIntensive`). The target variable's quantity decides; "
     "`Unspecified` is not judged. The fix is the other mapping.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"MappingType": "ProfilePreserving"}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/MappingType",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"MappingType": "Conservative"}}}}}})"},
    {Rule::DanglingLink, "dangling-link", Severity::Warning, "A link to a key that does not exist.",
     "A value or directory written as `{\"$link\": KEY}` is read at KEY; where KEY does not exist, "
     "every query that reads through the link fails.",
     R"({"Settings": {"EndTime": {"$link": "/Settings/SharedEndTime"}}})", "/Settings/EndTime",
     R"({"Settings": {"SharedEndTime": 0.5, "EndTime": {"$link": "/Settings/SharedEndTime"}}})"},
    {Rule::LinkCycle, "link-cycle", Severity::Warning,
     "A link that leads into itself, round in a cycle, through more links than the store follows, "
     "or back into a directory that holds it.",
     "A link is read where it leads; one that leads back to itself, directly or through others, "
     "leads nowhere, and the store gives up on it.",
     R"({"Settings": {"EndTime": {"$link": "/Settings/EndTime"}}})", "/Settings/EndTime",
     R"({"Settings": {"SharedEndTime": 0.5, "EndTime": {"$link": "/Settings/SharedEndTime"}}})"},
    {Rule::UnknownKey, "unknown-key", Severity::Warning,
     "A key that no query reads, close to a known key.",
     "Keys that no query reads are allowed, since other parts of a coupling service may read them; "
     "one whose name is close to a key the run reads there is most likely that key misspelt, and "
     "its value is not used.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"RampingOptoin": "None"}}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/RampingOptoin",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Force": {"$comment": "ramped up over the first steps"}}}}}})",
     false, true},
    {Rule::NotAnEntity, "not-an-entity", Severity::Warning,
     "A value among the participants, interfaces, transfers, regions, reference frames or "
     "instancings, which the run lists only as objects.",
     "The listings of participants, interfaces, transfers, regions, reference frames and "
     "instancings name the objects among their members and pass over any other value, such as a "
     "note written beside the transfers: the run never sees it. Where a query reaches such a "
     "value by its name (an interface's side names it as its participant), it is an error of the "
     "wrong type instead.",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"Note": "the force first"}}}}})",
     "/Settings/CouplingInterface/Interface-1/DataTransfer/Note",
     R"({"Settings": {"CouplingInterface": {"Interface-1": {"DataTransfer": {"$comment": "the force first"}}}}})"},
    {Rule::OverriddenValue, "overridden-value", Severity::Warning,
     "A value that the run does not use, because an override replaces the answers it gives.",
     "Some facts of a set-up replace the answers of queries whatever their own settings say: "
     "every interface served by a server gives iteration limits of 0; an optimized one-way "
     "analysis gives iteration limits of 1 and a transfer's relaxation factor 1.0, ramping None "
     "and stabilisation None; a steady analysis asks neither end time nor step count. A value "
     "that the file sets there is legal, yet the run does not use it; the diagnostic names the "
     "override and where it is set, and `report` shows the answers it gives with that cause.",
     R"({"Settings": {"AnalysisType": "Steady", "EndTimeBased": null, "NumberOfSteps": null}})",
     "/Settings/EndTime",
     R"({"Settings": {"AnalysisType": "Steady", "EndTimeBased": null, "NumberOfSteps": null, "EndTime": null}})"},
};

}  // namespace

// Hands out the table itself, not a copy, so references to its rows stay valid while the program
// runs. The table is a namespace-scope vector filled during start-up: code that runs in the
// initializer of a global in another source file may see it before it is filled.
const std::vector<RuleEntry>& ruleRegistry() { return kRegistry; }

// Finds the row by scanning from the top, so the position of a row need not match the value of its
// enumerator and rows can be moved freely. ruleId and ruleHelpUri both go through here and so
// throw the same exception for a rule without a row.
const RuleEntry& ruleEntry(Rule rule) {
  for (const RuleEntry& entry : kRegistry) {
    // The loop variable is a reference to the element in the table, which is what makes it right
    // to return it by reference. Were the loop to copy each entry, the caller would be left with a
    // reference to a destroyed local.
    if (entry.rule == rule) return entry;
  }
  // Reached when an enumerator of Rule has no row, which is a mistake in the program and not in a
  // settings file, hence logic_error. Such a rule has no id to print, so the message carries the
  // enumerator's number: one with the value 7 gives "rule 7 has no row in the rules' registry".
  throw std::logic_error("rule " + std::to_string(static_cast<int>(rule)) +
                         " has no row in the rules' registry");
}

// The reverse of ruleId, for text that comes from outside. An unknown id is an ordinary outcome
// here and gives an empty result, where ruleEntry throws. Ids have to be unique in the table: of
// two rows with the same id, the lower one could never be found by it.
std::optional<Rule> ruleOfId(std::string_view id) {
  for (const RuleEntry& entry : kRegistry) {
    // The whole id must match, in the same case: "link-cycle" finds Rule::LinkCycle, while "link",
    // "Link-Cycle" and "link-cycle " with a space after it find nothing.
    if (entry.id == id) return entry.rule;
  }
  return std::nullopt;
}

// Builds the address from the home page, the path of the rules page and the rule's id as the
// fragment, so Rule::LinkCycle ends in "/doc/rules.md#link-cycle". The link lands on the right
// section only while that page has an anchor spelt like the id, so an id changed in the table has
// to change there too.
std::string ruleHelpUri(Rule rule) {
  // The first operand is made a std::string so that the plus signs join text; two character arrays
  // cannot be added. The id is converted as well, because a string and a string_view have no
  // common plus operator before C++26.
  return std::string(COSIM_SETTINGS_HOMEPAGE) + kRulesPage + "#" + std::string(ruleEntry(rule).id);
}

// The rules in the order of their rows, derived from the table so that a new row appears here
// without a second list to keep in step. A rule that lacks a row is absent from the result and
// raises no error here, unlike in ruleEntry.
const std::vector<Rule>& allRules() {
  // The list is built on the first call and kept, and the language guarantees that this happens
  // once even when several threads call at the same time. Whatever the table holds at that moment
  // is final, so a first call made before the table is filled would fix an empty list for the
  // whole run.
  static const std::vector<Rule> rules = [] {
    std::vector<Rule> all;
    // Each row adds exactly one rule, so the room reserved is the final size and the list is not
    // moved while it grows.
    all.reserve(kRegistry.size());
    for (const RuleEntry& entry : kRegistry) all.push_back(entry.rule);
    return all;
  }();
  // The static outlives every ordinary caller, so the reference may be kept; each call returns the
  // same list.
  return rules;
}

// The view points at text owned by the table and not at a temporary, so it stays valid after the
// call. It throws, through ruleEntry, when the rule has no row.
std::string_view ruleId(Rule rule) { return ruleEntry(rule).id; }

// Reads one choice of the form ID=LEVEL. Two kinds of emptiness must be kept apart: an empty
// result means that the text was refused, and "problem" then says why, while a choice whose
// severity is empty means that the rule is off. "problem" is written only on refusal, so a caller
// should test the result and not whether the message is empty. Spaces are not trimmed, so
// "link-cycle = off" is refused for its id, which ends in a space.
std::optional<RuleChoice> parseRuleChoice(std::string_view text, std::string& problem) {
  // The first equals sign divides the text. In "link-cycle=off" it is at 10, so the id is the 10
  // characters before it and the level starts at 11. A second sign stays in the level:
  // "link-cycle==off" has the level "=off", which is refused.
  const std::size_t equals = text.find('=');
  // Without an equals sign the position is npos, and substr(0, npos) takes the whole text. A bare
  // "link-cycle" is therefore recognised as a rule and refused later for its level, with the more
  // helpful message.
  const std::string_view id = text.substr(0, equals);
  const std::optional<Rule> rule = ruleOfId(id);
  // The id is judged before the level, so text wrong in both, such as "no-such-rule=loud", is told
  // about the rule alone.
  if (!rule) {
    problem = "no rule is named \"" + std::string(id) + "\" (check --list-rules lists them)";
    return std::nullopt;
  }
  // The missing sign needs its own case: npos + 1 wraps round to 0, and substr(0) would give the
  // id back as the level. The empty level used instead matches none of the three words, just as
  // the one in "link-cycle=" does.
  const std::string_view level = equals == std::string_view::npos ? "" : text.substr(equals + 1);
  // Off is stored as a choice without a severity, which chosenSeverity passes on and
  // applyRuleChoices takes as the order to drop the diagnostic. Returning a bare nullopt here
  // would mean a refused text instead.
  if (level == "off") return RuleChoice{*rule, std::nullopt};
  // The level is not compared with the severity in the rule's row, so a choice can raise a rule,
  // lower it or restate what it has. No rule is exempt: each id in the table takes all three
  // levels.
  if (level == "warning") return RuleChoice{*rule, Severity::Warning};
  if (level == "error") return RuleChoice{*rule, Severity::Error};
  // The example in the message is built from the id that was given, which is known to exist by
  // now: "link-cycle=loud" is answered with "as in link-cycle=warning", which can be entered as it
  // stands.
  problem = "a rule is set to off, warning or error, as in " + std::string(id) + "=warning";
  return std::nullopt;
}

// The severity a diagnostic has once the choices are taken into account, or nothing when its rule
// is off. It changes neither argument, so it can also be asked about a single diagnostic without
// filtering a whole set of findings.
std::optional<Severity> chosenSeverity(const Diagnostic& diagnostic,
                                       const std::vector<RuleChoice>& choices) {
  // The start is the severity the diagnostic itself carries, not the one in the rule's row, since
  // the code that reports a problem may set its own. A diagnostic that no choice names keeps it,
  // so an empty result can only come from an off choice.
  std::optional<Severity> severity = diagnostic.severity;
  // The last choice of a rule holds, as on a command line.
  for (const RuleChoice& choice : choices) {
    // The loop runs to the end without a break, so a later choice replaces an earlier one, off
    // included. With link-cycle=off followed by link-cycle=error the result is Error; in the
    // opposite order it is empty.
    if (choice.rule == diagnostic.rule) severity = choice.severity;
  }
  return severity;
}

// Rewrites the diagnostics in place of the old ones: those of rules that are off are removed, the
// rest take their chosen severity and keep their relative order. With dangling-link=error and
// link-cycle=off, a list of dangling-link, link-cycle and unknown-key warnings becomes a
// dangling-link error and an unknown-key warning. Anything that counts or prints by severity has
// to run after this to agree with the choices. A removed diagnostic cannot be brought back by a
// later call with other choices.
void applyRuleChoices(Findings& findings, const std::vector<RuleChoice>& choices) {
  // Without choices each diagnostic would keep its severity and its place, so the list is left
  // alone and references into it stay valid. Past this point the vector is replaced, and such
  // references no longer hold.
  if (choices.empty()) return;
  std::vector<Diagnostic> kept;
  // Filtering can only shorten the list, so the old size is an upper bound and "kept" never has to
  // grow.
  kept.reserve(findings.diagnostics.size());
  for (Diagnostic& diagnostic : findings.diagnostics) {
    // This has to be asked before the move below, while the diagnostic still has its contents.
    const std::optional<Severity> severity = chosenSeverity(diagnostic, choices);
    // Only an off choice gives an empty severity. The skipped diagnostic stays behind in the old
    // vector and is destroyed with it when the list is replaced.
    if (!severity) continue;
    // The new severity is written into the diagnostic before it is moved, so the one kept already
    // carries it. Calling again with the same choices changes nothing further.
    diagnostic.severity = *severity;
    // Moving hands over the message, notes and other owned parts without copying them. The source
    // element is left without dependable contents, which is harmless as the loop does not come
    // back to it.
    kept.push_back(std::move(diagnostic));
  }
  // The list is replaced only after the loop is done, since the loop walks the old vector and
  // replacing it earlier would pull the elements from under it.
  findings.diagnostics = std::move(kept);
}

}  // namespace cosim::diagnostics
