#include "game/battle/effect_types/one_shot_bursts.h"

#include <array>
#include <span>

#include "game/battle/battle_log.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fx = qvr1::fx;

constexpr uint32_t kWideSpread = 0x8201E734;
constexpr uint32_t kAimedSpread = 0x8201B214;
constexpr uint16_t kFade = 4;  // sprites fade from the first colour to the second
constexpr int32_t kEntryPoint = 1;
constexpr int32_t kEntryColourSet = 2;
constexpr int32_t kBigSound = 42;
constexpr int32_t kBigCSound = 43;
constexpr int32_t kBigDSound = 59;

// A cell of a burst's table: an image float, that float times the scale, or a field left cleared.
struct Cell {
  uint32_t address;
  bool scaled;
};
constexpr Cell kNil{0u, false};
constexpr Cell I(uint32_t address) { return {address, false}; }
constexpr Cell X(uint32_t address) { return {address, true}; }
constexpr TimelineRow CellRow(uint16_t at, Cell c) {
  if (c.scaled) return TlScaled(at, c.address);
  return c.address == 0u ? TlWord(at, 0u) : TlImage(at, c.address);
}

// A colour of four image floats; 0 leaves the component cleared.
using Colour = std::array<uint32_t, 4>;
using ColourRows = std::array<TimelineRow, 8>;
constexpr ColourRows Colours(uint16_t at, Colour first, Colour second) {
  ColourRows rows{};
  for (uint16_t i = 0; i < 4; ++i) {
    rows[i] = CellRow(static_cast<uint16_t>(at + 4 * i), I(first[i]));
    rows[4 + i] = CellRow(static_cast<uint16_t>(at + 16 + 4 * i), I(second[i]));
  }
  return rows;
}
// The colour pair of a sprite block (+48, +64) and of a streak block (+64, +80).
constexpr ColourRows SpriteColours(Colour first, Colour second) { return Colours(48, first, second); }
constexpr ColourRows StreakColours(Colour first, Colour second) { return Colours(64, first, second); }

// A sprite step: motion, size and alpha cells, blend, and its resource in the common or the player row.
struct SpriteStep {
  Cell life, speed, accel, gravity, size, size_speed, size_accel, alpha, alpha_speed;
  uint16_t blend;
  int32_t resource;
  bool player_row;
  uint32_t param;
};
constexpr std::array<TimelineRow, 13> SpriteRows(const SpriteStep& s) {
  return {
      CellRow(16, s.life),
      CellRow(20, s.speed),
      CellRow(24, s.accel),
      CellRow(28, s.gravity),
      CellRow(32, s.size),
      CellRow(36, s.size_speed),
      CellRow(40, s.size_accel),
      CellRow(80, s.alpha),
      CellRow(84, s.alpha_speed),
      TlHalf(88, s.blend),
      TlHalf(90, kFade),
      s.player_row ? TlPlayer(92, static_cast<uint32_t>(s.resource)) : TlCommon(92, static_cast<uint32_t>(s.resource)),
      TlWord(96, s.param)};
}
// A streak-pair step: life, the distances, their changes and the half widths, alpha and its change.
struct StreakStep {
  Cell life, inner, outer, inner_speed, outer_speed, inner_accel, outer_accel, inner_width, outer_width, alpha,
      alpha_speed;
};
constexpr int32_t kStreakResource = 9;
constexpr uint32_t kStreakParam = 0x11100;
constexpr std::array<TimelineRow, 15> StreakRows(const StreakStep& s) {
  return {CellRow(16, s.life),
          CellRow(20, s.inner),
          CellRow(24, s.outer),
          CellRow(28, s.inner_speed),
          CellRow(32, s.outer_speed),
          CellRow(36, s.inner_accel),
          CellRow(40, s.outer_accel),
          CellRow(44, s.inner_width),
          CellRow(48, s.outer_width),
          CellRow(96, s.alpha),
          CellRow(100, s.alpha_speed),
          TlCommon(104, kStreakResource),
          TlWord(108, kStreakParam),
          TlWord(112, 1u),
          TlHalf(116, 1u)};
}

using S = TimelineSpawner;

// One step of a one-shot burst: the spawner's burst and its colour rows by colour set (one set but for the
// large burst).
template <size_t Sets>
struct Step {
  TimelineBurst burst;
  std::array<ColourRows, Sets> colours;
};

template <size_t Sets, size_t N>
void PlaySteps(const std::array<Step<Sets>, N>& steps, size_t set, uint32_t position, uint32_t axis, uint32_t fighter,
               float scale) {
  for (const Step<Sets>& step : steps) {
    TimelineBurstSpawnAt(step.burst, {{rex::GuestPtr<Vec4>(position), 1}, axis, step.colours[set]}, fighter, scale);
  }
}

// The large burst.
constexpr uint32_t kBigParam = 0x11130;
constexpr int32_t kBigResource = 12;
constexpr auto kBig1 =
    SpriteRows({I(0x8201E8AC), X(0x82024158), X(0x8201CC54), X(0x820009E8), X(0x8201CB40), X(0x8201CB88), X(0x820241A4),
                I(0x8201B774), I(0x82024214), 0, kBigResource, false, kBigParam});
constexpr auto kBig2 = SpriteRows({I(0x8201E8AC), X(0x82024200), X(0x820241B0), X(0x820241FC), X(0x8201B6D4),
                                   X(0x820241F8), kNil, I(kTlOne), I(0x820241F4), 0, kBigResource, false, kBigParam});
constexpr auto kBig3 =
    SpriteRows({I(0x8201E8AC), X(0x8202403C), X(0x820241F0), X(0x820241EC), X(0x8201B6D4), X(0x820007D4), X(0x820241E8),
                I(kTlOne), I(0x820241E4), 1, kBigResource, false, kBigParam});
constexpr auto kBig4 = SpriteRows({I(0x820241BC), X(0x8201CB90), kNil, X(0x820240F4), X(0x820241E0), X(0x820241DC),
                                   X(0x820241D8), I(0x820009F4), I(0x820241D4), 1, kBigResource, false, kBigParam});
constexpr auto kBig5 = SpriteRows({I(0x820241BC), X(0x820007D0), X(0x82024148), kNil, X(0x820241D0), kNil, kNil,
                                   I(0x82023F7C), I(0x820240F0), 1, kBigResource, false, kBigParam});
// The streaks do not scale: their cells are plain image floats.
constexpr auto kBig6 = StreakRows({I(0x82000984), I(kTlZero), I(0x8201CB40), I(0x82023F34), I(0x820241C0), kNil, kNil,
                                   I(0x8201CB88), I(0x820009FC), I(0x820009F4), I(0x82024144)});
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
constexpr auto kB2 = SpriteRows({I(0x8201CF98), X(0x82000978), X(0x8202421C), X(0x820009E0), X(0x82023F00),
                                 X(0x82024148), kNil, I(kTlOne), I(0x8201D01C), 0, 1, true, 0x14210});
constexpr auto kB3 = SpriteRows({I(0x8201CF98), X(0x8201CA40), kNil, X(0x82000D6C), X(0x820007D0), kNil, kNil,
                                 I(kTlOne), I(0x8201D01C), 0, 11, false, 0x11120});
constexpr auto kB4 = SpriteRows({I(0x8201CF98), X(0x8201CB88), kNil, kNil, X(0x82000984), X(0x8201CCF8), kNil,
                                 I(0x8201B1EC), I(0x82024150), 1, 2, true, 0x14220});
constexpr auto kB5 = SpriteRows({I(0x8201D5B0), X(0x820009FC), X(0x82023EFC), X(0x820009AC), X(0x8201B19C), kNil,
                                 X(0x8201C994), I(0x82000978), I(0x82024218), 1, 2, true, 0x14220});
constexpr auto kB6 = SpriteRows({I(0x8201CF98), kNil, kNil, kNil, X(0x8201B19C), X(0x8201CB88), kNil, I(kTlOne),
                                 I(0x82024144), 1, 1, true, 0x14210});
constexpr auto kB7 = SpriteRows({I(0x8201D5B0), X(0x820009FC), X(0x82023EFC), X(0x8201CCF0), X(0x8201B19C),
                                 X(0x82000A00), kNil, I(kTlOne), I(0x82024150), 1, 2, true, 0x14220});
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
constexpr auto kC2 =
    SpriteRows({I(0x82024228), X(0x820009FC), X(0x8201CC54), X(0x82023F38), X(0x8201B19C), X(0x820009D4), X(0x820241A4),
                I(0x8201B774), I(0x82024214), 0, kBigResource, false, kBigParam});
constexpr auto kC3 = SpriteRows({I(0x8201E8AC), X(0x820009F8), X(0x8201D018), X(0x820241FC), X(0x8201B6D4),
                                 X(0x820241F8), kNil, I(0x820009F4), I(0x82023EFC), 0, kBigResource, false, kBigParam});
constexpr auto kC4 =
    SpriteRows({I(0x8201CF98), X(0x8201B898), X(0x820241B0), X(0x820240F4), X(0x8201CB40), X(0x820007D4), X(0x820241E8),
                I(kTlOne), I(0x820241D4), 1, kBigResource, false, kBigParam});
constexpr auto kC5 = SpriteRows({I(0x8201CF98), X(0x82024224), kNil, X(0x82024148), X(0x82000984), X(0x8201CB88),
                                 X(0x820241D8), I(kTlOne), I(0x82024220), 1, kBigResource, false, kBigParam});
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
constexpr auto kD1 = SpriteRows({I(0x8201E8AC), X(0x820240AC), X(0x820241B0), X(0x820241FC), X(0x82000D6C),
                                 X(0x820241F8), X(kTlZero), I(kTlOne), I(0x820241F4), 0, 0, true, kDParam});
constexpr auto kD2 = SpriteRows({I(0x8201E8AC), X(0x82024158), X(0x8201CC54), X(0x82023F38), X(0x82000D6C),
                                 X(0x8201CB88), X(0x820241A4), I(0x8201B774), I(0x82024214), 0, 0, true, kDParam});
constexpr auto kD3 = SpriteRows({I(0x8201CF98), X(0x8201CA40), X(0x82024148), X(0x820240F4), X(0x820009E0),
                                 X(0x820007D4), X(0x820241E8), I(kTlOne), I(0x820241D4), 1, 0, true, kDParam});
constexpr auto kD4 = SpriteRows({I(0x8201CF98), X(0x8201CB90), X(kTlZero), X(0x820240F4), X(0x82000984), X(0x8201CB88),
                                 X(0x820241D8), I(kTlOne), I(0x82024220), 1, 0, true, kDParam});
constexpr auto kD5 = StreakRows({I(0x82000984), I(kTlZero), I(0x8201CB40), I(0x82023F34), I(0x820241C0), I(0x82000A00),
                                 I(0x82000A04), I(0x8201CB88), I(0x820009FC), I(0x820009F4), I(0x82024144)});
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
constexpr uint32_t kColouredPoint = 1;
constexpr int32_t kColouredCount = 8;
constexpr std::array kSparks = {TlPoint(0, kColouredPoint), TlImage(16, 0x8201CE18), TlImage(20, 0x8201B1EC),
                                TlImage(32, 0x8201B220),    TlImage(36, kTlOne),     TlImage(80, 0x8201B1EC),
                                TlImage(84, 0x82024190),    TlHalf(88, 1),           TlHalf(90, 0),
                                TlCommon(92, 11),           TlWord(96, 0x00011120)};
constexpr std::array kModels = {
    TlPoint(0, kColouredPoint), TlImage(32, 0x8201B790), TlImage(36, 0x820009F0), TlImage(48, 0x820241C0),
    TlImage(52, 0x8201B1EC),    TlImage(56, 0x8201B1EC), TlImage(60, kTlOne),     TlImage(64, 0x82024140),
    TlImage(68, 0x8201CB90),    TlImage(72, 0x8201CB90), TlImage(76, kTlOne),     TlImage(112, kTlOne),
    TlImage(116, 0x82023EFC),   TlWord(120, 2),          TlHalf(132, 1),          TlHalf(134, 4)};
// Three colour floats at `at` and three at `at + 16`.
constexpr std::array<TimelineRow, 6> Tint(uint16_t at, std::array<uint32_t, 3> first, std::array<uint32_t, 3> second) {
  return {TlImage(at, first[0]),       TlImage(at + 4, first[1]),   TlImage(at + 8, first[2]),
          TlImage(at + 16, second[0]), TlImage(at + 20, second[1]), TlImage(at + 24, second[2])};
}
constexpr auto kSparks17 = TlJoin(kSparks, Tint(48, {0x8201B1EC, 0x820009F8, kTlOne}, {kTlZero, 0x82000A04, kTlOne}));
constexpr auto kSparks18 = TlJoin(kSparks, Tint(48, {kTlOne, 0x8201B1EC, 0x820009F8}, {kTlOne, 0x82000A04, kTlZero}));
constexpr auto kModels17 =
    TlJoin(kModels, Tint(80, {0x820009F8, 0x82000978, kTlOne}, {0x82000A04, 0x8201CB88, kTlOne}));
constexpr auto kModels18 =
    TlJoin(kModels, Tint(80, {kTlOne, 0x820009F8, 0x82000978}, {kTlOne, 0x8201CB88, 0x82000A04}));
// By character: 17, 18, then any other.
constexpr std::array<TimelineBurst, 3> kColouredSparks = {{
    {S::kSprites, kColouredCount, kSparks17},
    {S::kSprites, kColouredCount, kSparks18},
    {S::kSprites, kColouredCount, kSparks},
}};
constexpr std::array<TimelineBurst, 3> kColouredModels = {{
    {S::kModels, kColouredCount, kModels17},
    {S::kModels, kColouredCount, kModels18},
    {S::kModels, kColouredCount, kModels},
}};

// The fighter's burst of `bursts` owned by its player; the caller's spawn window is kept.
void PlayColoured(const std::array<TimelineBurst, 3>& bursts, uint32_t fighter) {
  const int32_t character = FxFighterAt(fighter).character;
  const size_t row = character == kColouredFirst ? 0 : character == kColouredFirst + 1 ? 1 : 2;
  const FxSpawnWindowKeep keep;
  const FxSpawnOwnerScope owner(fighter);
  TimelineBurstSpawn(bursts[row], fighter);
}

// The five-layer burst at reference point 14.
constexpr uint32_t kLayerPoint = 14;
constexpr std::array kLayer1 = {
    TlImage(16, 0x820241BC), TlImage(36, 0x82023F88), TlImage(40, 0x82023EFC), TlImage(48, 0x8201CB88),
    TlImage(52, kTlZero),    TlImage(56, 0x82000A04), TlImage(64, 0x8201B1EC), TlImage(68, 0x82000A04),
    TlImage(72, 0x82000A00), TlImage(80, 0x820009F4), TlImage(84, 0x820240F0), TlHalf(88, 1),
    TlHalf(90, 5),           TlCommon(92, 13),        TlWord(96, 0x00011140),  TlPoint(0, kLayerPoint)};
constexpr std::array kLayer2 = {TlImage(16, 0x820241BC), TlImage(32, 0x8201C588), TlImage(36, 0x8201B774),
                                TlImage(40, 0x82023EFC), TlImage(48, kTlZero),    TlImage(52, kTlZero),
                                TlImage(56, kTlZero),    TlImage(64, 0x8201B1EC), TlImage(68, 0x82000A04),
                                TlImage(72, 0x82000A00), TlImage(80, 0x820009F4), TlImage(84, 0x820240F0),
                                TlHalf(88, 1),           TlHalf(90, 5),           TlCommon(92, 10),
                                TlWord(96, 0x00011110),  TlPoint(0, kLayerPoint)};
constexpr std::array kLayer3 = {
    TlImage(16, 0x82000984), TlImage(32, 0x82000D6C), TlImage(36, 0x82024148), TlImage(48, kTlOne),
    TlImage(52, 0x82000978), TlImage(56, kTlOne),     TlImage(64, 0x82000978), TlImage(68, 0x82000A00),
    TlImage(72, 0x8201B1EC), TlImage(80, kTlOne),     TlImage(84, 0x8201D01C), TlHalf(88, 1),
    TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x00011120),  TlPoint(0, kLayerPoint)};
constexpr std::array kLayer4 = {TlImage(16, 0x82000984), TlImage(32, 0x8201B19C), TlImage(48, 0x8201B1EC),
                                TlImage(52, 0x82000A04), TlImage(56, 0x8201CB88), TlImage(80, kTlOne),
                                TlImage(84, 0x8201D01C), TlHalf(88, 1),           TlHalf(90, 0),
                                TlCommon(92, 11),        TlWord(96, 0x00011120),  TlPoint(0, kLayerPoint)};
constexpr std::array kLayer5 = {
    TlImage(16, 0x82000984), TlImage(20, 0x820007D0), TlImage(24, 0x820241BC), TlImage(36, 0x82000A00),
    TlImage(40, 0x82000A00), TlImage(48, 0x820007D4), TlImage(52, kTlZero),    TlImage(56, 0x8201CB88),
    TlImage(60, kTlOne),     TlImage(64, kTlOne),     TlImage(68, 0x820009FC), TlImage(72, 0x820009FC),
    TlImage(76, kTlZero),    TlImage(80, kTlOne),     TlImage(84, 0x820240F0), TlHalf(88, 1),
    TlHalf(90, 1),           TlCommon(92, 8),         TlWord(96, 0x00011000),  TlPoint(0, kLayerPoint)};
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
  if (colour_set < 0 || static_cast<size_t>(colour_set) >= kBigSteps[0].colours.size()) {
    BattleLog().error("effects: the large burst has no colour set {}; nothing is spawned", colour_set);
    return;
  }
  PlaySteps(kBigSteps, static_cast<size_t>(colour_set), position, axis, kNoFighter, scale);
  FighterPlaySound(0u, kBigSound);
}

void FxTimelineBigB(uint32_t position, uint32_t axis, uint32_t fighter, float scale) {
  PlaySteps(kBigBSteps, 0, position, axis, fighter, scale);
}

void FxTimelineBigC(uint32_t position, uint32_t /*axis*/, uint32_t /*fighter*/, float scale) {
  PlaySteps(kBigCSteps, 0, position, 0u, kNoFighter, scale);
  FighterPlaySound(0u, kBigCSound);
}

void FxTimelineBigD(uint32_t position, uint32_t fighter, float scale) {
  PlaySteps(kBigDSteps, 0, position, 0u, fighter, scale);
  FighterPlaySound(0u, kBigDSound);
}

void FxTimelineHelperA(uint32_t fighter) { PlayColoured(kColouredSparks, fighter); }

void FxTimelineHelperB(uint32_t fighter) { PlayColoured(kColouredModels, fighter); }

void FxTimelineHelperJ(uint32_t fighter) {
  for (const TimelineBurst& layer : kLayers) TimelineBurstSpawn(layer, fighter);
}

void FxEntryBigDAtPoint1(uint32_t fighter) {
  rex::GuestLocal<Vec4> point;
  FighterGetRefPoint(point.address(), fighter, kEntryPoint);
  const FighterWork& opponent = FxFighterAt(FxFighterAt(fighter).opponent);
  FxTimelineBigD(point.address(), FxFighterOf(opponent.player_index), fx::FxImageFloat(fx::kImageOne));
}

void FxEntryBigAtPoint1(uint32_t fighter) {
  rex::GuestLocal<Vec4> point;
  FighterGetRefPoint(point.address(), fighter, kEntryPoint);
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
