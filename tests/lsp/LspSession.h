#pragma once
// A client's session with the language server, in memory: the messages it sends, served at
// once, and everything the server wrote back; with the helpers the protocol tests share.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/LanguageServer.h"
#include "lsp/MessageFraming.h"
#include "lsp/TextPositions.h"

namespace cosim::testing {

using lsp::Json;

inline std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

inline const std::string kUri = "file:///work/broken.json";

inline std::string exampleText(const std::string& name) {
  std::ifstream in(std::string(VORN_EXAMPLES) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Line and character (from 0) of the "nth" occurrence of "word" in "text", "delta" bytes in.
inline Json positionOf(const std::string& text, const std::string& word, int nth = 0,
                       int delta = 1) {
  std::size_t at = text.find(word);
  for (int i = 0; i < nth; ++i) at = text.find(word, at + 1);
  const lsp::TextPosition position = lsp::DocumentLines(text).positionOf(at + delta);
  return {{"line", position.line}, {"character", position.character}};
}

// The messages a client sends, then everything the server wrote back.
class Session {
 public:
  explicit Session(const Json& initializationOptions = nullptr) {
    Json params = {{"capabilities", Json::object()}};
    if (!initializationOptions.is_null()) params["initializationOptions"] = initializationOptions;
    request("initialize", params);
    notify("initialized", Json::object());
  }

  void raw(const std::string& bytes) { _input += bytes; }
  void send(const Json& message) {
    // Bytes that are not UTF-8 reach the server as replacement characters, as a client
    // sends them.
    const std::string body = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    raw(framed(body));
  }
  int request(const std::string& method, const Json& params) {
    send({{"jsonrpc", "2.0"}, {"id", ++_lastId}, {"method", method}, {"params", params}});
    return _lastId;
  }
  void notify(const std::string& method, const Json& params) {
    send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  void open(const std::string& text, const std::string& uri = kUri) {
    notify(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", uri}, {"languageId", "json"}, {"version", 1}, {"text", text}}}});
  }
  int at(const std::string& method, const Json& position, const std::string& uri = kUri) {
    return request(method, {{"textDocument", {{"uri", uri}}}, {"position", position}});
  }
  void finish() {
    request("shutdown", nullptr);
    notify("exit", nullptr);
  }

  // Serves everything sent so far; the messages written back are then in "received".
  int run() {
    std::istringstream in(_input);
    std::ostringstream out;
    const int status = lsp::serve(in, out, options);
    std::istringstream written(out.str());
    while (const auto body = lsp::readMessage(written, std::size_t{1} << 30)) {
      received.push_back(Json::parse(*body));
    }
    return status;
  }

  const Json& response(int id) const {
    for (const Json& message : received) {
      if (message.contains("id") && message["id"] == id) return message;
    }
    static const Json kNone;
    return kNone;
  }
  // The last diagnostics published for "uri".
  Json diagnostics(const std::string& uri = kUri) const {
    Json last;
    for (const Json& message : received) {
      if (message.value("method", "") == "textDocument/publishDiagnostics" &&
          message["params"]["uri"] == uri) {
        last = message["params"]["diagnostics"];
      }
    }
    return last;
  }

  std::vector<Json> received;
  lsp::ServerOptions options = [] {
    lsp::ServerOptions quick;
    quick.pause = std::chrono::milliseconds(0);
    quick.maxMessageBytes = 1 << 20;
    return quick;
  }();

 private:
  std::string _input;
  int _lastId = 0;
};

inline std::vector<std::string> labels(const Json& items) {
  std::vector<std::string> names;
  for (const Json& item : items) names.push_back(item["label"]);
  return names;
}

inline bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace cosim::testing
