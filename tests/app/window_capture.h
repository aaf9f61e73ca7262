// The picture a program's window shows on an X display, read from the server
// as a person's screenshot is: the GL frames of a program drawing through the
// software rasteriser reach the server as images of the window, so what the
// server holds is what the window showed last.
#pragma once

#include <string>

#include "rex/ui/frame_image.h"

namespace qvr1::testing {

// The picture of the top-level window named `name` on `display`, as RGBA; an
// empty picture (and the reason in `error`) when the display cannot be opened,
// no such window is mapped or its picture cannot be read.
rex::ui::FrameImage CaptureWindow(const std::string& display, const std::string& name, std::string* error);

}  // namespace qvr1::testing
