// Random message sequences for the language server: after an initialize and an open
// document, the input is either a raw byte stream (framing) or bodies separated by 0x1E,
// each framed correctly (dispatch, edits, positions). The server answers or refuses each,
// and ends when the input does; it never crashes or hangs.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "LanguageServer.h"

namespace {

constexpr char kSeparator = '\x1e';

std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

const std::string& prologue() {
  static const std::string text =
      framed(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})") +
      framed(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") +
      framed(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
             R"({"uri":"file:///s.json","languageId":"json","version":1,"text":)"
             R"("{\"Settings\": {\"CouplingParticipant\": {\"A\": {\"Variable\": {\"v\": {}}}},\n)"
             R"( \"CouplingInterface\": {\"I\": {\"SideOneParticipant\": \"A\", \"DataTransfer\":)"
             R"( {\"T\": {\"TargetSide\": \"One\", \"TargetVariable\": \"v\"}}}}}}"}}})");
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
