// The reverb effect's parameter records: the native record the effect takes
// (56 bytes) and the I3DL2 record its callers keep presets in (52 bytes), with
// the ranges of the native fields.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

namespace sdk::audio {

struct Xa2ReverbParameters {
  rex::be<float> wetDryMix;            // percent of the output that is reverb, 0 to 100
  rex::be<uint32_t> reflectionsDelay;  // ms from the dry sound to the early reflections, 0 to 300
  uint8_t reverbDelay;                 // ms from the early reflections to the late field, 0 to 85
  uint8_t rearDelay;                   // ms, 0 to 5 (surround layouts; not used for 1 or 2 channels)
  uint8_t positionLeft;                // 0 to 30 (surround layouts; not used for 1 or 2 channels)
  uint8_t positionRight;
  uint8_t positionMatrixLeft;  // 27 to 32 (surround layouts; not used for 1 or 2 channels)
  uint8_t positionMatrixRight;
  uint8_t earlyDiffusion;              // 0 to 15
  uint8_t lateDiffusion;               // 0 to 15
  uint8_t lowEqGain;                   // 0 to 12; 8 leaves the low band's decay as it is
  uint8_t lowEqCutoff;                 // 0 to 9: 50 + 50 n Hz
  uint8_t highEqGain;                  // 0 to 8; 8 leaves the high band's decay as it is
  uint8_t highEqCutoff;                // 0 to 14: 1000 + 500 n Hz
  rex::be<float> roomFilterFreq;       // Hz, 20 to 20000
  rex::be<float> roomFilterMain;       // dB, -100 to 0
  rex::be<float> roomFilterHf;         // dB, -100 to 0
  rex::be<float> reflectionsGain;      // dB, -100 to 20
  rex::be<float> reverbGain;           // dB, -100 to 20
  rex::be<float> decayTime;            // s, at least 0.1
  rex::be<float> density;              // percent, 0 to 100
  rex::be<float> roomSize;             // feet, 1 to 100
  rex::be<uint32_t> disableLateField;  // 0 or 1
};
REX_CHECK_OFFSET(Xa2ReverbParameters, reverbDelay, 8);
REX_CHECK_OFFSET(Xa2ReverbParameters, roomFilterFreq, 20);
REX_CHECK_OFFSET(Xa2ReverbParameters, roomSize, 48);
REX_CHECK_SIZE(Xa2ReverbParameters, 56);

// An I3DL2 reverb description: levels in millibels, times in seconds.
struct Xa2ReverbI3dl2Parameters {
  rex::be<float> wetDryMix;          // percent
  rex::be<int32_t> room;             // mB
  rex::be<int32_t> roomHf;           // mB
  rex::be<float> roomRolloffFactor;  // not used by the effect
  rex::be<float> decayTime;          // s
  rex::be<float> decayHfRatio;       // 0.1 to 2
  rex::be<int32_t> reflections;      // mB
  rex::be<float> reflectionsDelay;   // s
  rex::be<int32_t> reverb;           // mB
  rex::be<float> reverbDelay;        // s
  rex::be<float> diffusion;          // percent
  rex::be<float> density;            // percent
  rex::be<float> hfReference;        // Hz
};
REX_CHECK_SIZE(Xa2ReverbI3dl2Parameters, 52);

}  // namespace sdk::audio
