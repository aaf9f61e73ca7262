// The OpenGL back end of the device (see sdk/gpu/gpu_backend.h): host objects
// are caches of the guest records keyed by their guest address, made at first
// use and refreshed by the records' flush counters; draws read the device
// record and go through a shadow of the GL state.
#pragma once

#include <memory>
#include <string>

#include "rex/ui/guest_gl_context.h"
#include "sdk/gpu/gpu_backend.h"

namespace sdk::gpu {

// A back end drawing with `context`, which it makes current on the calling
// thread (the thread that issues the Gpu calls); null with the reason in error
// when the context lacks what the back end needs or a device program fails.
std::unique_ptr<GpuBackend> CreateGlBackend(std::shared_ptr<rex::ui::GuestGlContext> context, std::string* error);

// A back end on a context shared with the window's presenter when one exists,
// else on a headless context.
std::unique_ptr<GpuBackend> CreateGlBackendForWindowOrHeadless(std::string* error);

}  // namespace sdk::gpu
