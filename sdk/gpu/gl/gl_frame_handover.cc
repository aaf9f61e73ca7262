#include "sdk/gpu/gl/gl_frame_handover.h"

#include "rex/logging/log.h"
#include "rex/ui/gl_presenter.h"
#include "sdk/gpu/gl/gl_backend.h"

namespace sdk::gpu {

bool HandOverFrame(rex::ui::GuestGlContext&, rex::ui::GuestTextureFrame,
                   const std::function<rex::ui::FrameImage()>& read_back) {
  if (rex::ui::GLPresenter::ActivePresenterId() == 0) return false;
  // Without a shared context the frame travels as an image.
  rex::ui::FrameImage image = read_back();
  return rex::ui::GLPresenter::PresentToActive(image);
}

std::unique_ptr<GpuBackend> CreateGlBackendForWindowOrHeadless(std::string* error) {
  std::shared_ptr<rex::ui::GuestGlContext> context = rex::ui::CreateHeadlessGuestGlContext(error);
  if (!context) return nullptr;
  return CreateGlBackend(std::move(context), error);
}

}  // namespace sdk::gpu
