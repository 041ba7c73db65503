// set: one value of a settings file changed, everything else kept byte for byte; the new
// value judged as check judges it, and refused with check's message where check finds an
// error in it.

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cosim-settings/Commands.h"
#include "cosim/SettingsCatalogue.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/DiagnosticText.h"
#include "diagnostics/SettingChecks.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"
#include "vorn/TextEdit.h"

namespace cosim::tool {
namespace {

using nlohmann::json;

// The JSON text that "value" from the command line stands for at "key". A key that holds a
// string takes any text as the string (a display name "2024" too); elsewhere JSON is taken
// as written and anything else as a string. A number follows the number rule, as loading it
// would store it: a whole number at a real key gains ".0", a real without a fraction at an
// integer key loses it.
std::optional<std::string> valueText(const std::string& key, const std::string& value,
                                     std::ostream& err) {
  const settings::SettingKey* known = settings::findSettingKey(key);
  const json parsed = json::parse(value, nullptr, false);
  const bool isJson = !parsed.is_discarded();
  if (isJson && (parsed.is_object() || parsed.is_null())) {
    err << "set: " << key << ": give one value (a number, true or false, a string or a list), "
        << "not " << (parsed.is_null() ? "null" : "an object") << "\n";
    return std::nullopt;
  }
  if (!isJson ||
      (known != nullptr && known->kind == settings::ValueKind::String && !parsed.is_string())) {
    return json(value).dump();
  }
  if (parsed.is_number()) {
    const settings::NumberKind kind = settings::numberKindAt(key);
    if (kind == settings::NumberKind::Real && parsed.is_number_integer()) {
      return parsed.dump() + ".0";
    }
    if (kind == settings::NumberKind::Integer && parsed.is_number_float()) {
      if (const std::optional<int> whole = settings::integralInt(parsed.get<double>())) {
        return std::to_string(*whole);
      }
    }
  }
  return value;
}

// Why the file's text cannot take the value at "key", or empty.
std::string placeProblem(const vorn::SourceMap& source, const std::string& key) {
  if (const std::optional<vorn::LinkOnTheWay> link = vorn::linkOnTheWay(source, key)) {
    if (link->at == key) {
      return key + " holds a link to " + link->target + ": set " + link->target +
             " to change the value it leads to";
    }
    return key + " lies behind the link at " + link->at + " to " + link->target + ": set " +
           link->target + key.substr(link->at.size()) + " instead";
  }
  if (const vorn::SourceEntry* entry = source.find(key)) {
    if (source.text()[entry->value.offset] == '{') {
      return key + " is a directory: set writes one value";
    }
  }
  return "";
}

}  // namespace

int runSet(const SetOptions& options, std::ostream& out, std::ostream& err) {
  const SettingsInput& input = options.file.input;
  const std::string& key = options.key;
  if (key.size() < 2 || key.front() != '/' || key.back() == '/') {
    err << "set: the key must be a full tree key, such as /Settings/EndTime, not \"" << key
        << "\"\n";
    return kExitUsage;
  }
  vorn::SourceMap source;
  if (!loadSetup(input, err, &source)) return kExitUsage;
  if (const std::string problem = placeProblem(source, key); !problem.empty()) {
    err << "set: " << problem << "\n";
    return kExitUsage;
  }
  const std::optional<std::string> text = valueText(key, options.value, err);
  if (!text) return kExitUsage;
  const std::optional<vorn::TextEdit> edit =
      vorn::settingValueEdit(source, key, *text, vorn::MissingObjects::Refused);
  if (!edit) {
    err << "set: " << source.sourceName() << " writes no object at "
        << key.substr(0, key.rfind('/')) << " to hold " << key.substr(key.rfind('/') + 1) << "\n";
    return kExitUsage;
  }

  // The new text, loaded as a file is (the number rule applies), and the new value judged.
  const std::string edited = vorn::applyTextEdit(source.text(), *edit);
  vorn::SourceMap changed;
  try {
    vorn::loadSettingsWithSourceMap(edited, source.sourceName(), changed, input.maxBytes);
  } catch (const std::exception& error) {
    const diagnostics::Findings refused = diagnostics::loadFailure(error, changed);
    for (const diagnostics::Diagnostic& diagnostic : refused.diagnostics) {
      diagnostics::writeDiagnostic(err, source.sourceName(), diagnostic, changed, false);
    }
    return kExitProblems;
  }
  const querytable::SetupRecords setup;
  const diagnostics::TreeCheck judged = diagnostics::checkTree(changed, setup);
  bool refused = false;
  for (diagnostics::SettingFinding finding : judged.settings) {
    if (finding.diagnostic.place.key != key) continue;
    diagnostics::locate(finding.diagnostic, changed);
    diagnostics::writeDiagnostic(err, source.sourceName(), finding.diagnostic, changed, false);
    refused = refused || finding.diagnostic.severity == diagnostics::Severity::Error;
  }
  if (refused) {
    err << "set: " << key << " left as it was\n";
    return kExitProblems;
  }
  for (const settings::UnknownKey& unknown : judged.unknown) {
    // The unknown item is the key, or the first directory on its way that no query reads.
    if (unknown.path != key && key.rfind(unknown.path + "/", 0) != 0) continue;
    err << "set: warning: no query reads " << key
        << (unknown.suggestion ? "; did you mean \"" + *unknown.suggestion + "\"?" : "") << "\n";
  }
  return writeRewritten(options.file, byteOrderMarkOf(input) + edited, out, err);
}

}  // namespace cosim::tool
