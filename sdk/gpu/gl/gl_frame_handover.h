// Where the GL back end meets the window: the context it draws with (shared
// with the presenter's when a window exists) and the hand-over of a finished
// frame to the presenter.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "rex/ui/frame_image.h"
#include "rex/ui/guest_gl_context.h"

namespace sdk::gpu {

// Hands the frame to the window's presenter: as the texture itself when the
// context shares with the presenter, else as the image `read_back` makes.
// False when no presenter took it.
bool HandOverFrame(rex::ui::GuestGlContext& context, rex::ui::GuestTextureFrame frame,
                   const std::function<rex::ui::FrameImage()>& read_back);

}  // namespace sdk::gpu
