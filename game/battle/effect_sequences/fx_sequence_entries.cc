/*
 * Holds every launch entry as one row of a table and plays them all through a single function. The
 * caller passes a phase: the launch phase starts one or two sequences with their flashes and
 * sparks, phases 1 to 6 take the row's charge and timeline steps, and the bonus phase adds an
 * effect from level 2 on. The row's values are resolved with the level scale and written over what
 * the starter set. Installing fills the colour table and puts one wrapper per row into the
 * character handler table, so row order, wrapper index and character number have to agree.
 */
#include "game/battle/effect_sequences/fx_sequence_entries.h"

#include <array>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_start.h"
#include "game/battle/effect_sequences/fx_wave_entries.h"
#include "game/battle/effect_types/timeline_spawners.h"
#include "game/battle/state/character_table.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

// Rows name colours by index and the timeline calls receive addresses into this table, so it has
// to be filled before the first entry runs.
REX_GLOBAL(FxSequenceColours, gFxSequenceColors);

namespace {

namespace fx = qvr1::fx;

// A value of a description: k, times the level scale when `by_level`; or the image's blend weight.
struct EntryFactor {
  // At a level scale of 1.5, Scaled(2) comes out as 3 and Plain(2) stays 2. When image_blend is
  // set the other two members are ignored.
  float k;
  bool by_level;
  bool image_blend = false;
};
constexpr EntryFactor Scaled(float k) { return {k, true}; }
constexpr EntryFactor Plain(float k) { return {k, false}; }
constexpr EntryFactor kLevel = Scaled(1.0f);
constexpr EntryFactor kBlendWeight{0.0f, false, true};
// The factors of an entry that leaves the starter's.
constexpr EntryFactor kNotWritten{};

float EntryValue(const EntryFactor& f, float level_scale) {
  // Read from the image at each use, so the table need not hold the number; the level does not
  // scale it.
  if (f.image_blend) return fx::FxImageFloat(fx::kRefPointBlend);
  return f.by_level ? level_scale * f.k : f.k;
}

// A colour of the table, or one given whole.
struct EntryColour {
  // An index of 0 or more selects from the table; Rgba marks a colour given whole with -1. The
  // lookup happens at launch, so a launch sees the table as it is then.
  int32_t index;
  Vec4 rgba;
};
constexpr EntryColour Col(int32_t index) { return {index, {}}; }
constexpr EntryColour Rgba(float r, float g, float b, float a) { return {-1, {r, g, b, a}}; }

// Selects which function a phase calls and so which members of EntryPhase are read.
enum class EntryAction : uint8_t { kNone, kCharge, kStartOwn, kStartL, kStartM, kStartN, kEnd };
// Only the members the action needs have a meaning: kEnd reads the mask, kStartOwn the spawner,
// the other starts the point, colour or value. The spawner is called without a null test, so
// kStartOwn has to come with one, as Own ensures. Phases a row does not list take these defaults
// and do nothing.
struct EntryPhase {
  EntryAction action = EntryAction::kNone;
  int32_t point = 0;
  int32_t colour = 0;
  EntryFactor value{};  // the charge's scale, or the value given to timeline N
  uint32_t mask = 0;
  uint32_t (*own)(uint32_t) = nullptr;
};
constexpr EntryPhase Charge(int32_t point, int32_t colour, EntryFactor scale) {
  return {EntryAction::kCharge, point, colour, scale};
}
constexpr EntryPhase Own(uint32_t (*spawner)(uint32_t)) { return {EntryAction::kStartOwn, 0, 0, {}, 0, spawner}; }
constexpr EntryPhase StartL(int32_t point, int32_t colour) { return {EntryAction::kStartL, point, colour}; }
constexpr EntryPhase StartM(int32_t point, int32_t colour) { return {EntryAction::kStartM, point, colour}; }
// Timeline N is started without a reference point, so the 0 only fills the place.
constexpr EntryPhase StartN(int32_t colour, EntryFactor value) { return {EntryAction::kStartN, 0, colour, value}; }
// A row keeps no handle of what it started. The end finds it by kind, so the mask has to match the
// kind of the timeline started in an earlier phase.
constexpr EntryPhase End(uint32_t mask) { return {EntryAction::kEnd, 0, 0, {}, mask}; }
// Keeps a step empty where a row's first action belongs to a later phase number, as in rows M to
// Q.
constexpr EntryPhase kNothing{};

enum class EntryExtraKind : uint8_t { kFlash, kSparks };
// An effect played at a reference point together with the launch, after the shots have started.
struct EntryExtra {
  EntryExtraKind kind;
  int32_t point;
  int32_t colour;
  EntryFactor scale{};
};
// A flash takes the last colour of the table whatever the row's own colours are, so a colour
// appended to the table would change every flash.
constexpr EntryExtra Flash(int32_t point, EntryFactor scale) {
  return {EntryExtraKind::kFlash, point, kFxSequenceColours - 1, scale};
}
// The scale is left at its default, which EntryValue turns into 0, and that 0 is what the sparks'
// helper is given at any level.
constexpr EntryExtra Sparks(int32_t point, int32_t colour) { return {EntryExtraKind::kSparks, point, colour}; }

// Phase numbers start at 1, so phase n sits at index n - 1 of a row.
constexpr int32_t kEntryPhases = 6;
// Just enough for a double launch, which uses a flash and sparks at each of its two points, as
// rows K and R do.
constexpr int32_t kEntryMaxExtras = 4;
constexpr int32_t kNoPoint = -1;

// One launch entry. The rows name their members, and C++ wants named members in declaration order,
// so a new member has to appear at the same place in the rows as it does here.
struct EntryDescription {
  std::array<int32_t, 2> points;  // the shots' launch points; a second of kNoPoint: one shot
  bool raised;                    // the launch point lifted by q19
  int16_t mode;
  // The length given to the aim vector, so it sets how fast the shot flies; unlike the sizes it is
  // not scaled by level.
  float speed;
  uint32_t hit_kind;
  EntryFactor hit_scale;
  EntryFactor head_size;
  EntryFactor ribbon_width;
  bool writes_factors;  // false: the starter's width and alpha factors stay
  EntryFactor width_factor;
  EntryFactor alpha_factor;
  int16_t head_frame;  // 0: not written
  EntryColour colour_a;
  EntryColour colour_b;
  bool blend_by_form;  // blend index 2 in a changed form, else 1
  std::array<EntryExtra, kEntryMaxExtras> extras;
  // Has to equal the number of extras listed: an unlisted one reads as a flash at point 0, and
  // this count is what keeps it from being played.
  int32_t extra_count;
  std::array<EntryPhase, kEntryPhases> phases;  // phases 1 to 6
  bool bonus_streaks;                           // bonus F (streaks) rather than G
  int32_t bonus_point;
  // Passed on as a plain number, while the colours of phases and extras go out as table addresses.
  int32_t bonus_set;
};

// These are short names for constants that have other uses: kQ1 is also the width share of the
// inner trail ribbon, and kQ4, kQ10 and kQ11 are named for the starter. Changing one of them in
// the constants therefore reaches further than this table, and within it the same number may serve
// as a size in one row and as a taper in another.
constexpr float kHf = fx::kEntryHitEffectFactor;
constexpr float kQ1 = fx::kSequenceInnerShare;
constexpr float kQ4 = fx::kStartHitRadius;
constexpr float kQ10 = fx::kStartAlphaFactor;
constexpr float kQ11 = fx::kStartWidthFactor;

// At(20) gives {20, -1}, and the launch loop stops at the -1 after one shot.
constexpr std::array<int32_t, 2> At(int32_t point) { return {point, kNoPoint}; }
// The order matters: the shot from point 14 is the one that can land a hit, and the shot from 15
// is the silenced second.
constexpr std::array<int32_t, 2> kPoints14And15 = {14, 15};

// The sustained pair of the five-phase entries: charge, timeline M and its end, timeline N and its end.
constexpr std::array<EntryPhase, kEntryPhases> FivePhases(int32_t colour, EntryFactor charge, EntryFactor n_value) {
  // Phase 1 charges, 2 does nothing, 3 starts timeline M and 4 ends it, 5 starts N and 6 ends it.
  // The charge and both timelines share one colour, and a row varies only the charge's scale and
  // the value for N.
  return {Charge(20, colour, charge), kNothing, StartM(20, colour), End(kFxKindTimelineM), StartN(colour, n_value),
          End(kFxKindTimelineN)};
}

// The position of a row is its identity: row 0 is run by wrapper A and installed for character 0,
// row 22 by W for character 22. A row put in the middle would shift every later character to
// another entry. Rows S, T and U differ only in their colour, hit kind and bonus set numbers, so a
// change to their common shape has to be made three times.
const EntryDescription kEntries[kFxSequenceEntries] = {
    // A
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ2),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 0,
     .colour_a = Col(0),
     .colour_b = Col(0),
     .blend_by_form = false,
     .extras = {Flash(20, kLevel)},
     .extra_count = 1,
     .phases = FivePhases(0, kLevel, Plain(1.0f)),
     .bonus_streaks = true,
     .bonus_point = 20,
     .bonus_set = 0},
    // B
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = kLevel,
     .head_size = Scaled(kQ1),
     .ribbon_width = Scaled(fx::kEntryQ3),
     .writes_factors = true,
     .width_factor = Plain(kQ11),
     .alpha_factor = Plain(kQ10),
     .head_frame = 0,
     .colour_a = Col(3),
     .colour_b = Rgba(1.0f, kQ11, fx::kEntryQ12, 1.0f),
     .blend_by_form = false,
     .extras = {Flash(20, Scaled(kQ1))},
     .extra_count = 1,
     .phases = {Charge(20, 3, Scaled(kQ1)), kNothing, Own(&FxSpawnTimelineA), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 20,
     .bonus_set = 3},
    // C
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = kLevel,
     .head_size = Scaled(kQ1),
     .ribbon_width = Scaled(fx::kEntryQ3),
     .writes_factors = true,
     .width_factor = Plain(kQ11),
     .alpha_factor = Plain(kQ10),
     .head_frame = 0,
     .colour_a = Col(0),
     .colour_b = Col(0),
     .blend_by_form = false,
     .extras = {Flash(20, Scaled(kQ1))},
     .extra_count = 1,
     .phases = FivePhases(0, Scaled(kQ1), Plain(kQ10)),
     .bonus_streaks = true,
     .bonus_point = 20,
     .bonus_set = 0},
    // D
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 1,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(kQ4),
     .writes_factors = false,
     .width_factor = kNotWritten,
     .alpha_factor = kNotWritten,
     .head_frame = 0,
     .colour_a = Col(1),
     .colour_b = Col(1),
     .blend_by_form = false,
     .extras = {},
     .extra_count = 0,
     .phases = {Charge(20, 1, kLevel), kNothing, Own(&FxSpawnTimelineB), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 20,
     .bonus_set = 1},
    // E
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ2),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 0,
     .colour_a = Col(0),
     .colour_b = Col(0),
     .blend_by_form = false,
     .extras = {Flash(20, Scaled(kQ1))},
     .extra_count = 1,
     .phases = FivePhases(0, Scaled(kQ1), Plain(kQ1)),
     .bonus_streaks = true,
     .bonus_point = 20,
     .bonus_set = 0},
    // F
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 2,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(kHf),
     .ribbon_width = Scaled(fx::kEntryQ2),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 0,
     .colour_a = Col(2),
     .colour_b = Col(2),
     .blend_by_form = false,
     .extras = {},
     .extra_count = 0,
     .phases = {Charge(20, 2, kLevel), Own(&FxSpawnTimelineC), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 20,
     .bonus_set = 2},
    // G
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ5),
     .writes_factors = true,
     .width_factor = Plain(fx::kEntryQ12),
     .alpha_factor = Plain(fx::kEntryQ15),
     .head_frame = 2,
     .colour_a = Col(0),
     .colour_b = Col(4),
     .blend_by_form = false,
     .extras = {Flash(20, kLevel)},
     .extra_count = 1,
     .phases = {Own(&FxSpawnTimelineD), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 20,
     .bonus_set = 0},
    // H
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ5),
     .writes_factors = true,
     .width_factor = Plain(fx::kEntryQ12),
     .alpha_factor = kBlendWeight,
     .head_frame = 4,
     .colour_a = Col(0),
     .colour_b = Col(0),
     .blend_by_form = false,
     .extras = {Flash(20, kLevel), Sparks(20, 0)},
     .extra_count = 2,
     .phases = {Own(&FxSpawnTimelineE), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 20,
     .bonus_set = 0},
    // I
    {.points = At(14),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(kHf),
     .ribbon_width = Scaled(fx::kEntryQ5),
     .writes_factors = true,
     .width_factor = Plain(fx::kEntryQ12),
     .alpha_factor = kBlendWeight,
     .head_frame = 3,
     .colour_a = Col(3),
     .colour_b = Rgba(1.0f, kQ11, fx::kEntryQ12, 1.0f),
     .blend_by_form = false,
     .extras = {Flash(14, kLevel), Sparks(14, 3)},
     .extra_count = 2,
     .phases = {Own(&FxSpawnTimelineF), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 14,
     .bonus_set = 3},
    // J
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(kHf),
     .ribbon_width = Scaled(fx::kEntryQ2),
     .writes_factors = true,
     .width_factor = Plain(1.0f),
     .alpha_factor = Plain(fx::kEntryQ17),
     .head_frame = 4,
     .colour_a = Col(0),
     .colour_b = Col(0),
     .blend_by_form = false,
     .extras = {Flash(20, kLevel)},
     .extra_count = 1,
     .phases = {Own(&FxSpawnTimelineG), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 20,
     .bonus_set = 0},
    // K
    {.points = kPoints14And15,
     .raised = false,
     .mode = kFxSequenceHome,
     .speed = fx::kEntrySpeed2,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(kQ10),
     .ribbon_width = Scaled(kQ4),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = kBlendWeight,
     .head_frame = 0,
     .colour_a = Col(0),
     .colour_b = Col(0),
     .blend_by_form = false,
     .extras = {Flash(14, Scaled(kQ1)), Flash(15, Scaled(kQ1)), Sparks(14, 0), Sparks(15, 0)},
     .extra_count = 4,
     .phases = {Own(&FxSpawnTimelineH), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 1,
     .bonus_set = 0},
    // L
    {.points = At(19),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 1,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(fx::kEntryQ18),
     .ribbon_width = Scaled(fx::kEntryQ5),
     .writes_factors = true,
     .width_factor = Plain(fx::kEntryQ13),
     .alpha_factor = Plain(fx::kEntryQ15),
     .head_frame = 3,
     .colour_a = Col(1),
     .colour_b = Col(1),
     .blend_by_form = false,
     .extras = {Flash(15, kLevel), Sparks(15, 1)},
     .extra_count = 2,
     .phases = {Own(&FxSpawnTimelineI), End(kFxKindOwnTimeline), StartL(15, 1), End(kFxKindTimelineL)},
     .bonus_streaks = false,
     .bonus_point = 15,
     .bonus_set = 1},
    // M
    {.points = At(19),
     .raised = true,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 2,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ2),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = kBlendWeight,
     .head_frame = 0,
     .colour_a = Col(2),
     .colour_b = Col(2),
     .blend_by_form = false,
     .extras = {Flash(19, kLevel)},
     .extra_count = 1,
     .phases = {kNothing, Own(&FxSpawnTimelineJ), End(kFxKindOwnTimeline), StartL(19, 2), End(kFxKindTimelineL)},
     .bonus_streaks = false,
     .bonus_point = 19,
     .bonus_set = 2},
    // N
    {.points = At(15),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ2),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 0,
     .colour_a = Col(0),
     .colour_b = Col(0),
     .blend_by_form = false,
     .extras = {Flash(15, kLevel)},
     .extra_count = 1,
     .phases = {kNothing, Own(&FxSpawnTimelineO), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 15,
     .bonus_set = 0},
    // O
    {.points = At(14),
     .raised = false,
     .mode = kFxSequenceHome,
     .speed = fx::kEntrySpeed3,
     .hit_kind = 1,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(fx::kEntryLevelFactor),
     .ribbon_width = Scaled(fx::kEntryQ6),
     .writes_factors = true,
     .width_factor = Plain(fx::kEntryQ12),
     .alpha_factor = Plain(fx::kEntryQ17),
     .head_frame = 3,
     .colour_a = Col(1),
     .colour_b = Rgba(1.0f, 0.0f, 0.0f, 1.0f),
     .blend_by_form = false,
     .extras = {Flash(14, kLevel), Sparks(14, 1)},
     .extra_count = 2,
     .phases = {kNothing, Own(&FxSpawnTimelineP), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 20,
     .bonus_set = 1},
    // P
    {.points = At(19),
     .raised = true,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 1,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ2),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = kBlendWeight,
     .head_frame = 0,
     .colour_a = Col(1),
     .colour_b = Col(4),
     .blend_by_form = false,
     .extras = {Flash(20, kLevel)},
     .extra_count = 1,
     .phases = {kNothing, Own(&FxSpawnTimelineQ), End(kFxKindOwnTimeline), StartL(19, 1), End(kFxKindTimelineL)},
     .bonus_streaks = false,
     .bonus_point = 19,
     .bonus_set = 1},
    // Q
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 2,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(fx::kEntryLevelFactor),
     .ribbon_width = Scaled(fx::kEntryAimLimit),
     .writes_factors = true,
     .width_factor = Plain(kQ10),
     .alpha_factor = kBlendWeight,
     .head_frame = 3,
     .colour_a = Col(2),
     .colour_b = Col(2),
     .blend_by_form = true,
     .extras = {Flash(20, kLevel)},
     .extra_count = 1,
     .phases = {kNothing, Own(&FxSpawnTimelineR), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 1,
     .bonus_set = 2},
    // R
    {.points = kPoints14And15,
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed3,
     .hit_kind = 1,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(kQ1),
     .ribbon_width = Scaled(fx::kEntryQ7),
     .writes_factors = true,
     .width_factor = Plain(fx::kEntryQ14),
     .alpha_factor = kBlendWeight,
     .head_frame = 1,
     .colour_a = Col(1),
     .colour_b = Col(1),
     .blend_by_form = false,
     .extras = {Flash(14, Plain(kQ1)), Flash(15, Plain(kQ1)), Sparks(14, 1), Sparks(15, 1)},
     .extra_count = 4,
     .phases = {Own(&FxSpawnTimelineS), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 1,
     .bonus_set = 1},
    // S
    {.points = At(14),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 2,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ5),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 2,
     .colour_a = Col(2),
     .colour_b = Col(2),
     .blend_by_form = false,
     .extras = {},
     .extra_count = 0,
     .phases = {Charge(14, 2, kLevel), Own(&FxSpawnTimelineK), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 14,
     .bonus_set = 2},
    // T
    {.points = At(14),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 1,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ5),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 2,
     .colour_a = Col(1),
     .colour_b = Col(1),
     .blend_by_form = false,
     .extras = {},
     .extra_count = 0,
     .phases = {Charge(14, 1, kLevel), Own(&FxSpawnTimelineK), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 14,
     .bonus_set = 1},
    // U
    {.points = At(14),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 0,
     .hit_scale = Scaled(kHf),
     .head_size = kLevel,
     .ribbon_width = Scaled(fx::kEntryQ5),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 2,
     .colour_a = Col(0),
     .colour_b = Col(0),
     .blend_by_form = false,
     .extras = {},
     .extra_count = 0,
     .phases = {Charge(14, 0, kLevel), Own(&FxSpawnTimelineK), End(kFxKindOwnTimeline)},
     .bonus_streaks = false,
     .bonus_point = 14,
     .bonus_set = 0},
    // V
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 2,
     .hit_scale = Scaled(kHf),
     .head_size = Scaled(kHf),
     .ribbon_width = Scaled(fx::kEntryQ8),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 0,
     .colour_a = Col(2),
     .colour_b = Col(2),
     .blend_by_form = false,
     .extras = {Flash(20, kLevel)},
     .extra_count = 1,
     .phases = FivePhases(2, kLevel, Plain(1.0f)),
     .bonus_streaks = true,
     .bonus_point = 20,
     .bonus_set = 2},
    // W
    {.points = At(20),
     .raised = false,
     .mode = 0,
     .speed = fx::kEntrySpeed1,
     .hit_kind = 2,
     .hit_scale = Scaled(kHf),
     .head_size = Plain(kQ10),
     .ribbon_width = Plain(fx::kEntryQ9),
     .writes_factors = true,
     .width_factor = Plain(kQ1),
     .alpha_factor = Plain(kQ10),
     .head_frame = 0,
     .colour_a = Col(2),
     .colour_b = Col(2),
     .blend_by_form = false,
     .extras = {Flash(20, Scaled(kQ1))},
     .extra_count = 1,
     .phases = FivePhases(2, Scaled(kQ1), Plain(kQ10)),
     .bonus_streaks = true,
     .bonus_point = 20,
     .bonus_set = 2},
};

// The colours the table holds until the game's own are known (chosen, must match data).
constexpr Vec4 kEntryColours[kFxSequenceColours] = {{1.0f, 0.6f, 0.2f, 1.0f},
                                                    {0.3f, 0.6f, 1.0f, 1.0f},
                                                    {0.6f, 1.0f, 0.4f, 1.0f},
                                                    {1.0f, 0.3f, 0.8f, 1.0f},
                                                    {1.0f, 1.0f, 1.0f, 1.0f}};

// The timeline calls take a colour by guest address. A colour given whole has none, so phases and
// extras can use only table indices; Rgba serves the two colours of a shot.
uint32_t EntryColourAddress(int32_t index) { return rex::GuestAddressOf(&gFxSequenceColors->colour[index]); }

Vec4 EntryColourValue(const EntryColour& c) { return c.index >= 0 ? gFxSequenceColors->colour[c.index] : c.rgba; }

// One shot from `point`; false when no sequence could be started.
bool EntryLaunchShot(const EntryDescription& d, uint32_t fighter, int32_t point, bool second, float level_scale) {
  // Held in guest memory because the vector and fighter calls work on guest addresses.
  rex::GuestLocal<Vec4> start;
  FighterGetRefPoint(start.address(), fighter, point);
  // Lifted before the aim is taken, so that the direction is worked out from the raised point.
  if (d.raised) VecAddXYZ(start.address(), 0.0f, fx::kEntryQ19, 0.0f);
  rex::GuestLocal<Vec4> velocity;
  FxGetPlayerAnchor(velocity.address(), start.address(), fighter, fx::kEntryAimLimit);
  // Keeps only the direction of the anchor's answer: its length is replaced by the row's speed, so
  // the distance to the target does not change how fast the shot flies.
  VecSetLengthTo(velocity.address(), velocity.address(), d.speed);
  const uint32_t work =
      FxSequenceStart(fighter, start.address(), velocity.address(), d.mode, 3, fx::kEntryShotLifetime);
  // No sequence, so there is no work area or slot to write to; the caller stops the whole launch
  // on this answer.
  if (work == 0u) return false;
  const FighterWork& f = FxFighterAt(fighter);
  // The starter's answer is the address of the work area itself, so it is used directly and not
  // through FxSequenceWorkOf, which would add the node's offset once more.
  FxSequenceWork& w = *rex::GuestPtr<FxSequenceWork>(work);
  FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  // State 2 makes the hit callback fade this shot without a burst and without counting a landed
  // hit, so a double launch that touches with both shots scores through the first alone.
  if (second) s.state = 2;
  // Copied at launch, so a later change to the player's record does not alter a shot already in
  // flight.
  s.hit_value = static_cast<float>(int16_t{FxPlayerRecordOf(f.player_index).hit_value});
  s.hit_kind = d.hit_kind;
  s.hit_scale = EntryValue(d.hit_scale, level_scale);
  // The colours are copied by value. Fading lowers the alpha in the work area, and the shared
  // table has to stay as it is for later launches.
  w.colour_a = EntryColourValue(d.colour_a);
  w.colour_b = EntryColourValue(d.colour_b);
  w.head_size = EntryValue(d.head_size, level_scale);
  w.ribbon_width = EntryValue(d.ribbon_width, level_scale);
  // Row D keeps the starter's factors. Its placeholders resolve to 0, and writing them would bring
  // the ribbons' width to 0 from the first pair on.
  if (d.writes_factors) {
    w.width_factor = EntryValue(d.width_factor, level_scale);
    w.alpha_factor = EntryValue(d.alpha_factor, level_scale);
  }
  // A 0 means the starter's frame stays, so a row cannot ask for 0 explicitly.
  if (d.head_frame != 0) w.head_frame = d.head_frame;
  // Read once at launch: a shot keeps its blend when the fighter's form changes while it flies.
  // Rows without the flag keep the blend the starter gave.
  if (d.blend_by_form) w.blend = f.form != 0 ? 2u : 1u;
  return true;
}

// The shots come first and the extras only when all of them started, so a launch that finds no
// room shows no flash or sparks. If just the second shot of a pair fails, the first still flies,
// but the extras are left out.
void EntryLaunch(const EntryDescription& d, uint32_t fighter, float level_scale) {
  // Any shot after the first is passed as the second one, which gives it the silenced state.
  for (size_t k = 0; k < d.points.size() && d.points[k] != kNoPoint; ++k) {
    if (!EntryLaunchShot(d, fighter, d.points[k], k > 0, level_scale)) return;
  }
  // Both kinds of extra take the same arguments and differ only in the helper called.
  for (int32_t i = 0; i < d.extra_count; ++i) {
    const EntryExtra& e = d.extras[i];
    if (e.kind == EntryExtraKind::kFlash) {
      FxTimelineHelperC(fighter, e.point, EntryColourAddress(e.colour), EntryValue(e.scale, level_scale));
    } else {
      FxTimelineHelperD(fighter, e.point, EntryColourAddress(e.colour), EntryValue(e.scale, level_scale));
    }
  }
}

// Plays one step of a row. Starts and charges take the fighter's address, while the end takes the
// player index, which is why both are passed in.
void EntryPhaseAction(const EntryPhase& a, uint32_t fighter, int32_t player, float level_scale) {
  switch (a.action) {
    case EntryAction::kNone:
      return;
    case EntryAction::kCharge:
      FxTimelineHelperE(fighter, a.point, EntryColourAddress(a.colour), EntryValue(a.value, level_scale));
      return;
    case EntryAction::kStartOwn:
      a.own(fighter);
      // The spawner's answer is dropped; the timeline is ended later by its kind and not by a
      // handle.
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
      // Limited to this player's nodes, so the same kind of timeline started by the other fighter
      // is not the one being ended.
      FxNodeKill(static_cast<int16_t>(player), a.mask);
      return;
  }
}

void EntriesInstallColours() {
  // Overwrites the whole table, so colours changed while effects ran are back at these values
  // after the next install.
  for (int32_t i = 0; i < kFxSequenceColours; ++i) gFxSequenceColors->colour[i] = kEntryColours[i];
}

}  // namespace

// The entry number indexes the table without a range check; the wrappers below pass the constants
// 0 to 22. The phase may be any number, and one that matches none of the three cases has no
// effect.
void FxSequenceEntryRun(int32_t entry, uint32_t fighter, int32_t phase) {
  const EntryDescription& d = kEntries[entry];
  const int32_t player = FxFighterAt(fighter).player_index;
  const int16_t level = FxPlayerRecordOf(player).level;
  // There are just two sizes: levels below 2 use 1, and level 2 and everything above it share the
  // same factor.
  const float level_scale = level >= 2 ? fx::kEntryLevelFactor : 1.0f;
  // Tested first and left at once, so the launch phase never plays a step of the phase table as
  // well.
  if (phase == kFxEntryLaunchPhase) {
    EntryLaunch(d, fighter, level_scale);
    return;
  }
  // Phase 3 reads index 2. The range test keeps the launch and bonus numbers, and any unknown one,
  // from reading outside the six steps.
  if (phase >= 1 && phase <= kEntryPhases) EntryPhaseAction(d.phases[phase - 1], fighter, player, level_scale);
  // Below level 2 the bonus phase passes without an effect. The row chooses one of two helpers,
  // which take the same arguments.
  if (level >= 2 && phase == kFxEntryBonusPhase) {
    if (d.bonus_streaks) {
      FxTimelineHelperF(fighter, d.bonus_point, d.bonus_set);
    } else {
      FxTimelineHelperG(fighter, d.bonus_point, d.bonus_set);
    }
  }
}

// A handler is called with a fighter, a code and a phase, and none of these says which row is
// meant. Each row therefore needs a function of its own that supplies its index; the code argument
// is ignored.
#define QVR1_SEQUENCE_ENTRY(Letter, index)                                          \
  void FxSequenceEntry##Letter(uint32_t fighter, int32_t /*code*/, int32_t phase) { \
    FxSequenceEntryRun(index, fighter, phase);                                      \
  }
// Letter and index have to stay in step with the table: F is index 5 and W is 22. A wrong number
// here still compiles and plays another row.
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

// FxStart calls this, so it runs again at every restart. It writes the same colours and addresses
// each time, and repeating it changes nothing further.
void FxSequenceEntriesInstall() {
  EntriesInstallColours();
  // Listed in letter order, since the position in this array becomes the character number below:
  // entries[5] is F and goes to character 5.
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
    // Replaces one handler slot per character and leaves that character's other slots alone. The
    // loop is bounded by both counts, so neither the entry list nor the character table is overrun
    // if one of them changes.
    gFxCharEventHandlers->handlers[c][kFxEntryHandlerSlot] = entries[c];
  }
  // Runs last, so where it writes a handler that was also set above, its own value stands.
  FxWaveEntriesInstall();
}
