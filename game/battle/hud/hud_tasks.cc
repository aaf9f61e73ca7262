/*
 * Runs the HUD as a set of battle tasks. HudCreateTasks fills the interface's offsets and start
 * values, then creates the tasks that the battle mode needs. The begin task saves the draw mode
 * and the aux flag in the shared HudDraw() state and the end task puts them back, so the drawing
 * tasks rely on running between the two. The watch task compares the live set-up block with the
 * interface's copy before it renews that copy, and the statistics task prepares the peaks and
 * trends that the statistics panel shows.
 */
#include "game/battle/hud/hud_tasks.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_drawers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/hud/mode4_panels.h"
#include "game/battle/hud/status_gauges.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/math/guest_float.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/draw/part_queue.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/screen_fade.h"
#include "game/render/view/view_frustum_queries.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/object_draw/object_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace k = hud_constants;

// The game state's HUD position settings (s32): centre x, y, player 0 x, y, player 1 x, y.
constexpr uint32_t kGameStateHudPositions = 1004;
constexpr int32_t kShapeChannelMask = 1023;
constexpr int32_t kOptionStats = 1;
constexpr int32_t kOptionCommands = 2;

// Takes an index of 0 to 5 into that row of words: index 3 reads offset 1004 + 12 = 1016, player
// 0's y.
float HudPosition(int32_t index) {
  return static_cast<float>(rex::Load<int32_t>(gGameState.address() + kGameStateHudPositions + 4u * index));
}

// The layout centring bracket: the 2D offset pair saved, centred for the layout width, then put back.
class LayoutBracket {
 public:
  LayoutBracket() {
    *saved_x_ = 0.0f;
    *saved_y_ = 0.0f;
    // The old pair has to be read before the centred one is set, since the destructor has nothing
    // else to restore from. The drawing tasks build the bracket after their early returns, so a
    // hidden HUD leaves the offset alone.
    RenderGetScreenOffset(*gSystemWork, saved_x_.address(), saved_y_.address());
    RenderSetScreenOffset(*gSystemWork, HudLayoutOffsetX(), 0.0f);
  }
  ~LayoutBracket() { RenderSetScreenOffset(*gSystemWork, *saved_x_, *saved_y_); }
  LayoutBracket(const LayoutBracket&) = delete;
  LayoutBracket& operator=(const LayoutBracket&) = delete;

 private:
  rex::GuestLocal<rex::be<float>> saved_x_;
  rex::GuestLocal<rex::be<float>> saved_y_;
};

void DrawBothSides(void (*drawer)(int32_t)) {
  drawer(0);
  drawer(1);
}

bool CreateHudTask(uint32_t update, const BattleTaskKind& kind, const char* name, uint32_t* task = nullptr) {
  const uint32_t created = BattleTaskCreate(update, kind, name);
  if (task != nullptr) *task = created;
  return created != 0;
}

// Trend words count back toward 0.
void TrendStep(rex::be<int32_t>& word) {
  // A word of 1 becomes 0 here and the second test then leaves it, so a step never crosses 0.
  if (word > 0) word = word - 1;
  if (word < 0) word = word + 1;
}

// Saturates at 32 bits but keeps only the low 16 as a signed value, so a scaled 40000 comes back
// as -25536.
int16_t StatsFloatValue(float value) {
  return static_cast<int16_t>(qvr1::gf::ToInt32Saturating((value + k::kHudStatsOffset) * k::kHudStatsScale) & 0xFFFF);
}

}  // namespace

void HudCreateTasks() {
  BattleInterface& face = BattleIf();
  face.hud_offset_y[kHudCentre] = HudPosition(1);
  face.hud_offset_x[kHudCentre] = HudPosition(0);
  // In the shape mode both players' offsets are 0; the centre keeps its configured position in
  // every mode.
  const bool shape_hud = face.mode == kBattleModeShapeHud;
  face.hud_offset_x[0] = shape_hud ? 0.0f : HudPosition(2);
  face.hud_offset_x[1] = shape_hud ? 0.0f : HudPosition(4);
  face.hud_offset_y[0] = shape_hud ? 0.0f : HudPosition(3);
  face.hud_offset_y[1] = shape_hud ? 0.0f : HudPosition(5);
  face.hud_shown = 1;
  face.menu_pause = 0;
  face.menu_choice = kBattleMenuOpen;
  if (face.mode == kBattleModeOptions) {
    for (int32_t i = 0; i < 5; ++i) face.option[i] = static_cast<int16_t>(BattleGetOptionByte(i));
  }
  face.banner_mode = 0;
  for (auto& v : face.banner_values) v = 0.0f;
  face.banner_vector = HudColourVec(k::kHudBannerVectorInit);
  // Primes the copy, so the watch task's first comparison finds only what has changed since this
  // call.
  if (const HudSetupBlock* setup = HudSetup()) {
    *rex::GuestPtr<HudSetupBlock>(rex::GuestAddressOf(&face.player_block[0])) = *setup;
  }
  BattleRaiseEvent(kEventHudReset, 0, 0);
  bool created = CreateHudTask(rex::GuestAddressOfFunction<&HudWatchTask>(), kHudWatchTask, "HudWatch");
  if (!shape_hud) {
    // The create call stands left of &&, so an earlier failure does not skip it; the flag only
    // remembers that some task is missing.
    created = CreateHudTask(rex::GuestAddressOfFunction<&HudDrawTask>(), kHudDrawTask, "HudDraw") && created;
    if (face.mode == kBattleModeOptions) {
      created = CreateHudTask(rex::GuestAddressOfFunction<&HudStatsTask>(), kHudStatsTask, "HudStats") && created;
      created =
          CreateHudTask(rex::GuestAddressOfFunction<&HudOptionDrawTask>(), kHudOptionsTask, "HudOptionDraw") && created;
    }
  } else {
    uint32_t shape = 0;
    created = CreateHudTask(rex::GuestAddressOfFunction<&HudShapeTask>(), kHudShapeTask, "HudShape", &shape) && created;
    // work[0] is the frame counter of HudShapeTask and has to start at 0; the record exists only
    // if the creation succeeded.
    if (shape != 0) rex::GuestPtr<TaskRecord>(shape)->work[0] = 0u;
  }
  created = CreateHudTask(rex::GuestAddressOfFunction<&HudBeginTask>(), kHudBeginTask, "HudBegin") && created;
  created = CreateHudTask(rex::GuestAddressOfFunction<&HudEndTask>(), kHudEndTask, "HudEnd") && created;
  if (!created) BattleLog().error("hud: a HUD task could not be created; the HUD runs without it");
}

void HudBeginTask(uint32_t /*task*/) {
  HudDrawState& state = HudDraw();
  // The model queue is flushed while the draw mode and flags still hold their earlier values;
  // these are saved and replaced only afterwards.
  QVR1_STEP(ModelQueueFlush);
  // The cached word and the flag set below must agree, because HudSetDrawStateCached skips the
  // swap when its value equals the cached one.
  state.cached_draw_state = 0u;
  state.saved_draw_aux_flag = *gDrawAuxFlag;
  DrawSwapStateFlag(0, 0);
  const float depth = ViewProjectDepth(0, 0.0f);
  QVR1_STEP(ScreenFadeSet, 0, qvr1::gf::ToInt32Saturating(depth));
  state.sprite_override_value = 0u;
  state.sprite_override_on = 0u;
  // There is a single slot for the saved mode: a second begin before the end task would store the
  // HUD's own 0x0003001B as the mode to return to.
  state.saved_draw_mode = gDrawModeWords->word[0];
  gDrawModeWords->word[0] = kHudPassDrawMode;
}

void HudEndTask(uint32_t /*task*/) {
  const HudDrawState& state = HudDraw();
  gDrawModeWords->word[0] = state.saved_draw_mode;
  DrawSwapStateFlag(0, 0);
  *gDrawAuxFlag = state.saved_draw_aux_flag;
  QVR1_STEP(ModelQueueFlush);
}

void HudDrawTask(uint32_t /*task*/) {
  *gDrawAuxFlag = 1u;
  const BattleInterface& face = BattleIf();
  // The aux flag is already 1 on this early return too; HudEndTask restores the saved value.
  if (face.hud_enabled == 0 || face.hud_shown == 0) return;
  const LayoutBracket bracket;
  // The list order is the draw order: each drawer finishes side 0 and side 1 before the next one
  // starts.
  for (void (*drawer)(int32_t) :
       {&HudDrawPlayerLabel, &HudDrawGaugeFrameA, &HudDrawPortraitFlash, &HudDrawPortrait, &HudDrawMeter,
        &HudDrawLifeGauge, &HudDrawGaugeFrameB, &HudDrawNamePlate, &HudDrawSkillIcons, &HudDrawPlayerCounter}) {
    DrawBothSides(drawer);
  }
  HudDrawCentrePanel();
  HudDrawGroupCDisplay();
  HudDrawGroupBDisplay();
  HudDrawTimer();
  const HudResources& r = *gHudResources;
  if (r.has_centre != 0 && HudSlotVisible(0, 53)) {
    HudSelectSheet();
    // The override value is sign-extended, so a negative one still counts as on. The pair is
    // cleared right after the slot, or later sprite set-ups would take the same override.
    HudSetSpriteOverride(r.centre_override_colour, static_cast<uint32_t>(int32_t{r.centre_override}));
    HudDrawSlot(0, 53);
    HudSetSpriteOverride(0, 0);
  }
  DrawBothSides(&HudDrawCentreCounter);
  HudDrawGroupCCount();
  HudDrawGroupBCount();
  // Slot 63 decides for the whole clock: its visible state gates all ten slots 63 to 72, and they
  // share the one batch opened with its colour and texture.
  if (r.has_set_d != 0 && HudSlotVisible(0, 63)) {
    HudSelectSheet();
    HudSpriteSetup(HudSlotAddress(0, 63));
    for (int32_t slot = 63; slot <= 72; ++slot) HudDrawSprite(HudSlotAddress(0, slot));
    PrimFlush();
  }
}

void HudOptionDrawTask(uint32_t /*task*/) {
  const BattleInterface& face = BattleIf();
  // Unlike HudDrawTask, this does not test hud_shown, so the overlays can stay up while the main
  // displays are hidden.
  if (face.hud_enabled == 0) return;
  const LayoutBracket bracket;
  const int32_t options = face.option[5];
  // The option is a bit set: 1 shows the statistics, 2 the command inputs and 3 both.
  if ((options & kOptionStats) != 0) DrawBothSides(&HudDrawStatsPanel);
  if ((options & kOptionCommands) != 0) DrawBothSides(&HudDrawCommandInputs);
}

void HudShapeTask(uint32_t task) {
  TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
  const LayoutBracket bracket;
  rex::GuestLocal<HudElement> element;
  rex::GuestLocal<ShapeBinding> binding;
  rex::GuestStackAllocation channels(sizeof(ShapeFrameKey) + sizeof(ShapePartKey));
  element->colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  element->kind = 1;
  element->draw_flags = 0x40001120u;
  element->texture_index = -1;
  // One stack block holds both key records, the frame key first and the part key directly behind
  // it; the evaluated values live only for this call.
  binding->frame_values = channels.address();
  binding->part_values = channels.address() + sizeof(ShapeFrameKey);
  binding->element = element.address();
  binding->apply_mask = kShapeChannelMask;
  HudSelectSheet();
  const uint32_t shapes = gHudResources->shape_data;
  // With no known shape file nothing is drawn, but the frame counter below still advances.
  if (shapes != 0u && PreparedBlockKnown(shapes)) {
    const ShapeDataHeader& header = *rex::GuestPtr<ShapeDataHeader>(shapes);
    for (const int32_t entry : k::kHudShapeEntries) {
      if (entry >= header.entry_count) {
        BattleLog().error("hud: the HUD shape file has no entry {}; it is not drawn", entry);
        continue;
      }
      // Entry records are 64 bytes apart, so entry 3 starts 192 bytes into the table. All entries
      // are evaluated at the same frame.
      binding->entry = header.entries + 64u * static_cast<uint32_t>(entry);
      ShapeDataEvaluate(binding.address(), static_cast<float>(static_cast<int32_t>(record.work[0])));
      ShapeApplyChannels(binding.address());
      ObjectDrawByKind(element.address(), 1);
    }
  }
  // While the HUD is stopped the counter stands still and the shapes keep being drawn at the same
  // frame.
  if (!HudStopped()) record.work[0] = record.work[0] + 1u;
}

void HudWatchTask(uint32_t /*task*/) {
  if (!HudStopped()) {
    // Has to run before the copy below; once the blocks are equal, a change can no longer be seen.
    HudCheckSetupChanges();
    StatusStep(0);
    StatusStep(1);
  }
  // Renewed even while the HUD is stopped, so a change made during a stop is absorbed without an
  // event or a digit update.
  if (const HudSetupBlock* setup = HudSetup()) {
    *rex::GuestPtr<HudSetupBlock>(rex::GuestAddressOf(&BattleIf().player_block[0])) = *setup;
  }
}

void HudStatsTask(uint32_t /*task*/) {
  const BattleWork* work = BattleWorkGet();
  if (HudStopped() || work == nullptr) return;
  for (int32_t i = 0; i < kHudPlayers; ++i) {
    PlayerStatus* p = StatusOfPlayer(i);
    if (p == nullptr) continue;
    const FighterWork& f = work->fighters[i];
    // Keeps the highest combo count seen. The index into stats_d is the panel row whose arrow and
    // colour the trend drives, here row 0.
    if (p->combo_count > p->stats_a) {
      p->stats_a = p->combo_count;
      p->stats_d[0] = k::kHudTrendStart;
    }
    // The cap comes before the peak test, so the stored peak cannot be raised above
    // k::kHudStatsLargest.
    if (p->event_value_b > k::kHudStatsLargest) p->event_value_b = k::kHudStatsLargest;
    if (p->event_value_b > p->stats_b) {
      p->stats_b = p->event_value_b;
      p->stats_d[3] = k::kHudTrendStart;
    }
    const int32_t a = StatsFloatValue(f.attack_scale) + 100;
    const int32_t b = StatsFloatValue(f.defense_scale) + 100;
    // Compared before the old value is overwritten: a move from 100 to 120 starts a positive
    // trend, a move back to 100 a negative one.
    if (a > p->stats_c[0]) p->stats_d[4] = k::kHudTrendStart;
    if (a < p->stats_c[0]) p->stats_d[4] = -k::kHudTrendStart;
    p->stats_c[0] = a;
    if (b != p->stats_c[1]) p->stats_d[5] = k::kHudTrendStart;
    p->stats_c[1] = b;
    // Runs after the trends are set, so a new trend leaves this call already one step nearer 0.
    for (auto& trend : p->stats_d) TrendStep(trend);
    if (p->event_hold > 0) {
      p->event_hold = static_cast<int16_t>(p->event_hold - 1);
      // The event values are cleared once, as the hold goes from 1 to 0; a hold already at 0 does
      // not touch them. The peak in stats_b stays.
      if (p->event_hold == 0) {
        p->event_value_a = 0;
        p->event_value_b = 0;
      }
    }
  }
}

REX_FUNC(HudCreateTasks);
REX_FUNC(HudBeginTask);
REX_FUNC(HudEndTask);
REX_FUNC(HudDrawTask);
REX_FUNC(HudOptionDrawTask);
REX_FUNC(HudShapeTask);
REX_FUNC(HudWatchTask);
REX_FUNC(HudStatsTask);
