// cosim-settings: report, check, query, draw and dump the set-up of a coupled analysis.

#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Commands.h"
#include "Utf8Process.h"
#include "cosim/Version.h"

namespace {

using cosim::tool::Format;

void addFormatOption(CLI::App& command, Format& format) {
  const std::map<std::string, Format> formats{{"text", Format::Text}, {"json", Format::Json}};
  command.add_option("--format", format, "Output format: text or json")
      ->transform(CLI::CheckedTransformer(formats));
}

void addFileArgument(CLI::App& command, std::string& file) {
  command.add_option("FILE", file, "Settings file, or - for standard input")->required();
}

}  // namespace

int main(int argc, char** argv) {
  cosim::tool::setUpStandardStreams();
  std::vector<std::string> arguments = cosim::tool::getUtf8Arguments(argc, argv);
  std::vector<char*> argumentPointers;
  for (std::string& argument : arguments) argumentPointers.push_back(argument.data());

  CLI::App app{"Reports, checks, queries and draws the set-up of a coupled analysis."};
  app.name("cosim-settings");
  app.set_version_flag("--version", std::string("cosim-settings ") + cosim::kVersion);
  app.require_subcommand(1);
  // Options are spelt "--name" on every system: on Windows, "/data/setup.json" is a file too.
  app.allow_windows_style_options(false);

  std::function<int()> action;

  cosim::tool::ReportOptions report;
  CLI::App* reportCommand = app.add_subcommand("report", "Every query's answer for every entity");
  addFileArgument(*reportCommand, report.file);
  addFormatOption(*reportCommand, report.format);
  reportCommand->callback(
      [&] { action = [&] { return cosim::tool::runReport(report, std::cout, std::cerr); }; });

  cosim::tool::CheckOptions check;
  CLI::App* checkCommand = app.add_subcommand(
      "check", "Every failing query and broken reference; exit 1 when there are any");
  addFileArgument(*checkCommand, check.file);
  checkCommand->add_flag("--strict", check.strict, "Count warnings as problems");
  addFormatOption(*checkCommand, check.format);
  checkCommand->callback(
      [&] { action = [&] { return cosim::tool::runCheck(check, std::cout, std::cerr); }; });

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
    app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
  } catch (const CLI::ParseError& error) {
    // Help and version exit 0; every other parse error is a wrong command line.
    const int status = app.exit(error);
    return status == 0 ? cosim::tool::kExitSuccess : cosim::tool::kExitUsage;
  }
  return action();
}
