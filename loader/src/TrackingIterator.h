#pragma once
// An input iterator over a text for the nlohmann parser that remembers the last byte the
// parser took, which places the token that an event reports: the parser reads no further
// than the token's last byte, or for a number one byte past it.

#include <cstddef>
#include <iterator>

namespace vorn::settings {

class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* at, const char** lastRead) : _at(at), _lastRead(lastRead) {}
  reference operator*() const {
    *_lastRead = _at;
    return *_at;
  }
  TrackingIterator& operator++() {
    ++_at;
    return *this;
  }
  bool operator==(const TrackingIterator& other) const { return _at == other._at; }
  bool operator!=(const TrackingIterator& other) const { return _at != other._at; }

 private:
  const char* _at;
  const char** _lastRead;
};

}  // namespace vorn::settings
