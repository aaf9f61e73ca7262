/*
 * Draws the battle menu's command page from the shared menu state and the subject player's status
 * record. The task draws the frame, name plate, portrait, scroll bar and counter first, then the
 * row backgrounds, then the rows' contents. Both row passes clip to the list area, shift by the
 * same scroll offset and restore the full screen clip afterwards. Many pieces are the battle HUD's
 * own elements, borrowed from their slots, so code that moves one for the page has to put it back
 * or work on a copy.
 */
#include "game/battle/menu/battle_menu_command_draw.h"

#include <cmath>

#include "game/battle/events/banner_conventions.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/menu/battle_menu_draw.h"
#include "game/battle/menu/battle_menu_state.h"
#include "game/battle/menu/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace mc = battle_menu;
namespace hk = hud_constants;
constexpr const mc::CommandPageLayout& kPage = mc::kCommandPage;

constexpr int32_t kPageSeparator = 51;
constexpr int32_t kPageFrameCursor = 84;
constexpr int32_t kPageRowPieces = 86;
constexpr int32_t kPageHighlight = 89;
constexpr int32_t kPagePortrait = 26;
constexpr int32_t kPagePlate = 27;
constexpr int32_t kPageIconA = 30;
constexpr int32_t kPageIconB = 37;
constexpr uint32_t kPageNoOffsets = 0x60;
constexpr uint32_t kPageThumbFlags = 0x40000420;
constexpr uint32_t kPageArrowFlags = 0x40000022;
constexpr int32_t kPageArrowImage = 23;
constexpr uint64_t kPageIconState = 68;

uint32_t SlotAt(int32_t side, int32_t slot) { return rex::GuestAddressOf(&HudSlot(side, slot)); }

// The element every image of the page goes through, fresh for each use.
HudElement PageElement() {
  HudElement s{};
  s.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  s.kind = 1;
  s.flags = 1u;
  s.draw_flags = 0x40001120u;
  s.texture_index = -1;
  s.corner0 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  s.tex_coord0 = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  return s;
}

// Corner and texture extents get the same width and height, so the image is drawn without scaling.
void SetImage(HudElement& s, const MenuImageSize& size) {
  s.corner1 = Vec4{size.w, size.h, 0.0f, 1.0f};
  s.tex_coord1 = Vec4{size.w, size.h, 1.0f, 1.0f};
}

// The clip rectangle of the rows, its right edge moved with the layout's centring.
void ClipToRows() {
  rex::GuestLocal<Vec4> rect;
  *rect = Vec4{kPage.clip[0], kPage.clip[1],
               (*gFrameWidth - hk::kHudLayoutWidth) * hk::kHudCentreFactor + kPage.clip[2], kPage.clip[3]};
  ViewSetViewport(rect.address(), 0);
}

void ClipToScreen() {
  rex::GuestLocal<Vec4> rect;
  *rect = Vec4{0.0f, 0.0f, *gFrameWidth, *gFrameHeight};
  ViewSetViewport(rect.address(), 0);
}

// Draws slot `slot` of `side` moved by (dx, dy) without its player offsets, then puts it back.
void DrawMoved(int32_t side, int32_t slot, float dx, float dy, bool setup) {
  // The element belongs to the battle HUD, so position and flags are changed only around the draw.
  // `setup` is false when the caller has already set up the sprite state for a run of pieces.
  HudElement& e = HudSlot(side, slot);
  const uint32_t flags = e.flags;
  e.position.x = e.position.x + dx;
  e.position.y = e.position.y + dy;
  e.flags = flags & ~kPageNoOffsets;
  if (setup)
    HudSpriteSetupAndDraw(SlotAt(side, slot));
  else
    HudDrawSprite(SlotAt(side, slot));
  e.position.x = e.position.x - dx;
  e.position.y = e.position.y - dy;
  e.flags = flags;
}

void DrawPlateAndPortrait(const PlayerStatus& st) {
  const int32_t side = st.side;
  // Side 0 is measured from the first plate piece and side 1 from the third, with the width of
  // that piece added. With plate_x = 100, a side 1 reference at 900 and a width of 60, dx is 100 -
  // 900 + 60 = -740. The same shift moves the three plate pieces and the portrait, so they keep
  // their arrangement.
  const int32_t reference_slot = side == 0 ? kPagePlate : kPagePlate + 2;
  const HudElement& reference = HudSlot(side, reference_slot);
  float dx = kPage.plate_x - reference.position.x;
  if (side != 0) {
    const HudRect& plate = gHudObjects->blocks_b[1][kPagePlate + 2];
    dx = dx + std::fabs(plate.x1 - plate.x0);
  }
  const float dy = kPage.plate_y - reference.position.y;
  MenuSelectSheet(1u);
  HudSlot(side, kPagePlate).colour = HudColourVec(hk::kHudColourDefault);
  // One setup serves all three plate pieces, which are then drawn without their own.
  HudSpriteSetup(SlotAt(side, kPagePlate));
  for (int32_t i = 0; i < 3; ++i) DrawMoved(side, kPagePlate + i, dx, dy, false);
  // The plate pieces are flushed before the portrait's data becomes current, so they are not drawn
  // with the wrong texture.
  PrimFlush();
  *gDrawAuxFlag = 1u;
  // Each character has its own range of 16 selectors.
  TaskSetCurrentData(st.portrait_data, mc::kPortraitSelector + 16u * static_cast<uint32_t>(int32_t{st.character}));
  DrawMoved(side, kPagePortrait, dx, dy, true);
}

void DrawHeaderAndCounter() {
  const BattleMenuState& m = BattleMenu();
  rex::GuestLocal<HudElement> s;
  *s = PageElement();
  s->position = Vec4{gHudObjects->blocks_a[0][kPageRowPieces].x, kPage.header_y, 0.0f, 1.0f};
  const auto header = [&](int32_t image) {
    const MenuImageSize size = MenuImageSizeOf(gHudResources->sprite_data, image);
    SetImage(*s, size);
    s->texture_index = image;
    HudSpriteSetupAndDraw(s.address());
    // Moving on by the image's width places the next label directly to its right.
    s->position.x = s->position.x + size.w;
  };
  if (BattleIf().mode == kBattleModeOptions && m.command_count != 0) header(mc::kHeaderOptionsImage);
  header(mc::kHeaderImage);
  if (m.command_count == 0) return;
  rex::GuestLocal<HudNumber> n;
  *n = HudNumber{};
  n->style = 1;
  n->flags = 0;
  // The counter is built from right to left: the total, then the separator one digit further left,
  // then the selection. The selection counts from 0 and is shown from 1, so command_select 3 of 12
  // reads 4, separator, 12.
  n->value = m.command_count;
  n->x = kPage.counter_right;
  n->y = kPage.counter_y;
  rex::Store<float>(n.address() + 40, 0.0f);
  rex::Store<float>(n.address() + 44, 1.0f);
  n->advance = kPage.digit;
  n->height = kPage.digit;
  n->colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  const float left = HudDrawNumber(n.address());
  n->x = left - kPage.digit;
  HudSlot(0, kPageSeparator).position = Vec4{n->x, n->y, 0.0f, 1.0f};
  MenuSelectSheet(1u);
  HudSpriteSetupAndDraw(SlotAt(0, kPageSeparator));
  n->value = m.command_select + 1;
  HudDrawNumber(n.address());
}

// Draws at the position already in `s` and leaves the image's size and index there; callers only
// move the position between calls.
void DrawImageOf(HudElement& s, uint32_t data, int32_t index, uint32_t selector) {
  SetImage(s, MenuImageSizeOf(data, index));
  *gDrawAuxFlag = 0u;
  TaskSetCurrentData(data, selector);
  s.texture_index = index;
  HudSpriteSetupAndDraw(rex::GuestAddressOf(&s));
}

// Uses the y position of `s` as a running cursor: it enters at the row's top and leaves at the
// start of the next row. The x position is set anew, so nothing but y carries over between rows.
void DrawRow(const PlayerStatus& st, const CommandRecord& r, HudElement& s) {
  const int32_t subject = BattleMenu().subject;
  s.position.x = kPage.name_x;
  MenuSelectSheet(1u);
  for (const int32_t base : {kPageIconA, kPageIconB}) {
    // The icon is drawn from a copy, so the HUD's own element keeps its place, colour and flags.
    rex::GuestLocal<HudElement> icon;
    *icon = HudSlot(subject, base + r.entry_index);
    icon->position.x = kPage.icon_x;
    icon->position.y = s.position.y + kPage.icon_drop;
    icon->colour = HudColourVec(hk::kHudBannerVectorInit);
    icon->batch_state = kPageIconState;
    icon->flags = icon->flags & ~kPageNoOffsets;
    HudSpriteSetupAndDraw(icon.address());
  }
  s.position.x = s.position.x + mc::kUnit;
  rex::GuestLocal<HudImageRef> ref;
  StatusLookupImage(subject, r.skill_id, ref.address());
  const uint32_t names = mc::kNamesSelector + 32u * static_cast<uint32_t>(int32_t{st.character});
  DrawImageOf(s, ref->data, ref->index, names);
  MenuSelectSheet(1u);
  s.position.y = s.position.y + kPage.second_drop;
  s.position.x = kPage.name_x;
  // The second line is the image after the first, matching the pairs in which StatusOwnImage
  // counts a player's own ids.
  DrawImageOf(s, ref->data, ref->index + 1, names);
  s.position.y = s.position.y + kPage.codes_drop;
  // A command without inputs skips the sprite setup and the flush, but y has already moved, so all
  // rows keep the same height.
  if (r.inputs[0] != kCommandInputEnd) {
    HudSetupFixedSprite();
    float x = s.position.x;
    // The sequence ends at the end code or, when the array is full, at its last element. Each
    // panel starts where the previous one ended plus the gap.
    for (const uint8_t code : r.inputs) {
      if (code == kCommandInputEnd) break;
      x = x + HudDrawPanel(code, 1u, x, s.position.y) + kPage.code_gap;
    }
    PrimFlush();
  }
  s.position.y = s.position.y + mc::kUnit;
}

}  // namespace

void BattleMenuDrawCommandTask(uint32_t /*task*/) {
  const BattleMenuState& m = BattleMenu();
  if (m.visible == 0) return;
  const PlayerStatus* st = StatusOfPlayer(m.subject);
  {
    // The block ends this layout offset before the row passes, which set their clip first and then
    // create their own.
    BannerLayoutOffset layout;
    BattleMenuDrawFrame();
    if ((HudSlot(0, kPageFrameCursor).flags & kHudVisible) != 0u) {
      MenuSelectSheet(1u);
      HudSpriteSetupAndDraw(SlotAt(0, kPageFrameCursor));
    }
    if (st != nullptr) DrawPlateAndPortrait(*st);
    MenuSelectSheet(1u);
    BattleMenuDrawScrollBar();
    DrawHeaderAndCounter();
  }
  BattleMenuDrawRowBackgrounds();
  BattleMenuDrawCommandRows();
}

void BattleMenuDrawRowBackgrounds() {
  const BattleMenuState& m = BattleMenu();
  if (m.command_rows == 0) return;
  ClipToRows();
  const float base_y = gHudObjects->blocks_a[0][kPageRowPieces].y;
  {
    BannerLayoutOffset layout;
    int32_t n = m.command_rows;
    float shift = 0.0f;
    if (m.command_scroll != 0 && m.command_scroll_offset != 0.0f) {
      // During a scroll the rows lie between two positions, so one more is needed to fill the
      // area; the clip cuts off what sticks out.
      n += 1;
      shift = m.command_scroll_offset;
    }
    for (int32_t piece = 0; piece < 3; ++piece) HudSlot(0, kPageRowPieces + piece).position.y = base_y + shift;
    MenuSelectSheet(1u);
    for (int32_t row = 0; row < n; ++row) {
      for (int32_t piece = 0; piece < 3; ++piece) {
        HudSpriteSetupAndDraw(SlotAt(0, kPageRowPieces + piece));
        HudElement& e = HudSlot(0, kPageRowPieces + piece);
        // The position is moved in the slot itself and grows by one pitch per row, which is why it
        // is reset to base_y after the loop.
        e.position.y = e.position.y + kPage.row_pitch;
      }
    }
    for (int32_t piece = 0; piece < 3; ++piece) HudSlot(0, kPageRowPieces + piece).position.y = base_y;
    ClipToScreen();
    // The highlight lies in the same layout as the rows it marks.
    if (m.command_scroll_left > 0.0f) return;
    // Reached only when no scroll distance is left, so the highlight appears on resting rows. With
    // a pitch of 60 and a base of 200, row 2 puts it at 320.
    const float y = static_cast<float>(int32_t{m.command_row}) * kPage.row_pitch + base_y;
    for (int32_t piece = 0; piece < 3; ++piece) {
      HudSlot(0, kPageHighlight + piece).position.y = y;
      HudSpriteSetupAndDraw(SlotAt(0, kPageHighlight + piece));
    }
  }
}

void BattleMenuDrawCommandRows() {
  const BattleMenuState& m = BattleMenu();
  const PlayerStatus* st = StatusOfPlayer(m.subject);
  if (st == nullptr) return;
  rex::GuestLocal<HudElement> s;
  *s = PageElement();
  if (m.command_count <= 0 || st->command_list == 0u) {
    BannerLayoutOffset layout;
    rex::GuestLocal<HudImageRef> ref;
    // Without commands the page shows one label, the common file's image for id 0.
    StatusLookupImage(m.subject, 0, ref.address());
    const MenuImageSize size = MenuImageSizeOf(ref->data, ref->index);
    s->position = gHudObjects->blocks_a[0][75];
    s->corner0 = Vec4{size.w * mc::kLabelLead, size.h * mc::kLabelLead, 0.0f, 1.0f};
    s->corner1 = Vec4{size.w * mc::kHalf, size.h * mc::kHalf, 0.0f, 1.0f};
    s->tex_coord1 = Vec4{size.w, size.h, 1.0f, 1.0f};
    *gDrawAuxFlag = 0u;
    TaskSetCurrentData(ref->data, mc::kCommonSelector);
    s->texture_index = ref->index;
    HudSpriteSetupAndDraw(s.address());
    return;
  }
  ClipToRows();
  const int32_t count = m.command_count;
  // Finds the entry for the top row so that the selected one lands on command_row. With 10
  // commands, selection 1 and row 3 this gives 8, and the rows show 8, 9, 0, 1. The second modulo
  // handles lists shorter than the cursor's row: with 2 commands, selection 0 and row 5, the first
  // leaves -1 and the second turns it into 1.
  int32_t e = ((m.command_select - m.command_row + count) % count + count) % count;
  s->position.y = kPage.row_top;
  int32_t n = m.command_rows;
  if (m.command_scroll_offset != 0.0f) {
    s->position.y = s->position.y + m.command_scroll_offset;
    n += 1;
  }
  {
    BannerLayoutOffset layout;
    const CommandRecord* list = rex::GuestPtr<CommandRecord>(st->command_list);
    for (int32_t row = 0; row < n; ++row) {
      DrawRow(*st, list[e], *s);
      // The list wraps, so commands repeat when there are more rows than entries.
      e = (e + 1) % count;
    }
  }
  ClipToScreen();
}

void BattleMenuDrawScrollBar() {
  const BattleMenuState& m = BattleMenu();
  if (m.command_scroll == 0) return;
  const float track[4] = {0.0f, 0.0f, 0.0f, hk::kHudColourMenuPage.a};
  MenuDrawRect(track, kPage.track_x0, kPage.row_top, kPage.track_x1, kPage.track_bottom);
  float ty = kPage.thumb_base;
  // The last entry takes the full travel exactly, and the others a share of it: entry 2 of 5 gives
  // 2 / 4, half the way. Entry 0 is left out, so a single command never divides by zero.
  if (m.command_select >= 1) {
    ty += m.command_select == m.command_count - 1 ? kPage.thumb_travel
                                                  : static_cast<float>(int32_t{m.command_select}) /
                                                        static_cast<float>(m.command_count - 1) * kPage.thumb_travel;
  }
  MenuSelectSheet(1u);
  rex::GuestLocal<Vec4> p[2];
  rex::GuestLocal<Vec4> uv[2];
  rex::GuestLocal<Vec4> colour;
  PrimBeginKind4(kPageThumbFlags, 0u, kPageArrowImage, 0, 5);
  *p[0] = Vec4{kPage.thumb_x0, ty, 0.0f, 1.0f};
  *uv[0] = Vec4{kPage.arrow_u1, 0.0f, 1.0f, 1.0f};
  *p[1] = Vec4{kPage.thumb_x1, ty + kPage.thumb_height, 0.0f, 1.0f};
  *uv[1] = Vec4{kPage.thumb_u1, kPage.thumb_height, 1.0f, 1.0f};
  PrimVertexUV(p[0].address(), uv[0].address());
  PrimVertexUV(p[1].address(), uv[1].address());
  // The thumb's batch is closed here because the arrows use other flags and vertices with a
  // colour.
  PrimFlush();
  PrimBeginKind4(kPageArrowFlags, 0u, kPageArrowImage, 0, 5);
  // An unlit arrow has half the brightness but the same opacity. The up arrow is lit while
  // command_scroll is 2, the down arrow while it is 3.
  const auto arrow = [&](bool lit, float y0, float y1, float v0, float v1) {
    const Vec4 full = HudColourVec(hk::kHudBannerVectorInit);
    *colour = lit ? full : Vec4{full.x * mc::kHalf, full.y * mc::kHalf, full.z * mc::kHalf, full.w};
    *p[0] = Vec4{kPage.arrow_x0, y0, 0.0f, 1.0f};
    *uv[0] = Vec4{kPage.arrow_u0, v0, 1.0f, 1.0f};
    *p[1] = Vec4{kPage.arrow_x1, y1, 0.0f, 1.0f};
    *uv[1] = Vec4{kPage.arrow_u1, v1, 1.0f, 1.0f};
    PrimVertexColorUV(p[0].address(), colour.address(), uv[0].address());
    PrimVertexColorUV(p[1].address(), colour.address(), uv[1].address());
  };
  arrow(m.command_scroll == 2, kPage.up_top, kPage.row_top, 0.0f, kPage.thumb_height);
  // The swapped v coordinates turn the up arrow's picture upside down, so both arrows share one
  // image.
  arrow(m.command_scroll == 3, kPage.down_top, kPage.down_bottom, kPage.thumb_height, 0.0f);
  PrimFlush();
}

REX_FUNC(BattleMenuDrawCommandTask);
