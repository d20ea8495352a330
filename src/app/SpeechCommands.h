#pragma once

namespace vellora {

// "vellora --say TEXT [--voice D] [--rate R] [--volume V] [--wav OUT.wav]" and
// "vellora --list-voices": speech without a window or display. Returns the exit
// status, or -1 when the arguments are no speech command and the program goes on.
int runSpeechCommand(int argc, char *argv[]);

} // namespace vellora
