#pragma once

// The program's run: the start-up steps, the splash window, the main window
// and the event loop until the main window closes.

namespace MainMod {
int Main(int argc, char** argv);
}  // namespace MainMod
