/*
 * Builds parameter blocks for short effects at a fighter's reference point and hands them to the
 * spawn calls. Each helper opens an owner scope, clears a block on the guest stack, fills it from
 * floats read out of the image, and spawns while the scope is still open. The launch helpers take
 * their colour from the caller, while the two bonuses pick theirs from tables by set number. The
 * spawn window in gFxSpawnContext is shared state: the scope class opens and closes it, and the
 * keep class saves and restores it for callers that already had one open.
 */
#include "game/battle/effect/fx_launch_effects.h"

#include <array>
#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/core/constants.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace fx = qvr1::fx;
using fx::FxImageFloat;

// Floats of the image the launch effects read, by address.
constexpr uint32_t kOne = fx::kImageOne;
constexpr uint32_t kZero = qvr1::core::kImageZeroAddress;
constexpr uint32_t kA = 0x82000978;
constexpr uint32_t kB = 0x820009FC;
constexpr uint32_t kC = 0x8201B1EC;
constexpr uint32_t kD = fx::kRefPointBlend;
constexpr uint32_t kE = 0x8201CB88;
constexpr uint32_t kG = 0x82000A04;
constexpr uint32_t kH = 0x82000A00;
constexpr uint32_t kI = 0x8201CCE4;
constexpr uint32_t kLaunchLife = 0x82000984;
constexpr uint32_t kLaunchAimLimit = 0x8201B240;
constexpr uint32_t kFlashScaleSpeed = 0x8201CCFC;
constexpr uint32_t kFlashLifeRate = 0x82024144;
constexpr uint32_t kGlowScaleSpeed = 0x82024150;
constexpr uint32_t kGlowLifeRate = 0x820240F0;
constexpr uint32_t kGlowScrollU = 0x8201C998;
// This is the same image float as kG, so both names always read one value.
constexpr uint32_t kGlowScrollV = 0x82000A04;
constexpr uint32_t kSparkSpeed = 0x8202423C;
constexpr uint32_t kSparkAccel = 0x8201D018;
constexpr uint32_t kSparkSize = 0x82024238;
constexpr uint32_t kSparkSizeSpeed = 0x82023F38;
constexpr uint32_t kSparkSpread = 0x8201CE18;
// The common file's data blocks of the sparks and the bonuses, and their data parameters.
constexpr int32_t kSparkData = 11;
constexpr uint32_t kSparkParam = 0x11120;
constexpr int32_t kBonusStreakData = 8;
constexpr uint32_t kBonusStreakParam = 0x11000;
constexpr int32_t kBonusSpriteData = 13;
constexpr uint32_t kBonusSpriteParam = 0x11140;
constexpr int32_t kBonusSpinData = 9;
constexpr uint32_t kBonusSpinParam = 0x11100;
constexpr int16_t kLaunchBlend = 1;
constexpr int32_t kLaunchSparks = 8;
constexpr int32_t kBonusStreaks = 16;
constexpr int32_t kBonusSpinStreaks = 8;

// A colour of a set: four floats of the image by address.
using ImageColour = std::array<uint32_t, 4>;
// The first colour goes to the block's colour_a and the second to its colour_b; both hold
// addresses until ImageVec reads them.
struct ImageColourPair {
  ImageColour colour;
  ImageColour colour_end;
};

// The table's size is also the limit that FxTimelineHelperF checks, so adding a set here widens
// the accepted range by itself.
constexpr std::array<ImageColourPair, 3> kBonusStreakSets = {{
    {{kOne, kOne, kA, kOne}, {kOne, kOne, kB, kOne}},
    {{kOne, kA, kOne, kOne}, {kOne, kB, kC, kOne}},
    {{kA, kOne, kOne, kOne}, {kB, kD, kOne, kOne}},
}};
// The four bursts of bonus G, each in four sets.
constexpr std::array<std::array<ImageColourPair, 4>, 4> kBonusBurstSets = {{
    {{{{kE, kE, kG, kOne}, {kA, kA, kH, kOne}},
      {{kE, kG, kG, kOne}, {kOne, kB, kC, kOne}},
      {{kG, kG, kE, kOne}, {kB, kC, kA, kOne}},
      {{kH, kE, kG, kOne}, {kA, kC, kH, kOne}}}},
    {{{{kB, kB, kE, kOne}, {kE, kE, kG, kOne}},
      {{kOne, kC, kA, kOne}, {kA, kE, kB, kOne}},
      {{kE, kH, kB, kOne}, {kZero, kG, kE, kOne}},
      {{kB, kH, kE, kOne}, {kH, kE, kG, kOne}}}},
    {{{{kC, kC, kB, kD}, {kA, kA, kB, kZero}},
      {{kOne, kA, kOne, kD}, {kOne, kB, kC, kZero}},
      {{kB, kD, kC, kD}, {kB, kD, kA, kZero}},
      {{kC, kD, kB, kD}, {kA, kC, kB, kZero}}}},
    {{{{kH, kH, kE, kD}, {kD, kB, kB, kZero}},
      {{kE, kG, kE, kD}, {kOne, kB, kC, kZero}},
      {{kG, kG, kH, kD}, {kH, kE, kC, kZero}},
      {{kH, kI, kE, kD}, {kB, kH, kE, kZero}}}},
}};

// Reads the four addresses in order into x, y, z and w.
Vec4 ImageVec(const ImageColour& c) {
  return Vec4{FxImageFloat(c[0]), FxImageFloat(c[1]), FxImageFloat(c[2]), FxImageFloat(c[3])};
}

void LaunchColours(FxSpawnAParams& p, const ImageColourPair& pair) {
  p.colour_a = ImageVec(pair.colour);
  p.colour_b = ImageVec(pair.colour_end);
}

template <typename Block>
void LaunchClear(Block& block) {
  // Callers set just the fields they need and rely on the rest being zero, so this has to run
  // before any field is written.
  std::memset(static_cast<void*>(&block), 0, sizeof(Block));
}

// A model block at reference point `point` of the fighter, facing the player's aim (or away from it).
void LaunchModelBlock(FxModelParams& p, uint32_t fighter, int32_t point, uint32_t colour, bool away) {
  LaunchClear(p);
  p.lifetime = FxImageFloat(kLaunchLife);
  p.colour_a = *rex::GuestPtr<Vec4>(colour);
  p.life = FxImageFloat(kOne);
  const uint32_t at = rex::GuestAddressOf(&p.position);
  FighterGetRefPoint(at, fighter, point);
  const uint32_t direction = rex::GuestAddressOf(&p.direction);
  // The anchor call is given the position as its start, so the reference point must be written to
  // the block first. The direction lands straight in the block.
  FxGetPlayerAnchor(direction, at, fighter, FxImageFloat(kLaunchAimLimit));
  if (away) VecNegate(direction);
}

void LaunchModelScale(FxModelParams& p, float size, float growth, float scale) {
  const float one = FxImageFloat(kOne);
  // Size and growth are both multiplied by the caller's scale, so proportions hold over the
  // effect's life: size 2, growth 0.5 and scale 3 give 6 and 1.5 on each axis.
  p.scale = Vec4{size, size, size, one};
  p.scale_speed = Vec4{growth, growth, growth, one};
  VecScaleTo(rex::GuestAddressOf(&p.scale), rex::GuestAddressOf(&p.scale), scale);
  VecScaleTo(rex::GuestAddressOf(&p.scale_speed), rex::GuestAddressOf(&p.scale_speed), scale);
}

float BonusSpread() { return FxImageFloat(fx::kStdSpread); }

// A set the routine's table does not hold is refused.
bool BonusSetKnown(const char* routine, int32_t colour_set, size_t sets) {
  // The helpers ask this before they open an owner scope, so a refused set leaves the spawn window
  // as it was. With 3 sets, 0 to 2 pass while 3 and -1 are logged.
  if (colour_set >= 0 && static_cast<size_t>(colour_set) < sets) return true;
  BattleLog().error("effects: {} has no colour set {}; nothing is spawned", routine, colour_set);
  return false;
}

// The values of a bonus burst: floats of the image by address (kLeftCleared: the field stays 0), its flags
// and its common-file data.
constexpr uint32_t kLeftCleared = 0u;
// The first row of fields holds image addresses, read through BonusValue; flags, data and
// data_param are plain values. The tables below fill the fields by position, so a new or moved
// field means changing every row.
struct BonusBurst {
  uint32_t lifetime, speed, accel, gravity, size, size_speed, size_accel, life, life_rate;
  uint16_t flags;
  int32_t data;
  uint32_t data_param;
};
constexpr BonusBurst kBonusStreakBurst{
    0x8201CF98, 0x82023F88,       0x820241BC,       kZero, kZero, 0x820009F4, kA, kOne, 0x82024244,
    1,          kBonusStreakData, kBonusStreakParam};
// The sprite bursts leave their speed, acceleration and gravity (the first also its size) cleared.
constexpr BonusBurst kBonusSpriteBursts[2] = {
    {0x8201CF98, kLeftCleared, kLeftCleared, kLeftCleared, kLeftCleared, 0x820241C0, 0x82024254, 0x8201B774, 0x820241E4,
     5, kBonusSpriteData, kBonusSpriteParam},
    {0x8201B218, kLeftCleared, kLeftCleared, kLeftCleared, 0x8201B220, 0x82024250, 0x8201D01C, 0x8201B774, 0x820241E4,
     5, kBonusSpriteData, kBonusSpriteParam}};
constexpr BonusBurst kBonusSpinBurst{0x8201D550, 0x820009E4, 0x8202424C, 0x82023F88, 0x82024248,     kA,
                                     0x820241C0, kOne,       0x82023EFC, 1,          kBonusSpinData, kBonusSpinParam};

// Zero is a marker here and not an address, so it is caught before the image is read. kZero
// differs from it: that one is a real address whose float is loaded.
float BonusValue(uint32_t address) { return address == kLeftCleared ? 0.0f : FxImageFloat(address); }

// A cleared block filled with a bonus burst's values at the fighter's reference point.
void BonusBlock(FxSpawnAParams& p, const BonusBurst& b, uint32_t fighter, int32_t point) {
  // FxTimelineHelperG fills one block several times, and clearing it first keeps values of the
  // previous burst out of the next.
  LaunchClear(p);
  p.lifetime = BonusValue(b.lifetime);
  p.speed = BonusValue(b.speed);
  p.acceleration = BonusValue(b.accel);
  p.gravity = BonusValue(b.gravity);
  p.size = BonusValue(b.size);
  p.size_speed = BonusValue(b.size_speed);
  p.size_accel = BonusValue(b.size_accel);
  p.life = BonusValue(b.life);
  p.life_rate = BonusValue(b.life_rate);
  p.blend = kLaunchBlend;
  p.flags = b.flags;
  // The data number is a chunk of the common file; an empty or refused chunk gives 0, which goes
  // into the block unchanged.
  p.data_block = FxGetResource(b.data, kFxCommonRow);
  p.data_param = b.data_param;
  FighterGetRefPoint(rex::GuestAddressOf(&p.origin), fighter, point);
}

}  // namespace

// Looks up the fighter's player index and leaves the rest to the player constructor, so the window
// is written in one place.
FxSpawnOwnerScope::FxSpawnOwnerScope(uint32_t fighter) : FxSpawnOwnerScope(Player{FxFighterAt(fighter).player_index}) {}

FxSpawnOwnerScope::FxSpawnOwnerScope(Player player) {
  FxSpawnContext& context = *gFxSpawnContext;
  context.spawn_owner = 1u;
  context.spawn_id = static_cast<uint32_t>(player.id);
  context.spawn_kind = kFxKindPlayerSubEffect;
}

// Closing writes 0 to the owner word and does not bring back an earlier owner; id and kind keep
// their last values. A scope nested in another therefore closes the outer window too, unless a
// FxSpawnWindowKeep surrounds the inner one.
FxSpawnOwnerScope::~FxSpawnOwnerScope() { gFxSpawnContext->spawn_owner = 0u; }

FxSpawnWindowKeep::FxSpawnWindowKeep()
    : owner_(gFxSpawnContext->spawn_owner), id_(gFxSpawnContext->spawn_id), kind_(gFxSpawnContext->spawn_kind) {}

// Declare the keep before a scope in the same block: locals are destroyed in reverse order, so the
// scope closes the window first and the saved words are written back last.
FxSpawnWindowKeep::~FxSpawnWindowKeep() {
  FxSpawnContext& context = *gFxSpawnContext;
  context.spawn_owner = owner_;
  context.spawn_id = id_;
  context.spawn_kind = kind_;
}

void FxTimelineHelperC(uint32_t fighter, int32_t point, uint32_t colour, float scale) {
  const FxSpawnOwnerScope owner(fighter);
  rex::GuestLocal<FxModelParams> p;
  LaunchModelBlock(*p, fighter, point, colour, true);
  // The flash starts at one image size and grows by its own speed; the glow below uses the same
  // two steps with other values.
  LaunchModelScale(*p, FxImageFloat(kB), FxImageFloat(kFlashScaleSpeed), scale);
  p->life_rate = FxImageFloat(kFlashLifeRate);
  FxSpawnE(p.address());
}

void FxTimelineHelperD(uint32_t fighter, int32_t point, uint32_t colour, float /*unused*/) {
  const FxSpawnOwnerScope owner(fighter);
  rex::GuestLocal<FxSpawnAParams> p;
  LaunchClear(*p);
  p->lifetime = FxImageFloat(kLaunchLife);
  p->speed = FxImageFloat(kSparkSpeed);
  p->acceleration = FxImageFloat(kSparkAccel);
  p->size = FxImageFloat(kSparkSize);
  p->size_speed = FxImageFloat(kSparkSizeSpeed);
  p->size_accel = FxImageFloat(kZero);
  p->colour_a = *rex::GuestPtr<Vec4>(colour);
  p->life = FxImageFloat(kOne);
  // The sparks share the flash's lifetime, life and life rate, so a change to one of those
  // constants alters both effects.
  p->life_rate = FxImageFloat(kFlashLifeRate);
  p->blend = kLaunchBlend;
  p->data_block = FxGetResource(kSparkData, kFxCommonRow);
  p->data_param = kSparkParam;
  const uint32_t at = rex::GuestAddressOf(&p->origin);
  FighterGetRefPoint(at, fighter, point);
  rex::GuestLocal<Vec4> direction;
  FxGetPlayerAnchor(direction.address(), at, fighter, FxImageFloat(kLaunchAimLimit));
  // The direction is a separate vector because FxSpawnA takes it as an argument, unlike the model
  // blocks, which carry their own.
  VecNegate(direction.address());
  FxSpawnA(kLaunchSparks, p.address(), direction.address(), FxImageFloat(kSparkSpread));
}

void FxTimelineHelperE(uint32_t fighter, int32_t point, uint32_t colour, float scale) {
  const FxSpawnOwnerScope owner(fighter);
  rex::GuestLocal<FxModelParams> p;
  LaunchModelBlock(*p, fighter, point, colour, false);
  LaunchModelScale(*p, FxImageFloat(kOne), FxImageFloat(kGlowScaleSpeed), scale);
  p->life_rate = FxImageFloat(kGlowLifeRate);
  p->scroll_speed_u = rex::Load<float>(kGlowScrollU);
  p->scroll_speed_v = rex::Load<float>(kGlowScrollV);
  FxSpawnF(p.address());
}

void FxTimelineHelperF(uint32_t fighter, int32_t point, int32_t colour_set) {
  if (!BonusSetKnown("FxTimelineHelperF", colour_set, kBonusStreakSets.size())) return;
  const FxSpawnOwnerScope owner(fighter);
  rex::GuestLocal<FxSpawnAParams> p;
  BonusBlock(*p, kBonusStreakBurst, fighter, point);
  LaunchColours(*p, kBonusStreakSets[colour_set]);
  // The sets end with kOne in the fourth component, so this must follow LaunchColours, which would
  // otherwise overwrite the zero.
  p->colour_b.w = FxImageFloat(kZero);
  FxSpawnC(kBonusStreaks, p.address(), 0u, BonusSpread());
}

void FxTimelineHelperG(uint32_t fighter, int32_t point, int32_t colour_set) {
  // All four burst tables hold the same number of sets by their type, so checking the first covers
  // the others.
  if (!BonusSetKnown("FxTimelineHelperG", colour_set, kBonusBurstSets[0].size())) return;
  const FxSpawnOwnerScope owner(fighter);
  rex::GuestLocal<FxSpawnAParams> p;
  // The two sprite rows pair with burst tables 0 and 1, and the spin burst below uses tables 2 and
  // 3. In all, the four calls ask for 1 + 1 + 8 + 8 = 18 pieces.
  for (int32_t b = 0; b < 2; ++b) {
    BonusBlock(*p, kBonusSpriteBursts[b], fighter, point);
    LaunchColours(*p, kBonusBurstSets[b][colour_set]);
    FxSpawnA(1, p.address(), 0u, BonusSpread());
  }
  BonusBlock(*p, kBonusSpinBurst, fighter, point);
  // The fourth burst is the third's block in the fourth table's colours.
  for (int32_t b = 2; b < 4; ++b) {
    LaunchColours(*p, kBonusBurstSets[b][colour_set]);
    FxSpawnC(kBonusSpinStreaks, p.address(), 0u, BonusSpread());
  }
}

REX_FUNC_AT(FxTimelineHelperC, 0x82103350);
REX_FUNC_AT(FxTimelineHelperD, 0x82103470);
REX_FUNC_AT(FxTimelineHelperE, 0x821035A0);
REX_FUNC_AT(FxTimelineHelperF, 0x82103C00);
REX_FUNC_AT(FxTimelineHelperG, 0x82103DC8);
