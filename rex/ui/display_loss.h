// Losing the display. When the X server goes away, Xlib's own handler ends the
// process with exit(), which runs the static destructors while the title's
// threads still run. WatchDisplayLoss puts a handler of ours in its place: it
// calls `on_lost` on the thread that met the loss (the UI thread, the only one
// that speaks to the display), which must end the process itself; if it
// returns, the process ends with exit code 1 without running any destructor.
#pragma once

#include <functional>

namespace rex::ui {

// Installs the handler once the window exists; false when the video driver is
// not X11 (nothing to watch) or Xlib's handler cannot be replaced (logged).
bool WatchDisplayLoss(std::function<void()> on_lost);
// Drops `on_lost` (its owner is going); a later loss only ends the process.
void ForgetDisplayLoss();

}  // namespace rex::ui
