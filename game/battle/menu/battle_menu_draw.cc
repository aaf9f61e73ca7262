#include "game/battle/menu/battle_menu_draw.h"

#include <cmath>

#include "game/battle/events/banner_conventions.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/menu/battle_menu_state.h"
#include "game/battle/menu/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/message/message_window.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace mc = battle_menu;

constexpr int32_t kDrawFrameFirst = 75;
constexpr int32_t kDrawCursorBar = 84;
constexpr int32_t kDrawLabel = 85;
constexpr uint32_t kDrawUntextured = 0x900;
constexpr uint32_t kDrawPopupImage = 0x40001420;
constexpr uint64_t kDrawState = 68;
constexpr uint32_t kDrawLineStrip = 1;
// The pop-up's fill colour and the outline's reach.
constexpr float kPopupRed = 0.1f;
constexpr float kPopupGreenBlue = 0.15f;
constexpr float kPopupOutline = 2.0f;
// The confirmation's heading (a copy of the cursor bar) stands this far below
// the dialog's top edge, and the answers' rows one and two units below it: in
// the 112-high dialog the heading's 24-unit strip begins 12 units down and the
// second answer ends 8 units above the bottom edge. The heading's picture lies
// this many bar heights below the bar's own on the sheet.
constexpr float kConfirmHeadingY = 8.0f;
constexpr float kConfirmHeadingRows = 4.0f;

struct MenuLabel {
  Vec4 pos;
  int16_t label;
  int16_t colour;
  int16_t align;
};

HudElement& DrawSlot(int32_t slot) { return HudSlot(0, slot); }
uint32_t DrawSlotAddress(int32_t slot) { return rex::GuestAddressOf(&HudSlot(0, slot)); }
uint32_t DrawSheet() { return gHudResources->sprite_data; }

void DrawElementWithImage(HudElement& e, int32_t sprite, const Vec4& pos, bool centred, int16_t colour) {
  const MenuImageSize size = MenuImageSizeOf(DrawSheet(), sprite);
  e.texture_index = sprite;
  e.position = pos;
  if (centred) {
    const BattleMenuState& m = BattleMenu();
    e.corner0 = Vec4{size.w * mc::kLabelLead, 0.0f, 0.0f, 1.0f};
    e.corner1 = Vec4{size.w * mc::kHalf, size.h, 0.0f, 1.0f};
    e.position.x = mc::kCentreX + (m.window_top_left.x + m.window_bottom_right.x) * mc::kHalf;
  } else {
    e.corner0 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    e.corner1 = Vec4{size.w, size.h, 0.0f, 1.0f};
  }
  e.tex_coord0 = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  e.tex_coord1 = Vec4{size.w, size.h - mc::kHalf, 1.0f, 1.0f};
  const float* c = mc::kLabelColours[colour];
  e.colour = Vec4{c[0], c[1], c[2], c[3]};
  MenuSelectSheet(0u);
  HudSpriteSetupAndDraw(rex::GuestAddressOf(&e));
}

void BattleMenuDrawLabel(const MenuLabel& r) {
  const bool known = r.label >= 0 && r.label < mc::kItemIdCount;
  DrawElementWithImage(DrawSlot(kDrawLabel), known ? mc::kLabelSprites[r.label] : -1, r.pos,
                       r.align != kBattleModeOptions, r.colour);
}

void BattleMenuDrawOptionValue(const MenuLabel& r) {
  if (r.label < mc::kItemOptionFirst || r.label > mc::kItemOptionLast) return;
  const int32_t option = r.label - mc::kItemOptionFirst;
  const int32_t value = BattleGetOptionByte(option);
  const int16_t sprite = value >= 0 && value < 4 ? mc::kOptionValueSprites[option][value] : int16_t{-1};
  DrawElementWithImage(DrawSlot(kDrawLabel), sprite, r.pos, false, r.colour);
}

// The label's colour: unavailable by option 0's swap, else under the cursor or normal.
int16_t LabelColour(uint16_t id, int32_t index) {
  const bool swapped = BattleGetOptionByte(0) == mc::kOptionSwapValue;
  if ((id == 13 && !swapped) || (id >= 14 && id <= 16 && swapped)) return 0;
  return index == BattleMenu().cursor ? 2 : 1;
}

void DrawItemColumn(Vec4 pos, bool values) {
  const BattleMenuState& m = BattleMenu();
  for (int32_t i = 0; i < m.item_count; ++i) {
    const uint16_t id = m.items[i];
    const MenuLabel r{pos, static_cast<int16_t>(id), LabelColour(id, i), static_cast<int16_t>(BattleIf().mode)};
    if (values)
      BattleMenuDrawOptionValue(r);
    else
      BattleMenuDrawLabel(r);
    pos.y = pos.y + mc::kUnit;
  }
}

}  // namespace

MenuImageSize MenuImageSizeOf(uint32_t sheet, int32_t image) {
  const uint32_t record = sheet == 0u || image < 0 ? 0u : SpriteSheetImageRecordOf(sheet, image);
  if (record == 0u) return {0.0f, 0.0f};
  const SpriteImageRecord& r = *rex::GuestPtr<SpriteImageRecord>(record);
  return {static_cast<float>(int16_t{r.width}), static_cast<float>(int16_t{r.height})};
}

void MenuSelectSheet(uint32_t aux) {
  *gDrawAuxFlag = aux;
  TaskSetCurrentData(DrawSheet(), hud_constants::kHudSpriteSelector);
}

void MenuDrawRect(const float colour[4], float x0, float y0, float x1, float y1) {
  rex::GuestLocal<Vec4> c;
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> b;
  *c = Vec4{colour[0], colour[1], colour[2], colour[3]};
  *a = Vec4{x0, y0, 0.0f, 1.0f};
  *b = Vec4{x1, y1, 0.0f, 1.0f};
  PrimBeginKind4(kDrawUntextured, c.address(), -1, kDrawState, 0);
  PrimVertex2(a.address(), b.address());
  PrimFlush();
}

void BattleMenuDrawPopupWindow(float t) {
  const float width = *gFrameWidth;
  const float height = *gFrameHeight;
  ScreenOffsetScope whole_screen(0.0f, 0.0f);
  const float dim[4] = {0.0f, 0.0f, 0.0f, t * mc::kHalf};
  MenuDrawRect(dim, 0.0f, 0.0f, width, height);
  BannerLayoutOffset layout;
  const MenuImageSize size = MenuImageSizeOf(DrawSheet(), mc::kNoticeImage + BattleMenu().owner);
  const float hw = (mc::kUnit + size.w * mc::kHalf) * t;
  const float hh = (mc::kUnit + size.h * mc::kHalf) * t;
  const float x1 = mc::kCentreX - hw;
  const float y1 = mc::kCentreY - hh;
  const float fill[4] = {kPopupRed, kPopupGreenBlue, kPopupGreenBlue, t * t * mc::kHalf};
  MenuDrawRect(fill, x1, y1, mc::kCentreX + hw, mc::kCentreY + hh);
  rex::GuestLocal<Vec4> outline;
  *outline = Vec4{fill[0] != 0.0f ? 1.0f : 0.0f, fill[1] != 0.0f ? 1.0f : 0.0f, fill[2] != 0.0f ? 1.0f : 0.0f, fill[3]};
  rex::GuestLocal<Vec4> p[5];
  *p[0] = Vec4{x1, y1, 0.0f, 1.0f};
  *p[1] = Vec4{x1, y1 + kPopupOutline * hh, 0.0f, 1.0f};
  *p[2] = Vec4{x1 + kPopupOutline * hw, y1 + kPopupOutline * hh, 0.0f, 1.0f};
  *p[3] = Vec4{x1 + kPopupOutline * hw, y1, 0.0f, 1.0f};
  *p[4] = Vec4{x1, y1, 0.0f, 1.0f};
  PrimBeginKind2(kDrawLineStrip, kDrawUntextured, outline.address(), kDrawState);
  PrimVertex2(p[0].address(), p[1].address());
  PrimVertex2(p[2].address(), p[3].address());
  PrimVertex(p[4].address());
  PrimFlush();
}

void BattleMenuDrawPopup(int32_t index) {
  BannerLayoutOffset layout;
  BattleMenuDrawPopupWindow(1.0f);
  const int32_t image = mc::kNoticeImage + index;
  const MenuImageSize size = MenuImageSizeOf(DrawSheet(), image);
  MenuSelectSheet(0u);
  PrimBeginKind4(kDrawPopupImage, 0u, image, kDrawState, 5);
  rex::GuestLocal<Vec4> corner[2];
  rex::GuestLocal<Vec4> uv[2];
  *corner[0] = Vec4{mc::kCentreX - size.w * mc::kHalf, mc::kCentreY - size.h * mc::kHalf, 0.0f, 1.0f};
  *corner[1] = Vec4{corner[0]->x + size.w, corner[0]->y + size.h, 0.0f, 1.0f};
  *uv[0] = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  *uv[1] = Vec4{size.w - mc::kHalf, size.h - mc::kHalf, 1.0f, 1.0f};
  PrimVertexUV(corner[0].address(), uv[0].address());
  PrimVertexUV(corner[1].address(), uv[1].address());
  PrimFlush();
}

void BattleMenuLayoutFrame(uint32_t a, uint32_t b) {
  const Vec4& from = *rex::GuestPtr<Vec4>(a);
  const Vec4& to = *rex::GuestPtr<Vec4>(b);
  const float xs[4] = {from.x, from.x + mc::kUnit, to.x - mc::kUnit, to.x};
  const float ys[4] = {from.y, from.y + mc::kUnit, to.y - mc::kUnit, to.y};
  // Per column (and row): the first and second corner's edge; the far column and row run inwards, mirrored.
  constexpr int32_t kFirstEdge[3] = {0, 1, 3};
  constexpr int32_t kSecondEdge[3] = {1, 2, 2};
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      const int32_t slice = 3 * row + column;
      HudRect& rect = gHudObjects->blocks_b[0][kDrawFrameFirst + slice];
      rect = HudRect{xs[kFirstEdge[column]], ys[kFirstEdge[row]], xs[kSecondEdge[column]], ys[kSecondEdge[row]]};
      HudElement& e = DrawSlot(kDrawFrameFirst + slice);
      e.corner0 = Vec4{rect.x0, rect.y0, 0.0f, 1.0f};
      e.corner1 = Vec4{rect.x1, rect.y1, 0.0f, 1.0f};
    }
  }
}

void BattleMenuDrawFrame() {
  HudSetDrawStateCached(0u);
  if ((DrawSlot(kDrawFrameFirst).flags & kHudVisible) != 0u) {
    MenuSelectSheet(1u);
    HudSpriteSetup(DrawSlotAddress(kDrawFrameFirst));
    for (int32_t i = 0; i < 9; ++i) HudDrawSprite(DrawSlotAddress(kDrawFrameFirst + i));
    PrimFlush();
  }
  HudSetDrawStateCached(1u);
}

void BattleMenuDrawListTask(uint32_t /*task*/) {
  BannerLayoutOffset layout;
  const BattleMenuState& m = BattleMenu();
  if (m.visible == 0) return;
  BattleMenuDrawFrame();
  if ((DrawSlot(kDrawCursorBar).flags & kHudVisible) != 0u) {
    MenuSelectSheet(1u);
    HudSpriteSetupAndDraw(DrawSlotAddress(kDrawCursorBar));
  }
  if ((DrawSlot(kDrawLabel).flags & kHudVisible) == 0u) return;
  DrawItemColumn(m.list_origin, false);
  if (BattleIf().mode != kBattleModeOptions) return;
  Vec4 values = m.list_origin;
  values.x = values.x + m.label_width;
  DrawItemColumn(values, true);
}

void BattleMenuDrawConfirmTask(uint32_t /*task*/) {
  BannerLayoutOffset layout;
  BattleMenuState& m = BattleMenu();
  // The menu window without its rows and cursor bar, which the window's dark
  // copy only dims: the dialog asks about the row under the cursor, and no row
  // shows past its edges. The window is left out while the view combination
  // hides the menu; the overlay, the dialog, its heading and its answers are drawn.
  if (m.visible != 0) BattleMenuDrawFrame();
  HudElement& slice0 = DrawSlot(kDrawFrameFirst);
  const Vec4 saved = slice0.colour;
  slice0.colour = Vec4{0.0f, 0.0f, 0.0f, m.confirm_fade};
  BattleMenuDrawFrame();
  slice0.colour = saved;
  BattleMenuLayoutFrame(rex::GuestAddressOf(&m.confirm_top_left), rex::GuestAddressOf(&m.confirm_bottom_right));
  slice0.colour.w = m.confirm_fade * mc::kConfirmAlpha;
  BattleMenuDrawFrame();
  slice0.colour.w = saved.w;
  BattleMenuLayoutFrame(rex::GuestAddressOf(&m.window_top_left), rex::GuestAddressOf(&m.window_bottom_right));
  if (m.anim_frame < mc::kOpenFrames) return;
  // While the message window asks again over the dialog, the heading and the
  // answers are left out: the window's box is half see-through, and its
  // dimming only halves what lies under and below it.
  if (SystemWorkMessageWindow(*gSystemWork).state != kMessageIdle) return;
  // The heading: the cursor bar's strip with the question's picture, centred on the dialog as its answers are.
  rex::GuestLocal<HudElement> heading;
  *heading = DrawSlot(kDrawCursorBar);
  const float y0 = mc::kCentreY + m.confirm_top_left.y + kConfirmHeadingY;
  heading->position.x = mc::kCentreX;
  heading->position.y = y0;
  const HudRect& strip = gHudObjects->blocks_c[0][kDrawCursorBar];
  const float d = std::fabs(strip.y1 - strip.y0);
  heading->tex_coord0.y = d * kConfirmHeadingRows + strip.y0;
  heading->tex_coord1.y = heading->tex_coord0.y + d;
  MenuSelectSheet(1u);
  HudSpriteSetupAndDraw(heading.address());
  Vec4 pos{mc::kCentreX, y0 + mc::kUnit, 0.0f, 1.0f};
  for (int32_t i = 0; i < 2; ++i) {
    const int16_t colour = i == m.confirm_cursor ? 2 : 1;
    DrawElementWithImage(DrawSlot(kDrawLabel), mc::kConfirmLabels[i], pos, true, colour);
    pos.y = pos.y + mc::kUnit;
  }
}

REX_FUNC(BattleMenuDrawListTask);
REX_FUNC(BattleMenuDrawConfirmTask);
