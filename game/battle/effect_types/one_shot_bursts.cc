/*
 * Plays one-shot effects out of constant tables, either at a point the caller gives or at a
 * fighter's reference point. Compile-time builders turn short step descriptions into rows of field
 * offset and value source; colours are kept in separate rows so that one motion can be played in
 * several colour sets. The scaled bursts go through PlaySteps, which hands the steps to the
 * timeline spawner in table order, and three of them end with a sound. The character-coloured and
 * layered bursts carry their origin in their rows and are spawned directly from the fighter. No
 * state is kept here between calls.
 */
#include "game/battle/effect_types/one_shot_bursts.h"

#include <array>
#include <cstddef>
#include <span>

#include "game/battle/battle_log.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fx = qvr1::fx;

// Both spreads are addresses of image floats, not the values themselves. The wide one belongs to
// the streaks of the large burst, the aimed one to the first four steps of the kind 4 burst.
constexpr uint32_t kWideSpread = 0x8201E734;
constexpr uint32_t kAimedSpread = 0x8201B214;
constexpr uint16_t kFade = 4;  // sprites fade from the first colour to the second
constexpr int32_t kEntryPoint = 1;
// Sets are counted from 0, so this is the last of the large burst's three.
constexpr int32_t kEntryColourSet = 2;
constexpr int32_t kBigSound = 42;
constexpr int32_t kBigCSound = 43;
constexpr int32_t kBigDSound = 59;

// A cell of a burst's table: an image float, that float times the scale, or a field left cleared.
struct Cell {
  // An address of 0 in an unscaled cell means there is no float to read.
  uint32_t address;
  bool scaled;
};
// A nil cell still produces a row, one that writes a zero word. The row count therefore stays the
// same whichever cells a step leaves out.
constexpr Cell kNil{0u, false};
constexpr Cell I(uint32_t address) { return {address, false}; }
constexpr Cell X(uint32_t address) { return {address, true}; }
constexpr TimelineRow CellRow(uint16_t at, Cell c) {
  // The scaled test comes first, so a scaled cell keeps its address whatever it is; the zero
  // address has its special meaning for unscaled cells alone. Without that second test a nil cell
  // would be treated as a float at address 0.
  if (c.scaled) return TlScaled(at, c.address);
  return c.address == 0u ? TlWord(at, 0u) : TlImage(at, c.address);
}

// A colour of four image floats; 0 leaves the component cleared.
using Colour = std::array<uint32_t, 4>;
using ColourRows = std::array<TimelineRow, 8>;
// The offset of component `i` of the Vec4 at offset `at`.
constexpr uint16_t ComponentAt(size_t at, size_t i) { return static_cast<uint16_t>(at + i * sizeof(rex::be<float>)); }
// The first four rows write one colour and the last four the other. For i = 2, row 2 writes the
// third component at first_at and row 6 the third component at second_at.
constexpr ColourRows Colours(size_t first_at, size_t second_at, Colour first, Colour second) {
  ColourRows rows{};
  for (size_t i = 0; i < 4; ++i) {
    rows[i] = CellRow(ComponentAt(first_at, i), I(first[i]));
    rows[4 + i] = CellRow(ComponentAt(second_at, i), I(second[i]));
  }
  return rows;
}
// The colour pair of a sprite block and of a streak block.
constexpr ColourRows SpriteColours(Colour first, Colour second) {
  return Colours(offsetof(FxSpawnAParams, colour_a), offsetof(FxSpawnAParams, colour_b), first, second);
}
// The sprite and streak blocks hold their colours at offsets of their own. Rows made for one kind
// would write over other fields of the other kind, so the builder has to match the spawner of the
// step.
constexpr ColourRows StreakColours(Colour first, Colour second) {
  return Colours(offsetof(FxSpawnBParams, colour_a), offsetof(FxSpawnBParams, colour_b), first, second);
}

// A sprite step: motion, size and alpha cells, blend, and its resource in the common or the player row.
struct SpriteStep {
  // The tables below fill these cells by position, so a cell added or moved here shifts the
  // meaning of every sprite step. Life is how long the node lasts; the transparency is alpha and
  // alpha_speed.
  Cell life, speed, accel, gravity, size, size_speed, size_accel, alpha, alpha_speed;
  uint16_t blend;
  int32_t resource;
  // When true, the resource index is looked up in the row of the fighter's player, so the burst
  // must be played with a real fighter. When false, the index is in the common row and no fighter
  // is needed.
  bool player_row;
  uint32_t param;
};
// The names cross over here: the step's life goes to the block's lifetime, while its alpha and
// alpha speed go to the block's life and life_rate. There are no rows for origin or colour,
// because PlaySteps supplies both separately.
constexpr std::array<TimelineRow, 13> SpriteRows(const SpriteStep& s) {
  return {CellRow(offsetof(FxSpawnAParams, lifetime), s.life),
          CellRow(offsetof(FxSpawnAParams, speed), s.speed),
          CellRow(offsetof(FxSpawnAParams, acceleration), s.accel),
          CellRow(offsetof(FxSpawnAParams, gravity), s.gravity),
          CellRow(offsetof(FxSpawnAParams, size), s.size),
          CellRow(offsetof(FxSpawnAParams, size_speed), s.size_speed),
          CellRow(offsetof(FxSpawnAParams, size_accel), s.size_accel),
          CellRow(offsetof(FxSpawnAParams, life), s.alpha),
          CellRow(offsetof(FxSpawnAParams, life_rate), s.alpha_speed),
          TlHalf(offsetof(FxSpawnAParams, blend), s.blend),
          TlHalf(offsetof(FxSpawnAParams, flags), kFade),
          s.player_row ? TlPlayer(offsetof(FxSpawnAParams, data_block), static_cast<uint32_t>(s.resource))
                       : TlCommon(offsetof(FxSpawnAParams, data_block), static_cast<uint32_t>(s.resource)),
          TlWord(offsetof(FxSpawnAParams, data_param), s.param)};
}
// A streak-pair step: life, the distances, their changes and the half widths, alpha and its change.
struct StreakStep {
  // Inner and outer in these cells are the near and far ends in the streak block. As with sprites,
  // life is the node's lifetime and alpha goes to the block's life field.
  Cell life, inner, outer, inner_speed, outer_speed, inner_accel, outer_accel, inner_width, outer_width, alpha,
      alpha_speed;
};
// The streak steps share this one entry of the common row, so they can be played without a
// fighter.
constexpr int32_t kStreakResource = 9;
constexpr uint32_t kStreakParam = 0x11100;
// The blend is written as a full word here but as a half in the sprite rows, since the two blocks
// are laid out differently. The tail of one builder cannot be copied to the other.
constexpr std::array<TimelineRow, 15> StreakRows(const StreakStep& s) {
  return {CellRow(offsetof(FxSpawnBParams, lifetime), s.life),
          CellRow(offsetof(FxSpawnBParams, near_distance), s.inner),
          CellRow(offsetof(FxSpawnBParams, far_distance), s.outer),
          CellRow(offsetof(FxSpawnBParams, near_speed), s.inner_speed),
          CellRow(offsetof(FxSpawnBParams, far_speed), s.outer_speed),
          CellRow(offsetof(FxSpawnBParams, near_accel), s.inner_accel),
          CellRow(offsetof(FxSpawnBParams, far_accel), s.outer_accel),
          CellRow(offsetof(FxSpawnBParams, near_half_width), s.inner_width),
          CellRow(offsetof(FxSpawnBParams, far_half_width), s.outer_width),
          CellRow(offsetof(FxSpawnBParams, life), s.alpha),
          CellRow(offsetof(FxSpawnBParams, life_rate), s.alpha_speed),
          TlCommon(offsetof(FxSpawnBParams, data_block), kStreakResource),
          TlWord(offsetof(FxSpawnBParams, data_param), kStreakParam),
          TlWord(offsetof(FxSpawnBParams, blend), 1u),
          TlHalf(offsetof(FxSpawnBParams, flags), 1u)};
}

using S = TimelineSpawner;

// One step of a one-shot burst: the spawner's burst and its colour rows by colour set (one set but for the
// large burst).
template <size_t Sets>
struct Step {
  // The rows in this burst hold motion, resource and blend but no colour; a burst played without
  // its colour rows would lack them.
  TimelineBurst burst;
  // Indexed by the colour set given to PlaySteps, so the sets must stand in the same order in
  // every step of a table.
  std::array<ColourRows, Sets> colours;
};

// The number of sets and the number of steps are deduced from the table, so one loop serves bursts
// of any length. The set index is not checked here: it must be below Sets, and the caller has to
// make sure of it.
template <size_t Sets, size_t N>
void PlaySteps(const std::array<Step<Sets>, N>& steps, size_t set, uint32_t position, uint32_t axis, uint32_t fighter,
               float scale) {
  for (const Step<Sets>& step : steps) {
    // The position is handed over as a list of one point, so the whole step starts from the same
    // place. It is passed again for each step and must stay valid until the loop is done. An axis
    // of 0 is what the bursts without a direction pass.
    TimelineBurstSpawnAt(step.burst, {{rex::GuestPtr<Vec4>(position), 1}, axis, step.colours[set]}, fighter, scale);
  }
}

// The large burst.
constexpr uint32_t kBigParam = 0x11130;
// This entry and its parameter are used by the kind 3 burst as well, so replacing the resource
// changes both effects.
constexpr int32_t kBigResource = 12;
// The cells run life, speed, acceleration, gravity, size, size speed, size acceleration, alpha,
// alpha speed; then come blend, resource, row choice and parameter. Life and the two alpha cells
// are unscaled in all the sprite steps, so a burst played at scale 2 moves and grows more but
// lasts and fades exactly as at scale 1.
constexpr auto kBig1 =
    SpriteRows({I(0x8201E8AC), X(0x82024158), X(0x8201CC54), X(0x820009E8), X(0x8201CB40), X(0x8201CB88), X(0x820241A4),
                I(0x8201B774), I(0x82024214), 0, kBigResource, false, kBigParam});
// The nil cell is the size acceleration, so these sprites change size at a steady rate.
constexpr auto kBig2 = SpriteRows({I(0x8201E8AC), X(0x82024200), X(0x820241B0), X(0x820241FC), X(0x8201B6D4),
                                   X(0x820241F8), kNil, I(kTlOne), I(0x820241F4), 0, kBigResource, false, kBigParam});
constexpr auto kBig3 =
    SpriteRows({I(0x8201E8AC), X(0x8202403C), X(0x820241F0), X(0x820241EC), X(0x8201B6D4), X(0x820007D4), X(0x820241E8),
                I(kTlOne), I(0x820241E4), 1, kBigResource, false, kBigParam});
// The nil cell is the acceleration; gravity is still given, so the sprites are pulled while their
// own speed is not changed.
constexpr auto kBig4 = SpriteRows({I(0x820241BC), X(0x8201CB90), kNil, X(0x820240F4), X(0x820241E0), X(0x820241DC),
                                   X(0x820241D8), I(0x820009F4), I(0x820241D4), 1, kBigResource, false, kBigParam});
// Gravity, size speed and size acceleration are nil, so these sprites keep the size they start
// with and are slowed or driven by the acceleration alone.
constexpr auto kBig5 = SpriteRows({I(0x820241BC), X(0x820007D0), X(0x82024148), kNil, X(0x820241D0), kNil, kNil,
                                   I(0x82023F7C), I(0x820240F0), 1, kBigResource, false, kBigParam});
// The streaks do not scale: their cells are plain image floats.
constexpr auto kBig6 = StreakRows({I(0x82000984), I(kTlZero), I(0x8201CB40), I(0x82023F34), I(0x820241C0), kNil, kNil,
                                   I(0x8201CB88), I(0x820009FC), I(0x820009F4), I(0x82024144)});
// One play gives 18 sprites (3, 3, 6, 2 and 4) and 8 streaks. The three colour sets share the
// motion rows, so a change of speed or size affects all of them, while a new set needs an entry in
// each step. The number of sets in this table is also the limit FxTimelineBig checks against.
constexpr std::array<Step<3>, 6> kBigSteps = {{
    {{S::kSprites, 3, kBig1},
     {SpriteColours({0x8201B774, 0x82000978, 0x8201B1EC, kTlOne}, {0x8201B774, 0x82000978, 0x8201B1EC, kTlOne}),
      SpriteColours({0x8201B774, 0x82000978, 0x820009F8, kTlOne}, {0x8201B774, 0x82000978, 0x8201B1EC, kTlOne}),
      SpriteColours({0x820009F8, 0x82000978, 0x82000978, kTlOne}, {0x8201B774, 0x82000978, 0x8201B1EC, kTlOne})}},
    {{S::kSprites, 3, kBig2},
     {SpriteColours({0x820007D4, 0x82024210, 0x8202420C, kTlOne}, {0x82000A04, 0x82000A04, 0x8201B770, kTlOne}),
      SpriteColours({0x820009F8, 0x82024208, 0x82024204, kTlOne}, {0x820007D4, kTlZero, kTlZero, kTlOne}),
      SpriteColours({0x820009FC, 0x82024210, 0x82024204, kTlOne}, {0x82000A04, 0x82000A04, 0x8201B770, kTlOne})}},
    {{S::kSprites, 6, kBig3},
     {SpriteColours({kTlOne, 0x82000978, 0x820009FC, kTlOne}, {kTlOne, 0x82000978, 0x820009FC, kTlOne}),
      SpriteColours({kTlOne, 0x8201B1EC, 0x8201B774, kTlOne}, {kTlOne, kTlZero, kTlZero, kTlOne}),
      SpriteColours({0x820009FC, 0x8201B1EC, kTlOne, kTlOne}, {0x82000A04, 0x82000A04, 0x820007D4, kTlOne})}},
    {{S::kSprites, 2, kBig4},
     {SpriteColours({kTlOne, 0x82000978, 0x820009FC, kTlOne}, {kTlOne, 0x82000A04, 0x82000A04, kTlOne}),
      SpriteColours({kTlOne, 0x8201B1EC, 0x8201B1EC, kTlOne}, {kTlOne, kTlZero, 0x82000978, kTlOne}),
      SpriteColours({0x82000A00, 0x8201B1EC, 0x8201B774, kTlOne}, {0x82000A04, 0x82000A04, kTlOne, kTlOne})}},
    {{S::kSprites, 4, kBig5},
     {SpriteColours({kTlOne, kTlOne, 0x82000978, kTlOne}, {kTlOne, 0x820009F8, 0x82000A04, kTlOne}),
      SpriteColours({kTlOne, 0x8201B1EC, kTlOne, kTlOne}, {kTlOne, kTlZero, 0x820007D4, kTlOne}),
      SpriteColours({0x820009FC, 0x8201B1EC, kTlOne, kTlOne}, {0x82000A04, 0x8201CB88, kTlOne, kTlOne})}},
    {{S::kStreaks, 8, kBig6, kWideSpread, true},
     {StreakColours({0x820007D4, 0x820007D4, 0x82000A00, kTlOne}, {0x820007D4, 0x820007D4, 0x82000A00, 0x820007D4}),
      StreakColours({kTlOne, 0x820007D4, 0x820007D4, kTlOne}, {0x82000978, 0x820007D4, 0x8201B1EC, 0x820007D4}),
      StreakColours({0x82000A00, 0x820007D4, 0x820007D4, kTlOne}, {0x82000A00, 0x820007D4, 0x8201B1EC, 0x820007D4})}},
}};

// The hit burst of kind 4: the first four steps along the axis.
constexpr auto kB1 = SpriteRows({I(0x8201CF98), X(0x820009FC), X(0x8201CBE0), X(0x820007D0), X(0x82000D70),
                                 X(0x820009FC), kNil, I(0x820009F4), I(0x820240F0), 0, 0, true, 0x14200});
// This step and the sixth use entry 1 of the player's row; the sixth stays in place where this one
// is thrown outward.
constexpr auto kB2 = SpriteRows({I(0x8201CF98), X(0x82000978), X(0x8202421C), X(0x820009E0), X(0x82023F00),
                                 X(0x82024148), kNil, I(kTlOne), I(0x8201D01C), 0, 1, true, 0x14210});
// This step alone in the burst takes its resource from the common row. The other six use the
// player's row, which is why the burst needs a fighter.
constexpr auto kB3 = SpriteRows({I(0x8201CF98), X(0x8201CA40), kNil, X(0x82000D6C), X(0x820007D0), kNil, kNil,
                                 I(kTlOne), I(0x8201D01C), 0, 11, false, 0x11120});
constexpr auto kB4 = SpriteRows({I(0x8201CF98), X(0x8201CB88), kNil, kNil, X(0x82000984), X(0x8201CCF8), kNil,
                                 I(0x8201B1EC), I(0x82024150), 1, 2, true, 0x14220});
// The size speed is nil but the size acceleration is not, so the change of size begins at rest and
// builds up.
constexpr auto kB5 = SpriteRows({I(0x8201D5B0), X(0x820009FC), X(0x82023EFC), X(0x820009AC), X(0x8201B19C), kNil,
                                 X(0x8201C994), I(0x82000978), I(0x82024218), 1, 2, true, 0x14220});
// Speed, acceleration and gravity are all nil: the sprite stays at the burst's position and
// changes through its size, colour and alpha.
constexpr auto kB6 = SpriteRows({I(0x8201CF98), kNil, kNil, kNil, X(0x8201B19C), X(0x8201CB88), kNil, I(kTlOne),
                                 I(0x82024144), 1, 1, true, 0x14210});
// This step shares its picture with the fourth and fifth; it differs from the fifth in using a
// steady size speed in place of a size acceleration.
constexpr auto kB7 = SpriteRows({I(0x8201D5B0), X(0x820009FC), X(0x82023EFC), X(0x8201CCF0), X(0x8201B19C),
                                 X(0x82000A00), kNil, I(kTlOne), I(0x82024150), 1, 2, true, 0x14220});
// The first four steps carry the aimed spread and the flag beside it and give 17 sprites; the last
// three carry neither and add 11. The fourth colour component is the 0 address throughout, so it
// is written as zero, where the large burst gives a float for it. The fifth and seventh steps
// start black and share a second colour.
constexpr std::array<Step<1>, 7> kBigBSteps = {{
    {{S::kSprites, 4, kB1, kAimedSpread, true},
     {SpriteColours({0x8201B774, kTlOne, 0x820009FC, 0}, {0x820009FC, 0x82000978, 0x82000A04, 0})}},
    {{S::kSprites, 4, kB2, kAimedSpread, true},
     {SpriteColours({0x8201B774, kTlOne, 0x820009FC, 0}, {0x820009FC, 0x82000978, 0x82000A04, 0})}},
    {{S::kSprites, 6, kB3, kAimedSpread, true},
     {SpriteColours({0x8201B774, kTlOne, 0x820009FC, 0}, {0x8201B1EC, 0x820009F8, 0x8201CB88, 0})}},
    {{S::kSprites, 3, kB4, kAimedSpread, true},
     {SpriteColours({0x820007D4, 0x8201B1EC, kTlZero, 0}, {0x82000A04, 0x820007D4, kTlZero, 0})}},
    {{S::kSprites, 6, kB5}, {SpriteColours({kTlZero, kTlZero, kTlZero, 0}, {0x82000978, kTlOne, 0x8201B1EC, 0})}},
    {{S::kSprites, 1, kB6},
     {SpriteColours({0x82000978, kTlOne, 0x820009FC, 0}, {0x82000A00, 0x820007D4, 0x8201CB88, 0})}},
    {{S::kSprites, 4, kB7}, {SpriteColours({kTlZero, kTlZero, kTlZero, 0}, {0x82000978, kTlOne, 0x8201B1EC, 0})}},
}};

// The hit burst of kind 3: its streaks scale too.
constexpr auto kC1 = StreakRows({I(0x82000984), X(kTlZero), X(0x8201CB40), X(0x82023F34), X(0x820241C0), X(0x82000A00),
                                 X(0x82000A04), X(0x8201CB88), X(0x820009FC), I(0x820009F4), I(0x82024144)});
// This step and the three after it use the large burst's common resource, so the kind 3 burst can
// be played without a fighter.
constexpr auto kC2 =
    SpriteRows({I(0x82024228), X(0x820009FC), X(0x8201CC54), X(0x82023F38), X(0x8201B19C), X(0x820009D4), X(0x820241A4),
                I(0x8201B774), I(0x82024214), 0, kBigResource, false, kBigParam});
constexpr auto kC3 = SpriteRows({I(0x8201E8AC), X(0x820009F8), X(0x8201D018), X(0x820241FC), X(0x8201B6D4),
                                 X(0x820241F8), kNil, I(0x820009F4), I(0x82023EFC), 0, kBigResource, false, kBigParam});
// This step and the next use blend 1, where the two sprite steps before them use 0.
constexpr auto kC4 =
    SpriteRows({I(0x8201CF98), X(0x8201B898), X(0x820241B0), X(0x820240F4), X(0x8201CB40), X(0x820007D4), X(0x820241E8),
                I(kTlOne), I(0x820241D4), 1, kBigResource, false, kBigParam});
constexpr auto kC5 = SpriteRows({I(0x8201CF98), X(0x82024224), kNil, X(0x82024148), X(0x82000984), X(0x8201CB88),
                                 X(0x820241D8), I(kTlOne), I(0x82024220), 1, kBigResource, false, kBigParam});
// The streaks come first, 4 of them, followed by 11 sprites (2, 1, 6 and 2). Their two colours
// differ in the fourth component alone, which ends at zero. Their inner distance is a scaled zero,
// so it remains zero at any scale while the outer end moves out. No step carries a spread, which
// fits a burst played with axis 0.
constexpr std::array<Step<1>, 5> kBigCSteps = {{
    {{S::kStreaks, 4, kC1},
     {StreakColours({0x820007D4, 0x8201CB88, 0x82000A00, 0x820007D4}, {0x820007D4, 0x8201CB88, 0x82000A00, kTlZero})}},
    {{S::kSprites, 2, kC2},
     {SpriteColours({0x8201CCFC, 0x82000A04, 0x82000A04, 0}, {0x8201B1EC, 0x8201B1EC, 0x8201B1EC, 0})}},
    {{S::kSprites, 1, kC3},
     {SpriteColours({0x82000A04, 0x82000A04, 0x82000A04, 0}, {0x8201CB88, kTlZero, 0x82000A04, 0})}},
    {{S::kSprites, 6, kC4}, {SpriteColours({kTlOne, 0x8201B1EC, 0x820009FC, 0}, {kTlOne, kTlZero, kTlZero, 0})}},
    {{S::kSprites, 2, kC5}, {SpriteColours({kTlOne, 0x82000978, 0x820009FC, 0}, {kTlOne, kTlZero, kTlZero, 0})}},
}};

// The burst in a player's resources.
constexpr uint32_t kDParam = 0x14100;
// The four sprite steps use entry 0 of the player's row, so the look of the burst depends on whose
// fighter is passed. The scaled zero for the size acceleration gives the same result as a nil
// cell.
constexpr auto kD1 = SpriteRows({I(0x8201E8AC), X(0x820240AC), X(0x820241B0), X(0x820241FC), X(0x82000D6C),
                                 X(0x820241F8), X(kTlZero), I(kTlOne), I(0x820241F4), 0, 0, true, kDParam});
constexpr auto kD2 = SpriteRows({I(0x8201E8AC), X(0x82024158), X(0x8201CC54), X(0x82023F38), X(0x82000D6C),
                                 X(0x8201CB88), X(0x820241A4), I(0x8201B774), I(0x82024214), 0, 0, true, kDParam});
constexpr auto kD3 = SpriteRows({I(0x8201CF98), X(0x8201CA40), X(0x82024148), X(0x820240F4), X(0x820009E0),
                                 X(0x820007D4), X(0x820241E8), I(kTlOne), I(0x820241D4), 1, 0, true, kDParam});
constexpr auto kD4 = SpriteRows({I(0x8201CF98), X(0x8201CB90), X(kTlZero), X(0x820240F4), X(0x82000984), X(0x8201CB88),
                                 X(0x820241D8), I(kTlOne), I(0x82024220), 1, 0, true, kDParam});
// These are the same floats as the kind 3 burst's streaks, but unscaled in every cell. A burst
// played at scale 2 therefore has larger, faster sprites around streaks of unchanged length and
// width.
constexpr auto kD5 = StreakRows({I(0x82000984), I(kTlZero), I(0x8201CB40), I(0x82023F34), I(0x820241C0), I(0x82000A00),
                                 I(0x82000A04), I(0x8201CB88), I(0x820009FC), I(0x820009F4), I(0x82024144)});
// One play gives 34 sprites (12, 8, 12 and 2) and 10 streaks, the largest number of nodes among
// the scaled bursts. The streak colours again differ in the fourth component alone.
constexpr std::array<Step<1>, 5> kBigDSteps = {{
    {{S::kSprites, 12, kD1},
     {SpriteColours({0x820007D4, 0x82024210, 0x8202420C, 0}, {0x82000A04, 0x82000A04, 0x8201B770, 0})}},
    {{S::kSprites, 8, kD2},
     {SpriteColours({0x8201CCFC, 0x82024154, kTlZero, 0}, {0x82024234, 0x82024230, 0x8202422C, 0})}},
    {{S::kSprites, 12, kD3}, {SpriteColours({kTlOne, 0x82000978, 0x820009FC, 0}, {kTlOne, 0x82000A04, 0x82000A04, 0})}},
    {{S::kSprites, 2, kD4}, {SpriteColours({kTlOne, 0x82000978, 0x820009FC, 0}, {kTlOne, 0x82000A04, 0x82000A04, 0})}},
    {{S::kStreaks, 10, kD5},
     {StreakColours({0x820007D4, 0x820009FC, 0x82000A00, 0x820007D4}, {0x820007D4, 0x820009FC, 0x82000A00, kTlZero})}},
}};

// The character-coloured bursts: their rows, then the colours of character 17 or 18.
constexpr int16_t kColouredFirst = 17;
// The bursts below take their origin from this point through a row, so they need a fighter rather
// than a position.
constexpr uint32_t kColouredPoint = 1;
constexpr int32_t kColouredCount = 8;
// This table has no colour rows. It serves as the base for the two tinted tables and is also
// played as it stands for characters other than 17 and 18.
constexpr std::array kSparks = {TlPoint(offsetof(FxSpawnAParams, origin), kColouredPoint),
                                TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CE18),
                                TlImage(offsetof(FxSpawnAParams, speed), 0x8201B1EC),
                                TlImage(offsetof(FxSpawnAParams, size), 0x8201B220),
                                TlImage(offsetof(FxSpawnAParams, size_speed), kTlOne),
                                TlImage(offsetof(FxSpawnAParams, life), 0x8201B1EC),
                                TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024190),
                                TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                TlHalf(offsetof(FxSpawnAParams, flags), 0),
                                TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                                TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120)};
// The y and z values match each other in both the scale and its speed, so the model keeps an even
// cross-section while its x side changes at another rate.
constexpr std::array kModels = {TlPoint(offsetof(FxModelParams, position), kColouredPoint),
                                TlImage(offsetof(FxModelParams, lifetime), 0x8201B790),
                                TlImage(offsetof(FxModelParams, spin_speed), 0x820009F0),
                                TlImage(offsetof(FxModelParams, scale.x), 0x820241C0),
                                TlImage(offsetof(FxModelParams, scale.y), 0x8201B1EC),
                                TlImage(offsetof(FxModelParams, scale.z), 0x8201B1EC),
                                TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                                TlImage(offsetof(FxModelParams, scale_speed.x), 0x82024140),
                                TlImage(offsetof(FxModelParams, scale_speed.y), 0x8201CB90),
                                TlImage(offsetof(FxModelParams, scale_speed.z), 0x8201CB90),
                                TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                                TlImage(offsetof(FxModelParams, life), kTlOne),
                                TlImage(offsetof(FxModelParams, life_rate), 0x82023EFC),
                                TlWord(offsetof(FxModelParams, frame), 2),
                                TlHalf(offsetof(FxModelParams, blend), 1),
                                TlHalf(offsetof(FxModelParams, flags), 4)};
// The first three components of a block's two colours.
template <typename Block>
constexpr std::array<TimelineRow, 6> Tint(std::array<uint32_t, 3> first, std::array<uint32_t, 3> second) {
  // The offsets come from the block type given, so the same tint can be made for sprites or for
  // models. The type must match the table the tint is joined to, because a row holds a bare offset
  // and nothing would catch a mismatch.
  constexpr size_t first_at = offsetof(Block, colour_a);
  constexpr size_t second_at = offsetof(Block, colour_b);
  return {TlImage(ComponentAt(first_at, 0), first[0]),   TlImage(ComponentAt(first_at, 1), first[1]),
          TlImage(ComponentAt(first_at, 2), first[2]),   TlImage(ComponentAt(second_at, 0), second[0]),
          TlImage(ComponentAt(second_at, 1), second[1]), TlImage(ComponentAt(second_at, 2), second[2])};
}
// The join puts the 6 tint rows after the 11 base rows, 17 in all. No base row writes a colour, so
// the two parts do not compete for a field. Character 17's tints hold blue at one in both colours.
constexpr auto kSparks17 =
    TlJoin(kSparks, Tint<FxSpawnAParams>({0x8201B1EC, 0x820009F8, kTlOne}, {kTlZero, 0x82000A04, kTlOne}));
// Character 18's tints hold red at one in both colours, in the models below as well as here.
constexpr auto kSparks18 =
    TlJoin(kSparks, Tint<FxSpawnAParams>({kTlOne, 0x8201B1EC, 0x820009F8}, {kTlOne, 0x82000A04, kTlZero}));
constexpr auto kModels17 =
    TlJoin(kModels, Tint<FxModelParams>({0x820009F8, 0x82000978, kTlOne}, {0x82000A04, 0x8201CB88, kTlOne}));
constexpr auto kModels18 =
    TlJoin(kModels, Tint<FxModelParams>({kTlOne, 0x820009F8, 0x82000978}, {kTlOne, 0x8201CB88, 0x82000A04}));
// By character: 17, 18, then any other.
constexpr std::array<TimelineBurst, 3> kColouredSparks = {{
    {S::kSprites, kColouredCount, kSparks17},
    {S::kSprites, kColouredCount, kSparks18},
    {S::kSprites, kColouredCount, kSparks},
}};
// The order must be the same as in the spark table, since PlayColoured uses one row number for
// either.
constexpr std::array<TimelineBurst, 3> kColouredModels = {{
    {S::kModels, kColouredCount, kModels17},
    {S::kModels, kColouredCount, kModels18},
    {S::kModels, kColouredCount, kModels},
}};

// The fighter's burst of `bursts` owned by its player; the caller's spawn window is kept.
void PlayColoured(const std::array<TimelineBurst, 3>& bursts, uint32_t fighter) {
  const int32_t character = FxFighterAt(fighter).character;
  // Character 17 gives row 0, 18 gives row 1 and any other number, such as 5, gives row 2, so the
  // index always lies within the three bursts.
  const size_t row = character == kColouredFirst ? 0 : character == kColouredFirst + 1 ? 1 : 2;
  // Both guards have to be alive while the burst spawns. They are destroyed in reverse order, so
  // the owner set for this fighter is dropped first and the kept window is dealt with last;
  // swapping the two lines would swap that.
  const FxSpawnWindowKeep keep;
  const FxSpawnOwnerScope owner(fighter);
  TimelineBurstSpawn(bursts[row], fighter);
}

// The five-layer burst at reference point 14.
constexpr uint32_t kLayerPoint = 14;
// There is a size speed and a size acceleration but no row for the size itself.
constexpr std::array kLayer1 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x820241BC),
                                TlImage(offsetof(FxSpawnAParams, size_speed), 0x82023F88),
                                TlImage(offsetof(FxSpawnAParams, size_accel), 0x82023EFC),
                                TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x8201CB88),
                                TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x82000A04),
                                TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201B1EC),
                                TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000A04),
                                TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A00),
                                TlImage(offsetof(FxSpawnAParams, life), 0x820009F4),
                                TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                                TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                TlHalf(offsetof(FxSpawnAParams, flags), 5),
                                TlCommon(offsetof(FxSpawnAParams, data_block), 13),
                                TlWord(offsetof(FxSpawnAParams, data_param), 0x00011140),
                                TlPoint(offsetof(FxSpawnAParams, origin), kLayerPoint)};
// Timing, size acceleration, second colour, alpha, blend and flags are the same as in the first
// layer. This one has a starting size, begins black and uses another common resource, so the two
// can be told apart while they run together.
constexpr std::array kLayer2 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x820241BC),
                                TlImage(offsetof(FxSpawnAParams, size), 0x8201C588),
                                TlImage(offsetof(FxSpawnAParams, size_speed), 0x8201B774),
                                TlImage(offsetof(FxSpawnAParams, size_accel), 0x82023EFC),
                                TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                                TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201B1EC),
                                TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000A04),
                                TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A00),
                                TlImage(offsetof(FxSpawnAParams, life), 0x820009F4),
                                TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                                TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                TlHalf(offsetof(FxSpawnAParams, flags), 5),
                                TlCommon(offsetof(FxSpawnAParams, data_block), 10),
                                TlWord(offsetof(FxSpawnAParams, data_param), 0x00011110),
                                TlPoint(offsetof(FxSpawnAParams, origin), kLayerPoint)};
// The flags are the value of kFade alone, and both colours are given for the sprites to pass
// between.
constexpr std::array kLayer3 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                                TlImage(offsetof(FxSpawnAParams, size), 0x82000D6C),
                                TlImage(offsetof(FxSpawnAParams, size_speed), 0x82024148),
                                TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlOne),
                                TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000978),
                                TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlOne),
                                TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x82000978),
                                TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000A00),
                                TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x8201B1EC),
                                TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                                TlImage(offsetof(FxSpawnAParams, life_rate), 0x8201D01C),
                                TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                TlHalf(offsetof(FxSpawnAParams, flags), 4),
                                TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                                TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120),
                                TlPoint(offsetof(FxSpawnAParams, origin), kLayerPoint)};
// The flags are 0, without kFade, and just the first colour has rows. Lifetime, alpha, fade rate
// and resource are those of the third layer, so the two fade out together.
constexpr std::array kLayer4 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                                TlImage(offsetof(FxSpawnAParams, size), 0x8201B19C),
                                TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x8201B1EC),
                                TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000A04),
                                TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x8201CB88),
                                TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                                TlImage(offsetof(FxSpawnAParams, life_rate), 0x8201D01C),
                                TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                TlHalf(offsetof(FxSpawnAParams, flags), 0),
                                TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                                TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120),
                                TlPoint(offsetof(FxSpawnAParams, origin), kLayerPoint)};
// These offsets are of the spin-streak block, so the table may be used with that spawner and no
// other. The fourth colour component is one in the first colour and zero in the second.
constexpr std::array kLayer5 = {TlImage(offsetof(FxSpawnCParams, lifetime), 0x82000984),
                                TlImage(offsetof(FxSpawnCParams, spin_speed), 0x820007D0),
                                TlImage(offsetof(FxSpawnCParams, length), 0x820241BC),
                                TlImage(offsetof(FxSpawnCParams, near_half_width), 0x82000A00),
                                TlImage(offsetof(FxSpawnCParams, far_half_width), 0x82000A00),
                                TlImage(offsetof(FxSpawnCParams, colour_a.x), 0x820007D4),
                                TlImage(offsetof(FxSpawnCParams, colour_a.y), kTlZero),
                                TlImage(offsetof(FxSpawnCParams, colour_a.z), 0x8201CB88),
                                TlImage(offsetof(FxSpawnCParams, colour_a.w), kTlOne),
                                TlImage(offsetof(FxSpawnCParams, colour_b.x), kTlOne),
                                TlImage(offsetof(FxSpawnCParams, colour_b.y), 0x820009FC),
                                TlImage(offsetof(FxSpawnCParams, colour_b.z), 0x820009FC),
                                TlImage(offsetof(FxSpawnCParams, colour_b.w), kTlZero),
                                TlImage(offsetof(FxSpawnCParams, life), kTlOne),
                                TlImage(offsetof(FxSpawnCParams, life_rate), 0x820240F0),
                                TlHalf(offsetof(FxSpawnCParams, blend), 1),
                                TlHalf(offsetof(FxSpawnCParams, flags), 1),
                                TlCommon(offsetof(FxSpawnCParams, data_block), 8),
                                TlWord(offsetof(FxSpawnCParams, data_param), 0x00011000),
                                TlPoint(offsetof(FxSpawnCParams, origin), kLayerPoint)};
// One play gives 5 sprites (1, 1, 2 and 1) and 8 spin streaks. The spawner named in an entry must
// be the one whose block the rows were built for.
constexpr std::array<TimelineBurst, 5> kLayers = {{
    {S::kSprites, 1, kLayer1},
    {S::kSprites, 1, kLayer2},
    {S::kSprites, 2, kLayer3},
    {S::kSprites, 1, kLayer4},
    {S::kSpinStreaks, 8, kLayer5},
}};

// The bursts that read no fighter resolve no player row.
constexpr uint32_t kNoFighter = 0u;

}  // namespace

void FxTimelineBig(uint32_t position, uint32_t axis, int32_t colour_set, float scale) {
  // The limit is read from the table, so 0, 1 and 2 pass, while -1 and 3 are logged and leave
  // before anything is spawned or heard. The negative test comes before the cast, which would turn
  // -1 into a very large number. PlaySteps relies on this check.
  if (colour_set < 0 || static_cast<size_t>(colour_set) >= kBigSteps[0].colours.size()) {
    BattleLog().error("effects: the large burst has no colour set {}; nothing is spawned", colour_set);
    return;
  }
  // The steps of this burst use common resources throughout, so it can run with no fighter.
  PlaySteps(kBigSteps, static_cast<size_t>(colour_set), position, axis, kNoFighter, scale);
  FighterPlaySound(0u, kBigSound);
}

void FxTimelineBigB(uint32_t position, uint32_t axis, uint32_t fighter, float scale) {
  // The one colour set is number 0. The fighter is passed on because most of the steps look up
  // their resource in its player's row. No sound is played here, unlike in the other three scaled
  // bursts.
  PlaySteps(kBigBSteps, 0, position, axis, fighter, scale);
}

// The parameters are the same as those of FxTimelineBigB, so both can be called alike; the axis
// and fighter are ignored and a caller may pass anything for them.
void FxTimelineBigC(uint32_t position, uint32_t /*axis*/, uint32_t /*fighter*/, float scale) {
  PlaySteps(kBigCSteps, 0, position, 0u, kNoFighter, scale);
  FighterPlaySound(0u, kBigCSound);
}

void FxTimelineBigD(uint32_t position, uint32_t fighter, float scale) {
  // The fighter decides whose resources the sprites use and has no influence on the place, which
  // is the position alone.
  PlaySteps(kBigDSteps, 0, position, 0u, fighter, scale);
  FighterPlaySound(0u, kBigDSound);
}

// Differs from FxTimelineHelperB in nothing but the table; the choice by character and the
// ownership are shared through PlayColoured.
void FxTimelineHelperA(uint32_t fighter) { PlayColoured(kColouredSparks, fighter); }

void FxTimelineHelperB(uint32_t fighter) { PlayColoured(kColouredModels, fighter); }

void FxTimelineHelperJ(uint32_t fighter) {
  // No owner is set and no window is kept here, so the layers spawn under whatever the caller has
  // in force. The fighter supplies reference point 14 for all five.
  for (const TimelineBurst& layer : kLayers) TimelineBurstSpawn(layer, fighter);
}

void FxEntryBigDAtPoint1(uint32_t fighter) {
  rex::GuestLocal<Vec4> point;
  FighterGetRefPoint(point.address(), fighter, kEntryPoint);
  // The burst appears at this fighter's point but is drawn with the opponent's resources: the
  // opponent's player index is turned back into that player's fighter, and it is this fighter that
  // FxTimelineBigD receives. Passing the original fighter would pick the wrong player's row.
  const FighterWork& opponent = FxFighterAt(FxFighterAt(fighter).opponent);
  FxTimelineBigD(point.address(), FxFighterOf(opponent.player_index), fx::FxImageFloat(fx::kImageOne));
}

void FxEntryBigAtPoint1(uint32_t fighter) {
  rex::GuestLocal<Vec4> point;
  FighterGetRefPoint(point.address(), fighter, kEntryPoint);
  // The fixed colour set lies within the table, so the error path of FxTimelineBig is not taken.
  // No axis is given, and the fighter is needed for nothing beyond the point.
  FxTimelineBig(point.address(), 0u, kEntryColourSet, fx::FxImageFloat(fx::kImageOne));
}

REX_FUNC_AT(FxTimelineBig, 0x82101BE8);
REX_FUNC_AT(FxTimelineBigB, 0x82102468);
REX_FUNC_AT(FxTimelineBigC, 0x821029C0);
REX_FUNC_AT(FxTimelineBigD, 0x82102E80);
REX_FUNC_AT(FxTimelineHelperA, 0x82101908);
REX_FUNC_AT(FxTimelineHelperB, 0x82101A70);
REX_FUNC_AT(FxTimelineHelperJ, 0x82100CB0);
REX_FUNC_AT(FxEntryBigDAtPoint1, 0x82105140);
REX_FUNC_AT(FxEntryBigAtPoint1, 0x82105210);
