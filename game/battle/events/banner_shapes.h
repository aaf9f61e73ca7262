// The HUD shape file's entries as the banners play them: an entry looked up
// by its index, and one evaluation of an entry into an element through a
// binding whose two value areas (a frame key and a part key) lie on the
// guest stack beside it.
#pragma once

#include <cstdint>

#include "game/render/shapes/shape_data.h"
#include "rex/cpu/guest_stack.h"

// Entry `index` of the HUD shape file; 0 while the file is not bound and
// relocated or when it holds no such entry.
uint32_t HudShapeEntry(int32_t index);
// The same, logging for `banner` an index the bound file does not hold.
uint32_t HudShapeEntryChecked(int32_t index, const char* banner);

// The element the shapes fill before they are applied: white, drawn as a
// textured quad with the banners' shape draw flags, without texture, batch
// state or angle, everything else zero.
ShapeElement BannerShapeElement();

class BannerShape {
 public:
  // Applies to the element at `element` the channels `mask` selects.
  BannerShape(uint32_t element, uint32_t mask);

  // Evaluates `entry` at `time` into the value areas.
  void Evaluate(uint32_t entry, float time);
  // Writes the entry's corners and flags and the evaluated values into the element.
  void Apply() const;
  const ShapeFrameKey& frame_values() const { return *frame_; }

 private:
  rex::GuestLocal<ShapeFrameKey> frame_;
  rex::GuestLocal<ShapePartKey> part_;
  rex::GuestLocal<ShapeBinding> binding_;
};
