// The reverb effect's parameter records: the native record the effect takes
// (56 bytes) and the I3DL2 record its callers keep presets in (52 bytes), with
// the ranges of the native fields.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

namespace sdk::audio {

struct Xa2ReverbParameters {
  rex::be<float> wet_dry_mix;           // percent of the output that is reverb, 0 to 100
  rex::be<uint32_t> reflections_delay;  // ms from the dry sound to the early reflections, 0 to 300
  uint8_t reverb_delay;                 // ms from the early reflections to the late field, 0 to 85
  uint8_t rear_delay;                   // ms, 0 to 5 (surround layouts; not used for 1 or 2 channels)
  uint8_t position_left;                // 0 to 30 (surround layouts; not used for 1 or 2 channels)
  uint8_t position_right;
  uint8_t position_matrix_left;  // 27 to 32 (surround layouts; not used for 1 or 2 channels)
  uint8_t position_matrix_right;
  uint8_t early_diffusion;               // 0 to 15
  uint8_t late_diffusion;                // 0 to 15
  uint8_t low_eq_gain;                   // 0 to 12; 8 leaves the low band's decay as it is
  uint8_t low_eq_cutoff;                 // 0 to 9: 50 + 50 n Hz
  uint8_t high_eq_gain;                  // 0 to 8; 8 leaves the high band's decay as it is
  uint8_t high_eq_cutoff;                // 0 to 14: 1000 + 500 n Hz
  rex::be<float> room_filter_freq;       // Hz, 20 to 20000
  rex::be<float> room_filter_main;       // dB, -100 to 0
  rex::be<float> room_filter_hf;         // dB, -100 to 0
  rex::be<float> reflections_gain;       // dB, -100 to 20
  rex::be<float> reverb_gain;            // dB, -100 to 20
  rex::be<float> decay_time;             // s, at least 0.1
  rex::be<float> density;                // percent, 0 to 100
  rex::be<float> room_size;              // feet, 1 to 100
  rex::be<uint32_t> disable_late_field;  // 0 or 1
};
REX_CHECK_OFFSET(Xa2ReverbParameters, reverb_delay, 8);
REX_CHECK_OFFSET(Xa2ReverbParameters, room_filter_freq, 20);
REX_CHECK_OFFSET(Xa2ReverbParameters, room_size, 48);
REX_CHECK_SIZE(Xa2ReverbParameters, 56);

// An I3DL2 reverb description: levels in millibels, times in seconds.
struct Xa2ReverbI3dl2Parameters {
  rex::be<float> wet_dry_mix;          // percent
  rex::be<int32_t> room;               // mB
  rex::be<int32_t> room_hf;            // mB
  rex::be<float> room_rolloff_factor;  // not used by the effect
  rex::be<float> decay_time;           // s
  rex::be<float> decay_hf_ratio;       // 0.1 to 2
  rex::be<int32_t> reflections;        // mB
  rex::be<float> reflections_delay;    // s
  rex::be<int32_t> reverb;             // mB
  rex::be<float> reverb_delay;         // s
  rex::be<float> diffusion;            // percent
  rex::be<float> density;              // percent
  rex::be<float> hf_reference;         // Hz
};
REX_CHECK_SIZE(Xa2ReverbI3dl2Parameters, 52);

}  // namespace sdk::audio
