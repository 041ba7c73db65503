#pragma once
// The place and reason of a refused settings file, before it is turned into line and column.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace vorn::settings {

/// Thrown inside the loader: "offset" is the byte of the text where the offending token
/// starts, "pointer" the JSON pointer of the offending place.
struct Refusal : std::exception {
  Refusal(std::size_t at, std::string place, std::string why)
      : offset(at), pointer(std::move(place)), reason(std::move(why)) {}
  const char* what() const noexcept override { return reason.c_str(); }

  std::size_t offset;
  std::string pointer;
  std::string reason;
};

}  // namespace vorn::settings
