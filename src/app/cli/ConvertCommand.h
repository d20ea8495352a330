#pragma once

namespace vellora {

class CommandLine;

// --convert IN OUT: the text file IN turned into sound files without a window, with
// the settings of the data directory. Progress goes to stderr when it is a terminal,
// one line per written file to stdout. Returns 0 only when every file was written.
int runConvertCommand(const CommandLine &commandLine);

} // namespace vellora
