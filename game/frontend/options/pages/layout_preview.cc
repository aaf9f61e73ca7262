/*
 * Queues the layout preview's drawings and draws each one when the draw list calls it back.
 * DisplayAdjustPostDraws hands the list a member function with a state and a depth; the member
 * passes PreviewMember an image, a kind and a rule for the top left corner. PreviewMember selects
 * the sheet, works out fade and highlight, shifts the screen offset, and leaves the batch to
 * PreviewRect. Positions come from gGameState's settings words and levels from gBigMenuWork, both
 * read while drawing, so a change shows without new arguments. The guides and captions go to
 * PreviewRect directly and ignore item states.
 */
#include "game/frontend/options/pages/layout_preview.h"

#include <array>
#include <optional>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace k = options;

// Picks the state rule in PreviewMember. Only kBox is treated apart there; kMark and kInset take
// the same path.
enum class PreviewKind { kBox, kMark, kInset };

struct PreviewPoint {
  float x;
  float y;
};

struct PreviewSize {
  float w;
  float h;
};

// 0 x 0 for an image the page's sheet does not hold.
PreviewSize PreviewImageSize(int32_t image) {
  // With a missing image the corner rules still run on the zero size; PreviewRect repeats the
  // lookup and does the skipping.
  const SpriteImageSize size = SpriteSheetImageSizeOf(gBigMenuWork->data_1698, image).value_or(SpriteImageSize{});
  return {size.width, size.height};
}

// The settings words go in x, y pairs: 2 and 3 place the B members, 4 and 5 the C members, 6 and 7
// the D members.
float PreviewCoord(int32_t word) { return static_cast<float>(gGameState->settings.words[word].Get()); }

// The render core's vertex offset moved right by the layout's centring offset
// for the life of the bracket, then restored exactly.
class PreviewOffsetBracket {
 public:
  PreviewOffsetBracket() {
    // The offset has to be read before it is set, because the destructor puts back exactly these
    // two values.
    RenderGetScreenOffset(SystemWorkBlock(), saved_x_.address(), saved_y_.address());
    // The saved offset is not added in, and y is passed as 0. A frame as wide as the layout gives
    // an x offset of 0.
    RenderSetScreenOffset(SystemWorkBlock(), k::kCentreFactor * (*gFrameWidth - k::kLayoutWidth), 0.0f);
  }
  ~PreviewOffsetBracket() { RenderSetScreenOffset(SystemWorkBlock(), *saved_x_, *saved_y_); }
  // A copy would run the restore a second time, so copying is barred.
  PreviewOffsetBracket(const PreviewOffsetBracket&) = delete;
  PreviewOffsetBracket& operator=(const PreviewOffsetBracket&) = delete;

 private:
  // Guest locals, because the render call fills them in through guest addresses.
  rex::GuestLocal<float> saved_x_;
  rex::GuestLocal<float> saved_y_;
};

// One batch of one rectangle: image `image` of size `size` at (x0, y0, z);
// `pair` sets the draw-state pair with `level` before the flush. An image the
// page's sheet does not hold is left out.
void PreviewRect(int32_t image, PreviewSize size, float x0, float y0, float z, float alpha, bool pair, int32_t level) {
  // Returning before PrimBeginKind4 means a missing image leaves no batch open.
  if (!SpriteSheetImageSizeOf(gBigMenuWork->data_1698, image)) return;
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> colour;
  rex::GuestLocal<Vec4> uv;
  *colour = Vec4{1.0f, 1.0f, 1.0f, alpha};
  PrimBeginKind4(pair ? k::kPreviewPairFlags : k::kPreviewPlainFlags, 0, image, 68, 0);
  if (pair) DrawSetStatePair(k::kPreviewPairColour, static_cast<uint32_t>(level));
  *position = Vec4{x0, y0, z, 1.0f};
  *uv = Vec4{k::kCentreFactor, k::kCentreFactor, 0.0f, 0.0f};
  PrimVertexColorUV(position.address(), colour.address(), uv.address());
  *position = Vec4{x0 + size.w, y0 + size.h, z, 1.0f};
  *uv = Vec4{size.w - 1.0f, size.h - 1.0f, 0.0f, 0.0f};
  // Two opposite corners describe the rectangle. A 64 x 32 image at (100, 50) ends at (164, 82),
  // while its texture coordinates end at (63, 31), one less than the size on each axis.
  PrimVertexColorUV(position.address(), colour.address(), uv.address());
  PrimFlush();
}

// The frame every member shares: a box is not drawn while its item moves and
// fades with the press level while the item animates; marks and insets pulse
// with the highlight while it animates. BoxA alone draws without the pair.
struct PreviewItem {
  PreviewKind kind;
  int32_t image;
  // When false, PreviewRect uses the plain flags and the level passed to it has no effect.
  bool pair;
};

// `corner` receives the image's size and returns the top left corner, so a member can centre or
// right-align without its own lookup.
template <typename Corner>
void PreviewMember(PreviewItem item, int32_t state, int32_t depth, Corner corner) {
  const BigMenuWork& w = *gBigMenuWork;
  const PreviewSize size = PreviewImageSize(item.image);
  // The batch names its image by number alone, so the sheet has to be current before PreviewRect
  // runs.
  TaskSetCurrentData(w.data_1698, k::kPreviewDataParam);
  // A box being moved disappears while its mark and inset stay. The return comes before the
  // bracket is built, so there is no offset to restore.
  if (item.kind == PreviewKind::kBox && state == 1) return;
  const PreviewPoint at = corner(size);
  float alpha = w.content_level;
  int32_t level = 0;
  // In state -1 a box with content_level 1.0 and press_level 0.25 draws at alpha 0.25 and level 0.
  // A mark or inset keeps alpha 1.0 and passes the highlight on as its level. In the other states
  // the level stays 0.
  if (state == -1) {
    if (item.kind == PreviewKind::kBox)
      alpha = alpha * w.press_level;
    else
      level = w.highlight;
  }
  // Must outlive the PreviewRect call, which flushes its batch before returning; the offset is
  // then put back on leaving the function.
  PreviewOffsetBracket bracket;
  PreviewRect(item.image, size, at.x, at.y, static_cast<float>(depth), alpha, item.pair, level);
}

// Returns the top left corner, not the middle, so the size is taken off first: an image as large
// as the layout lands at (0, 0).
PreviewPoint PreviewCentred(PreviewSize size) {
  return {k::kCentreFactor * (k::kLayoutWidth - size.w), k::kCentreFactor * (k::kLayoutHeight - size.h)};
}

// The member is a template argument because its guest address is looked up by function. State and
// depth travel as unsigned words, so -1 is passed as 0xFFFFFFFF and reads as -1 again in the
// member's int32_t.
template <void (*Member)(int32_t, int32_t)>
void PreviewAdd(int32_t state, int32_t depth, float sort_depth) {
  DrawListAdd(rex::GuestAddressOfFunction<Member>(), static_cast<uint32_t>(state), static_cast<uint32_t>(depth),
              sort_depth);
}

// The depth of an item's moving or animating drawing: in front of every idle one.
int32_t PreviewDepth(int32_t state, int32_t rest) { return state != 0 ? 29 : rest; }

}  // namespace

void DisplayAdjustPostDraws(int32_t a, int32_t b, int32_t c, int32_t d) {
  if (gBigMenuWork->data_1698 == 0) return;  // no sheet: the page file failed to load (logged at its take-over)
  // With b = 1 and the others 0 the depths are 30 for A, 29 for B, 32 for C and 31 for D. Two
  // items that are both not idle share 29.
  const int32_t na = PreviewDepth(a, 30), nb = PreviewDepth(b, 33), nc = PreviewDepth(c, 32), nd = PreviewDepth(d, 31);
  // The second argument is the depth the member draws at and the third the depth the list sorts
  // by. Boxes and the other marks keep fixed values; MarkA and the insets use one number for both,
  // so the two change together.
  PreviewAdd<&DisplayAdjustDrawBoxA>(a, 50, k::kDepthBoxA);
  PreviewAdd<&DisplayAdjustDrawMarkA>(a, na, static_cast<float>(na));
  PreviewAdd<&DisplayAdjustDrawMarkB>(b, 83, k::kDepthMarkB);
  PreviewAdd<&DisplayAdjustDrawBoxB>(b, 53, k::kDepthBoxB);
  PreviewAdd<&DisplayAdjustDrawInsetB>(b, nb, static_cast<float>(nb));
  PreviewAdd<&DisplayAdjustDrawMarkC>(c, 82, k::kDepthMarkC);
  PreviewAdd<&DisplayAdjustDrawBoxC>(c, 52, k::kDepthBoxC);
  PreviewAdd<&DisplayAdjustDrawInsetC>(c, nc, static_cast<float>(nc));
  PreviewAdd<&DisplayAdjustDrawMarkD>(d, 81, k::kDepthMarkD);
  PreviewAdd<&DisplayAdjustDrawBoxD>(d, 51, k::kDepthBoxD);
  PreviewAdd<&DisplayAdjustDrawInsetD>(d, nd, static_cast<float>(nd));
  // The backdrop has no state, so 0 fills the place.
  PreviewAdd<&DisplayAdjustDrawBackdrop>(0, 20, k::kFadeLength);
}

// Stays at the layout's centre plus a small bias on both axes; no settings word moves it.
void DisplayAdjustDrawBoxA(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kBox, 13, false}, state, depth, [](PreviewSize s) {
    const PreviewPoint c = PreviewCentred(s);
    return PreviewPoint{c.x + k::kCentreBias, c.y + k::kCentreBias};
  });
}

void DisplayAdjustDrawMarkA(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kMark, 16, true}, state, depth, [](PreviewSize) {
    return PreviewPoint{k::kFixedX, k::kFixedY};
  });
}

// Uses the same corner as box B, so a change to one formula has to be made in the other.
void DisplayAdjustDrawMarkB(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kMark, 0, true}, state, depth, [](PreviewSize) {
    return PreviewPoint{PreviewCoord(2), PreviewCoord(3) + k::kEdgeInset};
  });
}

void DisplayAdjustDrawBoxB(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kBox, 12, true}, state, depth, [](PreviewSize) {
    return PreviewPoint{PreviewCoord(2), PreviewCoord(3) + k::kEdgeInset};
  });
}

// Centred across box B by measuring image 12, the image that box draws. Its y starts from word 3
// without the kEdgeInset that the box and mark add, then goes down by a share of the box's height
// and a fixed drop.
void DisplayAdjustDrawInsetB(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kInset, 17, true}, state, depth, [](PreviewSize s) {
    const PreviewSize box = PreviewImageSize(12);
    return PreviewPoint{PreviewCoord(2) + k::kCentreFactor * (box.w - s.w),
                        PreviewCoord(3) + k::kCentreFactor * box.h + k::kInsetBDropY};
  });
}

void DisplayAdjustDrawMarkC(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kMark, 1, true}, state, depth, [](PreviewSize) {
    return PreviewPoint{PreviewCoord(4) - k::kPosCShiftX, PreviewCoord(5) + k::kPosDropY};
  });
}

// Sits kBoxCLiftY above mark C's corner, with the same x.
void DisplayAdjustDrawBoxC(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kBox, 14, true}, state, depth, [](PreviewSize) {
    return PreviewPoint{PreviewCoord(4) - k::kPosCShiftX, PreviewCoord(5) + k::kPosDropY - k::kBoxCLiftY};
  });
}

// Aligned to the box's right side: a 60 wide inset in a 200 wide box starts 140 to the right of
// the box's left edge, less the margin. Image 14 here has to match the one box C draws.
void DisplayAdjustDrawInsetC(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kInset, 18, true}, state, depth, [](PreviewSize s) {
    const PreviewSize box = PreviewImageSize(14);
    return PreviewPoint{PreviewCoord(4) - k::kPosCShiftX + box.w - s.w - k::kInsetCMarginX,
                        PreviewCoord(5) + k::kPosDropY - k::kBoxCLiftY + k::kCentreBias};
  });
}

void DisplayAdjustDrawMarkD(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kMark, 2, true}, state, depth, [](PreviewSize) {
    return PreviewPoint{PreviewCoord(6) + k::kPosDShiftX, PreviewCoord(7) + k::kPosDropY};
  });
}

// Draws the same image as box C but is shifted and lifted by its own constants.
void DisplayAdjustDrawBoxD(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kBox, 14, true}, state, depth, [](PreviewSize) {
    return PreviewPoint{PreviewCoord(6) + k::kPosDShiftX - k::kBoxDShiftX,
                        PreviewCoord(7) + k::kPosDropY - k::kBoxDLiftY};
  });
}

// A fixed step in from box D's corner on both axes, so neither image is measured. The box's shift
// and lift are repeated here and have to stay equal to those in box D.
void DisplayAdjustDrawInsetD(int32_t state, int32_t depth) {
  PreviewMember({PreviewKind::kInset, 15, true}, state, depth, [](PreviewSize) {
    return PreviewPoint{PreviewCoord(6) + k::kPosDShiftX - k::kBoxDShiftX + k::kSmallStep,
                        PreviewCoord(7) + k::kPosDropY - k::kBoxDLiftY + k::kSmallStep};
  });
}

void DisplayAdjustDrawGuides(float depth) {
  struct Guide {
    int32_t image;
    float w, h, x, y;
  };
  std::array<Guide, 9> guides{};
  for (size_t i = 0; i < guides.size(); ++i) {
    Guide& g = guides[i];
    // Image and place are tied by index: i = 0 is image 3 at the centre, i = 4 is image 7 at the
    // bottom right, i = 8 is image 11 at the right middle.
    g.image = static_cast<int32_t>(i) + 3;
    const PreviewSize s = PreviewImageSize(g.image);
    g.w = s.w;
    g.h = s.h;
    const float centre_x = k::kCentreFactor * (k::kLayoutWidth - s.w);
    const float centre_y = k::kCentreFactor * (k::kLayoutHeight - s.h);
    // The size is taken off so that the image's far edge, not its corner, meets the guide line.
    const float right = k::kGuideRight - s.w;
    const float bottom = k::kGuideBottom - s.h;
    // Worked out again for each image because the places depend on its size; only entry i is used.
    // Reordering the table moves images to other places.
    const std::array<PreviewPoint, 9> places = {{{centre_x, centre_y},
                                                 {k::kEdgeInset, k::kGuideTop},
                                                 {k::kEdgeInset, bottom},
                                                 {right, k::kGuideTop},
                                                 {right, bottom},
                                                 {centre_x, k::kGuideTop},
                                                 {centre_x, bottom},
                                                 {k::kEdgeInset, centre_y},
                                                 {right, centre_y}}};
    g.x = places[i].x;
    g.y = places[i].y;
  }
  const float alpha = gBigMenuWork->content_level;
  // One bracket serves all nine batches.
  PreviewOffsetBracket bracket;
  for (const Guide& g : guides) PreviewRect(g.image, {g.w, g.h}, g.x, g.y, depth, alpha, false, 0);
}

void DisplayAdjustDrawCaptions(float depth) {
  const PreviewSize first = PreviewImageSize(19);
  const PreviewSize second = PreviewImageSize(20);
  const float alpha = gBigMenuWork->content_level;
  PreviewOffsetBracket bracket;
  // Each caption is centred by its own width, so the two need not be equally wide.
  PreviewRect(19, first, k::kCentreFactor * (k::kLayoutWidth - first.w), k::kCaptionY1, depth, alpha, false, 0);
  PreviewRect(20, second, k::kCentreFactor * (k::kLayoutWidth - second.w), k::kCaptionY2, depth, alpha, false, 0);
}

void DisplayAdjustDrawBackdrop(int32_t /*ignored*/, int32_t depth) {
  TaskSetCurrentData(gBigMenuWork->data_1698, k::kPreviewDataParam);
  DisplayAdjustDrawGuides(static_cast<float>(depth));
  DisplayAdjustDrawCaptions(static_cast<float>(depth) - k::kSmallStep);
}

REX_FUNC(DisplayAdjustPostDraws);
// The draw members are handed to the draw list by guest address, so no direct C++ call to them
// appears above.
REX_FUNC(DisplayAdjustDrawBoxA);
REX_FUNC(DisplayAdjustDrawMarkA);
REX_FUNC(DisplayAdjustDrawMarkB);
REX_FUNC(DisplayAdjustDrawBoxB);
REX_FUNC(DisplayAdjustDrawInsetB);
REX_FUNC(DisplayAdjustDrawMarkC);
REX_FUNC(DisplayAdjustDrawBoxC);
REX_FUNC(DisplayAdjustDrawInsetC);
REX_FUNC(DisplayAdjustDrawMarkD);
REX_FUNC(DisplayAdjustDrawBoxD);
REX_FUNC(DisplayAdjustDrawInsetD);
REX_FUNC(DisplayAdjustDrawGuides);
REX_FUNC(DisplayAdjustDrawCaptions);
REX_FUNC(DisplayAdjustDrawBackdrop);
