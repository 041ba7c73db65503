#pragma once
// From a loaded and walked set-up to its diagnostics: every stored setting judged on its own,
// then each failing query traced to the setting that makes it fail, one diagnostic per such
// setting, each placed in the file.

#include <exception>
#include <map>
#include <string>

#include "diagnostics/Diagnostic.h"
#include "diagnostics/SettingsFacts.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

/// The diagnostics of the current tree, loaded from "source", sorted by place: those of its
/// settings one by one, and each failing record of "setup" listed under its cause (one of
/// those, or one of its own), unless "facts" say that the record is not needed.
Findings diagnose(const querytable::SetupRecords& setup, const vorn::SourceMap& source,
                  const SettingsFacts& facts = catalogueSettingsFacts());

/// What a person is told of "error": its first line (a store error's call stack follows it),
/// or "out of memory" where the memory ran out.
std::string failureInWords(const std::exception& error);

/// The findings of a file that could not be loaded: its one error, placed where the loader
/// says, or without a place when the file cannot be read at all.
Findings loadFailure(const std::exception& error, const vorn::SourceMap& source);

/// The diagnostic that each failing call ("getTopology(FSI, Two)") is listed under.
std::map<std::string, const Diagnostic*> causesByCall(const Findings& findings);

/// "getVariableName(Interface-1, Force, One)".
std::string callText(const querytable::Record& record);

/// Finds the place of "diagnostic" in "source": pointer, line, column and span.
void locate(Diagnostic& diagnostic, const vorn::SourceMap& source);

}  // namespace cosim::diagnostics
