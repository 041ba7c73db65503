// cosim-settings: report, check, query, draw and dump the set-up of a coupled analysis.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "Commands.h"
#include "DiagnosticText.h"
#include "cosim/Version.h"

namespace {

using cosim::diagnostics::ColorChoice;
using cosim::tool::Format;

// The choices are shown as words ("text|json"), not as the transformer's map.
void addFormatOption(CLI::App& command, Format& format, bool withSarif = false) {
  std::map<std::string, Format> formats{{"text", Format::Text}, {"json", Format::Json}};
  if (withSarif) formats.emplace("sarif", Format::Sarif);
  command
      .add_option("--format", format,
                  withSarif ? "Output format: text, json or SARIF 2.1.0" : "Output format")
      ->transform(CLI::CheckedTransformer(formats).description(""))
      ->type_name(withSarif ? "text|json|sarif" : "text|json");
}

void addFileArgument(CLI::App& command, std::string& file) {
  command.add_option("FILE", file, "Settings file, or - for standard input")->required();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Reports, checks, queries and draws the set-up of a coupled analysis."};
  app.name("cosim-settings");
  app.set_version_flag("--version", std::string("cosim-settings ") + cosim::kVersion);
  app.require_subcommand(1);

  std::function<int()> action;

  cosim::tool::ReportOptions report;
  CLI::App* reportCommand = app.add_subcommand("report", "Every query's answer for every entity");
  addFileArgument(*reportCommand, report.file);
  addFormatOption(*reportCommand, report.format);
  reportCommand->callback(
      [&] { action = [&] { return cosim::tool::runReport(report, std::cout, std::cerr); }; });

  cosim::tool::CheckOptions check;
  CLI::App* checkCommand = app.add_subcommand(
      "check", "Every problem of the file at its line and column; exit 1 for errors");
  addFileArgument(*checkCommand, check.file);
  checkCommand->add_flag("--strict", check.strict, "Count warnings as problems");
  checkCommand->add_flag("--by-query", check.byQuery,
                         "One line per failing query, with the place of its cause");
  addFormatOption(*checkCommand, check.format, true);
  ColorChoice color = ColorChoice::Auto;
  checkCommand
      ->add_option("--color", color, "Colour the diagnostics: on a terminal (auto), always, never")
      ->transform(CLI::CheckedTransformer(
                      std::map<std::string, ColorChoice>{{"auto", ColorChoice::Auto},
                                                         {"always", ColorChoice::Always},
                                                         {"never", ColorChoice::Never}})
                      .description(""))
      ->type_name("auto|always|never");
  checkCommand->callback([&] {
    check.color = cosim::diagnostics::useColor(color, isatty(STDOUT_FILENO) != 0);
    action = [&] { return cosim::tool::runCheck(check, std::cout, std::cerr); };
  });

  cosim::tool::QueryOptions query;
  CLI::App* queryCommand = app.add_subcommand("query", "One query by name with its arguments");
  addFileArgument(*queryCommand, query.file);
  queryCommand->add_option("NAME", query.name, "Query name, such as getParticipantType")
      ->required();
  queryCommand->add_option("ARGS", query.arguments,
                           "Its arguments; a side as One, Two or a number");
  addFormatOption(*queryCommand, query.format);
  queryCommand->callback(
      [&] { action = [&] { return cosim::tool::runQuery(query, std::cout, std::cerr); }; });

  std::string graphFile;
  CLI::App* graphCommand = app.add_subcommand("graph", "The coupling as Graphviz DOT");
  addFileArgument(*graphCommand, graphFile);
  graphCommand->callback(
      [&] { action = [&] { return cosim::tool::runGraph(graphFile, std::cout, std::cerr); }; });

  std::string dumpFile;
  CLI::App* dumpCommand =
      app.add_subcommand("dump", "The loaded tree written back as a settings file");
  addFileArgument(*dumpCommand, dumpFile);
  dumpCommand->callback(
      [&] { action = [&] { return cosim::tool::runDump(dumpFile, std::cout, std::cerr); }; });

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version exit 0; every other parse error is a wrong command line.
    const int status = app.exit(error);
    return status == 0 ? cosim::tool::kExitSuccess : cosim::tool::kExitUsage;
  }
  return action();
}
