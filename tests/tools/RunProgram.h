#pragma once
// Running a program as a user's shell runs it, on every system: arguments in UTF-8, standard
// input from a file, standard output to a file or a pipe.

#include <string>
#include <vector>

namespace cosim::testing {

struct Outcome {
  int status;  // the exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

enum class OutputTo { File, Pipe };

/// Runs "program" with "arguments"; "input", when not empty, names a file for standard input.
/// Standard error always goes to a file.
Outcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input = "", OutputTo output = OutputTo::File);

/// A path for "name" in a directory of this process's own, removed when it exits: CTest may
/// run the cases in parallel processes.
std::string temporaryPath(const std::string& name);

/// The bytes of the file at the UTF-8 "path", empty when it cannot be read.
std::string readFile(const std::string& path);

#ifndef _WIN32
/// "text" as one word of a POSIX shell command.
std::string shellQuoted(const std::string& text);

/// "program" and "arguments", each quoted, as a shell command.
std::string shellCommandLine(const std::string& program, const std::vector<std::string>& arguments);

/// Runs the shell command "command" with its standard error sent to a file; "out" stays empty.
Outcome runShell(const std::string& command);
#endif

}  // namespace cosim::testing
