// The table of the queries, expanded from cosim/Queries.def. The default keys repeat the places
// of the optional settings in the tree, so that a report can tell an effective setting from one
// that was written.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cosim/CosimulationSettings.h"
#include "query-table/QueryAdapters.h"
#include "query-table/QueryTable.h"

namespace cosim::querytable {

namespace {

using K = ArgumentKind;

DefaultRule fixedKey(std::string key, std::optional<Answer> answer = std::nullopt) {
  return {[key = std::move(key)](const Arguments&) { return key; }, std::move(answer), nullptr};
}

// Arguments: participant. Only the two types that can switch read "UseNewAPIs".
DefaultRule programmingInterfaceKey() {
  return {[](const Arguments& a) { return kParticipantRoot + a[0] + "/UseNewAPIs"; }, std::nullopt,
          [](const Arguments& a) {
            const ParticipantType type = getParticipantType(a[0]);
            return type == ParticipantType::TARVEN || type == ParticipantType::BROSK;
          }};
}

// Arguments: participant.
DefaultRule participantKey(std::string suffix, std::optional<Answer> answer) {
  return {[suffix = std::move(suffix)](const Arguments& a) {
            return kParticipantRoot + a[0] + "/" + suffix;
          },
          std::move(answer), nullptr};
}

// Arguments: participant, variable.
DefaultRule variableKey(std::string suffix, std::optional<Answer> answer) {
  return {[suffix = std::move(suffix)](const Arguments& a) {
            return kParticipantRoot + a[0] + "/Variable/" + a[1] + "/" + suffix;
          },
          std::move(answer), nullptr};
}

// Arguments: interface, side.
DefaultRule sideKey(std::string suffix, std::optional<Answer> answer) {
  return {[suffix = std::move(suffix)](const Arguments& a) {
            const int side = parseSide(a[1]);
            const std::string sideText = side == 1 ? "One" : side == 2 ? "Two" : a[1];
            return kInterfaceRoot + a[0] + "/Side" + sideText + suffix;
          },
          std::move(answer), nullptr};
}

// Arguments: interface, transfer.
DefaultRule transferKey(std::string suffix, std::optional<Answer> answer) {
  return {[suffix = std::move(suffix)](const Arguments& a) {
            return kInterfaceRoot + a[0] + "/DataTransfer/" + a[1] + "/" + suffix;
          },
          std::move(answer), nullptr};
}

// Arguments: interface, transfer; the setting belongs to the interface and is read for a
// conservative transfer only. Its default answer depends on the interface's follower
// forces, so the key alone decides.
DefaultRule conservativeIntensiveKey() {
  return {
      [](const Arguments& a) {
        return kInterfaceRoot + a[0] + "/MappingControl/ConservativeIntensive";
      },
      std::nullopt,
      [](const Arguments& a) { return getMappingType(a[0], a[1]) == MappingType::Conservative; }};
}

Answer named(Enumeration value) { return value; }

// The queries whose answer for an absent setting counts as a default, with that setting.
std::map<std::string_view, DefaultRule> defaultRules() {
  const std::vector<std::string> noNames;
  return {
      {"getResultsOption", fixedKey("/Settings/OutputControl/Results/Option",
                                    named(enumerationOf(ResultsOption::ProgramControlled)))},
      {"getAsciiOutputOption", fixedKey("/Settings/OutputControl/AsciiOutput/Option",
                                        named(enumerationOf(ResultsOption::Off)))},
      {"getAsciiOutputFormat",
       fixedKey("/Settings/OutputControl/AsciiOutput/Format", Answer(std::string("Orkt")))},
      {"isMeshImportOnInitialization",
       fixedKey("/Settings/AnalysisControl/MeshImportOnInitialization", Answer(true))},
      {"getParticipantRegionNames", participantKey("Region", Answer(noNames))},
      {"isTarvenOrBroskAndUsingNewAPIs", programmingInterfaceKey()},
      {"isTarvenOrBroskAndUsingOldAPIs", programmingInterfaceKey()},
      {"isVariableOnNodes", variableKey("Location", Answer(false))},
      {"isVariableOnElements", variableKey("Location", Answer(false))},
      {"getTensorType", variableKey("TensorType", named(enumerationOf(vorn::TensorType::Scalar)))},
      {"getDataType", variableKey("DataType", named(enumerationOf(DataType::Real)))},
      {"isExtensive", variableKey("IsExtensive", Answer(false))},
      {"getHarmonicIndex", variableKey("Attribute/Harmonic Index", Answer(0))},
      {"getReferenceFrameForInterfaceSide",
       sideKey("ReferenceFrame", Answer(std::string("GlobalReferenceFrame")))},
      {"getInstancingForInterfaceSide", sideKey("Instancing", Answer(std::string()))},
      {"getReferenceFrameNames", fixedKey("/Settings/Library/ReferenceFrame", Answer(noNames))},
      {"getInstancingNames", fixedKey("/Settings/Library/Instancing", Answer(noNames))},
      {"isTransferExpression", transferKey("Option", Answer(false))},
      {"isDisplacementTransfer", transferKey("DisplacementType", Answer(false))},
      {"getRampingOption", transferKey("RampingOption", named(enumerationOf(RampingOption::None)))},
      {"getStabilizationOption",
       transferKey("Stabilization/Option", named(enumerationOf(StabilizationOption::None)))},
      {"isQuasiNewton", transferKey("Stabilization/Option", Answer(false))},
      {"isCoupledStabilization",
       transferKey("Stabilization/CoupleWithGlobalStabilization", Answer(true))},
      {"getUnmappedValueOption",
       transferKey("UnmappedValueOption", named(enumerationOf(UnmappedValueOption::NearestValue)))},
      {"isConservativeIntensiveMapping", conservativeIntensiveKey()},
  };
}

// The query of these parameter types, which picks one form of an overloaded query.
template <class... P>
struct Overload {
  template <class R>
  static constexpr auto of(R (*function)(P...)) {
    return function;
  }
};

// A row of cosim/Queries.def as the parameter types and argument kinds of its query.
#define CATALOG_KIND_participant_name K::Participant
#define CATALOG_KIND_region_name K::Region
#define CATALOG_KIND_variable_name K::Variable
#define CATALOG_KIND_interface_name K::Interface
#define CATALOG_KIND_transfer_name K::Transfer
#define CATALOG_KIND_instancing_name K::Instancing
#define CATALOG_KINDS_NONE
#define CATALOG_KINDS_NAME(a) CATALOG_KIND_##a
#define CATALOG_KINDS_NAMES(a, b) CATALOG_KIND_##a, CATALOG_KIND_##b
#define CATALOG_KINDS_NAME_SIDE(a) CATALOG_KIND_##a, K::Side
#define CATALOG_KINDS_NAMES_SIDE(a, b) CATALOG_KIND_##a, CATALOG_KIND_##b, K::Side
#define CATALOG_KINDS_PARTICIPANT_TYPE K::ParticipantType
#define CATALOG_PARAMETERS_NONE
#define CATALOG_PARAMETERS_NAME(a) const std::string&
#define CATALOG_PARAMETERS_NAMES(a, b) const std::string&, const std::string&
#define CATALOG_PARAMETERS_NAME_SIDE(a) const std::string&, vorn::InterfaceSide
#define CATALOG_PARAMETERS_NAMES_SIDE(a, b) \
  const std::string&, const std::string&, vorn::InterfaceSide
#define CATALOG_PARAMETERS_PARTICIPANT_TYPE ParticipantType
#define COSIM_QUERY(family, function, query, arguments, answer)          \
  makeQuery(#query, Overload<CATALOG_PARAMETERS_##arguments>::of(query), \
            {CATALOG_KINDS_##arguments}, takeRule(rules, #query)),

DefaultRule takeRule(std::map<std::string_view, DefaultRule>& rules, std::string_view query) {
  const auto rule = rules.find(query);
  if (rule == rules.end()) return {};
  DefaultRule taken = std::move(rule->second);
  rules.erase(rule);
  return taken;
}

std::vector<Query> buildTable() {
  std::map<std::string_view, DefaultRule> rules = defaultRules();
  std::vector<Query> table = {
#include "cosim/Queries.def"
  };
  // A rule left over names no query: a misspelt name would lose its defaults unseen.
  if (!rules.empty()) {
    throw std::logic_error("a default rule names no query: " + std::string(rules.begin()->first));
  }
  return table;
}

#undef COSIM_QUERY

}  // namespace

const std::vector<Query>& queries() {
  static const std::vector<Query> table = buildTable();
  return table;
}

}  // namespace cosim::querytable
