// Shape data: keyframed animation of 2D elements. A shape file holds 64-byte
// entries, each a rectangle with two key tracks: the frame track (scale,
// angle, position) and the part track (texture, batch state, colour, texture
// rectangle). A file is relocated once; an entry is evaluated at a time into
// two value buffers, which are then applied to an element record under a mask.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

class RelocFile;

// Relocation tags of the first byte.
inline constexpr uint8_t kShapeTagStored = '#';
inline constexpr uint8_t kShapeTagRelocated = '!';

struct ShapeDataHeader {
  uint8_t tag;  // kShapeTagStored or kShapeTagRelocated
  uint8_t unused_1[7];
  rex::be<int32_t> entry_count;
  rex::be<uint32_t> entries;  // offset in the file, an address once relocated
};
REX_CHECK_SIZE(ShapeDataHeader, 16);

// One entry of a shape file's entry table; a sprite sheet's image table holds
// the same entries, its images. [SpriteImageEntry]
struct ShapeEntry {
  Vec4 corner0;
  Vec4 corner1;
  rex::be<int32_t> frame_period;    // [width] of a sheet's image
  rex::be<int32_t> part_period;     // [height] of a sheet's image
  rex::be<uint32_t> element_flags;  // ORed into the element's flags
  rex::be<uint32_t> unused_44;
  rex::be<int32_t> frame_key_count;
  rex::be<uint32_t> frame_keys;  // [frame_table]
  rex::be<int32_t> part_key_count;
  rex::be<uint32_t> part_keys;  // [part_table]
};
REX_CHECK_SIZE(ShapeEntry, 64);
REX_CHECK_OFFSET(ShapeEntry, frame_period, 32);
REX_CHECK_OFFSET(ShapeEntry, part_period, 36);
REX_CHECK_OFFSET(ShapeEntry, frame_key_count, 48);
REX_CHECK_OFFSET(ShapeEntry, frame_keys, 52);
REX_CHECK_OFFSET(ShapeEntry, part_key_count, 56);
REX_CHECK_OFFSET(ShapeEntry, part_keys, 60);

// A frame key, and the frame value buffer that has its layout; the placement
// track of a positioned draw request holds them too. [PositionKey]
struct ShapeFrameKey {
  rex::be<int32_t> frame;
  rex::be<float> scale_x;
  rex::be<float> scale_y;
  rex::be<float> angle;  // in the game's angle unit
  Vec4 position;
};
REX_CHECK_SIZE(ShapeFrameKey, 32);
REX_CHECK_OFFSET(ShapeFrameKey, position, 16);

// A part key, and the part value buffer that has its layout; the look track
// of a positioned draw request holds them too. [AppearanceKey]
struct ShapePartKey {
  rex::be<int32_t> frame;
  rex::be<uint32_t> texture_index;  // entry of the current texture set
  rex::be<uint64_t> batch_state;    // 0 = none [render_state]
  Vec4 colour;
  rex::be<float> tex_rect[4];  // u0, v0, u1, v1 [u_a, v_a, u_b, v_b]
};
REX_CHECK_SIZE(ShapePartKey, 48);
REX_CHECK_OFFSET(ShapePartKey, batch_state, 8);
REX_CHECK_OFFSET(ShapePartKey, colour, 16);
REX_CHECK_OFFSET(ShapePartKey, tex_rect, 32);

// One evaluation: the entry, the two value buffers (0 = skip that track) and
// the element they are applied to.
struct ShapeBinding {
  rex::be<uint32_t> entry;
  rex::be<uint32_t> frame_values;
  rex::be<uint32_t> part_values;
  rex::be<uint32_t> element;
  rex::be<uint32_t> apply_mask;
};
REX_CHECK_SIZE(ShapeBinding, 20);

// Apply mask bits.
inline constexpr uint32_t kShapeApplyScaleX = 0x001;
inline constexpr uint32_t kShapeApplyScaleY = 0x002;
inline constexpr uint32_t kShapeApplyAngle = 0x004;
inline constexpr uint32_t kShapeApplyPosition = 0x008;
inline constexpr uint32_t kShapeApplyTextureIndex = 0x010;
inline constexpr uint32_t kShapeApplyTexRect = 0x020;
inline constexpr uint32_t kShapeApplyBatchState = 0x040;
inline constexpr uint32_t kShapeApplyColour = 0x080;
inline constexpr uint32_t kShapeApplyFlags = 0x100;
inline constexpr uint32_t kShapeApplyCorners = 0x200;
inline constexpr uint32_t kShapeApplyAll = 0x3FF;

// Draw-flag bits of an element that tell whether it carries a batch state value.
inline constexpr uint32_t kElementDrawStateMask = 0x1800;
inline constexpr uint32_t kElementDrawNoState = 0x800;
inline constexpr uint32_t kElementDrawWithState = 0x1000;
// Element flag bit that asks for the edge pass.
inline constexpr uint32_t kElementFlagEdgePass = 0x1;

// The 2D element record that shape values are applied to and the element
// quad routines draw.
struct ShapeElement {
  Vec4 corner0;     // x0, y0 (z, w copied with the corner)
  Vec4 corner1;     // x1, y1
  Vec4 tex_coord0;  // (u0, v0, 1, 1)
  Vec4 tex_coord1;  // (u1, v1, 1, 1)
  Vec4 position;
  Vec4 colour;
  rex::be<int32_t> kind;  // index of the element's draw routine
  rex::be<uint32_t> flags;
  rex::be<uint32_t> draw_flags;
  rex::be<int32_t> texture_index;  // -1: none
  rex::be<uint64_t> batch_state;
  rex::be<float> angle;
  uint8_t owner_area[4];  // the owner's fields follow
};
REX_CHECK_SIZE(ShapeElement, 128);
REX_CHECK_OFFSET(ShapeElement, kind, 96);
REX_CHECK_OFFSET(ShapeElement, batch_state, 112);
REX_CHECK_OFFSET(ShapeElement, angle, 120);

// Turns the offsets of the shape file at `file` into addresses, once (the tag
// becomes '!' and the file is recorded as prepared). The file's extent is the
// loaded file that holds it, from the file on; a file with an offset or a
// table outside it, or one that arrives tagged '!', is refused with a logged
// error and left as it was. Its users take it as relocated only when
// PreparedBlockKnown says so.
void ShapeDataRelocate(uint32_t file);
// The relocation of a file whose header holds a table of ShapeEntry records
// (a shape file, a sprite sheet): the header of `header_size` bytes must lie
// inside the file and its first byte becomes kShapeTagRelocated; then the
// table's offset at `table_offset` of the header and, for as many entries as
// the count at `count_offset`, each entry's frame and part key tables. The
// table and every key table must lie inside the file.
void RelocateShapeEntryFile(const RelocFile& file, uint32_t header_size, uint32_t table_offset, uint32_t count_offset);

// Evaluates the binding's entry at `time` into its value buffers.
void ShapeDataEvaluate(uint32_t binding, float time);
void ShapeEvalTracks(uint32_t binding, float time);
// One track of `entry` at `time` into a value buffer. A track without keys
// leaves the buffer as it was; a time before the first key holds the first
// key, a time past the last key holds the last key.
void ShapeEvalFrameTrack(uint32_t entry, uint32_t values, float time);
void ShapeEvalPartTrack(uint32_t entry, uint32_t values, float time);

// Writes the entry's corners and flags and the binding's value buffers into
// its element under the apply mask. A track without keys is not applied, so
// it leaves the element as it was.
void ShapeApplyChannels(uint32_t binding);
void ShapeApplyFrameValues(uint32_t element, uint32_t values, uint32_t mask);
void ShapeApplyPartValues(uint32_t element, uint32_t values, uint32_t mask);
