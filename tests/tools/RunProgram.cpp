/*
 * Starts a program with its standard streams redirected, waits for it to end and returns its exit
 * status with the text it wrote. The Windows half builds one quoted command line and hands
 * inherited handles to CreateProcessW; the POSIX half builds a quoted shell command and leaves the
 * redirections to the shell. In both, standard error goes through a file that is read back after
 * the program ends, while standard output goes through a file or a pipe. The capture files keep
 * the same paths within a process, so runs must not overlap.
 */
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ScratchDirectory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace cosim::testing {

std::string readFile(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string temporaryPath(const std::string& name) {
  // Constructed on the first call and shared by later ones, so a name maps to the same path for
  // the whole process and a new run overwrites the previous capture.
  static const ScratchDirectory directory("cosim-settings-tests");
  return directory.file(name);
}

#ifdef _WIN32

namespace {

std::wstring toWide(const std::string& text) {
  // The explicit length leaves out a terminating null, so the size counts just the characters of
  // the text; an empty text gives size 0 and an empty result.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// One argument as CommandLineToArgvW and the C run-time split it back: quoted, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Held-back backslashes are written once their successor is known: one backslash before a
    // quote becomes three and the quote, while one before a letter stays one.
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

HANDLE openInherited(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(toWide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Outcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input, OutputTo output) {
  std::wstring commandLine = quoted(toWide(program));
  for (const std::string& argument : arguments) commandLine += L" " + quoted(toWide(argument));
  const std::string outPath = temporaryPath("stdout");
  const std::string errPath = temporaryPath("stderr");

  HANDLE in = openInherited(input.empty() ? "NUL" : input, false);
  HANDLE err = openInherited(errPath, true);
  HANDLE out = INVALID_HANDLE_VALUE;
  HANDLE pipeEnd = INVALID_HANDLE_VALUE;  // the reading end, kept by this process
  if (output == OutputTo::Pipe) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    CreatePipe(&pipeEnd, &out, &inherit, 0);
    // The child must inherit the writing end alone; the reading end stays with this process.
    SetHandleInformation(pipeEnd, HANDLE_FLAG_INHERIT, 0);
  } else {
    out = openInherited(outPath, true);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  CloseHandle(in);
  // With this copy of the writing end closed, the read loop below ends when the child's copy
  // closes; left open, it would wait forever.
  CloseHandle(out);
  CloseHandle(err);

  // The pipe is drained before the wait, since a child that fills it blocks until someone reads.
  std::string piped;
  if (output == OutputTo::Pipe) {
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(pipeEnd, buffer, sizeof buffer, &count, nullptr) && count > 0) {
      piped.append(buffer, count);
    }
    CloseHandle(pipeEnd);
  }
  DWORD status = static_cast<DWORD>(-1);
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  return {started ? static_cast<int>(status) : -1,
          output == OutputTo::Pipe ? piped : readFile(outPath), readFile(errPath)};
}

#else

namespace {

int exitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

}  // namespace

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    // A single-quoted word cannot contain a single quote, so the word is closed, an escaped quote
    // added and the word reopened: it's becomes 'it'\''s'.
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string shellCommandLine(const std::string& program,
                             const std::vector<std::string>& arguments) {
  std::string command = shellQuoted(program);
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  return command;
}

Outcome runShell(const std::string& command) {
  const std::string err = temporaryPath("stderr");
  const int raw = std::system((command + " 2>" + shellQuoted(err)).c_str());
  return {exitStatus(raw), "", readFile(err)};
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input, OutputTo output) {
  std::string command = shellCommandLine(program, arguments);
  const std::string out = temporaryPath("stdout");
  const std::string err = temporaryPath("stderr");
  command += " 2>" + shellQuoted(err);
  if (!input.empty()) command += " <" + shellQuoted(input);
  if (output == OutputTo::File) {
    command += " >" + shellQuoted(out);
    const int raw = std::system(command.c_str());
    return {exitStatus(raw), readFile(out), readFile(err)};
  }
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string piped;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) piped.append(buffer, count);
  // pclose waits for the shell, so the error file is complete when it is read next.
  const int raw = pclose(pipe);
  return {exitStatus(raw), piped, readFile(err)};
}

#endif

}  // namespace cosim::testing
