#pragma once

namespace vellora {

class CommandLine;

// "vellora --say TEXT [--voice D] [--rate R] [--volume V] [--wav OUT.wav]" and
// "vellora --list-voices": speech without a window or display. Needs a
// QCoreApplication (the engine reports through its event loop); returns the exit status.
int runSpeechCommand(const CommandLine &commandLine);

} // namespace vellora
