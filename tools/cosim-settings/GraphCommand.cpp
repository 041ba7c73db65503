// graph: the coupling as a Graphviz picture. Participants are boxes, each interface a
// dashed line between its two participants, each transfer an arrow from its source
// participant to its target participant.

#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cosim-settings/Commands.h"
#include "query-table/SetupWalk.h"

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
  void writeParticipant(const std::string& participant) {
    _drawn.insert(participant);
    const std::string display =
        textOr(_setup.answer<std::string>("getParticipantDisplayName", {participant}), participant);
    const Enumeration* type = _setup.answer<Enumeration>("getParticipantType", {participant});
    const std::string text = display + "\n" + (type != nullptr ? type->name : "type unknown");
    _out << "  " << nodeName(participant) << " [label=" << label(text) << "];\n";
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

  void writeInterface(const std::string& interface) {
    const std::string* one = sideParticipant(interface, "One");
    const std::string* two = sideParticipant(interface, "Two");
    if (one == nullptr || two == nullptr) {
      leaveOut("interface " + interface, "getParticipantName", {interface, one ? "Two" : "One"});
      return;
    }
    const std::string display =
        textOr(_setup.answer<std::string>("getInterfaceDisplayName", {interface}), interface);
    _out << "  " << nodeName(*one) << " -> " << nodeName(*two)
         << " [dir=none, style=dashed, label=" << label(display) << "];\n";
    const Names* transfers = _setup.answer<Names>("getTransferNames", {interface});
    if (transfers == nullptr) return;
    for (const std::string& transfer : *transfers) writeTransfer(interface, transfer, *one, *two);
  }

  void writeTransfer(const std::string& interface, const std::string& transfer,
                     const std::string& one, const std::string& two) {
    const Enumeration* target = _setup.answer<Enumeration>("getTargetSide", {interface, transfer});
    if (target == nullptr) {
      leaveOut("transfer " + transfer + " of interface " + interface, "getTargetSide",
               {interface, transfer});
      return;
    }
    const bool toOne = target->name == "One";
    const std::string& from = toOne ? two : one;
    const std::string& to = toOne ? one : two;
    // An expression's source is computed on the target side, not read from a variable.
    const bool* expression = _setup.answer<bool>("isTransferExpression", {interface, transfer});
    const std::string source =
        expression != nullptr && *expression
            ? "expression"
            : textOr(_setup.answer<std::string>("getVariableName",
                                                {interface, transfer, toOne ? "Two" : "One"}),
                     "?");
    const std::string destination = textOr(
        _setup.answer<std::string>("getVariableName", {interface, transfer, target->name}), "?");
    const std::string display = textOr(
        _setup.answer<std::string>("getTransferDisplayName", {interface, transfer}), transfer);
    _out << "  " << nodeName(from) << " -> " << nodeName(to)
         << " [label=" << label(display + "\n" + source + " -> " + destination) << "];\n";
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

}  // namespace

int runGraph(const GraphOptions& options, std::ostream& out, std::ostream& err) {
  if (!loadSetup(options.input, err)) return kExitUsage;
  const querytable::SetupRecords setup;
  GraphWriter writer(setup, out);
  writer.write();
  // A picture that lacks part of the coupling must not pass for the whole of it.
  for (const std::string& note : writer.leftOut()) err << "graph: left out " << note << "\n";
  return writer.leftOut().empty() ? kExitSuccess : kExitProblems;
}

}  // namespace cosim::tool
