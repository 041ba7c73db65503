#include "cosim-settings/Utf8Process.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace cosim::tool {

#ifdef _WIN32

namespace {

std::string toUtf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();  // the terminating null
  return text;
}

// The number of bytes at the end of "text" that begin a UTF-8 character without completing it.
std::size_t incompleteTail(const char* text, std::size_t size) {
  std::size_t continuations = 0;
  while (continuations < 3 && continuations < size &&
         (static_cast<unsigned char>(text[size - 1 - continuations]) & 0xC0) == 0x80) {
    ++continuations;
  }
  if (continuations == size) return 0;
  const auto lead = static_cast<unsigned char>(text[size - 1 - continuations]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return length > continuations + 1 ? continuations + 1 : 0;
}

// Writes UTF-8 text to a console in UTF-16, whatever its code page. A console decodes each
// write on its own, so a character's bytes are never split between two writes.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : _console(console) {
    setp(_buffer, _buffer + sizeof _buffer);
  }

 protected:
  int_type overflow(int_type c) override {
    if (!writeWholeCharacters()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return writeWholeCharacters() ? 0 : -1; }

 private:
  bool writeWholeCharacters() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t tail = incompleteTail(_buffer, size);
    const int whole = static_cast<int>(size - tail);
    bool written = true;
    if (whole > 0) {
      const int wideSize = MultiByteToWideChar(CP_UTF8, 0, _buffer, whole, nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, _buffer, whole, wide.data(), wideSize);
      DWORD count = 0;
      for (std::size_t at = 0; written && at < wide.size(); at += count) {
        written = WriteConsoleW(_console, wide.data() + at, static_cast<DWORD>(wide.size() - at),
                                &count, nullptr) &&
                  count > 0;
      }
    }
    std::memmove(_buffer, _buffer + whole, tail);
    setp(_buffer, _buffer + sizeof _buffer);
    pbump(static_cast<int>(tail));
    return written;
  }

  HANDLE _console;
  char _buffer[4096];
};

// A stream that writes to a console gets a ConsoleBuffer; it lives until the program ends,
// when the standard streams are flushed for the last time.
void writeToConsoleInUtf16(DWORD standardHandle, std::ostream& stream) {
  const HANDLE handle = GetStdHandle(standardHandle);
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    stream.flush();
    stream.rdbuf(new ConsoleBuffer(handle));
  }
}

}  // namespace

std::vector<std::string> getUtf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(toUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

void setUpStandardStreams() {
  // A stream without a handle has no descriptor to set.
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);
  }
  writeToConsoleInUtf16(STD_OUTPUT_HANDLE, std::cout);
  writeToConsoleInUtf16(STD_ERROR_HANDLE, std::cerr);
}

// The C run-time keeps the descriptors 0 to 2 for the standard streams, with or without a
// handle behind them: no file opened later takes one, and a write to a missing one fails.
void holdClosedStandardStreams() {}

bool standardOutputShowsColor() {
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
  constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

#else

std::vector<std::string> getUtf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void setUpStandardStreams() {}

// A closed stream is held by /dev/null opened the wrong way round.
void holdClosedStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
      open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
    }
  }
}

bool standardOutputShowsColor() { return isatty(STDOUT_FILENO) != 0; }

#endif

}  // namespace cosim::tool
