/*
 * Turns the boxes, outline and images of the message window into primitive batches, and merges pad
 * words for its input. Vectors are first copied to guest stack locals, because the batch calls
 * take guest addresses. A drawing routine begins a batch, adds its vertices and flushes before it
 * returns, so no batch stays open between calls. Images also need their texture set made current
 * before the batch begins.
 */
#include "game/model/message/message_drawing.h"

#include "game/core/tasks/task_manager.h"
#include "game/model/constants.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/work/system_work.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace qvr1::model {
namespace {

constexpr uint32_t kNoColour = 0;
constexpr uint32_t kFrameTexture = 1;
constexpr uint32_t kFrameDrawFlags = 0x900;
constexpr uint64_t kPlainStateB = 0x44;
constexpr uint32_t kImageDrawFlags = 0x40000826;
constexpr uint32_t kImageDataParameter = 0x43322110;

// The state word of a textured image batch: its size less one in two fields, and mode 10.
uint64_t ImageStateWord(int32_t width, int32_t height) {
  // For 424 x 70 this puts 423 at bit 14 and 69 at bit 34. The casts come before the shifts
  // because a shift by 34 needs a 64-bit operand. Both sizes must be at least 1, or the minus one
  // would spill ones over the other fields.
  return (static_cast<uint64_t>(height - 1) << 34) | (static_cast<uint64_t>(width - 1) << 14) | 10u;
}

void Corner(float x, float y, float z, const Vec4& colour, float u, float v) {
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> tint;
  rex::GuestLocal<Vec4> uv;
  *position = {x, y, z, 1.0f};
  *tint = colour;
  *uv = {u, v, 1.0f, 0.0f};
  PrimVertexColorUV(position.address(), tint.address(), uv.address());
}

// While it lives, the bound texture's set entry is a copy of it holding the
// given image size in both of its size pairs.
class EntryWithSize {
 public:
  // Picks up whatever texture is bound at this moment, so the object must be created after the
  // batch has begun. With no entry bound, both constructor and destructor leave the binding alone.
  EntryWithSize(int32_t width, int32_t height) : bound_(SystemWorkAt(*gSystemWork).texture), entry_(bound_.entry) {
    if (entry_ == 0) return;
    *copy_ = *rex::GuestPtr<TextureEntry>(entry_);
    copy_->width = copy_->draw_width = static_cast<uint16_t>(width);
    copy_->height = copy_->draw_height = static_cast<uint16_t>(height);
    bound_.entry = copy_.address();
  }
  ~EntryWithSize() {
    // Runs before copy_ is destroyed, so the binding never points at guest stack space that has
    // been given back.
    if (entry_ != 0) bound_.entry = entry_;
  }
  // A copied object would put the entry back a second time, and its own copy_ would not be the one
  // that is bound.
  EntryWithSize(const EntryWithSize&) = delete;
  EntryWithSize& operator=(const EntryWithSize&) = delete;

 private:
  // Declared ahead of entry_, which is initialised from it; members are initialised in declaration
  // order.
  BoundTexture& bound_;
  uint32_t entry_;
  rex::GuestLocal<TextureEntry> copy_;
};

}  // namespace

void MessageRectangle(float x0, float y0, float x1, float y1, float z, const Vec4& colour, uint32_t draw_flags,
                      uint64_t state_b) {
  rex::GuestLocal<Vec4> tint;
  rex::GuestLocal<Vec4> first;
  rex::GuestLocal<Vec4> second;
  *tint = colour;
  *first = {x0, y0, z, 1.0f};
  *second = {x1, y1, z, 1.0f};
  PrimBeginKind4(draw_flags, tint.address(), kNoTextureIndex, state_b, 0);
  PrimVertex2(first.address(), second.address());
  PrimFlush();
}

void MessageFrame(float left, float top, float width, float height, const Vec4& colour) {
  rex::GuestLocal<Vec4> tint;
  rex::GuestLocal<Vec4> points[5];
  *tint = colour;
  const float right = left + width;
  const float bottom = top + height;
  // Four corners with the first repeated, so that the five points close all four edges.
  const float xy[5][2] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
  for (int i = 0; i < 5; ++i) *points[i] = {xy[i][0], xy[i][1], kMessageFrameDepth, 1.0f};
  PrimBeginKind2(kFrameTexture, kFrameDrawFlags, tint.address(), kPlainStateB);
  PrimVertex2(points[0].address(), points[1].address());
  PrimVertex2(points[2].address(), points[3].address());
  PrimVertex(points[4].address());
  PrimFlush();
}

void MessageImage(uint32_t set, int32_t index, int32_t width, int32_t height, float centre_x, float centre_y, float z) {
  TaskSetCurrentData(set, kImageDataParameter);
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // The half-unit terms make the rectangle half a unit larger than the image: width 424 centred on
  // 320 runs from 107.5 to 532.
  const float x0 = centre_x - w * 0.5f - 0.5f;
  float y0 = centre_y - h * 0.5f - 0.5f;
  const float x1 = x0 + w + 0.5f;
  float y1 = y0 + h + 0.5f;
  PrimBeginKind4(kImageDrawFlags, kNoColour, index, kPlainStateB, ImageStateWord(width, height));
  {
    const EntryWithSize sized(width, height);
    const Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const Vec4 shifted{1.0f, 1.0f, 1.0f, kMessageTint};
    float z1 = z;
    Corner(x0, y0, z, white, 0.0f, 0.0f);
    Corner(x1, y1, z1, white, w, h);
    const float moves[2] = {-1.0f, 2.0f};  // up one unit, then one unit below the first copy
    for (const float move : moves) {
      y0 = y0 + move;
      y1 = y1 + move;
      // Only the second corner carries the lowered depth; the first stays at z for all three
      // copies.
      z1 = z1 - 1.0f;
      Corner(x0, y0, z, shifted, 0.0f, 0.0f);
      Corner(x1, y1, z1, shifted, w, h);
    }
    // Flushed inside the scope, while the resized entry is still the bound one.
    PrimFlush();
  }
}

uint16_t MessagePadInput(uint32_t player_mask, PadWords words) {
  uint16_t input = 0;
  for (uint32_t player = 0; player < kPadCount; ++player) {
    if ((player_mask & (1u << player)) == 0) continue;
    const PadRecord& pad = PadRecordOfPlayer(player);
    // Repeat input merges the button word with the stick's, so either can move a cursor; newly
    // pressed input reads the button word alone.
    input |= words == PadWords::kNewlyPressed
                 ? static_cast<uint16_t>(pad.pressed)
                 : static_cast<uint16_t>(static_cast<uint16_t>(pad.repeat) | static_cast<uint16_t>(pad.stick_repeat));
  }
  return input;
}

}  // namespace qvr1::model
