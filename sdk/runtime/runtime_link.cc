#include "sdk/runtime/runtime_link.h"

#include "rex/runtime/runtime.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/crt/runtime.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/sys/files.h"

namespace sdk {

void LinkToRuntime(rex::RuntimeConfig& config) {
  // The program's picture is drawn through OpenGL (the null back end when no context can be made).
  gpu::GpuChooseBackend(gpu::GpuBackendChoice::kOpenGl);
  config.join = [](rex::Runtime& runtime) {
    sys::AttachFileSystem(runtime.file_system());
    crt::StartClock();
  };
  config.leave = [](rex::Runtime&) {
    sys::AttachFileSystem(nullptr);
    gpu::GpuStopVerticalBlanks();
    audio::Xa2StopProcessing();
  };
}

}  // namespace sdk
