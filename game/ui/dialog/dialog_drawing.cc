/*
 * Draws the dialog at once through the primitive batch, from the message, sheets, colour and
 * openness held in gDialog, which it only reads. Images go through one helper that adds the halo
 * copies, filled areas through another, and both flush before they return. The layers come nearer
 * step by step, so the window is to be drawn before the message and the message before a prompt.
 * The mode word and screen offset changed on the way are put back.
 */
#include "game/ui/dialog/dialog_drawing.h"

#include <algorithm>
#include <optional>

#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/draw_list/constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kPlainFlags = 0x900;
constexpr uint32_t kPanelFlags = 0x100;
constexpr uint32_t kImageFlags = 0x40000C26;
constexpr uint32_t kLineImageFlags = 0x40000826;
constexpr uint64_t kPlainState = 68;
constexpr uint32_t kBackdropMode = 0x30000;
constexpr uint32_t kSheetParameter = 0x43322110;
constexpr int32_t kNoTexture = -1;
constexpr int32_t kSheetBFirst = 100;
constexpr int32_t kChoiceImage = 38;
constexpr int32_t kLineImages[2] = {9, 10};

struct Size {
  float w, h;
};

// The batch calls take guest addresses, so their vectors live on the guest stack and not in
// ordinary locals.
struct DialogScratch {
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> b;
  rex::GuestLocal<Vec4> colour;
  rex::GuestLocal<Vec4> uv;
};

void Rectangle(uint32_t flags, const Vec4& colour, uint64_t state, Vec4 a, Vec4 b) {
  DialogScratch s;
  *s.colour = colour;
  PrimBeginKind4(flags, s.colour.address(), kNoTexture, state, 0);
  *s.a = a;
  *s.b = b;
  PrimVertex2(s.a.address(), s.b.address());
  PrimFlush();
}

// The size an image of a sheet has in its image record; empty when the id names none.
std::optional<Size> ImageSize(uint32_t sheet, int32_t index) {
  const uint32_t record = SpriteSheetImageRecordOf(sheet, index);
  if (record == 0) return std::nullopt;
  const SpriteImageRecord& image = *rex::GuestPtr<SpriteImageRecord>(record);
  return Size{static_cast<float>(image.width.Get()), static_cast<float>(image.height.Get())};
}

// An image with its two halo copies.
void HaloImage(uint32_t sheet, int32_t index, Vec4 a, Vec4 b, Size size, uint32_t flags, uint64_t state_c) {
  // The sheet is made current first, since the batch is told only the image's index.
  TaskSetCurrentData(sheet, kSheetParameter);
  PrimBeginKind4(flags, 0, index, kPlainState, state_c);
  DialogScratch s;
  *s.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  // Captures by reference, so the changes to a, b and the colour between the calls below show in
  // the next pair.
  const auto pair = [&] {
    *s.a = a;
    *s.uv = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
    PrimVertexColorUV(s.a.address(), s.colour.address(), s.uv.address());
    *s.b = b;
    *s.uv = Vec4{size.w, size.h, 0.0f, 0.0f};
    PrimVertexColorUV(s.b.address(), s.colour.address(), s.uv.address());
  };
  pair();
  *s.colour = Vec4{1.0f, 1.0f, 1.0f, kHaloAlpha};
  // The copies shift only vertically, and each takes 1 off b's depth. A message at 215 thus ends
  // at 213, still behind a prompt's panel at 210.
  a.y = a.y - 1.0f;
  b.y = b.y - 1.0f;
  b.z = b.z - 1.0f;
  pair();
  a.y = a.y + kHaloOffset;
  b.y = b.y + kHaloOffset;
  b.z = b.z - 1.0f;
  pair();
  PrimFlush();
}

void CentredImage(uint32_t sheet, int32_t index, Size size, float centre_y, float z) {
  const Vec4 a{dialog::kCentreX - size.w * dialog::kCentring, centre_y - size.h * dialog::kCentring, z, 1.0f};
  const Vec4 b{a.x + size.w, a.y + size.h, z, 1.0f};
  HaloImage(sheet, index, a, b, size, kImageFlags, 5);
}

}  // namespace

// The openness scales size and alpha together: at 0.5 the body runs from (360, 255) to (600, 345)
// and the backdrop's alpha is 0.25.
void DialogDrawWindow() {
  const float s = gDialog->window_scale;
  const float w = *gFrameWidth, h = *gFrameHeight;
  {
    // The backdrop's corners are the screen's own, so the screen's offset (which centres the 960-wide layout on a
    // wider or narrower screen) would push it off one side; the body and outline keep it.
    const ScreenOffsetScope whole_screen(0.0f, 0.0f);
    // The old mode word is kept and put back after the backdrop, so the body and outline are drawn
    // in the mode that was set before.
    const uint32_t old = DrawSwapModeWord(0, kBackdropMode);
    // kCentring doubles as the backdrop's full alpha here and as the cursor bars' alpha, so
    // changing it alters more than the layout.
    Rectangle(kPlainFlags, Vec4{0.0f, 0.0f, 0.0f, s * dialog::kCentring}, kPlainState,
              Vec4{0.0f, 0.0f, dialog::kZBackdrop, 1.0f}, Vec4{w, h, dialog::kZBackdrop, 1.0f});
    DrawSwapModeWord(0, old);
  }

  Vec4 body = gDialog->colour;
  body.w = body.w * s;
  const float x0 = dialog::kCentreX - s * dialog::kHalfX, y0 = dialog::kCentreY - s * dialog::kHalfY;
  Rectangle(kPlainFlags, body, kPlainState, Vec4{x0, y0, dialog::kZBody, 1.0f},
            Vec4{dialog::kCentreX + s * dialog::kHalfX, dialog::kCentreY + s * dialog::kHalfY, dialog::kZBody, 1.0f});

  // A component of 0.25 becomes 0.5, and one of 0.5 or more becomes 1. The alpha is not multiplied
  // again, as body.w already holds the openness.
  const Vec4 outline{std::min(body.x * dialog::kBright, 1.0f), std::min(body.y * dialog::kBright, 1.0f),
                     std::min(body.z * dialog::kBright, 1.0f), body.w};
  const float x1 = x0 + s * dialog::kOutlineW, y1 = y0 + s * dialog::kOutlineH;
  DialogScratch v;
  *v.colour = outline;
  PrimBeginKind2(1, kPlainFlags, v.colour.address(), kPlainState);
  *v.a = Vec4{x0, y0, dialog::kZOutline, 1.0f};
  *v.b = Vec4{x0, y1, dialog::kZOutline, 1.0f};
  PrimVertex2(v.a.address(), v.b.address());
  *v.a = Vec4{x1, y1, dialog::kZOutline, 1.0f};
  *v.b = Vec4{x1, y0, dialog::kZOutline, 1.0f};
  PrimVertex2(v.a.address(), v.b.address());
  *v.a = Vec4{x0, y0, dialog::kZOutline, 1.0f};
  // The first corner is sent again as the fifth point, which closes the outline.
  PrimVertex(v.a.address());
  PrimFlush();
}

void DialogDrawMessage() {
  const int32_t message = gDialog->message;
  const bool in_b = message >= kSheetBFirst;
  const uint32_t sheet = in_b ? gDialog->sheet_b : gDialog->sheet_a;
  const int32_t index = in_b ? message - kSheetBFirst : message;
  // The record is looked up for sheet B too, though its size is then replaced, because without a
  // record there is nothing to draw.
  std::optional<Size> size = ImageSize(sheet, index);
  if (!size) return;
  if (in_b) size = Size{dialog::kSheetBWidth, dialog::kSheetBHeight};
  CentredImage(sheet, index, *size, dialog::kCentreY, dialog::kZMessage);
}

void DialogDrawChoice(int32_t cursor) {
  Rectangle(kPanelFlags, Vec4{0.0f, 0.0f, 1.0f, 1.0f}, 0,
            Vec4{dialog::kPanelAx, dialog::kPanelAy, dialog::kZPanel, 1.0f},
            Vec4{dialog::kPanelBx, dialog::kPanelBy, dialog::kZPanel, 1.0f});
  if (const std::optional<Size> size = ImageSize(gDialog->sheet_a, kChoiceImage)) {
    CentredImage(gDialog->sheet_a, kChoiceImage, *size, dialog::kChoiceY, dialog::kZChoice);
  }
  // Row 0 is the lower one: cursor 0 puts the bar from 354 to 384, cursor 1 from 324 to 354, the
  // two halves of the panel.
  const float y0 = dialog::kChoiceY - static_cast<float>(cursor) * dialog::kRowHeight;
  Rectangle(kPlainFlags, Vec4{0.0f, 0.0f, 0.0f, dialog::kCentring}, kPlainState,
            Vec4{dialog::kPanelAx, y0, dialog::kZBar, 1.0f},
            Vec4{dialog::kPanelBx, y0 + dialog::kRowHeight, dialog::kZBar, 1.0f});
}

void DialogDrawChoiceLines(int32_t cursor) {
  const uint32_t work = SystemWorkBlock();
  rex::GuestLocal<rex::be<float>> saved_x, saved_y;
  RenderGetScreenOffset(work, saved_x.address(), saved_y.address());
  // Positions below come from the frame size itself, so the screen offset must be 0 meanwhile. It
  // is restored by hand on the last line; an early return added in between would leave it at 0 for
  // later drawings.
  RenderSetScreenOffset(work, 0.0f, 0.0f);
  const float w = *gFrameWidth, h = *gFrameHeight;
  // kZPanel, a depth elsewhere, is half the panel's width here: on a frame 960 wide the panel runs
  // from 270 to 690.
  const float x0 = w * dialog::kCentring - dialog::kZPanel;
  const float centre_y = h * dialog::kCentring + dialog::kHalfY;
  Rectangle(
      kPanelFlags, Vec4{0.0f, 0.0f, 1.0f, 1.0f}, 0, Vec4{x0, centre_y - dialog::kRowHeight, dialog::kZPanel, 1.0f},
      Vec4{x0 + dialog::kLinesPanelW, centre_y - dialog::kRowHeight + dialog::kLinesPanelH, dialog::kZPanel, 1.0f});
  const float factors[2] = {dialog::kK9, dialog::kK10};
  const float depths[2] = {dialog::kZChoice, dialog::kZ10};
  const Size size{dialog::kLineWidth, dialog::kLineHeight};
  // Height less 1 goes in from bit 34 and width less 1 from bit 14, here 65 and 399. Widening to
  // 64 bits has to come before the shift, as bit 34 lies outside a 32-bit value.
  const uint64_t state_c = (static_cast<uint64_t>(dialog::kLineHeight - 1) << 34) |
                           (static_cast<uint64_t>(dialog::kLineWidth - 1) << 14) | 10u;
  for (int line = 0; line < 2; ++line) {
    // Only the image's presence counts, not its recorded size; a missing line is skipped while the
    // other line and the bar are still drawn.
    if (!ImageSize(gDialog->sheet_b, kLineImages[line])) continue;
    const Vec4 a{w * dialog::kCentring - size.w * dialog::kCentring - dialog::kCentring,
                 centre_y - size.h * factors[line] - dialog::kCentring, depths[line], 1.0f};
    const Vec4 b{a.x + size.w + dialog::kCentring, a.y + size.h + dialog::kCentring, depths[line], 1.0f};
    HaloImage(gDialog->sheet_b, kLineImages[line], a, b, size, kLineImageFlags, state_c);
  }
  // The bar's depth of -3.5 equals that of the second line's last halo copy (-1.5 less 2), which
  // the less-or-equal depth test lets it cover.
  const float bar_y = centre_y - static_cast<float>(cursor) * dialog::kRowHeight;
  Rectangle(kPlainFlags, Vec4{0.0f, 0.0f, 0.0f, dialog::kCentring}, kPlainState, Vec4{x0, bar_y, dialog::kZBar, 1.0f},
            Vec4{x0 + dialog::kLinesPanelW, bar_y + dialog::kRowHeight, dialog::kZBar, 1.0f});
  RenderSetScreenOffset(work, *saved_x, *saved_y);
}
