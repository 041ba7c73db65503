// cosim-settings: report, check, query, draw and dump the set-up of a coupled analysis.

#include <CLI/CLI.hpp>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "cosim-settings/Commands.h"
#include "cosim-settings/StartingPoints.h"
#include "cosim-settings/Utf8Process.h"
#include "cosim/Version.h"
#include "diagnostics/DiagnosticText.h"
#include "lsp/LanguageServer.h"
#include "vorn/ShownText.h"

namespace {

// The value of "option" as one of the words of "choices" and nothing else: CLI11's own
// transformer also takes an enumeration's number, and refuses in the words of its map.
template <typename Choice>
CLI::Validator wordChoice(const std::string& option, const std::map<std::string, Choice>& choices) {
  // Named in the order of the enumeration, as the help names them.
  std::vector<std::pair<Choice, std::string>> ordered;
  ordered.reserve(choices.size());
  for (const auto& [word, choice] : choices) ordered.emplace_back(choice, word);
  std::sort(ordered.begin(), ordered.end());
  std::string words;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (i > 0) words += i + 1 == ordered.size() ? " or " : ", ";
    words += ordered[i].second;
  }
  return CLI::Validator(
      [choices, refusal = option + " must be " + words](std::string& value) {
        const auto found = choices.find(value);
        // Thrown past CLI11's validator handling, which would put the option's name before it.
        if (found == choices.end()) throw CLI::ConversionError(refusal);
        value = std::to_string(static_cast<int>(found->second));
        return std::string();
      },
      "");
}

using cosim::diagnostics::ColorChoice;
using cosim::tool::Format;

// The size as a number of bytes, after its unit: a count that wraps round (a negative one) or
// does not fit would lift the limit without a word, and none leaves nothing to load.
std::string positiveByteCount(const std::string& bytes) {
  std::uint64_t count = 0;
  const char* end = bytes.data() + bytes.size();
  const auto [stop, error] = std::from_chars(bytes.data(), end, count);
  if (error != std::errc() || stop != end || count == 0 ||
      count > std::numeric_limits<std::size_t>::max()) {
    return "the size must be a number of bytes from 1 to " +
           std::to_string(std::numeric_limits<std::size_t>::max()) +
           ", with a unit such as KiB or MiB if wanted";
  }
  return "";
}

// The choices are shown as words ("text|json"), not as the transformer's map.
void addFormatOption(CLI::App& command, Format& format, bool withSarif = false) {
  std::map<std::string, Format> formats{{"text", Format::Text}, {"json", Format::Json}};
  if (withSarif) formats.emplace("sarif", Format::Sarif);
  command
      .add_option("--format", format,
                  withSarif ? "Output format: text, json or SARIF 2.1.0" : "Output format")
      ->transform(wordChoice("--format", formats))
      ->type_name(withSarif ? "text|json|sarif" : "text|json");
}

constexpr const char* kExitStatuses =
    "Exit status: 0 done (check: no problems); 1 problems found, or the query threw; 2 the "
    "settings file cannot be loaded or the command line is wrong; 3 the output could not be "
    "written in full.";

void addMaxFileSizeOption(CLI::App& command, std::size_t& maxBytes) {
  command
      .add_option("--max-file-size", maxBytes,
                  "Refuse a settings file larger than this (default " +
                      std::to_string(vorn::kDefaultMaxSettingsFileBytes >> 20) + "MiB)")
      ->transform(CLI::AsSizeValue(false))
      ->check(positiveByteCount);
}

void addInputOptions(CLI::App& command, cosim::tool::SettingsInput& input) {
  command.add_option("FILE", input.file, "Settings file, or - for standard input")->required();
  addMaxFileSizeOption(command, input.maxBytes);
  command.footer(kExitStatuses);
}

// The schema's name is written into a JSON string, which holds UTF-8 text: one that the
// messages would show escaped (a byte that is not UTF-8, a control character) is refused.
std::string writableSchemaName(const std::string& schema) {
  if (vorn::escapedText(schema) == schema) return "";
  return "the schema must be named in UTF-8 text without control characters, not \"" +
         vorn::escapedText(schema) + "\"";
}

void addSchemaOption(CLI::App& command, std::string& schema) {
  command
      .add_option("--schema", schema,
                  "Write a \"$schema\" member naming this schema (a path or URL)")
      ->check(writableSchemaName);
}

}  // namespace

int main(int argc, char** argv) try {
  // A write past the file-size limit then fails with EFBIG, which the command reports (exit 3,
  // the temporary file of dump -o removed), instead of killing the process. Windows has no
  // such signal.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  cosim::tool::holdClosedStandardStreams();
  cosim::tool::setUpStandardStreams();
  std::vector<std::string> arguments = cosim::tool::getUtf8Arguments(argc, argv);
  std::vector<char*> argumentPointers;
  argumentPointers.reserve(arguments.size());
  for (std::string& argument : arguments) argumentPointers.push_back(argument.data());

  CLI::App app{"Reports, checks, queries and draws the set-up of a coupled analysis."};
  app.name("cosim-settings");
  app.footer(kExitStatuses);
  app.set_version_flag("--version", std::string("cosim-settings ") + cosim::kVersion);
  app.require_subcommand(1);
  // Options are spelt "--name" on every system: on Windows, "/data/setup.json" is a file too.
  app.allow_windows_style_options(false);

  std::function<int()> action;

  cosim::tool::ReportOptions report;
  CLI::App* reportCommand = app.add_subcommand("report", "Every query's answer for every entity");
  addInputOptions(*reportCommand, report.input);
  addFormatOption(*reportCommand, report.format);
  reportCommand->add_flag("--unread", report.unread, "Also list the keys that no query reads");
  reportCommand->callback(
      [&] { action = [&] { return cosim::tool::runReport(report, std::cout, std::cerr); }; });

  cosim::tool::CheckOptions check;
  CLI::App* checkCommand = app.add_subcommand(
      "check", "Every problem of the file at its line and column; exit 1 for errors");
  addInputOptions(*checkCommand, check.input);
  checkCommand->add_flag("--strict", check.strict, "Count warnings as problems");
  checkCommand->add_flag("--by-query", check.byQuery,
                         "One line per failing query, with the place of its cause");
  addFormatOption(*checkCommand, check.format, true);
  checkCommand
      ->add_option_function<std::vector<std::string>>(
          "--rule",
          [&](const std::vector<std::string>& texts) {
            for (const std::string& text : texts) {
              std::string problem;
              const auto choice = cosim::diagnostics::parseRuleChoice(text, problem);
              if (!choice) throw CLI::ValidationError("--rule", problem);
              check.rules.push_back(*choice);
            }
          },
          "Set a rule to off, warning or error: --rule unfed-input=off (repeatable)")
      ->type_name("ID=off|warning|error")
      ->take_all();
  CLI::Option* fix = checkCommand->add_flag(
      "--fix", check.fix, "Apply the fixes that their rules mark safe, and say what changed");
  checkCommand->add_flag("--dry-run", check.dryRun, "With --fix: print the fixes as a diff")
      ->needs(fix);
  checkCommand->add_flag_callback(
      "--list-rules",
      [] {
        cosim::tool::runListRules(std::cout);
        throw CLI::Success();
      },
      "List every rule with its default severity, and exit");
  ColorChoice color = ColorChoice::Auto;
  checkCommand
      ->add_option("--color", color, "Colour the diagnostics: on a terminal (auto), always, never")
      ->transform(
          wordChoice("--color", std::map<std::string, ColorChoice>{{"auto", ColorChoice::Auto},
                                                                   {"always", ColorChoice::Always},
                                                                   {"never", ColorChoice::Never}}))
      ->type_name("auto|always|never");
  checkCommand->callback([&] {
    check.color = cosim::diagnostics::useColor(color, cosim::tool::standardOutputShowsColor());
    check.leaveRecordsAtEnd = true;
    action = [&] {
      return check.fix ? cosim::tool::runFix(check, std::cout, std::cerr)
                       : cosim::tool::runCheck(check, std::cout, std::cerr);
    };
  });

  cosim::tool::QueryOptions query;
  CLI::App* queryCommand = app.add_subcommand("query", "One query by name with its arguments");
  addInputOptions(*queryCommand, query.input);
  queryCommand->add_option("NAME", query.name, "Query name, such as getParticipantType")
      ->required();
  queryCommand->add_option("ARGS", query.arguments,
                           "Its arguments; a side as One, Two or a number");
  addFormatOption(*queryCommand, query.format);
  // With --list, neither a file nor a name is wanted: as --help does, the flag ends the parse
  // before the positionals are asked for (the options before it in this list are read).
  queryCommand->add_flag_callback(
      "--list",
      [&] {
        query.list = true;
        action = [&] { return cosim::tool::runQuery(query, std::cout, std::cerr); };
        throw CLI::Success();
      },
      "List every query with the kinds of its arguments, and ask none");
  queryCommand->callback(
      [&] { action = [&] { return cosim::tool::runQuery(query, std::cout, std::cerr); }; });

  cosim::tool::GraphOptions graph;
  CLI::App* graphCommand =
      app.add_subcommand("graph", "The coupling as Graphviz DOT, or a picture");
  addInputOptions(*graphCommand, graph.input);
  graphCommand
      ->add_option("--format", graph.format,
                   "DOT, or a picture rendered by Graphviz's dot (which must be installed)")
      ->transform(wordChoice(
          "--format",
          std::map<std::string, cosim::tool::GraphFormat>{{"dot", cosim::tool::GraphFormat::Dot},
                                                          {"svg", cosim::tool::GraphFormat::Svg},
                                                          {"png", cosim::tool::GraphFormat::Png}}))
      ->type_name("dot|svg|png");
  graphCommand->callback(
      [&] { action = [&] { return cosim::tool::runGraph(graph, std::cout, std::cerr); }; });

  cosim::tool::DumpOptions dump;
  CLI::App* dumpCommand =
      app.add_subcommand("dump", "The loaded tree written back as a settings file");
  addInputOptions(*dumpCommand, dump.input);
  dumpCommand->add_option("-o,--output", dump.outputFile,
                          "Write to this file, replaced at once or left as it was on failure");
  addSchemaOption(*dumpCommand, dump.schema);
  dumpCommand->callback(
      [&] { action = [&] { return cosim::tool::runDump(dump, std::cout, std::cerr); }; });

  // format and set write back to the file they read unless told otherwise.
  auto addRewriteOptions = [](CLI::App& command, cosim::tool::RewriteOptions& rewrite) {
    addInputOptions(command, rewrite.input);
    command.add_option("-o,--output", rewrite.outputFile,
                       "Write here (- for standard output) in place of the file read; a file "
                       "is replaced at once or left as it was on failure");
  };

  cosim::tool::FormatOptions format;
  CLI::App* formatCommand = app.add_subcommand(
      "format", "The file in the one layout, its key order and \"$comment\" members kept");
  addRewriteOptions(*formatCommand, format.file);
  formatCommand->add_flag("--check", format.check,
                          "Write nothing; exit 1 when the file is not in the layout");
  formatCommand->callback(
      [&] { action = [&] { return cosim::tool::runFormat(format, std::cout, std::cerr); }; });

  cosim::tool::SetOptions set;
  CLI::App* setCommand = app.add_subcommand(
      "set", "One value changed, the rest of the file kept byte for byte; a bad one refused");
  addRewriteOptions(*setCommand, set.file);
  setCommand->add_option("KEY", set.key, "The tree key, such as /Settings/EndTime")->required();
  setCommand
      ->add_option("VALUE", set.value,
                   "JSON (0.5, true, [\"a\", \"b\"]) or, for a key that holds a string, any text")
      ->required();
  setCommand->callback(
      [&] { action = [&] { return cosim::tool::runSet(set, std::cout, std::cerr); }; });

  cosim::tool::DiffOptions diff;
  CLI::App* diffCommand =
      app.add_subcommand("diff", "What a change to a set-up changes in the run's answers");
  diffCommand
      ->add_option("OLD", diff.before.file, "The settings file before, or - for standard input")
      ->required();
  diffCommand
      ->add_option("NEW", diff.after.file, "The settings file after, or - for standard input")
      ->required();
  addMaxFileSizeOption(*diffCommand, diff.before.maxBytes);
  addFormatOption(*diffCommand, diff.format);
  diffCommand->footer(
      "Exit status: 0 the runs are the same; 1 they differ; 2 a file cannot be loaded or the "
      "command line is wrong; 3 the output could not be written in full.");
  diffCommand->callback([&] {
    diff.after.maxBytes = diff.before.maxBytes;
    action = [&] { return cosim::tool::runDiff(diff, std::cout, std::cerr); };
  });

  CLI::App* schemaCommand =
      app.add_subcommand("schema", "The JSON Schema of a settings file, for editors");
  schemaCommand->callback([&] { action = [&] { return cosim::tool::runSchema(std::cout); }; });

  bool rulesPage = false;
  CLI::App* referenceCommand =
      app.add_subcommand("reference", "Every settings key that the queries read, as Markdown");
  referenceCommand->add_flag("--rules", rulesPage, "The rules of check instead, as Markdown");
  referenceCommand->callback([&] {
    action = [&] {
      return rulesPage ? cosim::tool::runRulesPage(std::cout)
                       : cosim::tool::runReference(std::cout);
    };
  });

  cosim::tool::NewOptions newSetup;
  CLI::App* newCommand =
      app.add_subcommand("new", "A commented starting point for a set-up, which check accepts");
  addSchemaOption(*newCommand, newSetup.schema);
  std::map<std::string, std::size_t> kinds;
  std::string kindWords;
  std::string kindHelp = "The kind of coupling:";
  for (const cosim::tool::StartingPoint& point : cosim::tool::startingPoints()) {
    kindHelp += (kinds.empty() ? " " : ", ") + std::string(point.kind) + " (" +
                std::string(point.description) + (kinds.empty() ? ", the default)" : ")");
    kinds.emplace(point.kind, kinds.size());
    kindWords += (kindWords.empty() ? "" : "|") + std::string(point.kind);
  }
  std::size_t kind = 0;
  newCommand->add_option("--kind", kind, kindHelp)
      ->transform(wordChoice("--kind", kinds))
      ->type_name(kindWords);
  newCommand->callback([&] {
    newSetup.kind = cosim::tool::startingPoints()[kind].kind;
    action = [&] { return cosim::tool::runNew(newSetup, std::cout); };
  });

  CLI::App* lspCommand =
      app.add_subcommand("lsp", "Language server for settings files on standard input and output");
  // Editors' launchers pass "--stdio"; standard input and output are the only transport.
  lspCommand->add_flag("--stdio", "Talk on standard input and output (the default)");
  lspCommand->callback([&] {
    action = [] {
    // A client that closes the pipe makes writes fail, not the process die. Windows has no
    // such signal: there the writes fail anyway.
#ifdef SIGPIPE
      std::signal(SIGPIPE, SIG_IGN);
#endif
      // The process ends at once at the client's exit, also while an analysis runs: nothing
      // of it is needed any more.
      cosim::lsp::ServerOptions options;
      options.leaveAnalysisAtEnd = true;
      const int status = cosim::lsp::serve(std::cin, std::cout, options);
      std::cout.flush();
      std::_Exit(status);
      return status;
    };
  });

  try {
    app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
  } catch (const CLI::ParseError& error) {
    // Help and version exit 0, as does an option that does its work in place of the
    // subcommand's (query --list); every other parse error is a wrong command line.
    const int status = app.exit(error);
    if (status == 0 && action) return cosim::tool::checkOutput(action(), std::cout, std::cerr);
    return cosim::tool::checkOutput(
        status == 0 ? cosim::tool::kExitSuccess : cosim::tool::kExitUsage, std::cout, std::cerr);
  }
  return cosim::tool::checkOutput(action(), std::cout, std::cerr);
} catch (const std::bad_alloc&) {
  std::cerr << "cosim-settings: out of memory\n";
  return cosim::tool::kExitUsage;
} catch (const std::exception& error) {
  // What no subcommand handles is reported, not left to abort.
  std::cerr << "cosim-settings: " << error.what() << "\n";
  return cosim::tool::kExitUsage;
}
