// graph: the coupling as a Graphviz picture. Participants are boxes, each interface a
// dashed line between its two participants, each transfer an arrow from its source
// participant to its target participant.

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Commands.h"
#include "SetupWalk.h"

namespace cosim::tool {

namespace {

using Names = std::vector<std::string>;
using catalog::Enumeration;

// A DOT double-quoted string. Backslashes are doubled, since "\N", "\l" and the like mean
// something in labels; a newline becomes the label line break "\n".
std::string dotString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      continue;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string textOr(const std::string* text, const std::string& fallback) {
  return text != nullptr ? *text : fallback;
}

class GraphWriter {
 public:
  GraphWriter(const catalog::SetupRecords& setup, std::ostream& out) : _setup(setup), _out(out) {}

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
    const std::string label = display + "\n" + (type != nullptr ? type->name : "type unknown");
    _out << "  " << dotString(participant) << " [label=" << dotString(label) << "];\n";
  }

  // A side may name a participant that the set-up lacks; it is drawn dashed.
  const std::string* sideParticipant(const std::string& interface, const std::string& side) {
    const std::string* participant =
        _setup.answer<std::string>("getParticipantName", {interface, side});
    if (participant != nullptr && _drawn.insert(*participant).second) {
      _out << "  " << dotString(*participant)
           << " [label=" << dotString(*participant + "\n(missing)") << ", style=dashed];\n";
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
    _out << "  " << dotString(*one) << " -> " << dotString(*two)
         << " [dir=none, style=dashed, label=" << dotString(display) << "];\n";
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
    _out << "  " << dotString(from) << " -> " << dotString(to)
         << " [label=" << dotString(display + "\n" + source + " -> " + destination) << "];\n";
  }

  // "what" is not drawn because "query" failed.
  void leaveOut(const std::string& what, const char* query, const catalog::Arguments& arguments) {
    const catalog::Record* record = _setup.find(query, arguments);
    const std::string reason =
        record != nullptr && record->error ? record->error->message : "it cannot be read";
    _leftOut.push_back(what + ": " + reason);
  }

  const catalog::SetupRecords& _setup;
  std::ostream& _out;
  std::set<std::string> _drawn;
  std::vector<std::string> _leftOut;
};

}  // namespace

int runGraph(const std::string& file, std::ostream& out, std::ostream& err) {
  if (!loadSetup(file, err)) return kExitUsage;
  const catalog::SetupRecords setup;
  GraphWriter writer(setup, out);
  writer.write();
  // A picture that lacks part of the coupling must not pass for the whole of it.
  for (const std::string& note : writer.leftOut()) err << "graph: left out " << note << "\n";
  return writer.leftOut().empty() ? kExitSuccess : kExitProblems;
}

}  // namespace cosim::tool
