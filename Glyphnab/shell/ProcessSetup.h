#pragma once

#include <functional>

namespace Glyphnab {

// Tesseract's OpenMP threads fight each other when several engines run at once, and the
// limit only takes effect from the process's start: when it is not set, set it and start
// the program again in place. Returns only when nothing needed doing (or the restart failed).
void ensureSingleThreadedOpenMP(char** argv);

// Freed memory goes back to the system once a reading is over: by default the allocator
// keeps up to 64 MB at the top of each thread's arena after a large picture is freed, and
// recognition runs on as many arenas as there are cores.
void returnFreedMemoryPromptly();

// SIGTERM and SIGINT end the event loop cleanly instead of killing the process.
// Call before any thread starts.
void blockTerminationSignals();
void quitOnTerminationSignals();
// The same signals call `act` on the GUI thread instead, also inside a nested event loop.
void onTerminationSignals(std::function<void()> act);

// Ends the process with `code` at once while a reading is still in flight: recognition
// cannot be stopped everywhere it runs, and the thread pools would hold the exit up for
// as long as it reads. Returns when nothing is being read. After the event loop.
void exitNowIfReading(int code);

}  // namespace Glyphnab
