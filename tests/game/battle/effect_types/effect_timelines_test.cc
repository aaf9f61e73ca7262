// The timeline effects: the spawners' forms, classes and life, the frame and
// triggers every timeline shares, the nodes each timeline's bursts make (those
// its tables' blocks make handed to their spawners directly, from the same seed
// and in the owner's spawn window, on an image whose constants are all
// distinct), when they fire, timeline D's counts drawn between its spawner's
// own draws, and whose their sub-effects are.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_anchored_sprite.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_types/fx_routine_h.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/battle/effect_types/timeline_spawners.h"
#include "game/battle/effect_types/timelines_ab.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/matrix_stack.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/support/guest/guest_region.h"

namespace {

// Every image constant holds its own offset in the image as a float (the fixture's -1.0 stays), so each
// field tells where it came from.
float ImageValue(uint32_t address) { return static_cast<float>(address - 0x82000000u); }
// The resource words the rows hold: the common row's index k and the player row's.
// The factor of kScaled fields.
constexpr uint32_t kScaleFactor = 0x82000978;
// Builds the word that SetUp stores in chunk k of the shared table, so a block field holding
// common(11), 0xC000000B, shows both the table and the index it was read from. The high digit C
// keeps these words apart from player 1's (D) and player 0's (E) for the same k.
constexpr uint32_t common(uint32_t k) { return 0xC0000000u | k; }
// SetUp stores these words for player 1 and 0xE0000000 | k for player 0. A timeline of fighter 1
// that took its resource from the wrong player would therefore leave an E word where the table
// expects a D word.
constexpr uint32_t player(uint32_t k) { return 0xD0000000u | k; }

// kScaled: the image float times the float at 0x82000978; kAny: a vector checked apart; kReal: the float's bits.
enum ExpectedKind { kImg, kWord, kHalf, kRes, kRow, kScaled, kAny, kReal };
// One value that a timeline must write into its spawner's block. The meaning of `value` depends on
// `kind`: an image address for kImg and kScaled, a colour row index for kRow, the bits themselves
// for kWord, kRes and kReal, the low 16 bits for kHalf, and nothing for kAny.
struct ExpectedField {
  // Byte offset from the start of the block. The tables start at 16 because the first 16 bytes are
  // the position, which FillExpectedBlock writes from the burst's point.
  uint16_t offset;
  // Chooses the store in FillExpectedBlock. It also decides whether SetUp gives the address in
  // `value` its own constant, which it does for kImg and kScaled.
  ExpectedKind kind;
  uint32_t value;
};
// One spawner call a timeline should make. Bytes of the block that no field lists are expected to
// be zero, so leaving a field out of a table is itself a statement about the block. The order of
// bursts in a table matters as well, because the spawners draw from one random generator and their
// nodes are compared by position in the list.
struct ExpectedBurst {
  // Matched as text by SpawnExpected. "FxSpawnD along" is no function name: it stands for FxSpawnD
  // with 1 instead of 0 as its last argument. A name that SpawnExpected does not know fails the
  // test.
  std::string spawner;
  int32_t count;  // kTlCountOneToThree: drawn
  // Written in this order, so a later field at the same offset would overwrite an earlier one.
  std::vector<ExpectedField> fields;
  // Tables that give no point, such as those of timelines A, B, D, E and G, rely on this default.
  // kAnyPoint means that the position is supplied by the caller of FillExpectedBlock instead.
  int32_t point = 20;  // the reference point of its position
};
// A position that is not a reference point, checked apart.
constexpr int32_t kAnyPoint = -1;

// Timeline A.
const std::vector<ExpectedBurst> kExpectedA = {
    {"FxSpawnD", 1, {{32, kImg, 0x8201CF98},  {36, kImg, 0x820007CC},  {48, kImg, 0x8201CCE4},  {52, kImg, 0x82000A04},
                     {56, kImg, 0x82000A04},  {60, kImg, 0x820007A4},  {64, kImg, 0x820007CC},  {68, kImg, 0x820007CC},
                     {72, kImg, 0x820007CC},  {76, kImg, 0x820007A4},  {80, kImg, 0x8201B1EC},  {84, kImg, 0x820007D4},
                     {88, kImg, 0x82000A00},  {96, kImg, 0x820007D4},  {100, kImg, 0x820009FC}, {104, kImg, 0x8201CB88},
                     {112, kImg, 0x820007A4}, {116, kImg, 0x82024140}, {120, kWord, 2},         {132, kHalf, 1},
                     {134, kHalf, 4}}},
    {"FxSpawnB", 4, {{16, kImg, 0x8201CF98},   {20, kImg, 0x8201B19C}, {24, kImg, 0x8201D2C0},  {28, kImg, 0x820007CC},
                     {32, kImg, 0x820007C8},   {36, kImg, 0x82000A04}, {40, kImg, 0x8201CBA4},  {44, kImg, 0x820007CC},
                     {48, kImg, 0x82000A00},   {64, kImg, 0x820007CC}, {68, kImg, 0x820007CC},  {72, kImg, 0x820007CC},
                     {76, kImg, 0x820007A4},   {80, kImg, 0x820007A4}, {84, kImg, 0x82000978},  {88, kImg, 0x820009FC},
                     {92, kImg, 0x820007CC},   {96, kImg, 0x820007A4}, {100, kImg, 0x820240F0}, {104, kRes, common(11)},
                     {108, kWord, 0x00011120}, {112, kWord, 1},        {116, kHalf, 1}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {32, kImg, 0x82023F48},
      {40, kImg, 0x8201D018},
      {48, kImg, 0x8201B774},
      {52, kImg, 0x820009F8},
      {56, kImg, 0x82000A00},
      {64, kImg, 0x8201B774},
      {68, kImg, 0x8201B774},
      {72, kImg, 0x8201B1EC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D01C},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201CF98},
      {32, kImg, 0x8202413C},
      {36, kImg, 0x820007D4},
      {48, kImg, 0x8201CB90},
      {52, kImg, 0x8201CBA4},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x8201CBA4},
      {68, kImg, 0x8201CBA4},
      {72, kImg, 0x820007CC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201CC54},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     2,
     {{16, kImg, 0x8201CF98},
      {20, kImg, 0x82024138},
      {24, kImg, 0x82024134},
      {32, kImg, 0x8201B1EC},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x820007A4},
      {68, kImg, 0x82000978},
      {72, kImg, 0x82000A00},
      {80, kImg, 0x820009F4},
      {84, kImg, 0x820240F0},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
};
// Timeline B.
const std::vector<ExpectedBurst> kExpectedB = {
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201D710},
      {32, kImg, 0x820007D0},
      {36, kImg, 0x820009E4},
      {40, kImg, 0x820240F0},
      {48, kImg, 0x820009FC},
      {52, kImg, 0x82000A04},
      {56, kImg, 0x8201CB88},
      {64, kImg, 0x820007CC},
      {68, kImg, 0x820007CC},
      {72, kImg, 0x820007CC},
      {80, kImg, 0x82000978},
      {84, kImg, 0x82024150},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     3,
     {{16, kImg, 0x8201CB40},
      {20, kImg, 0x820009FC},
      {24, kImg, 0x82023EFC},
      {32, kImg, 0x820009E4},
      {36, kImg, 0x820007CC},
      {40, kImg, 0x8201CC54},
      {48, kImg, 0x82000978},
      {52, kImg, 0x8201CB88},
      {56, kImg, 0x8201CB88},
      {64, kImg, 0x82000978},
      {68, kImg, 0x8201CB88},
      {72, kImg, 0x8201CB88},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x82024150},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     3,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x8201B1EC},
      {24, kImg, 0x820240F0},
      {32, kImg, 0x820007A4},
      {36, kImg, 0x8201D01C},
      {48, kImg, 0x82000978},
      {52, kImg, 0x820009FC},
      {56, kImg, 0x820009FC},
      {64, kImg, 0x82000978},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x820009FC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8202414C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(14)},
      {96, kWord, 0x00011150}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {32, kImg, 0x820009E0},
      {36, kImg, 0x82023F88},
      {40, kImg, 0x82024148},
      {48, kImg, 0x820007A4},
      {52, kImg, 0x820009FC},
      {56, kImg, 0x820009FC},
      {64, kImg, 0x82000978},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x820009FC},
      {80, kImg, 0x820009F4},
      {84, kImg, 0x820240F0},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnB", 4, {{16, kImg, 0x82000984},   {20, kImg, 0x820007CC}, {24, kImg, 0x8201B220},  {28, kImg, 0x820007CC},
                     {32, kImg, 0x820007CC},   {36, kImg, 0x820007CC}, {40, kImg, 0x820007CC},  {44, kImg, 0x82000D74},
                     {48, kImg, 0x82000D74},   {64, kImg, 0x82000978}, {68, kImg, 0x820009FC},  {72, kImg, 0x820009FC},
                     {76, kImg, 0x820007D4},   {80, kImg, 0x8201B1EC}, {84, kImg, 0x8201CB88},  {88, kImg, 0x8201CB88},
                     {92, kImg, 0x820007CC},   {96, kImg, 0x820007A4}, {100, kImg, 0x82024144}, {104, kRes, player(16)},
                     {108, kWord, 0x00012340}, {112, kWord, 1}}},
    {"FxSpawnB", 2, {{16, kImg, 0x82000984},   {20, kImg, 0x820007CC}, {24, kImg, 0x82000984},  {28, kImg, 0x820007CC},
                     {32, kImg, 0x820007CC},   {36, kImg, 0x820007CC}, {40, kImg, 0x820007CC},  {44, kImg, 0x820007D0},
                     {48, kImg, 0x820007D0},   {64, kImg, 0x820007A4}, {68, kImg, 0x8201B1EC},  {72, kImg, 0x8201B1EC},
                     {76, kImg, 0x820009F8},   {80, kImg, 0x82000978}, {84, kImg, 0x8201CB88},  {88, kImg, 0x8201CB88},
                     {92, kImg, 0x820007CC},   {96, kImg, 0x820007A4}, {100, kImg, 0x82024144}, {104, kRes, player(15)},
                     {108, kWord, 0x00012330}, {112, kWord, 1}}},
};

// Timeline C, pair by pair.
const std::vector<ExpectedBurst> kPairsC = {
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201D710},
      {32, kImg, 0x820007D0},
      {36, kImg, 0x820009E4},
      {40, kImg, 0x820240F0},
      {48, kImg, 0x82000A04},
      {52, kImg, 0x82000A04},
      {56, kImg, 0x8201CB88},
      {64, kImg, 0x820007CC},
      {68, kImg, 0x820007CC},
      {72, kImg, 0x82000A04},
      {80, kImg, 0x82000978},
      {84, kImg, 0x82024150},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     3,
     {{16, kImg, 0x8201CB40},
      {20, kImg, 0x820009FC},
      {24, kImg, 0x82023EFC},
      {32, kImg, 0x820009E4},
      {40, kImg, 0x8201CC54},
      {48, kImg, 0x8201CB88},
      {52, kImg, 0x820009FC},
      {56, kImg, 0x820009F8},
      {64, kImg, 0x8201CB88},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x82000978},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x82024150},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     3,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x8201B1EC},
      {24, kImg, 0x8201D01C},
      {32, kImg, 0x820007A4},
      {48, kImg, 0x8201CB88},
      {52, kImg, 0x8201CB88},
      {56, kImg, 0x820007A4},
      {64, kImg, 0x8201CB88},
      {68, kImg, 0x82000978},
      {72, kImg, 0x820007A4},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8202414C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201CB40},
      {32, kImg, 0x82000D70},
      {36, kImg, 0x8201B774},
      {40, kImg, 0x820240F0},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x8201CB88},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x82000978},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x82024140},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(14)},
      {96, kWord, 0x00011150}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {32, kImg, 0x820007A4},
      {36, kImg, 0x820007D0},
      {40, kImg, 0x82024148},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x82000A04},
      {56, kImg, 0x8201CB88},
      {64, kImg, 0x82000A04},
      {68, kImg, 0x8201CB88},
      {72, kImg, 0x82000A00},
      {80, kImg, 0x820009F4},
      {84, kImg, 0x820240F0},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnD", 2, {{32, kImg, 0x8201CB40},  {36, kImg, 0x820009E4},  {48, kImg, 0x82024158},  {52, kImg, 0x8201CCE8},
                     {56, kImg, 0x82024154},  {60, kImg, 0x820007A4},  {64, kImg, 0x8201CC54},  {68, kImg, 0x8201CBA4},
                     {72, kImg, 0x8201CBA4},  {76, kImg, 0x820007A4},  {80, kImg, 0x820007CC},  {84, kImg, 0x820007CC},
                     {88, kImg, 0x820007CC},  {96, kImg, 0x8201B1EC},  {100, kImg, 0x82000978}, {104, kImg, 0x820007A4},
                     {112, kImg, 0x82000978}, {116, kImg, 0x8202414C}, {120, kWord, 2},         {132, kHalf, 1},
                     {134, kHalf, 4}}},
    {"FxSpawnB", 8, {{16, kImg, 0x82000984},   {20, kImg, 0x820009E4}, {24, kImg, 0x820009E0},  {28, kImg, 0x82000A00},
                     {32, kImg, 0x820009FC},   {36, kImg, 0x820007CC}, {40, kImg, 0x8201D018},  {44, kImg, 0x820009E4},
                     {48, kImg, 0x820009E4},   {64, kImg, 0x8201CB88}, {68, kImg, 0x820007D4},  {72, kImg, 0x820007A4},
                     {76, kImg, 0x820007A4},   {80, kImg, 0x8201CB88}, {84, kImg, 0x820007D4},  {88, kImg, 0x820007A4},
                     {92, kImg, 0x820007A4},   {96, kImg, 0x8201B774}, {100, kImg, 0x82024140}, {104, kRes, player(5)},
                     {108, kWord, 0x00012510}, {112, kWord, 1}}},
};
// Timeline D at a frame both its periods divide, then E.
const std::vector<ExpectedBurst> kExpectedD = {
    {"FxSpawnB",
     kTlCountOneToThree,
     {{16, kImg, 0x82000984},   {20, kImg, 0x82023F34}, {24, kImg, 0x8201B220},  {28, kImg, 0x820007CC},
      {32, kImg, 0x82024168},   {36, kImg, 0x82023C50}, {40, kImg, 0x820007CC},  {44, kImg, 0x8201B260},
      {48, kImg, 0x8201B260},   {64, kImg, 0x820007A4}, {68, kImg, 0x82000978},  {72, kImg, 0x820007D4},
      {76, kImg, 0x820007A4},   {80, kImg, 0x820007A4}, {84, kImg, 0x82000978},  {88, kImg, 0x82000A00},
      {92, kImg, 0x820007CC},   {96, kImg, 0x820007A4}, {100, kImg, 0x8201D018}, {104, kRes, player(6)},
      {108, kWord, 0x00012520}, {112, kWord, 1},        {116, kHalf, 1}}},
    {"FxSpawnB",
     kTlCountOneToThree,
     {{16, kImg, 0x82000984},   {20, kImg, 0x82024164}, {24, kImg, 0x820009A8},  {28, kImg, 0x820007CC},
      {32, kImg, 0x82024168},   {36, kImg, 0x82023C50}, {40, kImg, 0x820007CC},  {44, kImg, 0x82024160},
      {48, kImg, 0x82024160},   {64, kImg, 0x820007A4}, {68, kImg, 0x8201CAA0},  {72, kImg, 0x820007D4},
      {76, kImg, 0x82000A00},   {80, kImg, 0x820007A4}, {84, kImg, 0x82000978},  {88, kImg, 0x82000A00},
      {92, kImg, 0x820007CC},   {96, kImg, 0x820007A4}, {100, kImg, 0x8201D01C}, {104, kRes, player(6)},
      {108, kWord, 0x00012520}, {112, kWord, 1},        {116, kHalf, 1}}},
    {"FxSpawnB",
     kTlCountOneToThree,
     {{16, kImg, 0x82000984},   {20, kImg, 0x82023F34}, {24, kImg, 0x8201B220},  {28, kImg, 0x820007CC},
      {32, kImg, 0x82024168},   {36, kImg, 0x82023C50}, {40, kImg, 0x820007CC},  {44, kImg, 0x8201CA40},
      {48, kImg, 0x8201CA40},   {64, kImg, 0x820007A4}, {68, kImg, 0x82000978},  {72, kImg, 0x820007D4},
      {76, kImg, 0x820007A4},   {80, kImg, 0x820007A4}, {84, kImg, 0x820007A4},  {88, kImg, 0x82000978},
      {92, kImg, 0x82000A00},   {96, kImg, 0x820007A4}, {100, kImg, 0x8201D018}, {104, kRes, player(7)},
      {108, kWord, 0x00012530}, {112, kWord, 1},        {116, kHalf, 1}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201D710},
      {32, kImg, 0x820007D0},
      {36, kImg, 0x820009E4},
      {40, kImg, 0x820240F0},
      {48, kImg, 0x82000A04},
      {52, kImg, 0x82000A04},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x8202415C},
      {68, kImg, 0x82000A04},
      {72, kImg, 0x820007CC},
      {80, kImg, 0x820007D4},
      {84, kImg, 0x8201CC54},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     3,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x820009F8},
      {24, kImg, 0x820240F0},
      {32, kImg, 0x820007D4},
      {48, kImg, 0x820007A4},
      {52, kImg, 0x820007A4},
      {56, kImg, 0x8201CB88},
      {64, kImg, 0x820007A4},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x8201CB88},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8202414C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(14)},
      {96, kWord, 0x00011150}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201CB40},
      {32, kImg, 0x820009E0},
      {36, kImg, 0x820009F4},
      {40, kImg, 0x820240F0},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x820007D4},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x820007CC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x82024140},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(14)},
      {96, kWord, 0x00011150}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {32, kImg, 0x820007A4},
      {36, kImg, 0x820007D0},
      {40, kImg, 0x82024148},
      {48, kImg, 0x820009FC},
      {52, kImg, 0x820009FC},
      {56, kImg, 0x820009FC},
      {64, kImg, 0x820009FC},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x82000A04},
      {80, kImg, 0x820009F4},
      {84, kImg, 0x820240F0},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
};
// Two bursts of four models come first and four sprite bursts follow. The whole table goes out on
// the same frame, every fifth one, as the firing test checks with calls 0, 5 and 10.
const std::vector<ExpectedBurst> kExpectedE = {
    {"FxSpawnD", 4, {{32, kImg, 0x8201CF98},  {36, kImg, 0x82000D70},  {48, kImg, 0x820007A4},  {52, kImg, 0x820007A4},
                     {56, kImg, 0x820007A4},  {60, kImg, 0x820007A4},  {64, kImg, 0x82023EFC},  {68, kImg, 0x82023EFC},
                     {72, kImg, 0x82023EFC},  {76, kImg, 0x820007A4},  {80, kImg, 0x820007CC},  {84, kImg, 0x820007CC},
                     {88, kImg, 0x820007CC},  {96, kImg, 0x820007A4},  {100, kImg, 0x820009F8}, {104, kImg, 0x820007CC},
                     {112, kImg, 0x8201CAE4}, {116, kImg, 0x820240F0}, {120, kWord, 1},         {132, kHalf, 1},
                     {134, kHalf, 4}}},
    {"FxSpawnD", 4, {{32, kImg, 0x8201CF98},  {36, kImg, 0x820007CC},  {48, kImg, 0x8201CCE4},  {52, kImg, 0x82000A04},
                     {56, kImg, 0x82000A04},  {60, kImg, 0x820007A4},  {64, kImg, 0x820007CC},  {68, kImg, 0x820007CC},
                     {72, kImg, 0x820007CC},  {76, kImg, 0x820007A4},  {80, kImg, 0x8201B1EC},  {84, kImg, 0x820009FC},
                     {88, kImg, 0x82000A00},  {96, kImg, 0x820007D4},  {100, kImg, 0x820007CC}, {104, kImg, 0x820007CC},
                     {112, kImg, 0x820007A4}, {116, kImg, 0x8201D018}, {120, kWord, 2},         {132, kHalf, 1},
                     {134, kHalf, 4}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201CF98},
      {32, kImg, 0x8201CF98},
      {36, kImg, 0x820007D4},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x82000978},
      {68, kImg, 0x8201B1EC},
      {72, kImg, 0x8201CB88},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D01C},
      {88, kHalf, 2},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {32, kImg, 0x82023F48},
      {40, kImg, 0x8201D018},
      {48, kImg, 0x82000978},
      {52, kImg, 0x8201B1EC},
      {56, kImg, 0x8201CB88},
      {64, kImg, 0x820007D4},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x8201CB88},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x820007CC},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201CF98},
      {32, kImg, 0x8201B220},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x82000A04},
      {68, kImg, 0x8201B770},
      {72, kImg, 0x820007CC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201CC54},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     4,
     {{16, kImg, 0x8201CF98},
      {20, kImg, 0x8202416C},
      {24, kImg, 0x820240F4},
      {32, kImg, 0x820009F8},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x8201B1EC},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x82000A04},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x82023EFC},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
};
// Each pair of timeline C goes out at reference point 15 and then at 14.
std::vector<ExpectedBurst> PairedAt15And14(const std::vector<ExpectedBurst>& pairs) {
  // The result alternates points within each pair: first pair at 15, first pair at 14, second pair
  // at 15, and so on, so the seven bursts of kPairsC become fourteen. Sending all of them to 15
  // and then all to 14 would make the same bursts but in another order, with other random draws
  // and other node images.
  std::vector<ExpectedBurst> bursts;
  for (const ExpectedBurst& b : pairs) {
    for (const int32_t point : {15, 14}) {
      // The burst is copied before its point is changed, so the table passed in keeps its own
      // points.
      bursts.push_back(b);
      bursts.back().point = point;
    }
  }
  return bursts;
}
// This runs at start-up and reads kPairsC, so kPairsC has to stay defined above it: objects in one
// source file are initialised from top to bottom.
const std::vector<ExpectedBurst> kExpectedC = PairedAt15And14(kPairsC);
// Timelines I, J and Q: one sprite burst, apart from its point and colour row the same.
std::vector<ExpectedBurst> Emitter(int32_t point, uint32_t row) {
  // The kRow field at 48 copies a whole row of four floats and so fills offsets 48 to 63, which is
  // why nothing is listed for 52, 56 or 60. Offsets 64 to 79 are not listed and stay zero.
  return {{"FxSpawnA",
           4,
           {{16, kImg, 0x82000984},
            {20, kImg, 0x82000A04},
            {24, kImg, 0x820241A4},
            {32, kImg, 0x820241A0},
            {36, kImg, 0x8202419C},
            {40, kImg, 0x820007CC},
            {48, kRow, row},
            {80, kImg, 0x820007A4},
            {84, kImg, 0x82024198},
            {88, kHalf, 1},
            {92, kRes, common(11)},
            {96, kWord, 0x00011120}},
           point}};
}
// Row 1 is (1.125, 1.25, 1.5, 1.75) in this fixture. Timeline Q uses the same row at another
// point, and J the same point as Q with another row, so the three tables differ pairwise and a
// mix-up between them shows.
const std::vector<ExpectedBurst> kExpectedI = Emitter(15, 1);
const std::vector<ExpectedBurst> kExpectedJ = Emitter(19, 2);
const std::vector<ExpectedBurst> kExpectedQ = Emitter(19, 1);
// Timeline F: sprites, then models, at point 14.
const std::vector<ExpectedBurst> kExpectedF = {
    {"FxSpawnA",
     2,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x8201CCFC},
      {24, kImg, 0x82024150},
      {32, kImg, 0x82000D70},
      {36, kImg, 0x82024148},
      {48, kImg, 0x820007A4},
      {52, kImg, 0x82000978},
      {56, kImg, 0x820009FC},
      {64, kImg, 0x820007A4},
      {68, kImg, 0x82000A04},
      {72, kImg, 0x82000A04},
      {80, kImg, 0x8201B1EC},
      {84, kImg, 0x820240F0},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}},
     14},
    {"FxSpawnD",
     2,
     {{32, kImg, 0x82000984},  {36, kImg, 0x820009F0},  {48, kImg, 0x82024174},  {52, kImg, 0x8201CCFC},
      {56, kImg, 0x8201CCFC},  {60, kImg, 0x820007A4},  {64, kImg, 0x820240F0},  {68, kImg, 0x82024170},
      {72, kImg, 0x82024170},  {76, kImg, 0x820007A4},  {80, kImg, 0x820007A4},  {84, kImg, 0x820009F8},
      {88, kImg, 0x82000A00},  {96, kImg, 0x820007A4},  {100, kImg, 0x82000A04}, {104, kImg, 0x820007CC},
      {112, kImg, 0x820007A4}, {116, kImg, 0x8202414C}, {120, kWord, 2},         {132, kHalf, 1},
      {134, kHalf, 4}},
     14},
};

// Timeline G.
const std::vector<ExpectedBurst> kExpectedG = {
    {"FxSpawnD", 2, {{32, kImg, 0x8201CF98},  {36, kImg, 0x8201B1EC},  {48, kImg, 0x82000A04},  {52, kImg, 0x82000A04},
                     {56, kImg, 0x82000A04},  {60, kImg, 0x820007A4},  {64, kImg, 0x820007CC},  {68, kImg, 0x820007CC},
                     {72, kImg, 0x820007CC},  {76, kImg, 0x820007A4},  {80, kImg, 0x8201B1EC},  {84, kImg, 0x82000A00},
                     {88, kImg, 0x820007CC},  {96, kImg, 0x820007D4},  {100, kImg, 0x820007CC}, {104, kImg, 0x820007CC},
                     {112, kImg, 0x820007A4}, {116, kImg, 0x8201D018}, {120, kWord, 2},         {132, kHalf, 1},
                     {134, kHalf, 4}}},
    {"FxSpawnB", 4, {{16, kImg, 0x82000984}, {20, kImg, 0x820007A4}, {24, kImg, 0x820007D0},  {28, kImg, 0x820007CC},
                     {32, kImg, 0x820007A4}, {36, kImg, 0x820007CC}, {40, kImg, 0x8201D01C},  {44, kImg, 0x820007D4},
                     {48, kImg, 0x8201CA40}, {64, kImg, 0x820007CC}, {68, kImg, 0x820007CC},  {72, kImg, 0x820007CC},
                     {76, kImg, 0x8201CB88}, {80, kImg, 0x820007A4}, {84, kImg, 0x82000978},  {88, kImg, 0x820009FC},
                     {92, kImg, 0x820007CC}, {96, kImg, 0x820007A4}, {100, kImg, 0x82024150}, {104, kRes, common(8)},
                     {108, kWord, 0x11000},  {112, kWord, 1},        {116, kHalf, 1}}},
    {"FxSpawnB", 2, {{16, kImg, 0x8201CF98}, {20, kImg, 0x82023F78}, {24, kImg, 0x820009F0},  {28, kImg, 0x82024178},
                     {32, kImg, 0x82024178}, {36, kImg, 0x8201E730}, {40, kImg, 0x8201E730},  {44, kImg, 0x8201CB88},
                     {48, kImg, 0x8201CB88}, {64, kImg, 0x820007A4}, {68, kImg, 0x820007A4},  {72, kImg, 0x820007D4},
                     {76, kImg, 0x820007CC}, {80, kImg, 0x820007D4}, {84, kImg, 0x820007D4},  {88, kImg, 0x820007D4},
                     {92, kImg, 0x820009F8}, {96, kImg, 0x8201CA40}, {100, kImg, 0x8201D018}, {104, kRes, common(11)},
                     {108, kWord, 0x11120},  {112, kWord, 1},        {116, kHalf, 1}}},
    {"FxSpawnC", 6, {{16, kImg, 0x82000984}, {20, kImg, 0x8201CAE4}, {24, kImg, 0x8201B220}, {28, kImg, 0x820007C8},
                     {32, kImg, 0x82024150}, {36, kImg, 0x820009E4}, {40, kImg, 0x820009E4}, {48, kImg, 0x820009FC},
                     {52, kImg, 0x820009FC}, {56, kImg, 0x8201CB88}, {60, kImg, 0x82000A04}, {64, kImg, 0x820007A4},
                     {68, kImg, 0x8201B1EC}, {72, kImg, 0x820007D4}, {76, kImg, 0x820007CC}, {80, kImg, 0x8201CD4C},
                     {84, kImg, 0x82023EFC}, {88, kHalf, 1},         {92, kRes, common(8)},  {96, kWord, 0x11000}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201CF98},
      {32, kImg, 0x8201CF98},
      {36, kImg, 0x820007D4},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x820007A4},
      {68, kImg, 0x82000978},
      {72, kImg, 0x8201CB88},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D01C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x11120}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {32, kImg, 0x82023F48},
      {40, kImg, 0x8201D018},
      {48, kImg, 0x820007D4},
      {52, kImg, 0x820007D4},
      {56, kImg, 0x82000A00},
      {64, kImg, 0x820007D4},
      {68, kImg, 0x820007D4},
      {72, kImg, 0x8201CB88},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D018},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x11120}}},
    {"FxSpawnA",
     4,
     {{16, kImg, 0x8201CF98},
      {20, kImg, 0x8202416C},
      {24, kImg, 0x820240F4},
      {32, kImg, 0x820007D4},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x820009FC},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x82000A04},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201CC54},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x11120}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {36, kImg, 0x820009FC},
      {48, kImg, 0x82000978},
      {52, kImg, 0x82000978},
      {56, kImg, 0x820007D4},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8202414C},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x11120}}},
};
// Timelines O and P.
const std::vector<ExpectedBurst> kExpectedO = {
    {"FxSpawnA",
     6,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x820009D8},
      {24, kImg, 0x820240F0},
      {32, kImg, 0x820009FC},
      {48, kImg, 0x820007A4},
      {52, kImg, 0x8201B774},
      {56, kImg, 0x820009FC},
      {64, kImg, 0x820007A4},
      {68, kImg, 0x82000978},
      {72, kImg, 0x82000A00},
      {80, kImg, 0x820009F4},
      {84, kImg, 0x8202414C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x11120}},
     15},
    {"FxSpawnA",
     2,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x8201CB88},
      {24, kImg, 0x8201CC54},
      {32, kImg, 0x82000D74},
      {36, kImg, 0x82024148},
      {48, kImg, 0x820007A4},
      {52, kImg, 0x82000978},
      {56, kImg, 0x820009FC},
      {64, kImg, 0x820007D4},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x82000A04},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D01C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x11120}},
     15},
    {"FxSpawnA",
     4,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x82000A00},
      {24, kImg, 0x8201CC54},
      {32, kImg, 0x820241AC},
      {36, kImg, 0x82024148},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x820007D4},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x820007CC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D01C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x11120}},
     15},
    {"FxSpawnB",
     6,
     {{16, kImg, 0x8201CF98}, {20, kImg, 0x8201D8E0}, {24, kImg, 0x820007CC},  {28, kImg, 0x82000A04},
      {32, kImg, 0x8201C998}, {36, kImg, 0x820241A8}, {40, kImg, 0x820007CC},  {44, kImg, 0x820007A4},
      {48, kImg, 0x820007A4}, {64, kImg, 0x82000978}, {68, kImg, 0x8201B1EC},  {72, kImg, 0x82000A00},
      {76, kImg, 0x820007A4}, {80, kImg, 0x8201B1EC}, {84, kImg, 0x820007D4},  {88, kImg, 0x8201CB88},
      {92, kImg, 0x820007A4}, {96, kImg, 0x8201B898}, {100, kImg, 0x8201D01C}, {104, kRes, player(0)},
      {108, kWord, 0x13000},  {112, kWord, 1}},
     15},
};
// Both bursts go out at point 20, unlike timeline O's, which all use 15. The point is written out
// although it equals the default.
const std::vector<ExpectedBurst> kExpectedP = {
    {"FxSpawnA",
     4,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x82024158},
      {24, kImg, 0x82024150},
      {32, kImg, 0x820009F0},
      {36, kImg, 0x820007CC},
      {40, kImg, 0x820007CC},
      {48, kImg, 0x820007A4},
      {52, kImg, 0x820009FC},
      {56, kImg, 0x820007D4},
      {64, kImg, 0x82000978},
      {68, kImg, 0x82000A04},
      {72, kImg, 0x8201CB88},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x82024144},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x11120}},
     20},
    {"FxSpawnB",
     4,
     {{16, kImg, 0x82000984}, {20, kImg, 0x8201CB40}, {24, kImg, 0x820007A4},  {28, kImg, 0x8201E730},
      {32, kImg, 0x820007CC}, {36, kImg, 0x82024144}, {40, kImg, 0x820007CC},  {44, kImg, 0x82023FA8},
      {48, kImg, 0x82023FA8}, {64, kImg, 0x820007CC}, {68, kImg, 0x820007CC},  {72, kImg, 0x820007CC},
      {76, kImg, 0x820007CC}, {80, kImg, 0x820009F8}, {84, kImg, 0x820007CC},  {88, kImg, 0x820007D4},
      {92, kImg, 0x820007A4}, {96, kImg, 0x820007A4}, {100, kImg, 0x820240F0}, {104, kRes, player(7)},
      {108, kWord, 0x13120},  {112, kWord, 1}},
     20},
};
// Timeline H: a sprite at each tip, then a model at each (their positions are checked apart).
const std::vector<ExpectedBurst> kExpectedH = [] {
  // The sprite is the burst of timelines I, J and Q with colour row 0. Its position is left open
  // because it is a computed tip rather than a reference point.
  ExpectedBurst sprite = Emitter(kAnyPoint, 0)[0];
  // Emitter gives a count of 4. Timeline H sends one sprite to each tip, and a count of 1 also
  // makes one node per burst, which the comparison test needs to match positions to bursts.
  sprite.count = 1;
  const ExpectedBurst model = {
      "FxSpawnD",
      1,
      {{32, kImg, 0x82000984},  {36, kImg, 0x820009E0},  {48, kImg, 0x82024194},  {52, kImg, 0x820009FC},
       {56, kImg, 0x820009FC},  {60, kImg, 0x820007A4},  {64, kImg, 0x82023EFC},  {68, kImg, 0x82024190},
       {72, kImg, 0x82024190},  {76, kImg, 0x820007A4},  {80, kImg, 0x820007CC},  {84, kImg, 0x820007CC},
       {88, kImg, 0x820007CC},  {96, kImg, 0x820007A4},  {100, kImg, 0x820007A4}, {104, kImg, 0x820009FC},
       {112, kImg, 0x820007A4}, {116, kImg, 0x82024144}, {120, kWord, 3},         {132, kHalf, 1},
       {134, kHalf, 4}},
      kAnyPoint};
  // Sprites at both tips come before models at both tips. The test of the tips depends on this
  // order when it picks the wanted tip with i % 2.
  return std::vector<ExpectedBurst>{sprite, sprite, model, model};
}();

// Timelines R (in form 0, and in any other) and S: one block at points 14 and 15.
std::vector<ExpectedBurst> SparkPair(int32_t count, const std::vector<ExpectedField>& fields) {
  // The same fields go out twice, at point 14 first and then at 15, the reverse of timeline C's
  // order. Swapping the two would put the first draws of the generator at the other point.
  return {{"FxSpawnA", count, fields, 14}, {"FxSpawnA", count, fields, 15}};
}
std::vector<ExpectedField> FieldsR(uint32_t draw_mode) {
  // The half at 88 is the one field that depends on the fighter's form: 1 in form 0 and 2 in form
  // 1, as the two tables below pass it. Offset 24 is not listed and has to stay zero.
  return {{16, kImg, 0x82000984}, {20, kImg, 0x82000A04}, {32, kImg, 0x820241B4}, {36, kImg, 0x820241B0},
          {40, kImg, 0x820007CC}, {48, kImg, 0x820009F8}, {52, kImg, 0x82000978}, {56, kImg, 0x820007A4},
          {64, kImg, 0x820009FC}, {68, kImg, 0x820007D4}, {72, kImg, 0x820007A4}, {80, kImg, 0x820007A4},
          {84, kImg, 0x82024144}, {88, kHalf, draw_mode}, {90, kHalf, 4},         {92, kRes, player(0)},
          {96, kWord, 0x00013300}};
}
const std::vector<ExpectedBurst> kExpectedR = SparkPair(4, FieldsR(1));
// Shares each image address with kExpectedR, so SetUp needs to list just that table for both to
// have distinct constants.
const std::vector<ExpectedBurst> kExpectedRForm1 = SparkPair(4, FieldsR(2));
// One sprite for each point, against timeline R's four, and with a value at 28 that R leaves zero.
const std::vector<ExpectedBurst> kExpectedS = SparkPair(1, {{16, kImg, 0x820241B8},
                                                            {20, kImg, 0x820007D4},
                                                            {24, kImg, 0x82023EFC},
                                                            {28, kImg, 0x8201CCF0},
                                                            {32, kImg, 0x820009F0},
                                                            {36, kImg, 0x820007D4},
                                                            {40, kImg, 0x8201C998},
                                                            {48, kImg, 0x8201B774},
                                                            {52, kImg, 0x820009FC},
                                                            {56, kImg, 0x8201B1EC},
                                                            {64, kImg, 0x82000A00},
                                                            {68, kImg, 0x820007CC},
                                                            {72, kImg, 0x82000A04},
                                                            {80, kImg, 0x820007A4},
                                                            {84, kImg, 0x820240F0},
                                                            {88, kHalf, 1},
                                                            {90, kHalf, 4},
                                                            {92, kRes, player(0)},
                                                            {96, kWord, 0x00013400}});
// Timeline T: one model at point 15 (its direction is checked apart).
const std::vector<ExpectedBurst> kExpectedT = {
    {"FxSpawnF",
     1,
     {{16, kAny, 0},
      {32, kImg, 0x8201B790},
      {48, kScaled, 0x8201CD4C},
      {52, kScaled, 0x8201CD4C},
      {56, kScaled, 0x8201B1EC},
      {60, kImg, 0x820007A4},
      {64, kScaled, 0x820241B0},
      {68, kScaled, 0x820241B0},
      {72, kScaled, 0x8201CCAC},
      {76, kImg, 0x820007A4},
      {80, kImg, 0x82000A00},
      {84, kImg, 0x820009FC},
      {88, kImg, 0x820007A4},
      {96, kImg, 0x8201CB88},
      {100, kImg, 0x82000A00},
      {104, kImg, 0x820007A4},
      {112, kImg, 0x820007A4},
      {116, kImg, 0x8202414C},
      {120, kImg, 0x8201CB84},
      {124, kImg, 0x8201CCAC}},
     15},
};

// Timeline U: two models along the facing (checked apart), then sixteen sprites, at point 22.
const std::vector<ExpectedBurst> kExpectedU = {
    {"FxSpawnD along",
     2,
     {{16, kAny, 0},           {32, kImg, 0x8201B790},  {36, kImg, 0x8201B220},  {48, kImg, 0x8201CB88},
      {52, kImg, 0x8201CCE8},  {56, kImg, 0x8201CCE8},  {60, kImg, 0x820007A4},  {64, kImg, 0x82023FB0},
      {68, kImg, 0x82024260},  {72, kImg, 0x82024260},  {76, kImg, 0x820007A4},  {80, kImg, 0x820009FC},
      {84, kImg, 0x820007D4},  {88, kImg, 0x820007A4},  {92, kImg, 0x820007CC},  {96, kImg, 0x820007CC},
      {100, kImg, 0x8201CB88}, {104, kImg, 0x820007A4}, {108, kImg, 0x820007CC}, {112, kImg, 0x820007A4},
      {116, kImg, 0x8201D01C}, {120, kWord, 5},         {132, kHalf, 1},         {134, kHalf, 4}},
     22},
    {"FxSpawnA",
     16,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x820009FC},
      {24, kImg, 0x820007CC},
      {32, kImg, 0x820241B4},
      {36, kImg, 0x820009FC},
      {40, kImg, 0x820007CC},
      {48, kImg, 0x820009FC},
      {52, kImg, 0x820007D4},
      {56, kImg, 0x820007A4},
      {60, kImg, 0x820007CC},
      {64, kImg, 0x820007CC},
      {68, kImg, 0x8201CB88},
      {72, kImg, 0x820007A4},
      {76, kImg, 0x820007CC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x82024144},
      {88, kHalf, 1},
      {92, kRes, player(0)},
      {96, kWord, 0x00014400}},
     22},
};

// Timeline K.
const std::vector<ExpectedField> kKCommon1 = {{16, kImg, 0x8201B220}, {32, kImg, 0x8201B19C}, {36, kImg, 0x82023F34},
                                              {80, kImg, 0x820009F4}, {84, kImg, 0x8201D01C}, {88, kHalf, 1},
                                              {90, kHalf, 4},         {92, kRes, common(11)}, {96, kWord, 0x00011120}};
// The second sprite burst of timeline K. Like the other sprite tables of this group it says
// nothing about offsets 48 to 72, which BurstsK either takes from a colour table or leaves zero.
const std::vector<ExpectedField> kKCommon2 = {{16, kImg, 0x8201CF98}, {32, kImg, 0x8201CB40}, {36, kImg, 0x8201B1EC},
                                              {80, kImg, 0x820007A4}, {84, kImg, 0x82023EFC}, {88, kHalf, 1},
                                              {90, kHalf, 4},         {92, kRes, common(11)}, {96, kWord, 0x00011120}};
// The third burst, which BurstsK sends with a count of 2. Unlike the other three sprite tables of
// K it also sets offsets 20 and 24.
const std::vector<ExpectedField> kKCommon3 = {{16, kImg, 0x8201C588}, {20, kImg, 0x820009E4}, {24, kImg, 0x820241CC},
                                              {32, kImg, 0x820007D0}, {36, kImg, 0x8201CB88}, {80, kImg, 0x820007A4},
                                              {84, kImg, 0x820240F0}, {88, kHalf, 1},         {90, kHalf, 4},
                                              {92, kRes, common(11)}, {96, kWord, 0x00011120}};
const std::vector<ExpectedField> kKCommon4 = {{16, kImg, 0x82000984}, {32, kImg, 0x820009E0}, {80, kImg, 0x820007A4},
                                              {84, kImg, 0x82024150}, {88, kHalf, 1},         {90, kHalf, 4},
                                              {92, kRes, common(11)}, {96, kWord, 0x00011120}};
// The first of K's two model bursts. Here offsets 48 to 76 are shared and the part left open is 80
// to 104, since a model block is laid out differently from a sprite block.
const std::vector<ExpectedField> kKCommon5 = {{32, kImg, 0x82000984}, {36, kImg, 0x820241C8},  {48, kImg, 0x820007CC},
                                              {52, kImg, 0x8201CB88}, {56, kImg, 0x82000A04},  {60, kImg, 0x820007A4},
                                              {64, kImg, 0x820007CC}, {68, kImg, 0x820007CC},  {72, kImg, 0x820007CC},
                                              {76, kImg, 0x820007A4}, {112, kImg, 0x820007A4}, {116, kImg, 0x82024140},
                                              {120, kWord, 3},        {132, kHalf, 1},         {134, kHalf, 4}};
const std::vector<ExpectedField> kKCommon6 = {{32, kImg, 0x82000984}, {36, kImg, 0x820009F0},  {48, kImg, 0x820009FC},
                                              {52, kImg, 0x820009FC}, {56, kImg, 0x820009FC},  {60, kImg, 0x820007A4},
                                              {64, kImg, 0x82024150}, {68, kImg, 0x82024150},  {72, kImg, 0x82024150},
                                              {76, kImg, 0x820007A4}, {112, kImg, 0x820007A4}, {116, kImg, 0x820241C4},
                                              {120, kWord, 5},        {132, kHalf, 1},         {134, kHalf, 4}};
const std::vector<ExpectedField> kK17Colour1 = {{48, kImg, 0x8201CB88}, {52, kImg, 0x8201CB88}, {56, kImg, 0x82000978},
                                                {64, kImg, 0x8201CB88}, {68, kImg, 0x8201CB88}, {72, kImg, 0x82000978}};
const std::vector<ExpectedField> kK17Colour2 = {{48, kImg, 0x820007CC}, {52, kImg, 0x820007CC}, {56, kImg, 0x82000A04},
                                                {64, kImg, 0x82000A04}, {68, kImg, 0x82000A04}, {72, kImg, 0x820007D4}};
const std::vector<ExpectedField> kK17Colour3 = {{48, kImg, 0x82000A04}, {52, kImg, 0x82000A04}, {56, kImg, 0x8201CB88},
                                                {64, kImg, 0x820007D4}, {68, kImg, 0x820009FC}, {72, kImg, 0x820007A4}};
const std::vector<ExpectedField> kK17Colour4 = {{48, kImg, 0x820007CC}, {52, kImg, 0x820007CC}, {56, kImg, 0x820007CC},
                                                {64, kImg, 0x8201CB88}, {68, kImg, 0x820007D4}, {72, kImg, 0x820007A4}};
const std::vector<ExpectedField> kK17Colour5 = {{80, kImg, 0x820007CC},  {84, kImg, 0x820007CC},
                                                {88, kImg, 0x820007CC},  {96, kImg, 0x82000A00},
                                                {100, kImg, 0x820007D4}, {104, kImg, 0x820007A4}};
const std::vector<ExpectedField> kK17Colour6 = {{80, kImg, 0x820007CC},  {84, kImg, 0x820007CC},
                                                {88, kImg, 0x82000A04},  {96, kImg, 0x8201CB88},
                                                {100, kImg, 0x820009FC}, {104, kImg, 0x820009FC}};
const std::vector<ExpectedField> kK18Colour1 = {{48, kImg, 0x820007D4}, {52, kImg, 0x8201CB88}, {56, kImg, 0x820007D4},
                                                {64, kImg, 0x820007D4}, {68, kImg, 0x8201CB88}, {72, kImg, 0x820007D4}};
const std::vector<ExpectedField> kK18Colour2 = {{48, kImg, 0x82000A04}, {52, kImg, 0x820007CC}, {56, kImg, 0x820007CC},
                                                {64, kImg, 0x8201CB88}, {68, kImg, 0x820007CC}, {72, kImg, 0x82000A04}};
const std::vector<ExpectedField> kK18Colour3 = {{48, kImg, 0x82000A04}, {52, kImg, 0x820007CC}, {56, kImg, 0x82000A04},
                                                {64, kImg, 0x820007A4}, {68, kImg, 0x820009FC}, {72, kImg, 0x82000978}};
const std::vector<ExpectedField> kK18Colour4 = {{48, kImg, 0x820007CC}, {52, kImg, 0x820007CC}, {56, kImg, 0x820007CC},
                                                {64, kImg, 0x820007A4}, {68, kImg, 0x820007D4}, {72, kImg, 0x8201B774}};
const std::vector<ExpectedField> kK18Colour5 = {{80, kImg, 0x820007CC},  {84, kImg, 0x820007CC},
                                                {88, kImg, 0x820007CC},  {96, kImg, 0x820007A4},
                                                {100, kImg, 0x8201CB88}, {104, kImg, 0x820007A4}};
const std::vector<ExpectedField> kK18Colour6 = {{80, kImg, 0x82000A04},  {84, kImg, 0x820007CC},
                                                {88, kImg, 0x82000A04},  {96, kImg, 0x820009FC},
                                                {100, kImg, 0x8201CB88}, {104, kImg, 0x820009FC}};
const std::vector<ExpectedField> kK19Colour1 = {{48, kImg, 0x82000A04}, {52, kImg, 0x82000A04}, {56, kImg, 0x820007CC},
                                                {64, kImg, 0x8201B1EC}, {68, kImg, 0x820007D4}, {72, kImg, 0x820007CC}};
const std::vector<ExpectedField> kK19Colour2 = {{48, kImg, 0x82000A04}, {52, kImg, 0x82000A04}, {56, kImg, 0x820007CC},
                                                {64, kImg, 0x8201CB88}, {68, kImg, 0x82000A04}, {72, kImg, 0x82000A04}};
const std::vector<ExpectedField> kK19Colour3 = {{48, kImg, 0x82000A04}, {52, kImg, 0x820007CC}, {56, kImg, 0x820007CC},
                                                {64, kImg, 0x820007A4}, {68, kImg, 0x82000978}, {72, kImg, 0x820007D4}};
const std::vector<ExpectedField> kK19Colour4 = {{48, kImg, 0x820007CC}, {52, kImg, 0x820007CC}, {56, kImg, 0x820007CC},
                                                {64, kImg, 0x820007A4}, {68, kImg, 0x820007A4}, {72, kImg, 0x820007D4}};
const std::vector<ExpectedField> kK19Colour5 = {{80, kImg, 0x820007CC},  {84, kImg, 0x820007CC},
                                                {88, kImg, 0x820007CC},  {96, kImg, 0x8201B774},
                                                {100, kImg, 0x82000978}, {104, kImg, 0x82000A00}};
const std::vector<ExpectedField> kK19Colour6 = {{80, kImg, 0x82000A04},  {84, kImg, 0x82000A04},
                                                {88, kImg, 0x820007CC},  {96, kImg, 0x82000A00},
                                                {100, kImg, 0x8201CB88}, {104, kImg, 0x82000A04}};
// Timeline K in a character's colours: the shared fields with the character's colour fields.
std::vector<ExpectedBurst> BurstsK(const std::array<const std::vector<ExpectedField>*, 6>& colours) {
  // The six tables in the order the bursts go out; `colours` and `counts` are matched to them by
  // index. Within this function the name `common` hides the function common(k) above.
  const std::array<const std::vector<ExpectedField>*, 6> common = {&kKCommon1, &kKCommon2, &kKCommon3,
                                                                   &kKCommon4, &kKCommon5, &kKCommon6};
  const std::array<int32_t, 6> counts = {1, 1, 2, 1, 4, 2};
  std::vector<ExpectedBurst> bursts;
  for (size_t i = 0; i < 6; ++i) {
    // A copy, because the shared table serves every call of BurstsK and must not collect one
    // caller's colour fields.
    std::vector<ExpectedField> fields = *common[i];
    // A null entry adds nothing, and the cleared block then expects zeros at those offsets.
    // BurstsK({}) passes six nulls, as std::array fills the entries that are not given with null
    // pointers.
    if (colours[i] != nullptr) fields.insert(fields.end(), colours[i]->begin(), colours[i]->end());
    // The first four bursts are sprites at point 14 and the last two are models at point 10. The
    // limit of 4 has to agree with the order of the tables in `common`, since each block layout
    // fits one spawner.
    bursts.push_back({i < 4 ? "FxSpawnA" : "FxSpawnD", counts[i], fields, i < 4 ? 14 : 10});
  }
  return bursts;
}
const std::vector<ExpectedBurst> kExpectedK17 =
    BurstsK({&kK17Colour1, &kK17Colour2, &kK17Colour3, &kK17Colour4, &kK17Colour5, &kK17Colour6});
const std::vector<ExpectedBurst> kExpectedK18 =
    BurstsK({&kK18Colour1, &kK18Colour2, &kK18Colour3, &kK18Colour4, &kK18Colour5, &kK18Colour6});
const std::vector<ExpectedBurst> kExpectedK19 =
    BurstsK({&kK19Colour1, &kK19Colour2, &kK19Colour3, &kK19Colour4, &kK19Colour5, &kK19Colour6});
// Six bursts without any colour field. The firing test uses this table for the number of nodes
// that one firing of K makes, a number that follows from the spawners and counts and not from the
// colours.
const std::vector<ExpectedBurst> kExpectedKOther = BurstsK({});

// Timelines L, M and N in colour row 2 of the test's table (2.125, 2.25, 2.5), L and M at point 19, N
// sized by the image's value at 0x82000978.
constexpr uint32_t kKeptColour = qvr1::fx::kColourTable + 2 * 16;
// The colour at 80 to 88 is expected as plain bits because it reaches the timeline through the
// address given at its spawn. The values are the first three floats of row 2 as SetUp fills it;
// the fourth, 2.75, is not expected at 92, which holds an image constant.
const std::vector<ExpectedBurst> kExpectedLM = {
    {"FxSpawnB",
     12,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x82000984},
      {24, kImg, 0x820241BC},
      {28, kImg, 0x820007C8},
      {32, kImg, 0x82024240},
      {44, kImg, 0x82024158},
      {48, kImg, 0x82024158},
      {64, kImg, 0x820007A4},
      {68, kImg, 0x820007A4},
      {72, kImg, 0x820007A4},
      {76, kImg, 0x820007A4},
      {80, kReal, std::bit_cast<uint32_t>(2.125f)},
      {84, kReal, std::bit_cast<uint32_t>(2.25f)},
      {88, kReal, std::bit_cast<uint32_t>(2.5f)},
      {92, kImg, 0x820007CC},
      {96, kImg, 0x820007A4},
      {100, kImg, 0x82024144},
      {104, kRes, common(9)},
      {108, kWord, 0x00011100},
      {112, kWord, 1},
      {116, kHalf, 1}},
     19},
};
// The given colour lands in a different place in each burst: at 64 to 72 in the first and at 48 to
// 56 in the second. Offsets 64 to 72 of the second burst are zero. No point is given, so both go
// to point 20.
const std::vector<ExpectedBurst> kExpectedN = {
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201CF98},
      {32, kScaled, 0x8201B220},
      {36, kScaled, 0x820007D4},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kReal, std::bit_cast<uint32_t>(2.125f)},
      {68, kReal, std::bit_cast<uint32_t>(2.25f)},
      {72, kReal, std::bit_cast<uint32_t>(2.5f)},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D01C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {20, kScaled, 0x82023FB0},
      {32, kScaled, 0x82000D74},
      {48, kReal, std::bit_cast<uint32_t>(2.125f)},
      {52, kReal, std::bit_cast<uint32_t>(2.25f)},
      {56, kReal, std::bit_cast<uint32_t>(2.5f)},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D01C},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
};

// The seed the generator starts from before a timeline runs and before its bursts are made directly.
constexpr uint32_t kSeed = 1;

// The vectors of a burst that its table leaves to other tests, as the node it made holds them: its position (a
// sprite burst's first sprite, a model's) and its direction (a model's).
struct ApartVectors {
  // Stands in for the position at offset 0 when the burst's point is kAnyPoint.
  Vec4 position{};
  // Stands in for a kAny field. It stays zero for a sprite burst, whose tables have no such field.
  Vec4 direction{};
};
// Reads the vectors back out of a node that a timeline made. The update routine tells which layout
// the node's work area has, and anything other than a sprite burst is read as a model. A streak
// node must therefore not be passed in: its bytes would be taken for model fields.
ApartVectors ApartOf(uint32_t node) {
  if (FxNodeAt(node).update == rex::GuestAddressOfFunction<&FxNodeTaskA>())
    return {FxSpriteBurstWorkOf(node).positions[0], {}};
  return {FxModelWorkOf(node).position, FxModelWorkOf(node).direction};
}
// True if at least one burst has an open position (timeline H) or an open direction (timelines T
// and U). The comparison test then first collects these vectors from the nodes, which requires one
// node for each burst.
bool LeavesVectorsApart(const std::vector<ExpectedBurst>& bursts) {
  for (const ExpectedBurst& b : bursts) {
    if (b.point == kAnyPoint) return true;
    for (const ExpectedField& f : b.fields) {
      if (f.kind == kAny) return true;
    }
  }
  return false;
}

// The block of an expected burst for `fighter`: cleared, with its table's fields and its position at its
// reference point; a vector its table leaves apart is the one given.
void FillExpectedBlock(const ExpectedBurst& e, uint32_t fighter, const ApartVectors& apart, uint32_t at) {
  uint8_t* block = rex::GuestPtr<uint8_t>(at);
  // The same block is used for one burst after another, so without this clearing a field of the
  // previous burst would show up in the next wherever the next table lists nothing.
  std::memset(block, 0, kTlBlockRoom);
  if (e.point == kAnyPoint) {
    *rex::GuestPtr<Vec4>(at) = apart.position;
  } else {
    // Writes the position to the start of the block. In the tables the fields begin at 16, so the
    // loop below does not overwrite it.
    FighterGetRefPoint(at, fighter, e.point);
  }
  for (const ExpectedField& f : e.fields) {
    const uint32_t field = at + f.offset;
    switch (f.kind) {
      case kHalf:
        // Stores two bytes only. A sprite block has separate halves at 88 and 90, and a four-byte
        // store at 88 would overwrite the one at 90.
        rex::Store<uint16_t>(field, static_cast<uint16_t>(f.value));
        break;
      case kAny:
        *rex::GuestPtr<Vec4>(field) = apart.direction;
        break;
      case kReal:
      case kWord:
      case kRes:
        // The three kinds share this store: a plain word, a resource word and the bits of a float
        // are all written unchanged. They are told apart so that the tables say where a value
        // comes from.
        rex::Store<uint32_t>(field, f.value);
        break;
      case kScaled:
        // The product is computed in float. For example the field at 56 of timeline T has
        // 0x8201B1EC, whose constant is 111084, times 2424 for the factor at 0x82000978, which
        // gives 269267616.
        rex::Store<float>(field, ImageValue(f.value) * ImageValue(kScaleFactor));
        break;
      case kRow:
        *rex::GuestPtr<Vec4>(field) = *rex::GuestPtr<Vec4>(qvr1::fx::kColourTable + 16 * f.value);
        break;
      case kImg:
        // Copies the bits found in the image at this moment rather than computing ImageValue. An
        // address that SetUp gave another value, such as the one holding -1.0, is then expected
        // with that value.
        rex::Store<uint32_t>(field, rex::Load<uint32_t>(f.value));
        break;
    }
  }
}

// Hands a block to the expected burst's spawner as the timelines do: the default axis and spread, a count of
// kTlCountOneToThree drawn from the generator just before.
void SpawnExpected(const ExpectedBurst& e, uint32_t block) {
  // The draw gives 1, 2 or 3. It must come directly before the spawner call, since the spawner
  // draws from the same generator: drawing all the counts beforehand would shift every later
  // random value and change the nodes.
  const int32_t count = e.count == kTlCountOneToThree ? sdk::crt::rand() % 3 + 1 : e.count;
  const float spread = qvr1::fx::FxImageFloat(qvr1::fx::kStdSpread);
  if (e.spawner == "FxSpawnA") return FxSpawnA(count, block, 0u, spread);
  if (e.spawner == "FxSpawnB") return FxSpawnB(count, block, 0u, spread);
  if (e.spawner == "FxSpawnC") return FxSpawnC(count, block, 0u, spread);
  if (e.spawner == "FxSpawnD") return FxSpawnD(count, block, 0);
  // The last argument of 1 is the one difference from the plain FxSpawnD. Timeline U uses it for
  // the models that have a direction at offset 16.
  if (e.spawner == "FxSpawnD along") return FxSpawnD(count, block, 1);
  if (e.spawner == "FxSpawnF") return FxSpawnF(block);
  // Reached when a table names a spawner not listed above. It makes the test fail with the name
  // instead of quietly spawning nothing, which would show up later as a puzzling difference in
  // node counts.
  ADD_FAILURE() << "no timeline spawner " << e.spawner;
}

class TimelineTest : public qvr1::testing::EffectTest {
 protected:
  // Fills the memory the timelines read so that a value betrays its source: image constants,
  // reference points, colour rows and resource words all differ from one another. The tables'
  // expectations depend on these exact values, so changing a formula here can require changes in
  // the tables, as with row 2 in those of L and N.
  void SetUp() override {
    EffectTest::SetUp();
    // Holds the tables whose blocks are compared node by node. The form 1 table of R is absent
    // because its addresses are those of R, and the tables used for node counts alone (U, K, L and
    // N) are absent too. A table added to the comparison test belongs here, or its constants may
    // not be distinct.
    for (const auto* bursts :
         {&kExpectedA, &kExpectedB, &kExpectedC, &kExpectedD, &kExpectedE, &kExpectedF, &kExpectedG, &kExpectedH,
          &kExpectedI, &kExpectedJ, &kExpectedO, &kExpectedP, &kExpectedQ, &kExpectedR, &kExpectedS, &kExpectedT}) {
      for (const ExpectedBurst& b : *bursts) {
        for (const ExpectedField& f : b.fields) {
          // Other kinds do not hold an address, so storing through their value would write to an
          // arbitrary place. An address that appears many times gets the same value each time, so
          // the order of the tables does not matter here.
          if (f.kind == kImg || f.kind == kScaled) rex::Store<float>(f.value, ImageValue(f.value));
        }
      }
    }
    // Written after the loop, so that it holds even if a table names this address. The spawner
    // test relies on it when it expects a lifetime of -1.0.
    rex::Store<float>(qvr1::fx::kImageMinusOne, -1.0f);
    rex::Store<float>(kScaleFactor, ImageValue(kScaleFactor));
    FighterWork& f = FxFighterAt(FxFighterOf(1));
    // Each point gets its own coordinates: 14 is (14.5, -14.25, 28, 1) and 15 is (15.5, -15.25,
    // 30, 1). A burst sent to the wrong point therefore has a visibly wrong position.
    for (int32_t k = 0; k < kFighterRefPointCount; ++k) f.ref_points[k] = Vec4{k + 0.5f, -k - 0.25f, 2.0f * k, 1.0f};
    // Row r holds (r + 0.125, r + 0.25, r + 0.5, r + 0.75), so the whole part of a colour names
    // its row and the fraction its component.
    for (uint32_t row = 0; row < 4; ++row) {
      *rex::GuestPtr<Vec4>(qvr1::fx::kColourTable + 16 * row) =
          Vec4{row + 0.125f, row + 0.25f, row + 0.5f, row + 0.75f};
    }
    for (uint32_t k = 0; k < 32; ++k) {
      gFxSpawnContext->common.chunks[k] = common(k);
      // Only player 1, whose fighter the tables run for, holds the player words.
      for (int32_t p = 0; p < 2; ++p) FxPlayerRecordOf(p).file.chunks[k] = p == 1 ? player(k) : 0xE0000000u | k;
    }
  }
  void TearDown() override {
    // The work block is global and some tests set this flag. Left set, it could keep the timelines
    // of a later test from acting at all.
    gBattleWorkBlock->focus_flag = 0;
    EffectTest::TearDown();
  }
  // The spawners return the address of a node's work area, and this steps back to the node itself.
  // A spawner that failed returns 0, for which the result is no node, so a test that expects
  // failure has to compare the work address.
  static uint32_t NodeOf(uint32_t work) { return work - static_cast<uint32_t>(offsetof(FxNode, work)); }
  // One frame of the timeline's own update: the nodes it makes are as their spawners leave them, not yet run.
  static void RunTimeline(uint32_t node) { rex::GuestCall(FxNodeAt(node).update, node); }
  // The live nodes but the timeline's own.
  static std::vector<uint32_t> SubEffects(uint32_t timeline) {
    // The list comes in the order the nodes were made, and std::erase keeps that order. Several
    // tests depend on it when they match the n-th node to the n-th burst.
    std::vector<uint32_t> nodes = LiveNodes();
    std::erase(nodes, timeline);
    return nodes;
  }
  // What `bursts` make directly for `fighter` in the spawn window of player `owner`, on an empty list and pool
  // from `seed` with the timeline's node taken first, as `spawn` takes it: the nodes' images and the generator's
  // next draw. The list and the pool are then empty again and the generator at `seed`. The vectors the tables
  // leave apart are `apart`'s.
  struct Direct {
    // The images of the nodes the bursts left, without the timeline's own node, which is marked
    // dead before they are taken.
    std::vector<qvr1::testing::NodeImage> nodes;
    // Equal next draws after two runs are a sign that both used the generator equally often, even
    // where a burst made no node.
    int32_t next_draw;
  };
  // Produces the expected side of the comparisons. It repeats the conditions of a real timeline
  // run step by step: same seed, same node taken from the pool first, same owner window, and the
  // same blocks to the same spawners. What differs is that the blocks come from the tables instead
  // of from the timeline.
  static Direct MadeDirectly(uint32_t (*spawn)(uint32_t), uint32_t fighter, int16_t owner,
                             const std::vector<ExpectedBurst>& bursts, const std::vector<ApartVectors>& apart = {},
                             uint32_t seed = kSeed) {
    TakeNodes(seed);
    // The timeline's node is taken so that the sub-effects get the same places in the pool as in
    // the real run, and then marked dead so that it is not counted among them.
    FxNodeAt(NodeOf(spawn(fighter))).update = kFxNodeDead;
    {
      // The window is closed by the end of this inner scope. The spawners must run inside it,
      // because the nodes take their player from it.
      const FxSpawnOwnerScope window(FxSpawnOwnerScope::Player{owner});
      rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
      for (size_t i = 0; i < bursts.size(); ++i) {
        // `apart` may be shorter than the table or empty; missing entries count as zero vectors,
        // which matter only to bursts that leave something open.
        FillExpectedBlock(bursts[i], fighter, i < apart.size() ? apart[i] : ApartVectors{}, block.address());
        SpawnExpected(bursts[i], block.address());
      }
    }
    // Drawn before TakeNodes restarts the generator, since afterwards the draw would say nothing
    // about the bursts.
    const int32_t next_draw = sdk::crt::rand();
    return {TakeNodes(seed), next_draw};
  }
};

// The spawn calls sit in the table itself, so all seven timelines are alive together when the
// checks run. The two closing checks depend on that: the class kill has to spare three of them,
// and the pool is then emptied for the failing spawn.
TEST_F(TimelineTest, SpawnersTakeANodeOfTheirClassForTheFightersPlayerWithTheirForm) {
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.25f, 0.5f, 0.75f, 1.0f};
  const uint32_t f = FxFighterOf(1);
  const struct {
    const char* name;
    uint32_t work;
    uint16_t kind;
    int32_t word;
  } cases[] = {
      {"A", FxSpawnTimelineA(f), kFxKindOwnTimeline, 0},
      {"I", FxSpawnTimelineI(f), kFxKindOwnTimeline, 15},
      {"P", FxSpawnTimelineP(f), kFxKindOwnTimeline, 15},
      {"U", FxSpawnTimelineU(f), kFxKindOwnTimeline, 0},
      {"L", FxSpawnTimelineL(f, 19, colour.address()), kFxKindTimelineL, 19},
      {"M", FxSpawnTimelineM(f, 20, colour.address()), kFxKindTimelineM, 20},
      {"N", FxSpawnTimelineN(f, colour.address(), 2.5f), kFxKindTimelineN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.work, 0u);
    const FxNode& n = FxNodeAt(NodeOf(c.work));
    // Fighter 1 belongs to player 1, and the node carries the player's number. It is also what
    // FxNodeKill goes by below.
    EXPECT_EQ(n.id, 1);
    EXPECT_EQ(n.kind, c.kind);
    EXPECT_EQ(n.lifetime, -1.0f);  // the image's value: no end by age
    EXPECT_EQ(n.exit, 0u);
    const TimelineWork& w = *rex::GuestPtr<TimelineWork>(c.work);
    EXPECT_EQ(w.fighter, f);
    EXPECT_EQ(w.spawn_word, c.word);
    // L, M and N have kinds of their own and take a colour. The others must leave the colour and
    // the float at zero, which also shows that the work area does not keep old bytes.
    const bool coloured = c.kind != kFxKindOwnTimeline;
    EXPECT_EQ(w.spawn_vec.y, coloured ? 0.5f : 0.0f);
    EXPECT_EQ(w.spawn_float, c.kind == kFxKindTimelineN ? 2.5f : 0.0f);
  }
  // Removes A, I, P and U, which share this kind, and leaves L, M and N. That gives the three
  // nodes expected next.
  FxNodeKill(1, kFxKindOwnTimeline);
  EXPECT_EQ(LiveNodes().size(), 3u);
  // Asking for as many blocks as the pool has uses up what is left, however many are already
  // taken. The next spawner must then report failure by returning 0.
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) NodePoolAlloc();
  EXPECT_EQ(FxSpawnTimelineB(f), 0u);
}

// The frame is the age cut to a whole number, and a frame is new when the previous age cuts to a
// different one. So 4.75 after 3.9 is frame 4 and new, while 0.5 after 0 is still frame 0. An age
// too large for the integer gives the largest one, and two such ages in a row count as the same
// frame.
TEST_F(TimelineTest, TheFrameIsTheWholeAgeAndNothingHappensWhileFrozenOrHeld) {
  const uint32_t node = NodeOf(FxSpawnTimelineC(FxFighterOf(0)));
  FxNode& n = FxNodeAt(node);
  const struct {
    float age, age_before;
    uint16_t freeze;
    bool held;
    // Empty means that the timeline must not act at all, which is different from frame 0, on which
    // many timelines fire.
    std::optional<int32_t> frame;
    bool new_frame;
  } cases[] = {
      {0.0f, 0.0f, 0, false, 0, false},
      {0.5f, 0.0f, 0, false, 0, false},
      {1.0f, 0.5f, 0, false, 1, true},
      {4.75f, 3.9f, 0, false, 4, true},
      {3e9f, 3e9f, 0, false, 0x7FFFFFFF, false},
      {2.0f, 1.0f, 1, false, std::nullopt, false},
      {2.0f, 1.0f, 0, true, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.age << " " << c.freeze << " " << c.held);
    n.age = c.age;
    n.age_before = c.age_before;
    gFxSpawnContext->freeze = c.freeze;
    // The node belongs to fighter 0 and the focus player is 0 as well; with the flag set
    // TimelineFrame must give no frame. The flag is written for every case, so a held case does
    // not affect the next.
    gBattleWorkBlock->focus_flag = c.held ? 1 : 0;
    gBattleWorkBlock->focus_player = 0;
    const std::optional<int32_t> frame = TimelineFrame(node);
    EXPECT_EQ(frame, c.frame);
    // Without a frame there is nothing to ask TimelineNewFrame about, so new_frame is not looked
    // at in the frozen and the held case.
    if (frame) {
      EXPECT_EQ(TimelineNewFrame(node, *frame), c.new_frame);
    }
  }
}

// Each timeline runs once for real and its table is then handed to the spawners directly from the
// same starting state. Comparing whole node images checks the fields, the points, the order of
// bursts and the owner in one go, without intercepting the spawner calls.
TEST_F(TimelineTest, TimelinesHandTheirSpawnersTheBlocksOfTheirTablesInTheirOwnersWindow) {
  const uint32_t fighter = FxFighterOf(1);
  // Fighter 1's nodes say player 0: the sub-effects of a node-owned timeline are player 0's.
  const struct {
    const char* name;
    uint32_t (*spawn)(uint32_t);
    const std::vector<ExpectedBurst>* expected;
    uint32_t owner;
    float age;  // age 1 after 0 for the timelines that act on each new frame
    uint8_t form = 0;
    int16_t character = 0;
  } cases[] = {
      {"A", &FxSpawnTimelineA, &kExpectedA, 1, 0.0f},
      {"B", &FxSpawnTimelineB, &kExpectedB, 0, 0.0f},
      {"C", &FxSpawnTimelineC, &kExpectedC, 0, 0.0f},
      {"D", &FxSpawnTimelineD, &kExpectedD, 0, 0.0f},
      {"E", &FxSpawnTimelineE, &kExpectedE, 0, 0.0f},
      {"F", &FxSpawnTimelineF, &kExpectedF, 0, 1.0f},
      {"G", &FxSpawnTimelineG, &kExpectedG, 0, 0.0f},
      {"H", &FxSpawnTimelineH, &kExpectedH, 1, 1.0f},
      {"I", &FxSpawnTimelineI, &kExpectedI, 1, 1.0f},
      {"J", &FxSpawnTimelineJ, &kExpectedJ, 1, 1.0f},
      {"O", &FxSpawnTimelineO, &kExpectedO, 0, 0.0f},
      {"P", &FxSpawnTimelineP, &kExpectedP, 0, 0.0f},
      {"Q", &FxSpawnTimelineQ, &kExpectedQ, 0, 1.0f},
      {"R", &FxSpawnTimelineR, &kExpectedR, 0, 1.0f},
      {"R in form 1", &FxSpawnTimelineR, &kExpectedRForm1, 0, 1.0f, 1},
      {"S", &FxSpawnTimelineS, &kExpectedS, 0, 0.0f},
      {"T", &FxSpawnTimelineT, &kExpectedT, 0, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for every case, so the form 1 of one row does not carry over into the rows after it.
    FxFighterAt(fighter).form = c.form;
    FxFighterAt(fighter).character = c.character;
    TakeNodes(kSeed);
    const uint32_t node = NodeOf(c.spawn(fighter));
    // Makes the node's player differ from the fighter's. With both equal, a timeline that asked
    // the wrong one for its owner would still pass.
    FxNodeAt(node).id = 0;
    FxNodeAt(node).age = c.age;
    RunTimeline(node);
    // The window must be closed again after the run, or later effects would be given to this
    // player.
    EXPECT_EQ(gFxSpawnContext->spawn_owner, 0u);
    // The vectors checked apart are those of the nodes made, one to a burst.
    std::vector<ApartVectors> apart;
    if (LeavesVectorsApart(*c.expected)) {
      const std::vector<uint32_t> made = SubEffects(node);
      // Vectors can be matched to bursts by index only if each burst made exactly one node. That
      // holds here because H and T send bursts with a count of 1.
      ASSERT_EQ(made.size(), c.expected->size());
      // These vectors come from the run under test, so the comparison below cannot judge them. The
      // separate tests of H's tips and T's aim do that.
      for (const uint32_t n : made) apart.push_back(ApartOf(n));
    }
    // Leaves the timeline's node out of the images, as MadeDirectly does with its own, so that
    // both lists hold the sub-effects alone.
    FxNodeAt(node).update = kFxNodeDead;
    const std::vector<qvr1::testing::NodeImage> made = TakeNodes(kSeed);
    const std::vector<qvr1::testing::NodeImage> direct =
        MadeDirectly(c.spawn, fighter, static_cast<int16_t>(c.owner), *c.expected, apart).nodes;
    // Guards against a pass on two empty lists, for instance when an age is chosen on which the
    // timeline does not fire.
    EXPECT_FALSE(made.empty());
    ASSERT_EQ(made.size(), direct.size());
    for (size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(made[i] == direct[i]) << "node " << i + 1;
  }
}

// Runs each timeline call by call at a given time step and records which calls made nodes and how
// many. The ages are 0, step, 2 * step and so on, so steps below 1 show whether a timeline fires
// again within one whole age, and steps above 1 show what happens to frames passed over.
TEST_F(TimelineTest, TimelinesFireOnEveryWholeAgeTheirPeriodDividesOrOnEachNewFrame) {
  using Spawn = uint32_t (*)(uint32_t);
  const uint32_t fighter = FxFighterOf(0);
  // The nodes a firing makes: those of the timeline's bursts made directly from kSeed.
  const auto nodes = [fighter](Spawn spawn, const std::vector<ExpectedBurst>& bursts) {
    return MadeDirectly(spawn, fighter, 0, bursts).nodes.size();
  };
  // The point differs from the one in the table of L and M, which does no harm here because this
  // test compares numbers of nodes and not positions.
  const Spawn spawn_l = [](uint32_t f) { return FxSpawnTimelineL(f, 15, kKeptColour); };
  const Spawn spawn_n = [](uint32_t f) { return FxSpawnTimelineN(f, kKeptColour, 1.0f); };
  const size_t a = nodes(&FxSpawnTimelineA, kExpectedA), b = nodes(&FxSpawnTimelineB, kExpectedB);
  const size_t c = nodes(&FxSpawnTimelineC, kExpectedC), e = nodes(&FxSpawnTimelineE, kExpectedE);
  // D's streaks go first, then its sprites.
  const std::vector<ExpectedBurst> d_streaks(kExpectedD.begin(), kExpectedD.begin() + 3);
  // The split gives the node counts of D's two periods separately. On a frame that is a multiple
  // of both, the expected number is simply their sum.
  const std::vector<ExpectedBurst> d_sprites(kExpectedD.begin() + 3, kExpectedD.end());
  const size_t ds = nodes(&FxSpawnTimelineD, d_streaks), dp = nodes(&FxSpawnTimelineD, d_sprites);
  // A streak burst with a drawn count of 1 makes no node. If all three drew 1 from this seed, a
  // firing would look the same as no firing and the expected calls 5 and 10 would never be
  // recorded.
  ASSERT_GT(ds, 0u) << "the streaks' frames make nodes from kSeed";
  const size_t g = nodes(&FxSpawnTimelineG, kExpectedG), o = nodes(&FxSpawnTimelineO, kExpectedO);
  const size_t p = nodes(&FxSpawnTimelineP, kExpectedP), h = nodes(&FxSpawnTimelineH, kExpectedH);
  const size_t r = nodes(&FxSpawnTimelineR, kExpectedR), s = nodes(&FxSpawnTimelineS, kExpectedS);
  const size_t t = nodes(&FxSpawnTimelineT, kExpectedT), u = nodes(&FxSpawnTimelineU, kExpectedU);
  const size_t k = nodes(&FxSpawnTimelineK, kExpectedKOther), l = nodes(spawn_l, kExpectedLM);
  const size_t n = nodes(spawn_n, kExpectedN), f = nodes(&FxSpawnTimelineF, kExpectedF);
  const size_t i = nodes(&FxSpawnTimelineI, kExpectedI), j = nodes(&FxSpawnTimelineJ, kExpectedJ);
  const size_t q = nodes(&FxSpawnTimelineQ, kExpectedQ);
  using Firing = std::vector<std::pair<int32_t, size_t>>;  // (call, nodes made)
  const struct {
    const char* name;
    Spawn spawn;
    // Added to the age after every call. With 0.5 timeline A has ages 0, 0.5, ... 4.5, so its
    // whole ages 0 and 4 are each seen twice and it fires on calls 0, 1, 8 and 9. With 2 timeline
    // B has ages 0 to 10 and meets multiples of 5 on calls 0 and 5.
    float step;
    int32_t calls;
    // Lists just the calls that made nodes. The first number is the call and not the age: call 3
    // of timeline C at step 4 has age 12.
    Firing firing;
  } cases[] = {
      {"A at 1", &FxSpawnTimelineA, 1.0f, 9, {{0, a}, {4, a}, {8, a}}},
      {"B at 1", &FxSpawnTimelineB, 1.0f, 11, {{0, b}, {5, b}, {10, b}}},
      {"A at 0.5", &FxSpawnTimelineA, 0.5f, 10, {{0, a}, {1, a}, {8, a}, {9, a}}},
      {"B at 2", &FxSpawnTimelineB, 2.0f, 6, {{0, b}, {5, b}}},
      {"A at 1.5", &FxSpawnTimelineA, 1.5f, 7, {{0, a}, {3, a}}},  // age 4.5 is frame 4; 8 is stepped over
      {"C at 1", &FxSpawnTimelineC, 1.0f, 13, {{0, c}, {6, c}, {12, c}}},
      {"C at 4", &FxSpawnTimelineC, 4.0f, 4, {{0, c}, {3, c}}},  // 6 is stepped over, 12 is met
      // The streaks every fifth frame, the sprites every third, both at 0 and 15 with the streaks first.
      {"D at 1",
       &FxSpawnTimelineD,
       1.0f,
       16,
       {{0, ds + dp}, {3, dp}, {5, ds}, {6, dp}, {9, dp}, {10, ds}, {12, dp}, {15, ds + dp}}},
      {"E at 1", &FxSpawnTimelineE, 1.0f, 11, {{0, e}, {5, e}, {10, e}}},
      {"G at 0.5", &FxSpawnTimelineG, 0.5f, 10, {{0, g}, {1, g}, {8, g}, {9, g}}},
      {"G at 3", &FxSpawnTimelineG, 3.0f, 5, {{0, g}, {4, g}}},  // 12 is the first multiple of 4 it meets
      {"O at 0.5", &FxSpawnTimelineO, 0.5f, 6, {{0, o}, {1, o}, {4, o}, {5, o}}},
      {"P at 3", &FxSpawnTimelineP, 3.0f, 5, {{0, p}, {4, p}}},
      {"H at 1", &FxSpawnTimelineH, 1.0f, 3, {{1, h}, {2, h}}},
      {"R at 0.5", &FxSpawnTimelineR, 0.5f, 5, {{2, r}, {4, r}}},
      // Whole ages 0, 1, 3, 4, 6, 7, 9, 10, 12: S never sees frames 2 and 8.
      {"S at 1.5", &FxSpawnTimelineS, 1.5f, 9, {{0, s}, {3, s}, {4, s}, {7, s}, {8, s}}},
      {"T at 0.25", &FxSpawnTimelineT, 0.25f, 9, {{4, t}, {8, t}}},
      {"U at 0.5", &FxSpawnTimelineU, 0.5f, 8, {{0, u}, {1, u}, {6, u}, {7, u}}},
      {"K at 1", &FxSpawnTimelineK, 1.0f, 7, {{0, k}, {3, k}, {6, k}}},
      {"L at 1", spawn_l, 1.0f, 9, {{0, l}, {4, l}, {8, l}}},
      {"N at 1", spawn_n, 1.0f, 5, {{0, n}, {2, n}, {4, n}}},
      // On each new whole frame only: none at age 0, none made up for frames stepped over.
      {"F at 0.5", &FxSpawnTimelineF, 0.5f, 5, {{2, f}, {4, f}}},
      {"I at 1", &FxSpawnTimelineI, 1.0f, 3, {{1, i}, {2, i}}},
      {"J at 2.5", &FxSpawnTimelineJ, 2.5f, 3, {{1, j}, {2, j}}},
      {"Q at 0.25", &FxSpawnTimelineQ, 0.25f, 9, {{4, q}, {8, q}}},
  };
  // The nodes one frame of the timeline makes from kSeed, the earlier frames' nodes ended first; its age then
  // steps as the node list steps it (the nodes made are not run: they would draw).
  const auto made_by_call = [](uint32_t node) {
    // LiveNodes skips dead nodes, so after this the nodes counted at the end are the new ones.
    for (const uint32_t other : SubEffects(node)) FxNodeAt(other).update = kFxNodeDead;
    // Every call starts from the same seed as the direct run. Otherwise the drawn counts of D's
    // streaks, and with them the number of nodes, would vary from firing to firing.
    sdk::crt::srand(kSeed);
    RunTimeline(node);
    FxNode& n = FxNodeAt(node);
    // The old age has to be saved before the age is advanced. The timelines that act on new frames
    // compare the two, and would see no new frame if both were the same.
    n.age_before = float{n.age};
    n.age = n.age + gFxSpawnContext->time_step;
    return SubEffects(node).size();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TakeNodes(kSeed);
    gFxSpawnContext->time_step = c.step;
    const uint32_t node = NodeOf(c.spawn(fighter));
    Firing firing;
    for (int32_t call = 0; call < c.calls; ++call) {
      // Calls without nodes are not recorded, so an extra or a missing firing changes the list and
      // fails the comparison.
      if (const size_t made = made_by_call(node); made != 0) firing.emplace_back(call, made);
    }
    EXPECT_EQ(firing, c.firing);
  }
  // Frozen or held, a timeline spawns nothing, keeps its age and leaves the spawn window alone.
  gFxSpawnContext->time_step = 1.0f;
  for (const auto spawn : {&FxSpawnTimelineA, &FxSpawnTimelineD}) {
    TakeNodes(kSeed);
    const uint32_t node = NodeOf(spawn(fighter));
    // 7 is neither of the two players and not the 0 of a closed window, so any opening or closing
    // of the window would be noticed.
    gFxSpawnContext->spawn_owner = 7u;
    for (const bool frozen : {true, false}) {
      gFxSpawnContext->freeze = frozen ? 1 : 0;
      gBattleWorkBlock->focus_flag = frozen ? 0 : 1;
      gBattleWorkBlock->focus_player = 0;
      // The whole list is run here, unlike in the cases above, because it is the list's run that
      // would advance the age.
      FxNodeRunAll();
      EXPECT_EQ(SubEffects(node).size(), 0u);
      EXPECT_EQ(FxNodeAt(node).age, 0.0f);
      EXPECT_EQ(gFxSpawnContext->spawn_owner, 7u);
    }
  }
  // On a frame that fires nothing, D still opens and closes its window; E leaves it alone.
  gFxSpawnContext->freeze = 0;
  gBattleWorkBlock->focus_flag = 0;
  // Frame 1 is a multiple of neither 3 nor 5, so both timelines have nothing to fire. D still
  // leaves the window at 0 because it closes it again, while E does not touch the 7.
  for (const auto& [spawn, owner] : {std::pair{&FxSpawnTimelineD, 0u}, {&FxSpawnTimelineE, 7u}}) {
    TakeNodes(kSeed);
    const uint32_t node = NodeOf(spawn(fighter));
    FxNodeAt(node).age = 1.0f;
    gFxSpawnContext->spawn_owner = 7u;
    FxNodeRunAll();
    EXPECT_EQ(SubEffects(node).size(), 0u);
    EXPECT_EQ(gFxSpawnContext->spawn_owner, owner);
  }
}

// For the first pair the step from point 8 to 10 is (3, -4, 0) with length 5. The constant is
// 2528, so the tip lies at (4 + 1516.8, -2 - 2022.4, 3) = (1520.8, -2024.4, 3). For the second
// pair, along +z, the z is 5 + 2528 = 2533.
TEST_F(TimelineTest, TimelineHSpawnsAtTheTipsBeyondPoints10And11) {
  // The vector routines read the image's 1.0 and 0.0, which this test needs as they are.
  rex::Store<float>(kTlOne, 1.0f);
  rex::Store<float>(kTlZero, 0.0f);
  const float length = ImageValue(0x820009E0);
  FighterWork& f = FxFighterAt(FxFighterOf(1));
  // Tip = end + length * (end - start) / |end - start|, in double; a segment of no length leaves the end.
  const auto tip = [length](const Vec4& start, const Vec4& end) {
    const double dx = double{end.x} - start.x, dy = double{end.y} - start.y, dz = double{end.z} - start.z;
    const double n = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Avoids a division by zero when both points coincide. The timeline has to behave likewise and
    // put the effect on the end point itself.
    const double k = n == 0.0 ? 0.0 : length / n;
    return std::array<double, 4>{end.x + dx * k, end.y + dy * k, end.z + dz * k, end.w};
  };
  for (const bool collapsed : {false, true}) {
    SCOPED_TRACE(collapsed ? "point 10 on point 8" : "four points");
    f.ref_points[8] = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    // When collapsed, the points agree in x, y and z but not in w. The w of the result therefore
    // still tells whether it was taken from the end point (0.5) or from the start (1.0).
    f.ref_points[10] = collapsed ? Vec4{1.0f, 2.0f, 3.0f, 0.5f} : Vec4{4.0f, -2.0f, 3.0f, 0.5f};
    f.ref_points[9] = Vec4{-1.0f, 0.0f, 0.0f, 1.0f};
    f.ref_points[11] = Vec4{-1.0f, 0.0f, 5.0f, 0.25f};  // from 9 towards 11: the tip lies past 11 on +z
    const std::array want = {tip(f.ref_points[8], f.ref_points[10]), tip(f.ref_points[9], f.ref_points[11])};
    FxListsReset();
    const uint32_t node = NodeOf(FxSpawnTimelineH(FxFighterOf(1)));
    // H does nothing at age 0; the step from 0 to 1 is its first new frame.
    FxNodeAt(node).age = 1.0f;
    RunTimeline(node);
    const std::vector<uint32_t> made = SubEffects(node);
    ASSERT_EQ(made.size(), 4u);
    for (size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE(i);
      const Vec4 at = ApartOf(made[i]).position;
      const std::array<double, 4>& w = want[i % 2];  // the sprite at A and B, then the model at A and B
      // The tolerance allows for float arithmetic in the timeline against double here: near 2500
      // neighbouring floats are already about 0.00024 apart. The w is copied and not computed, so
      // it is compared exactly.
      EXPECT_NEAR(at.x, w[0], 1e-3);
      EXPECT_NEAR(at.y, w[1], 1e-3);
      EXPECT_NEAR(at.z, w[2], 1e-3);
      EXPECT_EQ(at.w, w[3]);
    }
  }
}

// From (1, 1, 1) to (4, 5, 1) the difference is (3, 4, 0) with length 5, which gives the direction
// (0.6, 0.8, 0). The w is not normalised but carried over from point 9.
TEST_F(TimelineTest, TimelineTAimsItsModelFromPoint15TowardsPoint9) {
  rex::Store<float>(kTlOne, 1.0f);
  rex::Store<float>(kTlZero, 0.0f);
  FighterWork& f = FxFighterAt(FxFighterOf(1));
  f.ref_points[15] = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  const struct {
    Vec4 point9;
    std::array<double, 4> direction;
  } cases[] = {
      {{4.0f, 5.0f, 1.0f, 0.5f}, {0.6, 0.8, 0.0, 0.5}},
      {{1.0f, 1.0f, 1.0f, 0.25f}, {0.0, 0.0, 0.0, 0.25}},  // the points meet: no turn, w of point 9
  };
  for (const auto& c : cases) {
    f.ref_points[9] = c.point9;
    FxListsReset();
    const uint32_t node = NodeOf(FxSpawnTimelineT(FxFighterOf(1)));
    FxNodeAt(node).age = 1.0f;
    RunTimeline(node);
    const std::vector<uint32_t> made = SubEffects(node);
    ASSERT_EQ(made.size(), 1u);
    const Vec4 d = ApartOf(made[0]).direction;
    EXPECT_NEAR(d.x, c.direction[0], 1e-6);
    EXPECT_NEAR(d.y, c.direction[1], 1e-6);
    EXPECT_NEAR(d.z, c.direction[2], 1e-6);
    EXPECT_EQ(d.w, c.direction[3]);
  }
}

TEST_F(TimelineTest, TimelineUTurnsItsModelsAlongTheFightersFacing) {
  rex::Store<float>(kTlOne, 1.0f);
  rex::Store<float>(kTlZero, 0.0f);
  // A full turn is 65536 units, so 0x4000 is a quarter turn and 0x2AAA, 10922 units, is just under
  // 60 degrees. The factor is set here because both the timeline and FxFacingDirection need a real
  // angle to give a meaningful direction.
  rex::Store<float>(qvr1::fx::kAimAngleToRadians, 3.14159265f / 32768.0f);
  const uint32_t fighter = FxFighterOf(1);
  rex::GuestLocal<Vec4> facing;
  // The low half of the facing word, signed: 0x12340000 | 0xC000 is a quarter turn back.
  for (const uint32_t word : {0x0u, 0x4000u, 0x1234C000u, 0x2AAAu}) {
    SCOPED_TRACE(word);
    FxFighterAt(fighter).facing = static_cast<int32_t>(word);
    FxFacingDirection(facing.address(), fighter);  // the same turn by a quaternion
    FxListsReset();
    const uint32_t node = NodeOf(FxSpawnTimelineU(fighter));
    RunTimeline(node);
    // Two models, then the sprites.
    const std::vector<uint32_t> made = SubEffects(node);
    ASSERT_GT(made.size(), 2u);
    for (size_t i = 0; i < made.size(); ++i) {
      const bool model = i < 2;
      // Checked before the work area is read, since ApartOf and FxSpriteBurstWorkOf each assume a
      // layout that fits one type of node.
      ASSERT_EQ(FxNodeAt(made[i]).update,
                model ? rex::GuestAddressOfFunction<&FxNodeTaskD>() : rex::GuestAddressOfFunction<&FxNodeTaskA>());
      if (!model) continue;
      const Vec4 d = ApartOf(made[i]).direction;
      EXPECT_NEAR(d.x, facing->x, 1e-6);
      EXPECT_EQ(d.y, 0.0f);
      EXPECT_NEAR(d.z, facing->z, 1e-6);
      EXPECT_EQ(d.w, 1.0f);
    }
    int32_t sprites = 0;
    // The sixteen sprites are spread over several nodes, so their counts are added up instead of
    // fixing the number of nodes.
    for (size_t i = 2; i < made.size(); ++i) sprites += FxSpriteBurstWorkOf(made[i]).count;
    EXPECT_EQ(sprites, 16);
  }
}

TEST_F(TimelineTest, RoutineHMirrorsItsSpriteByTheFightersScreenSidesAndThenThrowsThreeBursts) {
  // Indexes 0, 5, 10 and 15 are the diagonal, so this is the identity matrix: the view leaves the
  // points where they are and their x decides the screen side.
  for (int32_t i = 0; i < 16; ++i) gViewMatrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  gViewCurrent->projection_scale = 2.0f;
  gViewCurrent->extent_x = 100.0f;
  *gFrameDisplayWidth = 640.0f;
  rex::GuestLocal<Matrix44> before, after;
  // Every element differs, so a current matrix that was changed and not put back exactly is
  // noticed by the byte comparison after the call.
  for (int32_t i = 0; i < 16; ++i) before->m[i] = static_cast<float>(i) + 0.5f;
  MatrixSetCurrent(before.address());
  FighterWork& own = FxFighterAt(FxFighterOf(0));
  FighterWork& opp = FxFighterAt(FxFighterOf(1));
  // The helper is given fighter 0 alone and compares it with its opponent, so this link has to be
  // set for it to find the second point.
  own.opponent = FxFighterOf(1);
  const uint32_t one = rex::Load<uint32_t>(kTlOne), zero = rex::Load<uint32_t>(kTlZero);
  // The anchored sprites' nodes, each holding the block it was given.
  const auto AnchoredSprites = [] {
    std::vector<uint32_t> sprites;
    for (const uint32_t node : LiveNodes()) {
      if (FxNodeAt(node).update == rex::GuestAddressOfFunction<&FxNodeTaskG>()) sprites.push_back(node);
    }
    return sprites;
  };
  const struct {
    const char* name;
    Vec4 own, opp;
    // The words expected at +96 and +104 of the sprite's block. Zero and one are expected only
    // when the own fighter is further right; equal sides and a point that cannot be projected give
    // the same pair as being on the left.
    uint32_t a, b;
  } cases[] = {
      {"own right", {2.0f, 0.0f, 1.0f, 1.0f}, {-2.0f, 0.0f, 1.0f, 1.0f}, zero, one},
      {"own left", {-2.0f, 0.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 1.0f, 1.0f}, one, zero},
      {"level", {1.0f, 3.0f, 2.0f, 1.0f}, {1.0f, -3.0f, 2.0f, 1.0f}, one, zero},
      {"not a number", {0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f, 1.0f}, one, zero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    own.ref_points[1] = c.own;
    opp.ref_points[1] = c.opp;
    FxListsReset();
    FxTimelineHelperH(FxFighterOf(0), 0u, 0);
    const std::vector<uint32_t> sprites = AnchoredSprites();
    ASSERT_EQ(sprites.size(), 1u);
    const auto word = [&sprites](uint32_t at) { return rex::Load<uint32_t>(FxNodePayload(sprites[0]) + at); };
    EXPECT_EQ(word(96), c.a);
    EXPECT_EQ(word(104), c.b);
    EXPECT_EQ(word(0), 0u);  // the point goes to +16
    MatrixGetCurrent(after.address());
    // The helper may use the current matrix for its projection but must leave it as it was, since
    // other code shares it.
    EXPECT_EQ(std::memcmp(&*before, &*after, sizeof(Matrix44)), 0);
  }
  // Step 1: three sprite bursts of 10, 10 and 8 at point 19, four sprites to a node; other steps nothing.
  FxListsReset();
  FxTimelineHelperH(FxFighterOf(0), 0u, 1);
  rex::GuestLocal<Vec4> p19;
  FighterGetRefPoint(p19.address(), FxFighterOf(0), 19);
  std::vector<int32_t> counts;
  for (const uint32_t node : LiveNodes()) {
    ASSERT_EQ(FxNodeAt(node).update, rex::GuestAddressOfFunction<&FxNodeTaskA>());
    const FxSpriteBurstWork& w = FxSpriteBurstWorkOf(node);
    counts.push_back(w.count);
    for (int32_t i = 0; i < w.count; ++i) EXPECT_EQ(std::memcmp(&w.positions[i], &*p19, sizeof(Vec4)), 0);
  }
  // The bursts of 10, 10 and 8 split into nodes of at most four sprites: 4, 4, 2, then 4, 4, 2,
  // then 4, 4.
  EXPECT_EQ(counts, (std::vector<int32_t>{4, 4, 2, 4, 4, 2, 4, 4}));
  FxListsReset();
  for (const int32_t step : {-1, 2, 7}) FxTimelineHelperH(FxFighterOf(0), 0u, step);
  EXPECT_TRUE(LiveNodes().empty());
}

// Runs the streak bursts with several seeds, because one seed could give counts that hide a wrong
// order of draws. Comparing the next draw as well covers bursts with a count of 1, which leave no
// node to compare.
TEST_F(TimelineTest, TimelineDDrawsEachStreakCountJustBeforeItsSpawnerDraws) {
  const uint32_t fighter = FxFighterOf(1);
  const std::vector<ExpectedBurst> streaks(kExpectedD.begin(), kExpectedD.begin() + 3);
  // Seeds whose draws give each count, 1 (no pair) and 2 or 3 (one pair), at each of the three bursts.
  for (const uint32_t seed : {1u, 12345u, 0xDEADBEEFu, 7u}) {
    SCOPED_TRACE(seed);
    TakeNodes(seed);
    const uint32_t node = NodeOf(FxSpawnTimelineD(fighter));
    FxNodeAt(node).age = 5.0f;  // the streaks' frame only
    RunTimeline(node);
    FxNodeAt(node).update = kFxNodeDead;
    // Has to be drawn before TakeNodes restarts the generator from the seed.
    const int32_t next_draw = sdk::crt::rand();
    const std::vector<qvr1::testing::NodeImage> made = TakeNodes(seed);
    // The owner is 1 because this node keeps the player of its fighter; the other tests that
    // expect 0 change the id first or use fighter 0.
    const Direct direct = MadeDirectly(&FxSpawnTimelineD, fighter, 1, streaks, {}, seed);
    EXPECT_TRUE(made == direct.nodes);
    EXPECT_EQ(next_draw, direct.next_draw);
  }
}

TEST_F(TimelineTest, TheSubEffectsAreTheTimelinesPlayersAndOutliveItsClassKill) {
  // Fighter 1's timelines; B's node says player 0, whose the sub-effects of B then are.
  const uint32_t a = NodeOf(FxSpawnTimelineA(FxFighterOf(1)));
  const uint32_t b = NodeOf(FxSpawnTimelineB(FxFighterOf(1)));
  FxNodeAt(b).id = 0;
  const struct {
    uint32_t node;
    void (*timeline)(uint32_t);
    int16_t owner;
    // For A: one model node, four streaks as two pairs, and three sprite bursts that each fit one
    // node, which makes 6. For B: four sprite bursts in four nodes, and streak counts of 4 and 2
    // as three pairs, which makes 7.
    size_t nodes;  // the model, two streak pairs and three sprite nodes; four sprite nodes and three pairs
  } cases[] = {{a, &FxTimelineA, 1, 6}, {b, &FxTimelineB, 0, 7}};
  for (const auto& c : cases) {
    const size_t before = LiveNodes().size();
    c.timeline(c.node);
    const std::vector<uint32_t> nodes = LiveNodes();
    ASSERT_EQ(nodes.size(), before + c.nodes);
    // New nodes are added at the end of the list, so those from index `before` on are the ones
    // this timeline made.
    for (size_t i = before; i < nodes.size(); ++i) {
      EXPECT_EQ(FxNodeAt(nodes[i]).id, c.owner);
      EXPECT_EQ(FxNodeAt(nodes[i]).kind, kFxKindPlayerSubEffect);
    }
    EXPECT_EQ(gFxSpawnContext->spawn_owner, 0u);
  }
  // The kill goes by player and kind. A matches both; B has the right kind but player 0, and A's
  // sub-effects have the right player but another kind, so all of these survive.
  FxNodeKill(1, kFxKindOwnTimeline);
  EXPECT_EQ(FxNodeAt(a).update, kFxNodeDead);
  EXPECT_EQ(LiveNodes().size(), 1u + 6u + 7u);  // B (id 0) and every sub-effect
}

// Exercises one row of each kind and then reads the results from the node the spawner filled. The
// last row repeats offset 24 with another kind, which shows that rows are applied in order.
TEST_F(TimelineTest, ABurstsRowsWriteTheirKindsInOrderIntoAClearedBlock) {
  rex::Store<float>(0x82001000, 3.0f);
  *rex::GuestPtr<Vec4>(qvr1::fx::kColourTable + 2 * 16) = Vec4{0.1f, 0.2f, 0.3f, 0.4f};
  const std::array rows = {
      TlWord(96, 0x11120), TlHalf(88, 0x10001), TlImage(16, 0x82001000), TlScaled(20, 0x82001000), TlColour(48, 2),
      TlCommon(92, 7),     TlPlayer(100, 9),    TlPoint(0, 3),           TlImage(24, 0x82001000),  TlWord(24, 5)};
  // The last argument is the factor for scaled rows: the 3.0 at +20 becomes 1.5. The plain image
  // row at +16 reads the same constant and must stay 3.0, which the lifetime check confirms.
  TimelineBurstSpawn({TimelineSpawner::kSprites, 3, rows}, FxFighterOf(1), 0.5f);
  // One node of three sprites, which the sprites' spawner fills from the block.
  const std::vector<uint32_t> nodes = LiveNodes();
  ASSERT_EQ(nodes.size(), 1u);
  const FxSpriteBurstWork& w = FxSpriteBurstWorkOf(nodes[0]);
  EXPECT_EQ(w.count, 3);
  rex::GuestLocal<Vec4> p3;
  FighterGetRefPoint(p3.address(), FxFighterOf(1), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::memcmp(&w.positions[i], &*p3, sizeof(Vec4)), 0);
    const Vec4& v = w.velocities[i];
    // The direction is random, so the test checks the length of the velocity, which does not
    // depend on it.
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.5, 1e-5) << "the speed at +20, scaled";
  }
  EXPECT_EQ(FxNodeAt(nodes[0]).lifetime, 3.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(float{w.acceleration}), 5u);  // the later row at +24 wins
  EXPECT_EQ(w.colour_a.y, 0.2f);
  EXPECT_EQ(w.blend, 1);  // the low half of the value
  EXPECT_EQ(w.data_block, common(7));
  EXPECT_EQ(w.data_param, 0x11120u);
  // The player word is taken for the fighter passed in, so this is player 1's chunk 9, 0xD0000009,
  // and not player 0's 0xE0000009.
  EXPECT_EQ(w.texture_index, static_cast<int32_t>(player(9)));
  EXPECT_EQ(w.size, 0.0f);  // no row at +32: cleared
}

}  // namespace
