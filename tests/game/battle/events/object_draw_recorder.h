// A routine for every kind of the object drawing table that records, instead
// of drawing, the object as the drawer hands it over and the first draw mode
// word at that moment; the table's own routines come back at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/math/math_types.h"

namespace qvr1::testing {

struct RecordedObject {
  uint32_t mode_word;
  Vec4 position;
  Vec4 colour;
  Vec4 corner0;
  Vec4 corner1;
  uint32_t draw_flags;
  uint64_t batch_state;
  int32_t texture_index;
};

class ObjectDrawRecorder {
 public:
  ObjectDrawRecorder();
  ~ObjectDrawRecorder();
  ObjectDrawRecorder(const ObjectDrawRecorder&) = delete;
  ObjectDrawRecorder& operator=(const ObjectDrawRecorder&) = delete;

  // The objects recorded since the last call.
  std::vector<RecordedObject> Take();
};

}  // namespace qvr1::testing
