#include <cstdlib>
#include <memory>

#include "vorn/Database.h"

#if defined(_WIN32)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#elif defined(__GLIBC__)
#include <execinfo.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#endif

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

namespace {
constexpr int kMaxFrames = 64;
}

std::string TypeDemangle::operator()(const char* name) const {
#if defined(__GNUC__)
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  if (status == 0 && readable) return readable.get();
#endif
  // MSVC's run-time names are readable already.
  return name;
}

std::string StackTrace::print() {
  std::string text;
#if defined(_WIN32)
  // Without debug symbols Windows gives addresses only: one frame a line, as the module's file
  // and the offset into the loaded module.
  void* frames[kMaxFrames];
  // Frame 0 is this function; a null frame ends the stack.
  const USHORT count = CaptureStackBackTrace(1, kMaxFrames, frames, nullptr);
  for (USHORT i = 0; i < count && frames[i] != nullptr; ++i) {
    HMODULE module = nullptr;
    char moduleName[MAX_PATH] = "";
    if (GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCSTR>(frames[i]), &module) &&
        GetModuleFileNameA(module, moduleName, MAX_PATH) == 0) {
      moduleName[0] = '\0';
    }
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    char line[MAX_PATH + 32];
    if (module != nullptr && moduleName[0] != '\0') {
      const auto offset = address - reinterpret_cast<std::uintptr_t>(module);
      std::snprintf(line, sizeof line, "\n%s+0x%llx", moduleName,
                    static_cast<unsigned long long>(offset));
    } else {
      // Code outside every module, such as a run-time generated thunk.
      std::snprintf(line, sizeof line, "\n0x%llx", static_cast<unsigned long long>(address));
    }
    text += line;
  }
#elif defined(__GLIBC__)
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  // Naming a frame searches the symbols of the loaded modules and costs far more than taking
  // the stack; a program that fails from the same places many times (a check of a file full
  // of mistakes throws once per failing query) names each place once.
  static std::mutex namesMutex;
  static std::unordered_map<void*, std::string> names;
  const std::lock_guard<std::mutex> lock(namesMutex);
  // Frame 0 is this function.
  for (int i = 1; i < count; ++i) {
    auto known = names.find(frames[i]);
    if (known == names.end()) {
      std::unique_ptr<char*, void (*)(void*)> symbol(backtrace_symbols(&frames[i], 1), std::free);
      if (!symbol) return text;
      std::string frame = symbol.get()[0];
      // glibc writes "module(mangled+offset) [address]"; show the function readably.
      const std::size_t open = frame.find('(');
      const std::size_t plus = frame.find('+', open);
      if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
        const std::string mangled = frame.substr(open + 1, plus - open - 1);
        frame = frame.substr(0, open + 1) + TypeDemangle()(mangled.c_str()) + frame.substr(plus);
      }
      known = names.emplace(frames[i], std::move(frame)).first;
    }
    text += "\n";
    text += known->second;
  }
#endif
  return text;
}
