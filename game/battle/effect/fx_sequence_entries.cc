/*
 * Drives the shot effects of entry functions A to W from one table of descriptions. Each entry
 * function hands its row index and the phase to FxSequenceEntryRun, which works out the level
 * scale and then either launches the row's shots and extras or runs the action listed for that
 * phase. Timelines started in one phase are ended by a later phase through a kill by player and
 * node kind, so no node is remembered between calls. Colours come from a shared table in guest
 * memory, which FxSequenceEntriesInstall fills before it hooks the entry functions into the
 * characters' handler slots.
 */
#include "game/battle/effect/fx_sequence_entries.h"

#include <array>

#include "game/battle/control/character_table.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sequence.h"
#include "game/battle/effect/fx_sequence_start.h"
#include "game/battle/effect/fx_timeline_calls.h"
#include "game/core/math/vec4.h"
#include "game/core/steps/step_watch.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

// Kept at a guest address because the helpers and timelines take a colour by address; filled by
// EntriesInstallColours.
REX_GLOBAL(FxSequenceColours, gFxSequenceColors);

namespace {

namespace fx = qvr1::fx;

// A value of a description: k, times the level scale when `by_level`; or the image's blend weight.
struct EntryFactor {
  // Not read when image_blend is set.
  float k;
  bool by_level;
  // Wins over both fields above.
  bool image_blend = false;
};
// With a level scale of 1.0, Scaled and Plain give the same value; they part only from level 2 up.
constexpr EntryFactor Scaled(float k) { return {k, true}; }
constexpr EntryFactor Plain(float k) { return {k, false}; }
// The level scale itself.
constexpr EntryFactor kLevel = Scaled(1.0f);
constexpr EntryFactor kBlendWeight{0.0f, false, true};

// The image test has to come first: kBlendWeight carries k = 0 and by_level = false, so the last
// line would turn it into 0. The weight is read from the image at the time of the call, not when
// the table is built.
float EntryValue(const EntryFactor& f, float level_scale) {
  if (f.image_blend) return fx::FxImageFloat(fx::kRefPointBlend);
  return f.by_level ? level_scale * f.k : f.k;
}

// A colour of the table, or one given whole.
struct EntryColour {
  // 0 is a real index; a negative one means that rgba holds the colour.
  int32_t index;
  Vec4 rgba;
};
constexpr EntryColour Col(int32_t index) { return {index, {}}; }
constexpr EntryColour Rgba(float r, float g, float b, float a) { return {-1, {r, g, b, a}}; }

// The timelines L, M and N are shared between rows and take their colour from the phase; an own
// timeline is a spawner named by the row, which is given the fighter alone.
enum class EntryAction : uint8_t { kNone, kCharge, kStartOwn, kStartL, kStartM, kStartN, kEnd };
// One flat record for every action, so which fields count depends on `action`; the builders below
// fill just those and leave the others at their defaults. A default record does nothing.
struct EntryPhase {
  EntryAction action = EntryAction::kNone;
  int32_t point = 0;
  int32_t colour = 0;
  EntryFactor value{};  // the charge's scale, or the value given to timeline N
  // Node kinds to kill, read by kEnd alone.
  uint32_t mask = 0;
  // Called without a null check for kStartOwn, so such a phase has to be built with Own().
  void (*own)(uint32_t) = nullptr;
};
constexpr EntryPhase Charge(int32_t point, int32_t colour, EntryFactor scale) {
  return {EntryAction::kCharge, point, colour, scale};
}
constexpr EntryPhase Own(void (*spawner)(uint32_t)) { return {EntryAction::kStartOwn, 0, 0, {}, 0, spawner}; }
constexpr EntryPhase StartL(int32_t point, int32_t colour) { return {EntryAction::kStartL, point, colour}; }
constexpr EntryPhase StartM(int32_t point, int32_t colour) { return {EntryAction::kStartM, point, colour}; }
// The 0 is a filler: timeline N is spawned without a point.
constexpr EntryPhase StartN(int32_t colour, EntryFactor value) { return {EntryAction::kStartN, 0, colour, value}; }
constexpr EntryPhase End(uint32_t mask) { return {EntryAction::kEnd, 0, 0, {}, mask}; }
// Holds the place of an idle phase, so that the actions after it keep their phase numbers.
constexpr EntryPhase kNothing{};

enum class EntryExtraKind : uint8_t { kFlash, kSparks };
// Something played once beside the shots at launch; `scale` is read for a flash and ignored for
// sparks.
struct EntryExtra {
  EntryExtraKind kind;
  int32_t point;
  int32_t colour;
  EntryFactor scale{};
};
// A flash has no colour of its own choice: it takes the last one of the table.
constexpr EntryExtra Flash(int32_t point, EntryFactor scale) {
  return {EntryExtraKind::kFlash, point, kFxSequenceColours - 1, scale};
}
constexpr EntryExtra Sparks(int32_t point, int32_t colour) { return {EntryExtraKind::kSparks, point, colour}; }

// Phase p is stored at index p - 1.
constexpr int32_t kEntryPhases = 6;
// Rows K and R fill all four places; a fifth extra needs this raised.
constexpr int32_t kEntryMaxExtras = 4;
constexpr int32_t kNoPoint = -1;

// The rows below are filled by position, so a field added, removed or moved here shifts the
// meaning of every value after it in all rows.
struct EntryDescription {
  std::array<int32_t, 2> points;  // the shots' launch points; a second of kNoPoint: one shot
  bool raised;                    // the launch point lifted by q19
  // Handed to FxSequenceStart; rows K and O pass kFxSequenceHome, the others 0.
  int16_t mode;
  // The length given to the aimed velocity, whatever the level.
  float speed;
  uint32_t hit_kind;
  EntryFactor hit_scale;
  EntryFactor head_size;
  EntryFactor ribbon_width;
  // Row D is the one with false; its two empty factors would otherwise be written as 0.
  bool writes_factors;  // false: the starter's width and alpha factors stay
  EntryFactor width_factor;
  EntryFactor alpha_factor;
  int16_t head_frame;  // 0: not written
  EntryColour colour_a;
  EntryColour colour_b;
  bool blend_by_form;  // blend index 2 in a changed form, else 1
  std::array<EntryExtra, kEntryMaxExtras> extras;
  // Has to match the extras given. The unused places are zeroed, which reads as a flash at point 0
  // and not as nothing, so a count too high would play those.
  int32_t extra_count;
  // A row may list fewer than six; the places left over become kNone.
  std::array<EntryPhase, kEntryPhases> phases;  // phases 1 to 6
  bool bonus_streaks;                           // bonus F (streaks) rather than G
  // The bonus is played from level 2 up, whereas the fields above serve at any level.
  int32_t bonus_point;
  int32_t bonus_set;
};

constexpr float kHf = fx::kEntryHitEffectFactor;
constexpr float kQ1 = fx::kSequenceInnerShare;
constexpr float kQ4 = fx::kStartHitRadius;
constexpr float kQ10 = fx::kStartAlphaFactor;
constexpr float kQ11 = fx::kStartWidthFactor;

// The kNoPoint in second place is what stops the launch loop after one shot.
constexpr std::array<int32_t, 2> At(int32_t point) { return {point, kNoPoint}; }
constexpr std::array<int32_t, 2> kPoints14And15 = {14, 15};

// The sustained pair of the five-phase entries: charge, timeline M and its end, timeline N and its end.
constexpr std::array<EntryPhase, kEntryPhases> FivePhases(int32_t colour, EntryFactor charge, EntryFactor n_value) {
  // Phase 2 is idle. Timeline M runs from phase 3 to 4 and N from 5 to 6, so M is killed before N
  // starts; both use the same colour as the charge.
  return {Charge(20, colour, charge), kNothing, StartM(20, colour), End(kFxKindTimelineM), StartN(colour, n_value),
          End(kFxKindTimelineN)};
}

// The row's position is its entry number, tied to a letter by the QVR1_SEQUENCE_ENTRY lines below,
// so rows can't be reordered alone. In each row a started timeline is ended by the very next
// phase, with the mask of its own kind; a charge has no such end. Row M, for example, idles in
// phase 1, starts timeline Q in 2, kills it in 3, starts L at point 19 in 4, kills that in 5 and
// has nothing for 6. Rows S, T and U differ just in hit kind, colours and bonus set, which are 2,
// 1 and 0.
const EntryDescription kEntries[kFxSequenceEntries] = {
    // A
    {At(20), false, 0, fx::kEntrySpeed1, 0, Scaled(kHf), kLevel, Scaled(fx::kEntryQ2), true, Plain(kQ1), Plain(kQ10),
     0, Col(0), Col(0), false, {Flash(20, kLevel)}, 1, FivePhases(0, kLevel, Plain(1.0f)), true, 20, 0},
    // B
    {At(20), false, 0, fx::kEntrySpeed1, 0, kLevel, Scaled(kQ1), Scaled(fx::kEntryQ3), true, Plain(kQ11), Plain(kQ10),
     0, Col(3), Rgba(1.0f, kQ11, fx::kEntryQ12, 1.0f), false, {Flash(20, Scaled(kQ1))}, 1,
     {Charge(20, 3, Scaled(kQ1)), kNothing, Own(&FxSpawnTimelineA), End(kFxKindOwnTimeline)}, false, 20, 3},
    // C
    {At(20), false, 0, fx::kEntrySpeed1, 0, kLevel, Scaled(kQ1), Scaled(fx::kEntryQ3), true, Plain(kQ11), Plain(kQ10),
     0, Col(0), Col(0), false, {Flash(20, Scaled(kQ1))}, 1, FivePhases(0, Scaled(kQ1), Plain(kQ10)), true, 20, 0},
    // D
    {At(20), false, 0, fx::kEntrySpeed1, 1, Scaled(kHf), kLevel, Scaled(kQ4), false, {}, {}, 0, Col(1), Col(1), false,
     {}, 0, {Charge(20, 1, kLevel), kNothing, Own(&FxSpawnTimelineB), End(kFxKindOwnTimeline)}, false, 20, 1},
    // E
    {At(20), false, 0, fx::kEntrySpeed1, 0, Scaled(kHf), kLevel, Scaled(fx::kEntryQ2), true, Plain(kQ1), Plain(kQ10),
     0, Col(0), Col(0), false, {Flash(20, Scaled(kQ1))}, 1, FivePhases(0, Scaled(kQ1), Plain(kQ1)), true, 20, 0},
    // F
    {At(20), false, 0, fx::kEntrySpeed1, 2, Scaled(kHf), Scaled(kHf), Scaled(fx::kEntryQ2), true, Plain(kQ1),
     Plain(kQ10), 0, Col(2), Col(2), false, {}, 0,
     {Charge(20, 2, kLevel), Own(&FxSpawnTimelineC), End(kFxKindOwnTimeline)}, false, 20, 2},
    // G
    {At(20), false, 0, fx::kEntrySpeed1, 0, Scaled(kHf), kLevel, Scaled(fx::kEntryQ5), true, Plain(fx::kEntryQ12),
     Plain(fx::kEntryQ15), 2, Col(0), Col(4), false, {Flash(20, kLevel)}, 1,
     {Own(&FxSpawnTimelineD), End(kFxKindOwnTimeline)}, false, 20, 0},
    // H
    {At(20), false, 0, fx::kEntrySpeed1, 0, Scaled(kHf), kLevel, Scaled(fx::kEntryQ5), true, Plain(fx::kEntryQ12),
     kBlendWeight, 4, Col(0), Col(0), false, {Flash(20, kLevel), Sparks(20, 0)}, 2,
     {Own(&FxSpawnTimelineE), End(kFxKindOwnTimeline)}, false, 20, 0},
    // I
    {At(14), false, 0, fx::kEntrySpeed1, 0, Scaled(kHf), Scaled(kHf), Scaled(fx::kEntryQ5), true,
     Plain(fx::kEntryQ12), kBlendWeight, 3, Col(3), Rgba(1.0f, kQ11, fx::kEntryQ12, 1.0f), false,
     {Flash(14, kLevel), Sparks(14, 3)}, 2, {Own(&FxSpawnTimelineF), End(kFxKindOwnTimeline)}, false, 14, 3},
    // J
    {At(20), false, 0, fx::kEntrySpeed1, 0, Scaled(kHf), Scaled(kHf), Scaled(fx::kEntryQ2), true, Plain(1.0f),
     Plain(fx::kEntryQ17), 4, Col(0), Col(0), false, {Flash(20, kLevel)}, 1,
     {Own(&FxSpawnTimelineG), End(kFxKindOwnTimeline)}, false, 20, 0},
    // K
    {kPoints14And15, false, kFxSequenceHome, fx::kEntrySpeed2, 0, Scaled(kHf), Scaled(kQ10), Scaled(kQ4), true,
     Plain(kQ1), kBlendWeight, 0, Col(0), Col(0), false,
     {Flash(14, Scaled(kQ1)), Flash(15, Scaled(kQ1)), Sparks(14, 0), Sparks(15, 0)}, 4,
     {Own(&FxSpawnTimelineH), End(kFxKindOwnTimeline)}, false, 1, 0},
    // L
    {At(19), false, 0, fx::kEntrySpeed1, 1, Scaled(kHf), Scaled(fx::kEntryQ18), Scaled(fx::kEntryQ5), true,
     Plain(fx::kEntryQ13), Plain(fx::kEntryQ15), 3, Col(1), Col(1), false, {Flash(15, kLevel), Sparks(15, 1)}, 2,
     {Own(&FxSpawnTimelineI), End(kFxKindOwnTimeline), StartL(15, 1), End(kFxKindTimelineL)}, false, 15, 1},
    // M
    {At(19), true, 0, fx::kEntrySpeed1, 2, Scaled(kHf), kLevel, Scaled(fx::kEntryQ2), true, Plain(kQ1), kBlendWeight,
     0, Col(2), Col(2), false, {Flash(19, kLevel)}, 1,
     {kNothing, Own(&FxSpawnTimelineQ), End(kFxKindOwnTimeline), StartL(19, 2), End(kFxKindTimelineL)}, false, 19, 2},
    // N
    {At(15), false, 0, fx::kEntrySpeed1, 0, Scaled(kHf), kLevel, Scaled(fx::kEntryQ2), true, Plain(kQ1), Plain(kQ10),
     0, Col(0), Col(0), false, {Flash(15, kLevel)}, 1,
     {kNothing, Own(&FxSpawnTimelineR), End(kFxKindOwnTimeline)}, false, 15, 0},
    // O
    {At(14), false, kFxSequenceHome, fx::kEntrySpeed3, 1, Scaled(kHf), Scaled(fx::kEntryLevelFactor),
     Scaled(fx::kEntryQ6), true, Plain(fx::kEntryQ12), Plain(fx::kEntryQ17), 3, Col(1), Rgba(1.0f, 0.0f, 0.0f, 1.0f),
     false, {Flash(14, kLevel), Sparks(14, 1)}, 2, {kNothing, Own(&FxSpawnTimelineS), End(kFxKindOwnTimeline)}, false,
     20, 1},
    // P
    {At(19), true, 0, fx::kEntrySpeed1, 1, Scaled(kHf), kLevel, Scaled(fx::kEntryQ2), true, Plain(kQ1), kBlendWeight,
     0, Col(1), Col(4), false, {Flash(20, kLevel)}, 1,
     {kNothing, Own(&FxSpawnTimelineT), End(kFxKindOwnTimeline), StartL(19, 1), End(kFxKindTimelineL)}, false, 19, 1},
    // Q
    {At(20), false, 0, fx::kEntrySpeed1, 2, Scaled(kHf), Scaled(fx::kEntryLevelFactor), Scaled(fx::kEntryAimLimit),
     true, Plain(kQ10), kBlendWeight, 3, Col(2), Col(2), true, {Flash(20, kLevel)}, 1,
     {kNothing, Own(&FxSpawnTimelineU), End(kFxKindOwnTimeline)}, false, 1, 2},
    // R
    {kPoints14And15, false, 0, fx::kEntrySpeed3, 1, Scaled(kHf), Scaled(kQ1), Scaled(fx::kEntryQ7), true,
     Plain(fx::kEntryQ14), kBlendWeight, 1, Col(1), Col(1), false,
     {Flash(14, Plain(kQ1)), Flash(15, Plain(kQ1)), Sparks(14, 1), Sparks(15, 1)}, 4,
     {Own(&FxSpawnTimelineV), End(kFxKindOwnTimeline)}, false, 1, 1},
    // S
    {At(14), false, 0, fx::kEntrySpeed1, 2, Scaled(kHf), kLevel, Scaled(fx::kEntryQ5), true, Plain(kQ1), Plain(kQ10),
     2, Col(2), Col(2), false, {}, 0, {Charge(14, 2, kLevel), Own(&FxSpawnTimelineK), End(kFxKindOwnTimeline)}, false,
     14, 2},
    // T
    {At(14), false, 0, fx::kEntrySpeed1, 1, Scaled(kHf), kLevel, Scaled(fx::kEntryQ5), true, Plain(kQ1), Plain(kQ10),
     2, Col(1), Col(1), false, {}, 0, {Charge(14, 1, kLevel), Own(&FxSpawnTimelineK), End(kFxKindOwnTimeline)}, false,
     14, 1},
    // U
    {At(14), false, 0, fx::kEntrySpeed1, 0, Scaled(kHf), kLevel, Scaled(fx::kEntryQ5), true, Plain(kQ1), Plain(kQ10),
     2, Col(0), Col(0), false, {}, 0, {Charge(14, 0, kLevel), Own(&FxSpawnTimelineK), End(kFxKindOwnTimeline)}, false,
     14, 0},
    // V
    {At(20), false, 0, fx::kEntrySpeed1, 2, Scaled(kHf), Scaled(kHf), Scaled(fx::kEntryQ8), true, Plain(kQ1),
     Plain(kQ10), 0, Col(2), Col(2), false, {Flash(20, kLevel)}, 1, FivePhases(2, kLevel, Plain(1.0f)), true, 20, 2},
    // W
    {At(20), false, 0, fx::kEntrySpeed1, 2, Scaled(kHf), Plain(kQ10), Plain(fx::kEntryQ9), true, Plain(kQ1),
     Plain(kQ10), 0, Col(2), Col(2), false, {Flash(20, Scaled(kQ1))}, 1, FivePhases(2, Scaled(kQ1), Plain(kQ10)), true,
     20, 2},
};

// The colours the table holds until the game's own are known (chosen, must match data).
constexpr Vec4 kEntryColours[kFxSequenceColours] = {{1.0f, 0.6f, 0.2f, 1.0f},
                                                    {0.3f, 0.6f, 1.0f, 1.0f},
                                                    {0.6f, 1.0f, 0.4f, 1.0f},
                                                    {1.0f, 0.3f, 0.8f, 1.0f},
                                                    {1.0f, 1.0f, 1.0f, 1.0f}};

// Takes table indices only, with no range check. The -1 of an Rgba colour has no address here,
// which is why extras and phases hold a plain index and not an EntryColour.
uint32_t EntryColourAddress(int32_t index) { return rex::GuestAddressOf(&gFxSequenceColors->colour[index]); }

// Returns a copy, so a shot keeps the colour it was launched with even if the table changes later.
Vec4 EntryColourValue(const EntryColour& c) { return c.index >= 0 ? gFxSequenceColors->colour[c.index] : c.rgba; }

// One shot from `point`; false when no sequence could be started.
bool EntryLaunchShot(const EntryDescription& d, uint32_t fighter, int32_t point, bool second, float level_scale) {
  rex::GuestLocal<Vec4> start;
  FighterGetRefPoint(start.address(), fighter, point);
  // Lifted before the aim is taken, so the velocity is worked out from the raised point.
  if (d.raised) VecAddXYZ(start.address(), 0.0f, fx::kEntryQ19, 0.0f);
  rex::GuestLocal<Vec4> velocity;
  FxGetPlayerAnchor(velocity.address(), start.address(), fighter, fx::kEntryAimLimit);
  // Just the direction of the aim survives; the distance it spans has no effect on the speed.
  VecSetLengthTo(velocity.address(), velocity.address(), d.speed);
  const uint32_t work =
      FxSequenceStart(fighter, start.address(), velocity.address(), d.mode, 3, fx::kEntryShotLifetime);
  // Nothing has been written for this shot yet, so there is nothing to undo, and address 0 must
  // not be used as a work block below.
  if (work == 0u) return false;
  const FighterWork& f = FxFighterAt(fighter);
  FxSequenceWork& w = *rex::GuestPtr<FxSequenceWork>(work);
  // The shot's data is split: hit values go to the slot, looks to the work block, which names its
  // slot.
  FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  // The first shot keeps the state the starter gave its slot; the second of a pair is told apart
  // by state 2.
  if (second) s.state = 2;
  // Read as a signed 16-bit number before widening, so a negative value stays negative.
  s.hit_value = static_cast<float>(int16_t{FxPlayerRecordOf(f.player_index).hit_value});
  s.hit_kind = d.hit_kind;
  s.hit_scale = EntryValue(d.hit_scale, level_scale);
  w.colour_a = EntryColourValue(d.colour_a);
  w.colour_b = EntryColourValue(d.colour_b);
  w.head_size = EntryValue(d.head_size, level_scale);
  w.ribbon_width = EntryValue(d.ribbon_width, level_scale);
  // These writes override what FxSequenceStart set; skipping them leaves the starter's factors in
  // force. The same holds for the head frame and the blend index below.
  if (d.writes_factors) {
    w.width_factor = EntryValue(d.width_factor, level_scale);
    w.alpha_factor = EntryValue(d.alpha_factor, level_scale);
  }
  if (d.head_frame != 0) w.head_frame = d.head_frame;
  // The form is looked at once, at launch; a fighter that changes form later doesn't alter shots
  // already in flight.
  if (d.blend_by_form) w.blend = f.form != 0 ? 2u : 1u;
  return true;
}

// Shots come first, and the extras depend on them: if a shot can't be started, the function
// returns and no flash or sparks appear. For row K, a failure at point 14 launches nothing at all,
// while a failure at point 15 leaves the first shot flying without its extras.
void EntryLaunch(const EntryDescription& d, uint32_t fighter, float level_scale) {
  // Visits at most two points. k > 0 marks the second shot, so K and R launch from 14 as first and
  // from 15 as second.
  for (size_t k = 0; k < d.points.size() && d.points[k] != kNoPoint; ++k) {
    if (!EntryLaunchShot(d, fighter, d.points[k], k > 0, level_scale)) return;
  }
  // Bounded by the row's count and not by the array, whose unused places would pass for flashes.
  for (int32_t i = 0; i < d.extra_count; ++i) {
    const EntryExtra& e = d.extras[i];
    if (e.kind == EntryExtraKind::kFlash) {
      QVR1_STEP(FxTimelineHelperC, fighter, e.point, EntryColourAddress(e.colour), EntryValue(e.scale, level_scale));
    } else {
      QVR1_STEP(FxTimelineHelperD, fighter, e.point, EntryColourAddress(e.colour));
    }
  }
}

// Runs one phase of a row. It keeps no state: a start returns no handle, and the matching end
// finds its node by player and kind.
void EntryPhaseAction(const EntryPhase& a, uint32_t fighter, int32_t player, float level_scale) {
  switch (a.action) {
    case EntryAction::kNone:
      return;
    case EntryAction::kCharge:
      QVR1_STEP(FxTimelineHelperE, fighter, a.point, EntryColourAddress(a.colour), EntryValue(a.value, level_scale));
      return;
    case EntryAction::kStartOwn:
      // Gets neither point, colour nor level scale from the row, so changing those fields has no
      // effect on an own timeline.
      a.own(fighter);
      return;
    case EntryAction::kStartL:
      FxSpawnTimelineL(fighter, a.point, EntryColourAddress(a.colour));
      return;
    case EntryAction::kStartM:
      FxSpawnTimelineM(fighter, a.point, EntryColourAddress(a.colour));
      return;
    case EntryAction::kStartN:
      FxSpawnTimelineN(fighter, EntryColourAddress(a.colour), EntryValue(a.value, level_scale));
      return;
    case EntryAction::kEnd:
      // Kills by kind for this player, so the mask has to name the kind the earlier phase started.
      // Any other node of that player and kind is hit too.
      FxNodeKill(static_cast<int16_t>(player), a.mask);
      return;
  }
}

// Overwrites every colour of the table, so colours set by other code have to be written after
// this.
void EntriesInstallColours() {
  for (int32_t i = 0; i < kFxSequenceColours; ++i) gFxSequenceColors->colour[i] = kEntryColours[i];
}

}  // namespace

// `entry` indexes the table unchecked and has to be one of its rows. The fighter's player record
// gives the level, read anew on each call, so a level gained between phases changes the scale of
// the later ones.
void FxSequenceEntryRun(int32_t entry, uint32_t fighter, int32_t phase) {
  const EntryDescription& d = kEntries[entry];
  const int32_t player = FxFighterAt(fighter).player_index;
  const int16_t level = FxPlayerRecordOf(player).level;
  // Level 2 and the levels above share one factor: level 1 gives 1.0, levels 2 and 3 both give
  // kEntryLevelFactor.
  const float level_scale = level >= 2 ? fx::kEntryLevelFactor : 1.0f;
  // Launching is a phase of its own; the return keeps it from also running a table action or the
  // bonus.
  if (phase == kFxEntryLaunchPhase) {
    EntryLaunch(d, fighter, level_scale);
    return;
  }
  // Phases outside 1 to 6 are passed over silently; without the lower bound, phase 0 would read
  // index -1.
  if (phase >= 1 && phase <= kEntryPhases) EntryPhaseAction(d.phases[phase - 1], fighter, player, level_scale);
  // Not an else: should the bonus phase also be a numbered one, the row's action runs first and
  // the bonus follows in the same call.
  if (level >= 2 && phase == kFxEntryBonusPhase) {
    if (d.bonus_streaks) {
      QVR1_STEP(FxTimelineHelperF, fighter, d.bonus_point, d.bonus_set);
    } else {
      QVR1_STEP(FxTimelineHelperG, fighter, d.bonus_point, d.bonus_set);
    }
  }
}

// Gives every entry the same three-argument form the handler table calls; the middle argument is
// ignored.
#define QVR1_SEQUENCE_ENTRY(Letter, index)                                          \
  void FxSequenceEntry##Letter(uint32_t fighter, int32_t /*code*/, int32_t phase) { \
    FxSequenceEntryRun(index, fighter, phase);                                      \
  }
// The number has to be the letter's row in kEntries: A is 0 and W is 22. A wrong one compiles and
// plays another entry's effect.
QVR1_SEQUENCE_ENTRY(A, 0)
QVR1_SEQUENCE_ENTRY(B, 1)
QVR1_SEQUENCE_ENTRY(C, 2)
QVR1_SEQUENCE_ENTRY(D, 3)
QVR1_SEQUENCE_ENTRY(E, 4)
QVR1_SEQUENCE_ENTRY(F, 5)
QVR1_SEQUENCE_ENTRY(G, 6)
QVR1_SEQUENCE_ENTRY(H, 7)
QVR1_SEQUENCE_ENTRY(I, 8)
QVR1_SEQUENCE_ENTRY(J, 9)
QVR1_SEQUENCE_ENTRY(K, 10)
QVR1_SEQUENCE_ENTRY(L, 11)
QVR1_SEQUENCE_ENTRY(M, 12)
QVR1_SEQUENCE_ENTRY(N, 13)
QVR1_SEQUENCE_ENTRY(O, 14)
QVR1_SEQUENCE_ENTRY(P, 15)
QVR1_SEQUENCE_ENTRY(Q, 16)
QVR1_SEQUENCE_ENTRY(R, 17)
QVR1_SEQUENCE_ENTRY(S, 18)
QVR1_SEQUENCE_ENTRY(T, 19)
QVR1_SEQUENCE_ENTRY(U, 20)
QVR1_SEQUENCE_ENTRY(V, 21)
QVR1_SEQUENCE_ENTRY(W, 22)
#undef QVR1_SEQUENCE_ENTRY

REX_FUNC(FxSequenceEntryA);
REX_FUNC(FxSequenceEntryB);
REX_FUNC(FxSequenceEntryC);
REX_FUNC(FxSequenceEntryD);
REX_FUNC(FxSequenceEntryE);
REX_FUNC(FxSequenceEntryF);
REX_FUNC(FxSequenceEntryG);
REX_FUNC(FxSequenceEntryH);
REX_FUNC(FxSequenceEntryI);
REX_FUNC(FxSequenceEntryJ);
REX_FUNC(FxSequenceEntryK);
REX_FUNC(FxSequenceEntryL);
REX_FUNC(FxSequenceEntryM);
REX_FUNC(FxSequenceEntryN);
REX_FUNC(FxSequenceEntryO);
REX_FUNC(FxSequenceEntryP);
REX_FUNC(FxSequenceEntryQ);
REX_FUNC(FxSequenceEntryR);
REX_FUNC(FxSequenceEntryS);
REX_FUNC(FxSequenceEntryT);
REX_FUNC(FxSequenceEntryU);
REX_FUNC(FxSequenceEntryV);
REX_FUNC(FxSequenceEntryW);

// Colours go in before the handlers, so an entry called through its slot finds the table filled.
void FxSequenceEntriesInstall() {
  EntriesInstallColours();
  // Same order as kEntries, since the position here decides which character gets which entry.
  const uint32_t entries[kFxSequenceEntries] = {
      rex::GuestAddressOfFunction<&FxSequenceEntryA>(), rex::GuestAddressOfFunction<&FxSequenceEntryB>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryC>(), rex::GuestAddressOfFunction<&FxSequenceEntryD>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryE>(), rex::GuestAddressOfFunction<&FxSequenceEntryF>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryG>(), rex::GuestAddressOfFunction<&FxSequenceEntryH>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryI>(), rex::GuestAddressOfFunction<&FxSequenceEntryJ>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryK>(), rex::GuestAddressOfFunction<&FxSequenceEntryL>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryM>(), rex::GuestAddressOfFunction<&FxSequenceEntryN>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryO>(), rex::GuestAddressOfFunction<&FxSequenceEntryP>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryQ>(), rex::GuestAddressOfFunction<&FxSequenceEntryR>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryS>(), rex::GuestAddressOfFunction<&FxSequenceEntryT>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryU>(), rex::GuestAddressOfFunction<&FxSequenceEntryV>(),
      rex::GuestAddressOfFunction<&FxSequenceEntryW>()};
  // Character c takes entry c (chosen, must match data); the characters past the entries keep theirs.
  for (int32_t c = 0; c < kFxSequenceEntries && c < kCharacterCount; ++c) {
    // Replaces one slot per character; the character's other handlers stay as they are. The loop
    // stops at the smaller of the two counts, so neither array is overrun.
    gFxCharEventHandlers->handlers[c][kFxEntryHandlerSlot] = entries[c];
  }
}
