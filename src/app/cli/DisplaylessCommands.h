#pragma once

namespace vellora {

class CommandLine;

// Answers a command that needs no display (every CommandLine::Command but Window):
// help, version, the speech commands; the remote-control commands by starting
// vellora-remote in its place. Loads no widget library: the `vellora`
// executable that calls it links Qt Core and the speech adapters only. Returns the
// exit status.
int runWithoutDisplay(int &argc, char *argv[], const CommandLine &commandLine);

} // namespace vellora
