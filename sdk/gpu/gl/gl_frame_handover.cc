/*
 * Chooses how finished frames reach the window's presenter, and creates the back end on a context
 * that suits: one sharing objects with the presenter where possible, else a headless one.
 */
#include "sdk/gpu/gl/gl_frame_handover.h"

#include "rex/logging/log.h"
#include "rex/ui/gl_presenter.h"
#include "sdk/gpu/gl/gl_backend.h"

namespace sdk::gpu {

bool HandOverFrame(rex::ui::GuestGlContext& context, rex::ui::GuestTextureFrame frame,
                   const std::function<rex::ui::FrameImage()>& read_back) {
  // Asked first, so that without a presenter the costly read-back never runs.
  if (rex::ui::GLPresenter::ActivePresenterId() == 0) return false;
  if (context.shares_with_presenter()) return rex::ui::GLPresenter::PresentTextureToActive(std::move(frame));
  // Without sharing the frame travels through the CPU as an image.
  rex::ui::FrameImage image = read_back();
  return rex::ui::GLPresenter::PresentToActive(image);
}

std::unique_ptr<GpuBackend> CreateGlBackendForWindowOrHeadless(std::string* error) {
  std::shared_ptr<rex::ui::GuestGlContext> context;
  if (rex::ui::GLPresenter::ActivePresenterId() != 0) {
    std::string shared_error;
    context = rex::ui::GLPresenter::CreateSharedGuestGlContext(&shared_error);
    if (!context) {
      rex::log::Get("gpu").error(
          "no GL context shares objects with the window's presenter ({}); frames reach it through the CPU",
          shared_error);
    }
  }
  // Reached without a presenter or after sharing failed. The sharing error was only logged, so
  // `error` is left for failures that leave no back end at all.
  if (!context) context = rex::ui::CreateHeadlessGuestGlContext(error);
  if (!context) return nullptr;
  return CreateGlBackend(std::move(context), error);
}

}  // namespace sdk::gpu
