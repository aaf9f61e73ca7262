// The conversion of an I3DL2 reverb description into the reverb effect's
// native parameters, and of the native record into the signal path's settings.
#pragma once

#include <cstdint>

#include "sdk/audio/reverb/reverb_dsp.h"
#include "sdk/audio/reverb/reverb_records.h"

namespace sdk::audio {

// Guest function: fills the native record at `native` from the I3DL2 record at `i3dl2`.
void Xa2ReverbConvertI3dl2ToNative(uint32_t i3dl2, uint32_t native);

// The settings of a native record; false when a field is outside its range.
bool ReadReverbSettings(const Xa2ReverbParameters& native, reverb::ReverbSettings& settings);

}  // namespace sdk::audio
