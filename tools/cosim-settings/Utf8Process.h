#pragma once
// The command's arguments and standard streams as UTF-8 text, the same on every system.

#include <string>
#include <vector>

namespace cosim::tool {

/// The command line, program name first, in UTF-8. On Windows it is read from the wide
/// command line: "argv" holds it in the ANSI code page, which cannot spell every file name.
std::vector<std::string> getUtf8Arguments(int argc, char** argv);

/// On Windows, sets the standard streams to binary mode, so that a pipe or file gets the same
/// bytes as elsewhere ("\n" line ends) and the language server's messages arrive as counted
/// (no CRLF turned into "\n" on input), and has the streams that write to a console
/// write their UTF-8 text as UTF-16, which a console shows whatever its code page. Does
/// nothing elsewhere.
void setUpStandardStreams();

/// Keeps a standard stream that the caller closed closed for good, so that no file opened
/// later takes its place (output never lands in the settings file) and every write to it
/// fails, to be reported.
void holdClosedStandardStreams();

/// True when standard output is a terminal that shows the colour escapes: on Windows a
/// console, once it has been set to read them.
bool standardOutputShowsColor();

}  // namespace cosim::tool
