// The gamma of the present pass: the device's ramp (each entry a 10-bit value
// in its top bits) as a block of the values shown, each raised to the display
// gamma the setting gives, remade when the device applies a different ramp or
// the setting changed (it is read at every present: it may change while the
// game runs). The pass then only looks its three channels up.
#include <array>
#include <cmath>

#include "rex/cvar/runtime_flags.h"
#include "sdk/gpu/gl/gl_backend_internal.h"

namespace sdk::gpu {

void GlBackend::UploadGammaRamp(const GpuDevice& d) {
  const float display_gamma = static_cast<float>(FLAGS_gamma_override_storage_());
  if (gamma_applied_ == uint32_t{d.gamma_applied} && display_gamma_ == display_gamma) return;
  gamma_applied_ = d.gamma_applied;
  display_gamma_ = display_gamma;
  // Each entry as the value shown, its top 10 bits over 1023 raised to the display gamma, one row of four floats a
  // step.
  std::array<float, kGammaRampEntries * 4> shown{};
  for (uint32_t i = 0; i < kGammaRampEntries; ++i) {
    for (uint32_t channel = 0; channel < 3; ++channel) {
      const float entry = static_cast<float>(uint32_t{d.gamma_ramp[channel][i]} >> 6) / 1023.0f;
      shown[i * 4 + channel] = display_gamma == 1.0f ? entry : std::pow(entry, display_gamma);
    }
  }
  gl_.BindBuffer(GL_UNIFORM_BUFFER, gamma_buffer_);
  gl_.BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(shown), shown.data());
  state_->counters().Upload(sizeof(shown));
}

}  // namespace sdk::gpu
