#pragma once

namespace vellora {

// The window program, vellora-window, installed beside the `vellora` executable.
// `vellora` answers the commands that need no display itself and replaces itself by
// the window program for the rest, with the same arguments: the widget libraries are
// loaded only by a program that shows a window.
//
// Termination signals are blocked across the switch and the window program's
// start-up until its handler is in place, so that one sent early is not lost and
// does not end the program without its exit steps. Returns only when the window
// program could not be started, with the exit status.
int startWindowProgram(char *argv[]);

// The remote-control program, vellora-remote, installed beside `vellora`: it answers
// --action and --read-text by calling the running program over the session bus, so that
// only it loads the D-Bus libraries and every other command starts as fast as before.
// Returns only when it could not be started, with the exit status.
int startRemoteProgram(char *argv[]);

} // namespace vellora
