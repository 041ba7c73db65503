// Random message sequences for the language server: after an initialize and two open
// documents (one with links and escaped names), the input is either a raw byte stream
// (framing) or bodies separated by 0x1E, each framed correctly (dispatch, edits, positions).
// The server answers or refuses each, and ends when the input does; it never crashes or hangs.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "lsp/LanguageServer.h"

namespace {

constexpr char kSeparator = '\x1e';

std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string opened(const std::string& uri, const std::string& text) {
  const nlohmann::json message = {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didOpen"},
      {"params",
       {{"textDocument", {{"uri", uri}, {"languageId", "json"}, {"version", 1}, {"text", text}}}}}};
  return framed(message.dump());
}

// Two documents: "s.json" with a participant, an interface and a transfer; "l.json" with
// names written with JSON escapes, a link to a participant and a link that leads round in a
// cycle, which check's walk cannot finish.
const std::string& prologue() {
  static const std::string text =
      framed(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})") +
      framed(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") +
      opened("file:///s.json",
             R"({"Settings": {"CouplingParticipant": {"A": {"Variable": {"v": {}}}},)"
             "\n"
             R"( "CouplingInterface": {"I": {"SideOneParticipant": "A", "DataTransfer":)"
             R"( {"T": {"TargetSide": "One", "TargetVariable": "v"}}}}}})") +
      opened("file:///l.json",
             R"({"Settings": {"CouplingParticipant": {"Fl\u00fcid": {"Region": {"w\"all": {}}},)"
             "\n"
             R"( "B": {"$link": "/Settings/CouplingParticipant/Fl\u00fcid"}},)"
             "\n"
             R"( "Coupling\u0049nterface": {"I": {"SideOneParticipant": "Fl\u00fcid",)"
             R"( "SideOneRegions": ["w\"all"], "SideTwoParticipant": "B"}},)"
             "\n"
             R"( "Loop": {"$link": "/Settings/Loop/x"}}})");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string stream = prologue();
  if (input.rfind("Content-Length", 0) == 0) {
    stream += input;
  } else {
    for (std::size_t start = 0; start <= input.size();) {
      const std::size_t end = std::min(input.find(kSeparator, start), input.size());
      stream += framed(input.substr(start, end - start));
      start = end + 1;
    }
  }
  std::istringstream in(stream);
  std::ostringstream out;
  cosim::lsp::ServerOptions options;
  options.pause = std::chrono::milliseconds(0);
  options.maxMessageBytes = 1 << 16;
  options.maxDocumentBytes = 1 << 16;
  cosim::lsp::serve(in, out, options);
  return 0;
}
