#pragma once
// JSON-RPC messages on a byte stream, each a "Content-Length" header block and a body, as
// language clients and servers exchange them.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cosim::lsp {

/// A header block that gives no usable length, or a body longer than the limit. The stream
/// stands after the bad block (or after the skipped body), so reading can go on.
class FramingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The body of the next message, or nothing at the end of the input (also in the middle of a
/// message: the client has gone).
std::optional<std::string> readMessage(std::istream& in, std::size_t maxBodyBytes);

/// How deep the arrays and objects of a JSON text nest and about how many values it holds
/// (one per member, element and container), read without building them.
struct JsonShape {
  std::size_t depth = 0;
  std::size_t values = 0;
};

/// The shape of "json"; of text that is no JSON, what the scan counts.
JsonShape shapeOf(std::string_view json);

/// Writes "body" with its header and flushes, so that the client sees it at once.
void writeMessage(std::ostream& out, const std::string& body);

}  // namespace cosim::lsp
