/*
 * Launches flying sequences from a fighter's reference points and plays the bursts that go with
 * them. Each handler is called with a step number: step 0 aims, starts the sequence and writes the
 * hit values into its slot, and the later steps spawn sparks, helper effects or a bonus. The level
 * read by LevelOf sets the scale of three of the handlers and decides their bonus, while the
 * fourth acts on step 0 alone. If no sequence can start, the rest of step 0 is dropped, so its
 * effects do not play without a shot. Bursts are described by constant rows that are turned into a
 * parameter block when they spawn.
 */
#include "game/battle/effect_sequences/sequence_start_entries.h"

#include <array>
#include <cstddef>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_start.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace fx = qvr1::fx;
using fx::FxImageFloat;
using S = TimelineSpawner;

// The values from here to kHitScale are addresses of floats in the image, not the numbers
// themselves, and have to go through FxImageFloat or TlImage. They are plain uint32_t, so using
// one directly in a sum would compile and work with the address.
constexpr uint32_t kSeqOne = fx::kImageOne;
constexpr uint32_t kSeqZero = kTlZero;
constexpr uint32_t kAimLimit = 0x8201B240;
constexpr uint32_t kLevelScale = 0x82023F88;
constexpr uint32_t kStartLife = 0x8201CAA4;
constexpr uint32_t kStartLength = 0x820241A0;
constexpr uint32_t kHitScale = 0x820009F4;
constexpr int16_t kBonusLevel = 2;
constexpr int32_t kBonusStep = 16;
// The trail, spin and wave sequences have states 5, 6 and 7, so 4 keeps the ones started here
// apart from them.
constexpr int32_t kStartState = 4;
constexpr int32_t kStartMode = 0;

// The player's level and hit value, and the scale the level gives.
struct EntryLevel {
  int16_t level;
  int16_t hit_value;
  float scale;
};
// Levels below 2 give a scale of exactly 1, so multiplying by it leaves the image values as they
// are; from level 2 on the scale comes from the image and does not rise further with the level.
EntryLevel LevelOf(uint32_t fighter) {
  const FxPlayerRecord& r = FxPlayerRecordOf(FxFighterAt(fighter).player_index);
  const int16_t level = r.level;
  return {level, r.hit_value, level < kBonusLevel ? 1.0f : FxImageFloat(kLevelScale)};
}

// The origin at the fighter's reference point and the aim along the player's anchor, of the given length.
struct EntryStart {
  // Both vectors are guest stack locals held by this object, so it must stay alive until the
  // starter that is given their addresses has returned.
  rex::GuestLocal<Vec4> origin;
  rex::GuestLocal<Vec4> aim;
  // The origin has to be filled first because the aim is taken from it. The length is an image
  // address, not a number. The starters receive the aim as their velocity, so this length is also
  // the speed of the shot.
  EntryStart(uint32_t fighter, int32_t point, uint32_t length) {
    FighterGetRefPoint(origin.address(), fighter, point);
    FxGetPlayerAnchor(aim.address(), origin.address(), fighter, FxImageFloat(kAimLimit));
    VecSetLengthTo(aim.address(), aim.address(), FxImageFloat(length));
  }
};

// The started sequence's record: hit value, burst kind and burst scale.
void RecordHit(uint32_t work, int16_t hit_value, uint32_t kind, float scale) {
  // Uses nothing but the slot, which is the first word of the work area whichever starter made it.
  // That is why spin and trail work can be passed here although their other fields differ. The
  // work must not be 0, so callers test it first.
  FxSequenceSlot& s = FxSequenceSlotAt(rex::GuestPtr<FxSequenceWork>(work)->slot);
  s.hit_value = static_cast<float>(hit_value);
  s.hit_kind = kind;
  s.hit_scale = scale;
}

// A row is one Vec4 of 16 bytes, so row 4 lies 64 bytes into the table. The result is an address:
// the helpers take it as it is, and SetLook reads the colour through it.
uint32_t ColourRow(uint32_t row) { return fx::kColourTable + 16u * row; }

// The sizes and colours the entries at points 15 and 14 give their sequence's node.
struct EntryLook {
  // These two are image addresses while the colours below are row numbers, and all four have the
  // same type, so only their order tells them apart: {0x82000A00, 0x820009E4, 1, 4} means two
  // sizes, then rows 1 and 4.
  uint32_t head_size, ribbon_width;  // times the scale
  uint32_t colour_a, colour_b;       // rows of the colour table
};
// Fits only work made by FxSequenceStart. The spin node's work holds just a slot and an angle, so
// these writes would run past it. The level scale changes the two sizes but not the factors or the
// colours.
void SetLook(uint32_t work, const EntryLook& look, float scale) {
  FxSequenceWork& w = *rex::GuestPtr<FxSequenceWork>(work);
  w.head_size = scale * FxImageFloat(look.head_size);
  w.ribbon_width = scale * FxImageFloat(look.ribbon_width);
  w.width_factor = FxImageFloat(0x82000978);
  w.alpha_factor = FxImageFloat(0x820009FC);
  w.colour_a = *rex::GuestPtr<Vec4>(ColourRow(look.colour_a));
  w.colour_b = *rex::GuestPtr<Vec4>(ColourRow(look.colour_b));
}

// The sequence of the entries at points 15 and 14, with its hit values and look; false when none could start.
bool StartLooked(uint32_t fighter, const EntryLevel& l, int32_t point, uint32_t kind, const EntryLook& look) {
  const EntryStart start(fighter, point, kStartLength);
  const uint32_t work = FxSequenceStart(fighter, start.origin.address(), start.aim.address(), kStartMode, kStartState,
                                        FxImageFloat(kStartLife));
  // Nothing may be written without a work area. The false result also makes the callers skip their
  // own effects for step 0.
  if (work == 0u) return false;
  // Two factors meet here: at level 1 the hit scale is the image value itself, and from level 2 on
  // it is that value times the level's scale.
  RecordHit(work, l.hit_value, kind, l.scale * FxImageFloat(kHitScale));
  SetLook(work, look, l.scale);
  return true;
}

// At level 2 or more, the bonus on step 16.
void BonusTail(uint32_t fighter, const EntryLevel& l, int32_t step, int32_t point, int32_t colour_set) {
  // Handlers call this whatever the step, so both tests are needed. Their early return on a failed
  // start cannot lose the bonus, since that happens on step 0 and the bonus belongs to step 16.
  if (l.level >= kBonusLevel && step == kBonusStep) FxTimelineHelperG(fighter, point, colour_set);
}

// The two sparks of the point-15 entry's step 1.
constexpr std::array kSpark1 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CF98),
                                TlImage(offsetof(FxSpawnAParams, size), 0x820009E0),
                                TlImage(offsetof(FxSpawnAParams, size_speed), 0x82000A04),
                                TlImage(offsetof(FxSpawnAParams, colour_a.x), kSeqOne),
                                TlImage(offsetof(FxSpawnAParams, colour_a.y), kSeqOne),
                                TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x820007D4),
                                TlImage(offsetof(FxSpawnAParams, life), kSeqOne),
                                TlImage(offsetof(FxSpawnAParams, life_rate), 0x82023EFC),
                                TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                                TlWord(offsetof(FxSpawnAParams, data_param), 0x11120),
                                TlPoint(offsetof(FxSpawnAParams, origin), 15)};
// Fields without a row stay 0, because the block is cleared before it is filled. This spark
// therefore has a speed and a constant size, while kSpark1 has a changing size and no speed.
constexpr std::array kSpark2 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CF98),
                                TlImage(offsetof(FxSpawnAParams, speed), 0x82023FB0),
                                TlImage(offsetof(FxSpawnAParams, size), 0x8201B19C),
                                TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x8201B1EC),
                                TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x820007D4),
                                TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x8201CB88),
                                TlImage(offsetof(FxSpawnAParams, life), kSeqOne),
                                TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024144),
                                TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                                TlWord(offsetof(FxSpawnAParams, data_param), 0x11120),
                                TlPoint(offsetof(FxSpawnAParams, origin), 15)};
// A row holds a byte offset without the struct it came from, so rows and spawner must match:
// kSprites needs offsets into FxSpawnAParams and kModels offsets into FxModelParams. A mismatch
// would compile and write to the wrong fields.
constexpr std::array<TimelineBurst, 2> kSeqSparks = {{{S::kSprites, 1, kSpark1}, {S::kSprites, 1, kSpark2}}};

// The aimed entry's glow and models at point 15 on step 0, and its sparks at point 14 on step 1.
constexpr std::array kAimedGlow = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201B220),
                                   TlImage(offsetof(FxSpawnAParams, speed), kSeqZero),
                                   TlImage(offsetof(FxSpawnAParams, acceleration), kSeqZero),
                                   TlImage(offsetof(FxSpawnAParams, gravity), kSeqZero),
                                   TlImage(offsetof(FxSpawnAParams, size), 0x820009F0),
                                   TlImage(offsetof(FxSpawnAParams, size_speed), 0x8202425C),
                                   TlImage(offsetof(FxSpawnAParams, size_accel), 0x82024258),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.x), kSeqOne),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.y), kSeqOne),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.z), kSeqOne),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.x), kSeqOne),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.y), kSeqOne),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.z), kSeqOne),
                                   TlImage(offsetof(FxSpawnAParams, life), kSeqOne),
                                   TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                                   TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                   TlHalf(offsetof(FxSpawnAParams, flags), 4),
                                   TlPlayer(offsetof(FxSpawnAParams, data_block), 9),
                                   TlWord(offsetof(FxSpawnAParams, data_param), 0x13640),
                                   TlPoint(offsetof(FxSpawnAParams, origin), 15)};
// The x scale starts at 1 with a speed of 0 and so keeps its length, while y and z share both
// their start and their speed, so the models change in thickness evenly.
constexpr std::array kAimedModels = {TlImage(offsetof(FxModelParams, lifetime), 0x82000984),
                                     TlImage(offsetof(FxModelParams, spin_speed), 0x820009F0),
                                     TlImage(offsetof(FxModelParams, scale.x), kSeqOne),
                                     TlImage(offsetof(FxModelParams, scale.y), 0x8201CB88),
                                     TlImage(offsetof(FxModelParams, scale.z), 0x8201CB88),
                                     TlImage(offsetof(FxModelParams, scale.w), kSeqOne),
                                     TlImage(offsetof(FxModelParams, scale_speed.x), kSeqZero),
                                     TlImage(offsetof(FxModelParams, scale_speed.y), 0x8201CCAC),
                                     TlImage(offsetof(FxModelParams, scale_speed.z), 0x8201CCAC),
                                     TlImage(offsetof(FxModelParams, scale_speed.w), kSeqOne),
                                     TlImage(offsetof(FxModelParams, colour_a.x), kSeqOne),
                                     TlImage(offsetof(FxModelParams, colour_a.y), kSeqOne),
                                     TlImage(offsetof(FxModelParams, colour_a.z), kSeqOne),
                                     TlImage(offsetof(FxModelParams, colour_b.x), kSeqOne),
                                     TlImage(offsetof(FxModelParams, colour_b.y), kSeqOne),
                                     TlImage(offsetof(FxModelParams, colour_b.z), kSeqOne),
                                     TlImage(offsetof(FxModelParams, life), kSeqOne),
                                     TlImage(offsetof(FxModelParams, life_rate), 0x82024144),
                                     TlWord(offsetof(FxModelParams, frame), 1),
                                     TlHalf(offsetof(FxModelParams, blend), 1),
                                     TlHalf(offsetof(FxModelParams, flags), 4),
                                     TlPoint(offsetof(FxModelParams, position), 15)};
constexpr std::array<TimelineBurst, 2> kAimedBursts = {{{S::kSprites, 1, kAimedGlow}, {S::kModels, 8, kAimedModels}}};
// The data block and its parameter go together and should be changed as a pair: common block 10
// with 0x11110 here, common block 11 with 0x11120 in the sparks above, and the player's block 9
// with 0x13640 in the glow. Each colour uses one value for x, y and z, so these sparks go from a
// neutral shade to white.
constexpr std::array kAimedSparkRows = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CB40),
                                        TlImage(offsetof(FxSpawnAParams, speed), 0x8201CCE8),
                                        TlImage(offsetof(FxSpawnAParams, size), kSeqOne),
                                        TlImage(offsetof(FxSpawnAParams, size_speed), 0x8202423C),
                                        TlImage(offsetof(FxSpawnAParams, size_accel), 0x82024144),
                                        TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x820007D4),
                                        TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x820007D4),
                                        TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x820007D4),
                                        TlImage(offsetof(FxSpawnAParams, colour_b.x), kSeqOne),
                                        TlImage(offsetof(FxSpawnAParams, colour_b.y), kSeqOne),
                                        TlImage(offsetof(FxSpawnAParams, colour_b.z), kSeqOne),
                                        TlImage(offsetof(FxSpawnAParams, life), 0x820009FC),
                                        TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                                        TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                        TlHalf(offsetof(FxSpawnAParams, flags), 4),
                                        TlCommon(offsetof(FxSpawnAParams, data_block), 10),
                                        TlWord(offsetof(FxSpawnAParams, data_param), 0x11110),
                                        TlPoint(offsetof(FxSpawnAParams, origin), 14)};
constexpr TimelineBurst kAimedSparks{S::kSprites, 2, kAimedSparkRows};

}  // namespace

// Steps 0 and 1 are separate calls, so the sparks of step 1 play even when step 0 found no free
// sequence.
void FxSeqStartAtPoint15(uint32_t fighter, int32_t /*code*/, int32_t step) {
  const EntryLevel l = LevelOf(fighter);
  if (step == 0) {
    if (!StartLooked(fighter, l, 15, 0, {0x820009FC, 0x820009E0, 0, 0})) return;
    // Both helpers follow the level's scale like the sequence itself, so the launch effects keep
    // their proportion to the shot. They take colour rows 4 and 0, whereas the sequence uses row 0
    // for both of its colours.
    FxTimelineHelperC(fighter, 15, ColourRow(4), l.scale * FxImageFloat(0x82000978));
    FxTimelineHelperD(fighter, 15, ColourRow(0), l.scale);
  } else if (step == 1) {
    for (const TimelineBurst& spark : kSeqSparks) TimelineBurstSpawn(spark, fighter);
  }
  // The bonus appears at reference point 1, not at the launch point 15.
  BonusTail(fighter, l, step, 1, 0);
}

// Step 1 has no effect here; the helper waits for step 2. This entry differs from the point-15 one
// in its hit kind, 1 instead of 0, and in blending two different colour rows, 1 and 4.
void FxSeqStartAtPoint14(uint32_t fighter, int32_t /*code*/, int32_t step) {
  const EntryLevel l = LevelOf(fighter);
  if (step == 0) {
    if (!StartLooked(fighter, l, 14, 1, {0x82000A00, 0x820009E4, 1, 4})) return;
  } else if (step == 2) {
    FxTimelineHelperJ(fighter);
  }
  BonusTail(fighter, l, step, 14, 1);
}

void FxSeqStartAimedAtPoint15(uint32_t fighter, int32_t /*code*/, int32_t step) {
  const EntryLevel l = LevelOf(fighter);
  if (step == 0) {
    // The spin starter places the slot at position plus velocity, so this length is both the speed
    // and how far ahead of point 15 the shot begins.
    const EntryStart start(fighter, 15, 0x820009E0);
    // The mode comes before the velocity here, the reverse of the other starters. Both are
    // integers, so swapping them would compile and pass the mode as an address.
    const uint32_t work = FxSequenceStartSpin(fighter, start.origin.address(), kStartMode, start.aim.address());
    if (work == 0u) return;
    // Must follow the test for 0, and SetLook is left out on purpose of the layout: the spin node
    // has no head size, ribbon or colours to set.
    RecordHit(work, l.hit_value, 3, l.scale * FxImageFloat(kHitScale));
    // The models' block is cleared too, so the colour's w is 0 rather than the glow's leftover word.
    for (const TimelineBurst& burst : kAimedBursts) TimelineBurstSpawn(burst, fighter);
  } else if (step == 1) {
    // These sparks come from point 14, although the shot, the glow and the models of step 0 use
    // point 15.
    TimelineBurstSpawn(kAimedSparks, fighter);
  }
  BonusTail(fighter, l, step, 15, 0);
}

void FxSeqStartAtPoint19(uint32_t fighter, int32_t /*code*/, int32_t step) {
  // There is no bonus and no later step, so every other call ends before anything is read.
  if (step != 0) return;
  const EntryStart start(fighter, 19, 0x820241C0);
  const uint32_t work =
      FxSequenceStartTrail(fighter, start.origin.address(), start.aim.address(), kStartMode, FxImageFloat(kStartLife));
  if (work == 0u) return;
  // The level is used for the hit value alone. The hit scale is the image's one, so unlike the
  // other entries this shot does not hit on a larger or smaller scale at level 2.
  RecordHit(work, LevelOf(fighter).hit_value, 4, FxImageFloat(kSeqOne));
}

// Each line ties a handler to its fixed guest address. The four share one signature, so a swapped
// pair would compile and run the wrong entry for a call to that address.
REX_FUNC_AT(FxSeqStartAtPoint15, 0x821045D8);
REX_FUNC_AT(FxSeqStartAtPoint14, 0x82104C00);
REX_FUNC_AT(FxSeqStartAimedAtPoint15, 0x82104DB8);
REX_FUNC_AT(FxSeqStartAtPoint19, 0x82101028);
