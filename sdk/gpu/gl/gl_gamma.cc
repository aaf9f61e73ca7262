// The gamma of the present pass: the device's ramp (each entry a 10-bit value
// in its top bits) as a block of the values shown, remade when the device
// applies a different ramp, and the display gamma the setting gives, read at
// every present (the setting may change while the game runs).
#include <array>

#include "rex/cvar/runtime_flags.h"
#include "sdk/gpu/gl/gl_backend_internal.h"

namespace sdk::gpu {

void GlBackend::UploadGammaRamp(const GpuDevice& d) {
  if (gamma_applied_ == uint32_t{d.gamma_applied}) return;
  gamma_applied_ = d.gamma_applied;
  // Each entry as the value shown, its top 10 bits over 1023, one row of four floats a step.
  std::array<float, kGammaRampEntries * 4> shown{};
  for (uint32_t i = 0; i < kGammaRampEntries; ++i) {
    for (uint32_t channel = 0; channel < 3; ++channel) {
      shown[i * 4 + channel] = static_cast<float>(uint32_t{d.gamma_ramp[channel][i]} >> 6) / 1023.0f;
    }
  }
  gl_.BindBuffer(GL_UNIFORM_BUFFER, gamma_buffer_);
  gl_.BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(shown), shown.data());
  state_->counters().Upload(sizeof(shown));
}

void GlBackend::ApplyDisplayGamma() {
  const float display_gamma = static_cast<float>(FLAGS_gamma_override_storage_());
  if (display_gamma_ == display_gamma) return;
  gl_.Uniform1f(display_gamma_location_, display_gamma);
  display_gamma_ = display_gamma;
}

}  // namespace sdk::gpu
