/*
 * These handlers and tasks put a player's hit count and two plain labels on screen as banners that
 * slide in and later fade. A handler looks up the player's status, finds or creates the task in
 * the banner slots and writes the path and a zero frame counter into the task's work words. Each
 * frame the task turns that counter into alpha, stretch and anchor through SlideStep, then steps
 * it and draws. The combo banner also depends on a release byte, which BattleEventComboEnd sets
 * from outside while it empties the slot.
 */
#include "game/battle/events/slide_banners.h"

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(SlideBannerLayout, gSlideBannerLayout);

namespace {

namespace bk = banner_constants;
namespace hk = hud_constants;

// The values index the path table, the label images and the layout rows, so their order must match
// those tables.
enum SlideKind : int32_t { kSlideCombo = 0, kSlideA = 1, kSlideB = 2 };

// The work words every kind shares, then the slide banners' and the combo banner's own.
constexpr uint32_t kSlideStart = 48;
constexpr uint32_t kSlideEnd = 64;
constexpr uint32_t kSlideCurrent = 80;
constexpr uint32_t kSlideCount = 96;
constexpr uint32_t kSlidePlayer = 100;
// The combo banner packs a player byte, a release byte and a 16-bit frame into bytes 96 to 99,
// where a slide banner keeps one 32-bit frame. Read a task only through the offsets of its own
// kind.
constexpr uint32_t kComboPlayer = 96;
// BattleEventComboEnd writes this byte through its own constant of 97, so the two must change
// together.
constexpr uint32_t kComboReleased = 97;
constexpr uint32_t kComboCount = 98;
constexpr uint32_t kComboShown = 100;

constexpr uint32_t kSlideDrawFlags = 0x40000920u;
constexpr uint64_t kSlideStateB = 68;
constexpr uint64_t kSlideStateC = 5;
constexpr int16_t kComboDigitStyle = 1;
constexpr uint16_t kComboDigitsSide0 = kNumberLeftAligned | kNumberMode68;
constexpr uint16_t kComboDigitsSide1 = kNumberMode68;
constexpr int32_t kComboHoldFrame = bk::kPhaseFrames;
constexpr int32_t kComboSlideAgain = 3;
constexpr int16_t kComboMode4Word = 100;
// The factor the banners share with the digits' texel inset: the alpha scale and where the stretch begins.
constexpr float kSlideFactor = hk::kHudAlpha;

// Returns a reference, so callers can fill or clear the slot through it. The player indexes the
// arrays unchecked; the start handlers look up the player's status first.
rex::be<uint32_t>& SlideSlot(SlideKind kind, int32_t player) {
  BannerTaskSlots& slots = BannerSlots();
  switch (kind) {
    case kSlideCombo:
      return slots.combo_tasks[player];
    case kSlideA:
      return slots.slide_a_tasks[player];
    default:
      return slots.slide_b_tasks[player];
  }
}

Vec4& SlideVec(uint32_t task, uint32_t offset) { return *rex::GuestPtr<Vec4>(task + offset); }

// Runs at every SlidePlace and rewrites the same values from the constant paths. In a row, columns
// 0 and 1 are the starts of sides 0 and 1, columns 2 and 3 their ends, so side 1 goes from column
// 1 to column 3.
void SlideLayoutFill() {
  SlideBannerLayout& layout = *gSlideBannerLayout;
  for (int32_t kind = 0; kind < bk::kSlideKinds; ++kind) {
    for (int32_t side = 0; side < kHudPlayers; ++side) {
      const float* start = bk::kSlidePaths[kind].start[side];
      const float* end = bk::kSlidePaths[kind].end[side];
      layout.rows[kind][side] = Vec4{start[0], start[1], start[2], start[3]};
      layout.rows[kind][2 + side] = Vec4{end[0], end[1], end[2], end[3]};
    }
  }
}

// Places the path of `kind` on `side` into the task: start, end, and the anchor at the start.
void SlidePlace(uint32_t task, SlideKind kind, int32_t side) {
  SlideLayoutFill();
  SlideVec(task, kSlideStart) = gSlideBannerLayout->rows[kind][side];
  SlideVec(task, kSlideEnd) = gSlideBannerLayout->rows[kind][2 + side];
  SlideVec(task, kSlideCurrent) = SlideVec(task, kSlideStart);
}

// The label image's width and height in the HUD sprite sheet; null when the sheet does not hold it.
const SpriteImageRecord* SlideImage(SlideKind kind) {
  // With no sheet loaded the lookup is skipped, and the caller simply draws no label.
  const uint32_t sheet = gHudResources->sprite_data;
  const uint32_t record = sheet == 0u ? 0u : SpriteSheetImageRecordOf(sheet, bk::kSlideImages[kind]);
  return record == 0u ? nullptr : rex::GuestPtr<SpriteImageRecord>(record);
}

PlayerStatus* SlideStatus(uint32_t player, const char* banner) {
  PlayerStatus* status = StatusOfPlayer(static_cast<int32_t>(player));
  if (status == nullptr)
    BattleLog().error("battle: the {} names player {}, who has no status; ignored", banner, player);
  return status;
}

// The frame's look: the 12-frame phase slides the anchor in (phase 0), holds
// (1 and 2), fades and stretches (3) and ends the banner (4 and on).
struct SlideLook {
  bool ended;
  float alpha;
  float stretch;
};
// Only phase 0 writes the anchor, so in later phases it rests where the last slide step left it.
// Frame 30 falls in phase 2 and keeps the defaults, alpha 1 and stretch 0; frame 36 starts the
// fade at kSlideFactor, and frame 48 reaches phase 4 and ends.
SlideLook SlideStep(uint32_t task, int32_t t) {
  const BannerPhase at = BannerPhaseOf(t);
  SlideLook look{false, 1.0f, 0.0f};
  if (at.phase == 0) {
    VecLerp(task + kSlideCurrent, task + kSlideStart, task + kSlideEnd, at.u);
    look.alpha = at.u * kSlideFactor;
  } else if (at.phase == 3) {
    look.alpha = (1.0f - at.u) * kSlideFactor;
    // The threshold is subtracted before scaling, so the stretch grows from zero instead of
    // jumping when u passes it.
    if (at.u > kSlideFactor) look.stretch = (at.u - kSlideFactor) * bk::kSlideHeight;
  } else if (at.phase >= 4) {
    look.ended = true;
  }
  return look;
}

// Draws the label of `kind` between the corners p0 and p1.
void SlideDrawLabel(SlideKind kind, const SpriteImageRecord& image, const Vec4& p0, const Vec4& p1, float alpha) {
  // The primitive calls take guest addresses, so the host values are first copied into guest stack
  // locals, which must outlive the flush.
  rex::GuestLocal<Vec4> colour;
  rex::GuestLocal<Vec4> corner0;
  rex::GuestLocal<Vec4> corner1;
  rex::GuestLocal<Vec4> uv0;
  rex::GuestLocal<Vec4> uv1;
  *colour = Vec4{1.0f, 1.0f, 1.0f, alpha};
  *corner0 = p0;
  *corner1 = p1;
  *uv0 = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  *uv1 =
      Vec4{static_cast<float>(image.width) - kSlideFactor, static_cast<float>(image.height) - kSlideFactor, 1.0f, 1.0f};
  *gDrawAuxFlag = 1u;
  TaskSetCurrentData(gHudResources->sprite_data, hk::kHudSpriteSelector);
  PrimBeginKind4(kSlideDrawFlags, colour.address(), bk::kSlideImages[kind], kSlideStateB, kSlideStateC);
  PrimVertexUV(corner0.address(), uv0.address());
  PrimVertexUV(corner1.address(), uv1.address());
  PrimFlush();
}

// A slide banner's label: on side 0 it extends right of the anchor, on side 1 left of it.
void SlideDraw(SlideKind kind, const Vec4& anchor, int32_t side, const SlideLook& look) {
  const SpriteImageRecord* image = SlideImage(kind);
  if (image == nullptr) return;
  const float w = image->width;
  Vec4 p0 = anchor;
  p0.y = p0.y - look.stretch * kSlideFactor;
  // Copied after the rise and before the sideways shift, so both corners share the raised top and
  // one of them stays at the anchor's x. With an anchor at 600 and a width of 120, side 0 covers
  // 600 to 720 and side 1 covers 480 to 600.
  Vec4 p1 = p0;
  if (side == 0) {
    p1.x = p0.x + w;
  } else {
    p0.x = p0.x - w;
  }
  // Measured from the top that is already raised, so the height is exactly kSlideHeight plus the
  // stretch, and the bottom takes whatever part of the growth the top did not.
  p1.y = p0.y + bk::kSlideHeight + look.stretch;
  SlideDrawLabel(kind, *image, p0, p1, look.alpha);
}

// The combo banner: the count's digits at the anchor (after it on side 0,
// ending at it on side 1), then the label right of the digits.
void ComboDraw(int32_t count, const Vec4& anchor, int32_t side, const SlideLook& look) {
  rex::GuestLocal<HudNumber> number;
  HudNumber& n = *number;
  n = HudNumber{};
  n.style = kComboDigitStyle;
  n.flags = side == 0 ? kComboDigitsSide0 : kComboDigitsSide1;
  n.value = count;
  n.x = anchor.x;
  n.y = anchor.y - look.stretch * kSlideFactor;
  n.advance = bk::kSlideHeight;
  n.height = bk::kSlideHeight + look.stretch;
  n.colour = Vec4{1.0f, 1.0f, 1.0f, look.alpha};
  // The returned x is where the digits stop, which places the label on side 0 whatever the number
  // of digits. On side 1 the digits grow leftward, so the label can start at the anchor itself.
  const float far_end = HudDrawNumber(number.address());
  const SpriteImageRecord* image = SlideImage(kSlideCombo);
  // The digits are already drawn here, so a missing label image costs only the label.
  if (image == nullptr) return;
  Vec4 p0 = anchor;
  if (side == 0) p0.x = far_end;
  p0.y = p0.y - look.stretch * kSlideFactor;
  const Vec4 p1{p0.x + static_cast<float>(image->width), p0.y + bk::kSlideHeight + look.stretch, p0.z, p0.w};
  SlideDrawLabel(kSlideCombo, *image, p0, p1, look.alpha);
}

// A slot already in use keeps its task, and the writes below rewind it, so raising the banner
// twice never makes two tasks of a kind for one player.
void SlideBannerStart(uint32_t args, SlideKind kind, uint32_t update, const char* name) {
  const uint32_t player = rex::GuestPtr<BattleEventArgs>(args)->word[0];
  const PlayerStatus* status = SlideStatus(player, name);
  if (status == nullptr) return;
  rex::be<uint32_t>& slot = SlideSlot(kind, static_cast<int32_t>(player));
  // A failed creation leaves 0 in the slot; the event is then dropped and the next one tries
  // again.
  if (slot == 0u) slot = BattleTaskCreate(update, kBannerSlideTask, name);
  const uint32_t task = slot;
  if (task == 0u) return;
  BannerWord<int32_t>(task, kSlideCount) = 0;
  BannerWord<uint32_t>(task, kSlidePlayer) = player;
  SlidePlace(task, kind, status->side);
}

void SlideBannerRun(uint32_t task, SlideKind kind) {
  const int32_t player = BannerWord<int32_t>(task, kSlidePlayer);
  const int32_t t = BannerWord<int32_t>(task, kSlideCount);
  // The look comes from the counter before it steps, so frame 0 is shown too.
  const SlideLook look = SlideStep(task, t);
  if (look.ended) {
    TaskKill(task);
    // The slot has to give the task up, because SlideBannerStart writes into whatever non-zero
    // task it finds there.
    BannerReleaseSlot(SlideSlot(kind, player), task);
    return;
  }
  // While the banners are stopped the counter freezes, but the banner is still drawn. With the HUD
  // switched off it is the other way round: the counter runs on and the banner ends on time
  // unseen.
  if (!BannerStopped()) BannerWord<int32_t>(task, kSlideCount) = BannerNext(t);
  // The bracket takes effect through its lifetime, so it must stay a named local that spans the
  // draw.
  const BannerLayoutOffset bracket;
  if (BattleIf().hud_enabled != 0) SlideDraw(kind, SlideVec(task, kSlideCurrent), StatusOfPlayer(player)->side, look);
}

}  // namespace

void BattleEventSlideBannerA(uint32_t args) {
  SlideBannerStart(args, kSlideA, rex::GuestAddressOfFunction<&SlideBannerTaskA>(), "HudSlideA");
}

void BattleEventSlideBannerB(uint32_t args) {
  SlideBannerStart(args, kSlideB, rex::GuestAddressOfFunction<&SlideBannerTaskB>(), "HudSlideB");
}

// A task update receives only its task's address, so each kind has its own entry point instead of
// a kind word in the task.
void SlideBannerTaskA(uint32_t task) { SlideBannerRun(task, kSlideA); }
void SlideBannerTaskB(uint32_t task) { SlideBannerRun(task, kSlideB); }

// A counted hit: the player's combo, the opponent's held life trail, and from
// two hits on the combo banner.
void BattleEventComboCount(uint32_t args) {
  const BattleEventArgs& event = *rex::GuestPtr<BattleEventArgs>(args);
  const uint32_t player = event.word[0];
  // Only the upper end is capped. A word above 0x7FFFFFFF turns negative here and leaves at the
  // test for fewer than two hits.
  const int32_t count = std::min(static_cast<int32_t>(uint32_t{event.word[1]}), bk::kComboLargest);
  PlayerStatus* own = SlideStatus(player, "combo banner");
  if (own == nullptr) return;
  PlayerStatus* other = own->opponent != 0u ? rex::GuestPtr<PlayerStatus>(own->opponent) : nullptr;
  if (other != nullptr && other->life_level != 2) other->trail_hold = 1;
  if (own->combo_active == 0) {
    own->combo_active = 1;
    // Done on the combo's first hit only, so the trail keeps marking the life shown when the combo
    // began while further hits land.
    if (other != nullptr) other->life_trail = other->life_shown;
  }
  if (BattleIf().mode == kBattleModeOptions) {
    own->combo_count = count;
    own->event_hold = kComboMode4Word;
  }
  // A first hit has already updated both statuses above; it just raises no banner.
  if (count < 2) return;

  rex::be<uint32_t>& slot = BannerSlots().combo_tasks[player];
  // A task still in the slot has not been released, since the combo's end empties the slot as it
  // releases. Its number is replaced at once, then the estimated phase decides the frame: 0 lets
  // the slide-in go on, 1 or 2 returns to the hold, 3 or more slides in again.
  if (slot != 0u) {
    const uint32_t task = slot;
    BannerWord<int32_t>(task, kComboShown) = count;
    rex::be<int16_t>& t = BannerWord<int16_t>(task, kComboCount);
    const int32_t estimate = qvr1::gf::ToInt32Saturating(static_cast<float>(t) * bk::kComboPhaseEstimate);
    if (estimate >= kComboSlideAgain) {
      // Starting from the present anchor keeps the banner from jumping back to the edge of its
      // path.
      SlideVec(task, kSlideStart) = SlideVec(task, kSlideCurrent);
      const float f = static_cast<float>(t % bk::kPhaseFrames);
      // The further the phase had run, the earlier the slide resumes: 4 frames in gives the base
      // less 4, 10 frames in the base less 10.
      t = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(bk::kComboRestartBase - f));
    } else if (estimate != 0) {
      t = static_cast<int16_t>(kComboHoldFrame);
    }
    return;
  }
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&ComboBannerTask>(), kBannerSlideTask, "HudCombo");
  if (task == 0u) return;
  // Stored only once creation has succeeded, so the slot stays empty on failure and the next count
  // can try again.
  slot = task;
  rex::Store<uint8_t>(task + kComboPlayer, static_cast<uint8_t>(player));
  rex::Store<uint8_t>(task + kComboReleased, 0);
  BannerWord<int16_t>(task, kComboCount) = 0;
  BannerWord<int32_t>(task, kComboShown) = count;
  SlidePlace(task, kSlideCombo, own->side);
  // On side 1 the label lies to the right of the anchor, so the end is moved left by the label's
  // width to keep its right edge on the table's end. An end of 1200 and a label of 80 put the
  // anchor at 1120.
  if (own->side == 1) {
    const SpriteImageRecord* label = SlideImage(kSlideCombo);
    if (label != nullptr) SlideVec(task, kSlideEnd).x = SlideVec(task, kSlideEnd).x - static_cast<float>(label->width);
  }
}

void ComboBannerTask(uint32_t task) {
  const int32_t player = rex::Load<uint8_t>(task + kComboPlayer);
  rex::be<int16_t>& t = BannerWord<int16_t>(task, kComboCount);
  const SlideLook look = SlideStep(task, t);
  // The slot is not touched here: BattleEventComboEnd emptied it on release, and by now it may
  // hold the next combo's task.
  if (look.ended) {
    TaskKill(task);
    return;
  }
  const bool released = rex::Load<uint8_t>(task + kComboReleased) != 0;
  // Unreleased, the counter steps only during phase 0: from 11 it goes to 12, which is phase 1,
  // and waits there. Once released it runs on through the fade; a release during the slide-in
  // means there is no wait at all.
  if (!BannerStopped() && (BannerPhaseOf(t).phase == 0 || released)) t = static_cast<int16_t>(BannerNext(t));
  const BannerLayoutOffset bracket;
  if (BattleIf().hud_enabled != 0)
    ComboDraw(BannerWord<int32_t>(task, kComboShown), SlideVec(task, kSlideCurrent), StatusOfPlayer(player)->side,
              look);
}

REX_FUNC(ComboBannerTask);
REX_FUNC(SlideBannerTaskA);
REX_FUNC(SlideBannerTaskB);
REX_FUNC(BattleEventComboCount);
REX_FUNC(BattleEventSlideBannerA);
REX_FUNC(BattleEventSlideBannerB);
