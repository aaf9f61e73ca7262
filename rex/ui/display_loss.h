// Losing the display. When the X server goes away, Xlib's own handler ends the
// process with exit(), which runs the static destructors while the title's
// threads still run. WatchDisplayLoss puts a handler of ours in its place. The UI
// thread (the one that called WatchDisplayLoss) calls `on_lost` when it meets the
// loss, or at its next EndIfDisplayLost when another thread met it first; such
// a thread (one that woke the UI loop through SDL) waits in the handler for the
// process to end, since Xlib ends the process when the handler returns. After
// `on_lost` the process logs that it exits and ends with exit code 1 without
// running any destructor. SIGPIPE from writes to the lost connection only makes
// those writes fail.
#pragma once

#include <functional>

namespace rex::ui {

// Installs the handler once the window exists; false when the video driver is
// not X11 (nothing to watch) or Xlib's handler cannot be replaced (logged).
bool WatchDisplayLoss(std::function<void()> on_lost);
// On the UI thread: ends the process through `on_lost` when another thread met
// the loss of the display; returns at once otherwise.
void EndIfDisplayLost();
// Drops `on_lost` (its owner is going); a later loss only ends the process.
void ForgetDisplayLoss();

}  // namespace rex::ui
