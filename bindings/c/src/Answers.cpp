/*
 * Checks arguments of the C interface and hands answers back, either as text in the caller's
 * buffer or as a list the caller owns. An answer object checks its pointers when it is constructed
 * and writes the result in deliver. Failed checks throw InterfaceError, and the list functions run
 * inside guard, which supplies the status they return.
 */
#include "Answers.h"

#include <array>
#include <cstring>

#include "Boundary.h"

namespace cosim::c {

void requirePointer(const void* pointer, const char* parameter) {
  if (pointer == nullptr) {
    throw InterfaceError(COSIM_INVALID_ARGUMENT, std::string(parameter) + " is null");
  }
}

// The check must come first, since building a std::string from a null pointer is undefined.
std::string nameArgument(const char* text, const char* parameter) {
  requirePointer(text, parameter);
  return text;
}

void copyToBuffer(const std::string& text, char* buffer, std::size_t size, std::size_t* length) {
  *length = text.size();
  // Strictly less, because the terminating null needs a byte too: four bytes of text need a size
  // of 5. The length is already set, so a caller can learn it from a failed call.
  if (text.size() < size) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return;
  }
  if (size > 0) {
    // Whole characters only: the cut backs off over the continuation bytes of one that
    // does not fit, so that the prefix is UTF-8 still.
    std::size_t kept = size - 1;
    while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0U) == 0x80U) --kept;
    // For a two-byte character after "a" and a size of 3, "kept" starts at 2, on the continuation
    // byte, and backs off to 1, leaving "a".
    std::memcpy(buffer, text.data(), kept);
    buffer[kept] = '\0';
  }
  throw InterfaceError(COSIM_BUFFER_TOO_SMALL,
                       "the answer needs " + std::to_string(text.size() + 1) +
                           " bytes with its terminating null, the buffer has " +
                           std::to_string(size));
}

ParticipantType participantTypeArgument(int type) {
  for (const auto& setting : kParticipantTypeSettings) {
    if (static_cast<int>(setting.value) == type) return setting.value;
  }
  throw InterfaceError(COSIM_NOT_ACCEPTED,
                       "participant type " + std::to_string(type) + " names no participant type");
}

// A null buffer is accepted with size 0, which lets a caller ask for the length alone.
StringAnswer::StringAnswer(char* buffer, std::size_t size, std::size_t* length)
    : _buffer(buffer), _size(size), _length(length) {
  requirePointer(length, "length");
  if (size > 0) requirePointer(buffer, "buffer");
}

void StringAnswer::deliver(const std::string& value) const {
  copyToBuffer(value, _buffer, _size, _length);
}

ListAnswer::ListAnswer(cosim_list** out) : _out(out) {
  requirePointer(out, "list");
  *out = nullptr;
}

// Ownership passes to the caller, who releases the list with cosim_list_free.
void ListAnswer::deliver(std::vector<std::string> value) const {
  *_out = new cosim_list{std::move(value)};
}

}  // namespace cosim::c

using cosim::c::guard;
using cosim::c::requirePointer;

extern "C" cosim_status cosim_list_count(const cosim_list* list, size_t* count) {
  return guard(__func__, [&] {
    requirePointer(list, "list");
    requirePointer(count, "count");
    *count = list->items.size();
  });
}

extern "C" cosim_status cosim_list_item(const cosim_list* list, size_t index, char* buffer,
                                        size_t size, size_t* length) {
  return guard(__func__, [&] {
    requirePointer(list, "list");
    const cosim::c::StringAnswer answer(buffer, size, length);
    if (index >= list->items.size()) {
      throw cosim::c::InterfaceError(
          COSIM_INVALID_ARGUMENT, "index " + std::to_string(index) + " past the end of a list of " +
                                      std::to_string(list->items.size()));
    }
    answer.deliver(list->items[index]);
  });
}

extern "C" void cosim_list_free(cosim_list* list) { delete list; }
