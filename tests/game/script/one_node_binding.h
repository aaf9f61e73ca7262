// A motion binding over one node, laid out in one guest block: the binding's
// target (one node, "c01_Arm", whose element shows what was sampled) and a
// motion with one channel ("Arm") and two entries of 10 and 4 frames, whose
// track has keys at frames 0 to 15 holding their frame number. Sampling an
// entry at time t therefore sets the element to t cut down to whole frames.
#pragma once

#include <cstdint>

namespace qvr1::testing {

inline constexpr uint32_t kOneNodeBindingBytes = 0x800;
inline constexpr int32_t kOneNodeEntryFrames[] = {10, 4};

struct OneNodeBinding {
  uint32_t target;   // the binding target record
  uint32_t motion;   // the motion to bind
  uint32_t element;  // the node's element word
};

// Writes the parts into the zeroed block of kOneNodeBindingBytes bytes.
OneNodeBinding WriteOneNodeBinding(uint32_t block);

}  // namespace qvr1::testing
