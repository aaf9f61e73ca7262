// Losing the display or the window. When the X server goes away, or refuses a
// request (as it does for every request on the window once something outside
// the program destroyed it), Xlib's own handlers end the process with exit(),
// which runs the static destructors while the title's threads still run.
// WatchDisplayLoss puts handlers of ours in their place. The UI thread (the one
// that called WatchDisplayLoss) calls `on_lost` when it meets the loss, or at its
// next EndIfDisplayLost when another thread met it first; a thread that met the
// loss of the display (one that woke the UI loop through SDL) waits in the
// handler for the process to end, since Xlib ends the process when that handler
// returns, while one that met a refused request goes on. After `on_lost` the
// process logs that it exits and ends with exit code 1 without running any
// destructor. SIGPIPE from writes to the lost connection only makes those writes
// fail.
#pragma once

#include <functional>

namespace rex::ui {

// Installs the handlers once the window exists; false when the video driver is
// not X11 (nothing to watch) or Xlib's handlers cannot be replaced (logged).
bool WatchDisplayLoss(std::function<void()> on_lost);
// On the UI thread: ends the process through `on_lost` when another thread met
// the loss of the display or the window; returns at once otherwise.
void EndIfDisplayLost();
// Drops `on_lost` (its owner is going); a later loss only ends the process.
void ForgetDisplayLoss();

}  // namespace rex::ui
