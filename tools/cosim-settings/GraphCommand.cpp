// graph: the coupling as a Graphviz picture. Participants are boxes, a server participant's
// bold and doubled; each interface a cluster of its own, dashed, holding one node per side
// with that side's regions, joined to the side's participant; each transfer an arrow from its
// source side to its target side, dashed where the transfer is suppressed. With --format svg
// or png the DOT is rendered through Graphviz's dot.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cosim-settings/Commands.h"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"
#include "vorn/Database.h"

namespace cosim::tool {

namespace {

using Names = std::vector<std::string>;
using querytable::Enumeration;

// Where a DOT string goes: the name of a node, which must stay distinct for distinct
// participants, or a label, which is only shown.
enum class DotText { NodeName, Label };

// The code point of the control character at "at" (C0, DEL or a C1 control in UTF-8) and
// its length in bytes, or a length of 0.
std::pair<unsigned int, std::size_t> controlCharacter(const std::string& text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7F) return {byte, 1};
  if (byte == 0xC2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9F) return {next, 2};
  }
  return {0, 0};
}

// A DOT double-quoted string. Quotes and backslashes are escaped ("\N", "\l" and the like
// mean something in labels) and a newline becomes "\n", the label line break. Any other
// control character is written as its code point: in a node name as "\u000D", with a single
// backslash that nothing else gives, since backslashes are doubled, so that distinct names
// stay distinct nodes; in a label as "\\u000D", which dot shows as the text \u000D.
std::string dotString(const std::string& text, DotText kind) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto [codePoint, length] = controlCharacter(text, i);
    if (c == '\n') {
      out += "\\n";
    } else if (length > 0) {
      char escape[16];
      std::snprintf(escape, sizeof escape, "%s%04X", kind == DotText::Label ? "\\\\u" : "\\u",
                    codePoint);
      out += escape;
      i += length - 1;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string nodeName(const std::string& participant) {
  return dotString(participant, DotText::NodeName);
}

std::string label(const std::string& text) { return dotString(text, DotText::Label); }

// The node of one side of an interface: "\s", the interface, "\s", the side. A participant's
// node name holds a backslash only before another, a quote, "n" or "u", so the two never meet.
std::string sideNode(const std::string& interface, const std::string& side) {
  const std::string name = nodeName(interface);
  return "\"\\s" + name.substr(1, name.size() - 2) + "\\s" + side + "\"";
}

std::string textOr(const std::string* text, const std::string& fallback) {
  return text != nullptr ? *text : fallback;
}

class GraphWriter {
 public:
  GraphWriter(const querytable::SetupRecords& setup, std::ostream& out)
      : _setup(setup), _out(out) {}

  void write() {
    _out << "digraph coupling {\n"
         << "  rankdir=LR;\n"
         << "  node [shape=box, style=rounded];\n";
    if (const Names* participants = _setup.answer<Names>("getParticipantNames", {})) {
      for (const std::string& participant : *participants) writeParticipant(participant);
    }
    if (const Names* interfaces = _setup.answer<Names>("getInterfaceNames", {})) {
      for (const std::string& interface : *interfaces) writeInterface(interface);
    }
    _out << "}\n";
  }

  /// What could not be drawn, one line each: "transfer Force of interface FSI: ...".
  const std::vector<std::string>& leftOut() const { return _leftOut; }

 private:
  // The walk's answer, or for a query that the walk does not ask there (the sides of a
  // suppressed transfer), the query's own; null when it fails.
  template <class T>
  std::optional<T> answerOf(std::string_view query, const querytable::Arguments& arguments) {
    if (const T* walked = _setup.answer<T>(query, arguments)) return *walked;
    if (_setup.find(query, arguments) != nullptr) return std::nullopt;
    const querytable::Query* row = querytable::resolveQuery(query, arguments);
    if (row == nullptr) return std::nullopt;
    try {
      const querytable::Answer answer = querytable::ask(*row, arguments);
      if (const T* typed = std::get_if<T>(&answer)) return *typed;
    } catch (...) {
      // Drawn without it, as for a failing query of the walk.
    }
    return std::nullopt;
  }

  void writeParticipant(const std::string& participant) {
    _drawn.insert(participant);
    const std::string display =
        textOr(_setup.answer<std::string>("getParticipantDisplayName", {participant}), participant);
    const Enumeration* type = _setup.answer<Enumeration>("getParticipantType", {participant});
    const bool* server = type != nullptr
                             ? _setup.answer<bool>("isServerParticipant", {std::string(type->name)})
                             : nullptr;
    const bool isServer = server != nullptr && *server;
    const std::string text = display + "\n" +
                             (type != nullptr ? std::string(type->name) : "type unknown") +
                             (isServer ? " (server)" : "");
    _out << "  " << nodeName(participant) << " [label=" << label(text)
         << (isServer ? ", style=\"rounded,bold\", peripheries=2" : "") << "];\n";
  }

  // A side may name a participant that the set-up lacks; it is drawn dashed.
  const std::string* sideParticipant(const std::string& interface, const std::string& side) {
    const std::string* participant =
        _setup.answer<std::string>("getParticipantName", {interface, side});
    if (participant != nullptr && _drawn.insert(*participant).second) {
      _out << "  " << nodeName(*participant) << " [label=" << label(*participant + "\n(missing)")
           << ", style=dashed];\n";
    }
    return participant;
  }

  // One side in the interface's cluster, labelled with its regions.
  void writeSide(const std::string& interface, const std::string& side) {
    const Names* regions = _setup.answer<Names>("getRegionNames", {interface, side});
    std::string text = "side " + side;
    if (regions == nullptr) {
      text += "\nregions unknown";
    } else if (regions->empty()) {
      text += "\nno regions";
    }
    for (const std::string& region : regions != nullptr ? *regions : Names{}) text += "\n" + region;
    _out << "    " << sideNode(interface, side) << " [label=" << label(text)
         << ", shape=ellipse, style=solid];\n";
  }

  void writeInterface(const std::string& interface) {
    const std::string* one = sideParticipant(interface, "One");
    const std::string* two = sideParticipant(interface, "Two");
    if (one == nullptr || two == nullptr) {
      leaveOut("interface " + interface, "getParticipantName", {interface, one ? "Two" : "One"});
      return;
    }
    const std::string display =
        textOr(_setup.answer<std::string>("getInterfaceDisplayName", {interface}), interface);
    const bool* served = _setup.answer<bool>("isServerInterface", {interface});
    const std::string cluster = nodeName(interface);
    _out << "  subgraph \"cluster" << cluster.substr(1) << " {\n"
         << "    label=" << label(display + (served != nullptr && *served ? " (served)" : ""))
         << ";\n    style=dashed;\n";
    writeSide(interface, "One");
    writeSide(interface, "Two");
    _out << "  }\n";
    _out << "  " << nodeName(*one) << " -> " << sideNode(interface, "One")
         << " [dir=none, style=dotted];\n";
    _out << "  " << nodeName(*two) << " -> " << sideNode(interface, "Two")
         << " [dir=none, style=dotted];\n";
    const Names* transfers = _setup.answer<Names>("getTransferNames", {interface});
    if (transfers == nullptr) return;
    for (const std::string& transfer : *transfers) writeTransfer(interface, transfer, false);
    // The suppressed ones, which no query lists, from the interface's transfer directories.
    for (const std::string& transfer : transferDirectories(interface)) {
      if (std::find(transfers->begin(), transfers->end(), transfer) == transfers->end()) {
        writeTransfer(interface, transfer, true);
      }
    }
  }

  static Names transferDirectories(const std::string& interface) {
    const std::string path = querytable::kInterfaceRoot + interface + "/DataTransfer";
    if (!Database().exists(path)) return {};
    try {
      return Database(path).getDirectoryNames();
    } catch (const Database::Exception&) {
      return {};  // DataTransfer is a value, or a link that leads nowhere: nothing to draw.
    }
  }

  void writeTransfer(const std::string& interface, const std::string& transfer, bool suppressed) {
    const std::optional<Enumeration> target =
        answerOf<Enumeration>("getTargetSide", {interface, transfer});
    if (!target) {
      leaveOut("transfer " + transfer + " of interface " + interface, "getTargetSide",
               {interface, transfer});
      return;
    }
    const bool toOne = target->name == "One";
    const std::string from = sideNode(interface, toOne ? "Two" : "One");
    const std::string to = sideNode(interface, toOne ? "One" : "Two");
    // An expression's source is computed on the target side, not read from a variable.
    const std::optional<bool> expression =
        answerOf<bool>("isTransferExpression", {interface, transfer});
    const std::string source =
        expression && *expression
            ? "expression"
            : answerOf<std::string>("getVariableName", {interface, transfer, toOne ? "Two" : "One"})
                  .value_or("?");
    const std::string destination =
        answerOf<std::string>("getVariableName", {interface, transfer, std::string(target->name)})
            .value_or("?");
    const std::string display =
        answerOf<std::string>("getTransferDisplayName", {interface, transfer}).value_or(transfer);
    _out << "  " << from << " -> " << to << " [label="
         << label(display + (suppressed ? " (suppressed)" : "") + "\n" + source + " -> " +
                  destination)
         << (suppressed ? ", style=dashed, color=gray50, fontcolor=gray50" : "") << "];\n";
  }

  // "what" is not drawn because "query" failed.
  void leaveOut(const std::string& what, const char* query,
                const querytable::Arguments& arguments) {
    const querytable::Record* record = _setup.find(query, arguments);
    const std::string reason =
        record != nullptr && record->error ? record->error->message : "it cannot be read";
    _leftOut.push_back(what + ": " + reason);
  }

  const querytable::SetupRecords& _setup;
  std::ostream& _out;
  std::set<std::string> _drawn;
  std::vector<std::string> _leftOut;
};

// Graphviz's dot: the first on PATH, or empty where there is none.
std::filesystem::path findDot() {
#ifdef _WIN32
  constexpr char kSeparator = ';';
  const char* const names[] = {"dot.exe", "dot"};
#else
  constexpr char kSeparator = ':';
  const char* const names[] = {"dot"};
#endif
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const std::size_t end = std::min(folders.find(kSeparator), folders.size());
    const std::filesystem::path folder(std::string(folders.substr(0, end)));
    folders.remove_prefix(std::min(end + 1, folders.size()));
    if (folder.empty()) continue;
    for (const char* name : names) {
      std::error_code error;
      std::filesystem::path candidate = folder / name;
      if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
  }
  return {};
}

// "text" as one word of the shell that popen runs.
std::string shellWord(const std::string& text) {
#ifdef _WIN32
  return "\"" + text + "\"";
#else
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
#endif
}

// Renders "dotText" through dot into "out", binary as dot writes it.
int renderWithDot(const std::string& dotText, GraphFormat format, std::ostream& out,
                  std::ostream& err) {
  const char* name = format == GraphFormat::Svg ? "svg" : "png";
  const std::filesystem::path dot = findDot();
  if (dot.empty()) {
    err << "graph: --format " << name << " renders the picture with Graphviz's dot, which is not "
        << "installed here (no dot on PATH); install Graphviz (Debian: graphviz), or write DOT "
        << "with --format dot and render it elsewhere\n";
    return kExitUsage;
  }
  // dot reads the DOT from a file of its own, so that its picture alone comes back through the
  // pipe.
  static std::atomic<unsigned int> counter{0};
  std::error_code error;
  const std::filesystem::path input = std::filesystem::temp_directory_path(error) /
                                      ("cosim-settings-graph-" + std::to_string(counter++) + "-" +
                                       std::to_string(std::hash<std::string>()(dotText)) + ".dot");
  std::ofstream(input, std::ios::binary) << dotText;
  const std::string command =
      shellWord(dot.string()) + " -T" + name + " " + shellWord(input.string());
#ifdef _WIN32
  FILE* picture = _popen(("\"" + command + "\"").c_str(), "rb");
#else
  FILE* picture = popen(command.c_str(), "r");
#endif
  if (picture != nullptr) {
    char buffer[1 << 16];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, picture)) > 0) {
      out.write(buffer, static_cast<std::streamsize>(read));
    }
  }
#ifdef _WIN32
  const int status = picture != nullptr ? _pclose(picture) : -1;
#else
  const int status = picture != nullptr ? pclose(picture) : -1;
#endif
  std::filesystem::remove(input, error);
  if (status != 0) {
    err << "graph: " << dot.string() << " could not render the picture (" << name << ")\n";
    return kExitOutputFailed;
  }
  return kExitSuccess;
}

}  // namespace

int runGraph(const GraphOptions& options, std::ostream& out, std::ostream& err) {
  if (!loadSetup(options.input, err)) return kExitUsage;
  const querytable::SetupRecords setup;
  std::ostringstream dot;
  GraphWriter writer(setup, options.format == GraphFormat::Dot ? out : dot);
  writer.write();
  // A picture that lacks part of the coupling must not pass for the whole of it.
  for (const std::string& note : writer.leftOut()) err << "graph: left out " << note << "\n";
  const int status = writer.leftOut().empty() ? kExitSuccess : kExitProblems;
  if (options.format == GraphFormat::Dot) return status;
  const int rendered = renderWithDot(dot.str(), options.format, out, err);
  return rendered == kExitSuccess ? status : rendered;
}

}  // namespace cosim::tool
