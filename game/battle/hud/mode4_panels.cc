/*
 * Draws the two option overlays: a six-row statistics panel with trend arrows, and a line of
 * command inputs. The input line shows either the fighter's recent inputs from its ring or one
 * chosen command, which is compared with the ring and marked when it matches. Both views are
 * worked out afresh on each call from the status record and the fighter's command state, and write
 * nothing back to either. HudInputIconIndex links the two sides of the comparison, since a command
 * stores its inputs as icon indexes.
 */
#include "game/battle/hud/mode4_panels.h"

#include <algorithm>
#include <cstdlib>

#include "game/battle/battle_log.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_drawers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace k = hud_constants;

constexpr int32_t kRingEntries = 32;
constexpr int32_t kStatsRows = 6;
constexpr float kDigitCell = 14.0f;
constexpr int32_t kCommandMarkImage = 66;
constexpr int32_t kStatsSprite = 65;
// Input code to icon column: code 3 gives column 5, code 4 gives column 3, and codes 8 to 14 share
// column 4.
constexpr int32_t kInputColumns[15] = {0, 1, 2, 5, 3, 6, 7, 8, 4, 4, 4, 4, 4, 4, 4};

// 0 counts as one digit and 120 as three; a negative value never enters the loop and gives 1.
int32_t DigitCount(int32_t v) {
  int32_t count = 1;
  for (; v >= 10; v /= 10) ++count;
  return count;
}

// Row i's number: the six words from +132 (the statistics and the event values between them).
int32_t StatsRowValue(const PlayerStatus& s, int32_t row) {
  return rex::Load<int32_t>(rex::GuestAddressOf(&s.stats_a) + 4u * static_cast<uint32_t>(row));
}

// The ring entry's input record, or 0.
uint32_t RingInput(const CommandState& f, int32_t i) { return f.queue[i].node; }

int32_t IconOfInput(uint32_t input) {
  return HudInputIconIndex(rex::Load<int16_t>(input), rex::Load<int16_t>(input + 2));
}

}  // namespace

int32_t HudInputIconIndex(int32_t kind, int32_t code) {
  // The unsigned casts catch negative values as well, since -1 becomes 0xFFFFFFFF. The -1 result
  // means that there is no icon.
  if (static_cast<uint32_t>(kind) > 2u || static_cast<uint32_t>(code) > 14u) return -1;
  return k::kHudInputIcons[kind][kInputColumns[code]];
}

// Emits into the batch the caller has open, so the arrow takes the row's trend colour. It works on
// a copy of the position and leaves the caller's pen alone.
void HudDrawSignedIcon(uint32_t position, int16_t value) {
  if (value == 0) return;
  rex::GuestLocal<Vec4> p;
  rex::GuestLocal<Vec4> uv;
  *p = *rex::GuestPtr<Vec4>(position);
  const float* arrow = k::kHudArrowUVs[value > 0 ? 0 : 1];
  const int32_t n = std::abs(int32_t{value});
  const auto h = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(k::kHudArrowPhase - static_cast<float>(n)) & 0xFFFF);
  // Each of the three frames lasts five steps of h, which rises as the trend counts back to 0: h =
  // 12 gives frame 2, 28 units along the sheet, and h = 15 is back at frame 0.
  const int32_t frame = (h / 5) % 3;
  *uv = Vec4{arrow[0] + kDigitCell * static_cast<float>(frame), arrow[1], 1.0f, 1.0f};
  PrimVertexUV(p.address(), uv.address());
  p->x = p->x + k::kHudStatsRow;
  p->y = p->y + k::kHudStatsRow;
  uv->x = uv->x + k::kHudStatsRow;
  uv->y = uv->y + k::kHudStatsRow;
  PrimVertexUV(p.address(), uv.address());
}

void HudDrawStatsPanel(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr) return;
  HudSelectSheet();
  rex::GuestLocal<HudElement> local;
  HudElement& e = *local;
  e.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  e.kind = 1;
  // With no flags set the panel takes no player offset and no glow copies.
  e.flags = 0u;
  e.draw_flags = 0x40001120u;
  e.texture_index = kStatsSprite;
  e.batch_state = 0u;
  e.position = Vec4{k::kHudStatsOrigin[0] + (side == 1 ? k::kHudStatsSide : 0.0f), k::kHudStatsOrigin[1], 0.0f, 1.0f};
  const uint32_t element = local.address();
  const float ks = k::kHudStatsRow;
  const float kw = k::kHudStatsLabel;
  // Position is a pen that each row moves and then takes back. It goes right by 14 per digit but
  // returns by k::kHudStatsRow per digit, so the rows line up only while the two are equal.
  for (int32_t i = 0; i < kStatsRows; ++i) {
    const int32_t trend = s->stats_d[i];
    const int32_t value = StatsRowValue(*s, i);
    e.corner0 = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    e.corner1 = Vec4{kw, ks, 1.0f, 1.0f};
    // The digits use the strip from 0 to k::kHudStatsRow, so the labels start below it: row 2
    // begins 28 under the first label.
    e.tex_coord0 = Vec4{0.0f, ks + kDigitCell * static_cast<float>(i), 1.0f, 1.0f};
    e.tex_coord1 = Vec4{kw, e.tex_coord0.y + ks, 1.0f, 1.0f};
    // Rows 4 and 5 have a base colour of their own; a trend other than 0 replaces it in any row.
    e.colour = HudColourVec(k::kHudStatsColours[i >= 4 ? 0 : 1]);
    if (trend > 0) e.colour = HudColourVec(k::kHudTrendUp);
    if (trend < 0) e.colour = HudColourVec(k::kHudTrendDown);
    // Each row needs its own set-up because the batch carries the colour; the label, arrow, symbol
    // and digits then share it.
    HudSpriteSetup(element);
    HudDrawSprite(element);
    e.position.x = e.position.x + kw;
    e.corner1 = Vec4{ks, ks, 0.0f, 1.0f};
    HudDrawSignedIcon(element + offsetof(HudElement, position), static_cast<int16_t>(trend));
    const int32_t digits = DigitCount(value);
    e.position.x = e.position.x + kDigitCell * static_cast<float>(digits);
    // The two scale rows have a symbol one cell past the last digit; the pen steps back afterwards
    // so that the digits start in the right place.
    if (i >= 4) {
      e.position.x = e.position.x + ks;
      e.tex_coord0 = Vec4{k::kHudStatsSymbol[0], 0.0f, 1.0f, 1.0f};
      e.tex_coord1 = Vec4{k::kHudStatsSymbol[1], ks, 1.0f, 1.0f};
      HudDrawSprite(element);
      e.position.x = e.position.x - ks;
    }
    int32_t w = value;
    // Writes from the lowest digit leftwards. For 120 the 0 goes into cell 3, the 2 into cell 2
    // and the 1 into cell 1, while cell 0 belongs to the arrow.
    for (int32_t d = 0; d < digits; ++d) {
      const float u = kDigitCell * static_cast<float>(w % 10);
      e.tex_coord0 = Vec4{u, 0.0f, 1.0f, 1.0f};
      e.tex_coord1 = Vec4{u + ks, ks, 1.0f, 1.0f};
      HudDrawSprite(element);
      e.position.x = e.position.x - ks;
      w /= 10;
    }
    e.position.x = e.position.x - kw;
    e.position.y = e.position.y + ks;
  }
  PrimFlush();
}

void HudDrawCommandMark(uint32_t pen) {
  *gDrawAuxFlag = 1u;
  const uint32_t sheet = gHudResources->sprite_data;
  // The sheet word may be 0, so it is tested before the lookup; either failure ends in the same
  // log line.
  const uint32_t image = sheet == 0u ? 0u : SpriteSheetImageRecordOf(sheet, kCommandMarkImage);
  if (image == 0u) {
    BattleLog().error("hud: the sprite sheet has no image {}; the command mark is not drawn", kCommandMarkImage);
    return;
  }
  // The image's own size serves as both the quad's size and its texture range, so the mark is
  // drawn unscaled.
  const float w = rex::Load<int16_t>(image + 16);
  const float h = rex::Load<int16_t>(image + 18);
  TaskSetCurrentData(sheet, k::kHudSpriteSelector);
  PrimBeginKind4(0x40001420u, 0, kCommandMarkImage, 0, 5);
  rex::GuestLocal<Vec4> p;
  rex::GuestLocal<Vec4> uv;
  *p = *rex::GuestPtr<Vec4>(pen);
  *uv = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  PrimVertexUV(p.address(), uv.address());
  p->x = p->x + w;
  p->y = p->y + h;
  *uv = Vec4{w, h, 1.0f, 1.0f};
  PrimVertexUV(p.address(), uv.address());
  PrimFlush();
}

// The ring's indexes come from the fighter record: outside 0..31 nothing is
// drawn; a command's inputs end at the terminator or after seven bytes; a
// shown command outside the list draws the input view's nothing.
void HudDrawCommandInputs(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  const BattleWork* work = BattleWorkGet();
  if (s == nullptr || work == nullptr || s->player < 0 || s->player >= kHudPlayers) return;
  const CommandState& f = work->fighters[s->player].command;
  const int32_t end = f.queue_write;
  const int32_t start = f.reset_word;  // the start index of the input ring
  if (end < 0 || end >= kRingEntries || start < 0 || start >= kRingEntries) {
    BattleLog().error("hud: player {}'s input ring indexes {} and {} are not 0..31; no inputs shown",
                      int32_t{s->player}, start, end);
    return;
  }
  // Both sides take their height from side 0's slot 30, which keeps the two input lines on the
  // same band.
  const Vec4& anchor = gHudObjects->blocks_a[0][30];
  const float kb = k::kHudCommandBandHalf;
  // The band spans the whole layout width, so one side draws it for both. Side 0 is drawn first,
  // which puts side 1's icons after the band.
  if (side == 0) {
    rex::GuestLocal<Vec4> colour;
    rex::GuestLocal<Vec4> a;
    rex::GuestLocal<Vec4> b;
    *colour = HudColourVec(k::kHudCommandBand);
    *a = Vec4{0.0f, anchor.y - kb, anchor.z, anchor.w};
    *b = Vec4{k::kHudLayoutWidth, anchor.y + kb, anchor.z, anchor.w};
    PrimBeginKind4(0x900u, colour.address(), kNoTextureIndex, 68, 5);
    PrimVertex2(a.address(), b.address());
    PrimFlush();
  }
  // Side 0's inputs start Kb inside the frame's left edge, which lies inside
  // the layout's where the frame is narrower than the layout.
  const float frame_left = std::max(0.0f, -HudLayoutOffsetX());
  float x = side == 0 ? frame_left + kb : k::kHudCommandSide1;
  const float y = anchor.y - kb + k::kHudCommandLift;
  const int32_t shown = s->shown_command;
  // -1 means that no command is chosen, and the ring itself is shown further down.
  if (shown != -1) {
    if (shown < 0 || shown >= s->command_count || s->command_list == 0u) return;
    const CommandRecord& c = rex::GuestPtr<CommandRecord>(s->command_list)[shown];
    // Matching starts one entry after start and wraps at 32. With start 30 and end 1, entries 31
    // and 0 can match; a command that also uses entry 1 loses its match.
    int32_t i = (start + 1) % kRingEntries;
    bool matching = end != i;
    HudSetupFixedSprite();
    for (const uint8_t code : c.inputs) {
      if (code == kCommandInputEnd) break;
      // A mismatch ends only the comparison; the remaining icons of the command are still drawn.
      if (matching) {
        const uint32_t input = RingInput(f, i);
        if (input == 0u || IconOfInput(input) != static_cast<int8_t>(code)) {
          matching = false;
        } else {
          const int32_t used = i;
          i = (i + 1) % kRingEntries;
          if (used == end) matching = false;
        }
      }
      x = x + HudDrawPanel(static_cast<int8_t>(code), kPanelOpaque, x, y) + k::kHudCommandGap;
    }
    // The mark opens a batch of its own, so the panels are flushed first.
    PrimFlush();
    if (matching && (s->shown_from_placeholder == 0 || int32_t{s->entry_skill} == c.skill_id)) {
      rex::GuestLocal<Vec4> pen;
      *pen = Vec4{x, y, anchor.z, anchor.w};
      HudDrawCommandMark(pen.address());
    }
    return;
  }
  // The end index is excluded: start 30 and end 1 show entries 30, 31 and 0, and equal indexes
  // show nothing. An entry without a record takes up no space.
  for (int32_t i = start; i != end; i = (i + 1) % kRingEntries) {
    const uint32_t input = RingInput(f, i);
    if (input != 0u) x = x + HudDrawPanelSprite(IconOfInput(input), kPanelOpaque, x, y);
  }
}

REX_FUNC(HudDrawStatsPanel);
REX_FUNC(HudDrawCommandInputs);
REX_FUNC(HudDrawCommandMark);
REX_FUNC(HudInputIconIndex);
REX_FUNC(HudDrawSignedIcon);
