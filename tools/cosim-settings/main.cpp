// cosim-settings: report, check, query, draw and dump the set-up of a coupled analysis.

#include <fcntl.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "Commands.h"
#include "cosim/Version.h"

namespace {

using cosim::tool::Format;

void addFormatOption(CLI::App& command, Format& format) {
  const std::map<std::string, Format> formats{{"text", Format::Text}, {"json", Format::Json}};
  command.add_option("--format", format, "Output format: text or json")
      ->transform(CLI::CheckedTransformer(formats));
}

constexpr const char* kExitStatuses =
    "Exit status: 0 done (check: no problems); 1 problems found, or the query threw; 2 the "
    "settings file cannot be loaded or the command line is wrong; 3 the output could not be "
    "written in full.";

void addInputOptions(CLI::App& command, cosim::tool::SettingsInput& input) {
  command.add_option("FILE", input.file, "Settings file, or - for standard input")->required();
  command
      .add_option("--max-file-size", input.maxBytes,
                  "Refuse a settings file larger than this (default " +
                      std::to_string(vorn::kDefaultMaxSettingsFileBytes >> 20) + "MiB)")
      ->transform(CLI::AsSizeValue(false));
  command.footer(kExitStatuses);
}

// A standard stream that was closed is held by /dev/null opened the wrong way round: no file
// opened later takes its number (so output never lands in the settings file), and every use
// of it still fails, so that a closed output is reported.
void holdClosedStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
      open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
    }
  }
}

}  // namespace

int main(int argc, char** argv) try {
  holdClosedStandardStreams();
  CLI::App app{"Reports, checks, queries and draws the set-up of a coupled analysis."};
  app.name("cosim-settings");
  app.footer(kExitStatuses);
  app.set_version_flag("--version", std::string("cosim-settings ") + cosim::kVersion);
  app.require_subcommand(1);

  std::function<int()> action;

  cosim::tool::ReportOptions report;
  CLI::App* reportCommand = app.add_subcommand("report", "Every query's answer for every entity");
  addInputOptions(*reportCommand, report.input);
  addFormatOption(*reportCommand, report.format);
  reportCommand->callback(
      [&] { action = [&] { return cosim::tool::runReport(report, std::cout, std::cerr); }; });

  cosim::tool::CheckOptions check;
  CLI::App* checkCommand = app.add_subcommand(
      "check", "Every failing query and broken reference; exit 1 when there are any");
  addInputOptions(*checkCommand, check.input);
  checkCommand->add_flag("--strict", check.strict, "Count warnings as problems");
  addFormatOption(*checkCommand, check.format);
  checkCommand->callback(
      [&] { action = [&] { return cosim::tool::runCheck(check, std::cout, std::cerr); }; });

  cosim::tool::QueryOptions query;
  CLI::App* queryCommand = app.add_subcommand("query", "One query by name with its arguments");
  addInputOptions(*queryCommand, query.input);
  queryCommand->add_option("NAME", query.name, "Query name, such as getParticipantType")
      ->required();
  queryCommand->add_option("ARGS", query.arguments,
                           "Its arguments; a side as One, Two or a number");
  addFormatOption(*queryCommand, query.format);
  queryCommand->callback(
      [&] { action = [&] { return cosim::tool::runQuery(query, std::cout, std::cerr); }; });

  cosim::tool::GraphOptions graph;
  CLI::App* graphCommand = app.add_subcommand("graph", "The coupling as Graphviz DOT");
  addInputOptions(*graphCommand, graph.input);
  graphCommand->callback(
      [&] { action = [&] { return cosim::tool::runGraph(graph, std::cout, std::cerr); }; });

  cosim::tool::DumpOptions dump;
  CLI::App* dumpCommand =
      app.add_subcommand("dump", "The loaded tree written back as a settings file");
  addInputOptions(*dumpCommand, dump.input);
  dumpCommand->add_option("-o,--output", dump.outputFile,
                          "Write to this file, replaced at once or left as it was on failure");
  dumpCommand->callback(
      [&] { action = [&] { return cosim::tool::runDump(dump, std::cout, std::cerr); }; });

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version exit 0; every other parse error is a wrong command line.
    const int status = app.exit(error);
    return cosim::tool::checkOutput(
        status == 0 ? cosim::tool::kExitSuccess : cosim::tool::kExitUsage, std::cout, std::cerr);
  }
  return cosim::tool::checkOutput(action(), std::cout, std::cerr);
} catch (const std::exception& error) {
  // What no subcommand handles, such as running out of memory, is reported, not left to abort.
  std::cerr << "cosim-settings: " << error.what() << "\n";
  return cosim::tool::kExitUsage;
}
