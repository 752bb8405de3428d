// The start-up of the transmitter: command line, mode choice, the run and the exit status.
#pragma once

namespace vesk::transmitter {

// Runs the transmitter. With arguments it runs unattended: it parses the five fields (the password
// from standard input when its field is "-"), makes one request and ends; without arguments it
// shows `Form1` until the user closes it. Returns the exit status: 0 success, 1 failure, 2 reply
// incomplete.
int WinMain(int argc, char** argv);

}  // namespace vesk::transmitter
