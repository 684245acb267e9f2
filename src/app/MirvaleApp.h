#pragma once
// The running program: makes this process the user's one instance (or hands the request to
// the running one), starts the application delegate and runs the event loop until Quit or a
// termination signal.
#include "app/CommandLineOptions.h"

namespace MirvaleApp {

// Call with the QApplication created; returns the process's exit code.
int run(const CommandLineOptions &options);

} // namespace MirvaleApp
