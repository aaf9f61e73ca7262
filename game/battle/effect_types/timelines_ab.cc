/*
 * Holds the recipes of two periodic timelines and hands each set to the shared burst routine with
 * its period and owner. A recipe is a list of entries that give a byte offset in a spawner's
 * parameter block and the source of the value; a burst joins a recipe to a spawner and a count.
 * The timelines differ only in data, so a change of look is made in the tables and a change of
 * timing in the period constants. The recipes here all place their effects at the same reference
 * point.
 */
#include "game/battle/effect_types/timelines_ab.h"

#include <array>
#include <span>

#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_spawners.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kAbBurstPoint = 20;
// This resource number and the parameter word below are used as a pair in the recipes of this
// file. The one recipe that takes common resource 14 also changes the word, to 0x11150.
constexpr uint32_t kAbSparkResource = 11;
constexpr uint32_t kAbSparkParam = 0x11120;
constexpr int32_t kAbPeriodA = 4;
constexpr int32_t kAbPeriodB = 5;

using S = TimelineSpawner;

// The model block. Offsets are plain bytes: floats are four apart, and the halves at 132 and 134
// are only two apart, so neither may be widened to a word. Bytes that no entry names, such as 92
// to 95, keep whatever the fill leaves there.
constexpr std::array kAbA1 = {
    TlImage(32, 0x8201CF98), TlImage(36, kTlZero),     TlImage(48, 0x8201CCE4),  TlImage(52, 0x82000A04),
    TlImage(56, 0x82000A04), TlImage(60, kTlOne),      TlImage(64, kTlZero),     TlImage(68, kTlZero),
    TlImage(72, kTlZero),    TlImage(76, kTlOne),      TlImage(80, 0x8201B1EC),  TlImage(84, 0x820007D4),
    TlImage(88, 0x82000A00), TlImage(96, 0x820007D4),  TlImage(100, 0x820009FC), TlImage(104, 0x8201CB88),
    TlImage(112, kTlOne),    TlImage(116, 0x82024140), TlWord(120, 2),           TlHalf(132, 1),
    TlHalf(134, 4),          TlPoint(0, kAbBurstPoint)};
// The streak block. Its entries run in the same order as those of kTlD1 for the same spawner,
// where the fields are named: nine scalars from 16 to 48, two colours from 64 and 80, the life
// pair at 96, the resource pair at 104, then a word and a half.
constexpr std::array kAbA2 = {
    TlImage(16, 0x8201CF98),    TlImage(20, 0x8201B19C), TlImage(24, 0x8201D2C0),  TlImage(28, kTlZero),
    TlImage(32, 0x820007C8),    TlImage(36, 0x82000A04), TlImage(40, 0x8201CBA4),  TlImage(44, kTlZero),
    TlImage(48, 0x82000A00),    TlImage(64, kTlZero),    TlImage(68, kTlZero),     TlImage(72, kTlZero),
    TlImage(76, kTlOne),        TlImage(80, kTlOne),     TlImage(84, 0x82000978),  TlImage(88, 0x820009FC),
    TlImage(92, kTlZero),       TlImage(96, kTlOne),     TlImage(100, 0x820240F0), TlCommon(104, kAbSparkResource),
    TlWord(108, kAbSparkParam), TlWord(112, 1),          TlHalf(116, 1),           TlPoint(0, kAbBurstPoint)};
// The sprite block, with the colours at 48 and 64 and the resource pair at 92 and 96. It sets 32
// and 40 but not 36, and has nothing at 20 or 24, the two slots filled by bursts of more than one
// sprite.
constexpr std::array kAbA3 = {
    TlImage(16, 0x82000984),        TlImage(32, 0x82023F48),   TlImage(40, 0x8201D018),  TlImage(48, 0x8201B774),
    TlImage(52, 0x820009F8),        TlImage(56, 0x82000A00),   TlImage(64, 0x8201B774),  TlImage(68, 0x8201B774),
    TlImage(72, 0x8201B1EC),        TlImage(80, kTlOne),       TlImage(84, 0x8201D01C),  TlHalf(88, 1),
    TlCommon(92, kAbSparkResource), TlWord(96, kAbSparkParam), TlPoint(0, kAbBurstPoint)};
// Sets 32 and 36 and leaves 40 out, the reverse of kAbA3, so the two single sprites change size in
// different ways.
constexpr std::array kAbA4 = {
    TlImage(16, 0x8201CF98),        TlImage(32, 0x8202413C),   TlImage(36, 0x820007D4),  TlImage(48, 0x8201CB90),
    TlImage(52, 0x8201CBA4),        TlImage(56, kTlZero),      TlImage(64, 0x8201CBA4),  TlImage(68, 0x8201CBA4),
    TlImage(72, kTlZero),           TlImage(80, kTlOne),       TlImage(84, 0x8201CC54),  TlHalf(88, 1),
    TlCommon(92, kAbSparkResource), TlWord(96, kAbSparkParam), TlPoint(0, kAbBurstPoint)};
// Two sprites share this recipe, so it also fills 20 and 24, which the single-sprite recipes leave
// out. The first colour is zero in its three set components.
constexpr std::array kAbA5 = {
    TlImage(16, 0x8201CF98), TlImage(20, 0x82024138),        TlImage(24, 0x82024134),   TlImage(32, 0x8201B1EC),
    TlImage(48, kTlZero),    TlImage(52, kTlZero),           TlImage(56, kTlZero),      TlImage(64, kTlOne),
    TlImage(68, 0x82000978), TlImage(72, 0x82000A00),        TlImage(80, 0x820009F4),   TlImage(84, 0x820240F0),
    TlHalf(88, 1),           TlCommon(92, kAbSparkResource), TlWord(96, kAbSparkParam), TlPoint(0, kAbBurstPoint)};
// One firing asks for nine effects: one model, four streaks and 1 + 1 + 2 sprites. The size is
// written out, so an extra row fails to compile, but a removed row leaves an empty burst at the
// end unless the 5 is lowered too.
constexpr std::array<TimelineBurst, 5> kBurstsA = {{
    {S::kModels, 1, kAbA1},
    {S::kStreaks, 4, kAbA2},
    {S::kSprites, 1, kAbA3},
    {S::kSprites, 1, kAbA4},
    {S::kSprites, 2, kAbA5},
}};

// The sprite recipes of timeline B also set the half at 90 to 4, which those of timeline A do not.
constexpr std::array kAbB1 = {TlImage(16, 0x8201D710),
                              TlImage(32, 0x820007D0),
                              TlImage(36, 0x820009E4),
                              TlImage(40, 0x820240F0),
                              TlImage(48, 0x820009FC),
                              TlImage(52, 0x82000A04),
                              TlImage(56, 0x8201CB88),
                              TlImage(64, kTlZero),
                              TlImage(68, kTlZero),
                              TlImage(72, kTlZero),
                              TlImage(80, 0x82000978),
                              TlImage(84, 0x82024150),
                              TlHalf(88, 1),
                              TlHalf(90, 4),
                              TlCommon(92, kAbSparkResource),
                              TlWord(96, kAbSparkParam),
                              TlPoint(0, kAbBurstPoint)};
// Both colours use the same three image words, so this burst has one tint throughout.
constexpr std::array kAbB2 = {TlImage(16, 0x8201CB40),
                              TlImage(20, 0x820009FC),
                              TlImage(24, 0x82023EFC),
                              TlImage(32, 0x820009E4),
                              TlImage(36, kTlZero),
                              TlImage(40, 0x8201CC54),
                              TlImage(48, 0x82000978),
                              TlImage(52, 0x8201CB88),
                              TlImage(56, 0x8201CB88),
                              TlImage(64, 0x82000978),
                              TlImage(68, 0x8201CB88),
                              TlImage(72, 0x8201CB88),
                              TlImage(80, kTlOne),
                              TlImage(84, 0x82024150),
                              TlHalf(88, 1),
                              TlHalf(90, 4),
                              TlCommon(92, kAbSparkResource),
                              TlWord(96, kAbSparkParam),
                              TlPoint(0, kAbBurstPoint)};
// The colour triple is repeated here as well, and the resource pair is 14 with 0x11150. Change
// both numbers together.
constexpr std::array kAbB3 = {TlImage(16, 0x82000984), TlImage(20, 0x8201B1EC), TlImage(24, 0x820240F0),
                              TlImage(32, kTlOne),     TlImage(36, 0x8201D01C), TlImage(48, 0x82000978),
                              TlImage(52, 0x820009FC), TlImage(56, 0x820009FC), TlImage(64, 0x82000978),
                              TlImage(68, 0x820009FC), TlImage(72, 0x820009FC), TlImage(80, kTlOne),
                              TlImage(84, 0x8202414C), TlHalf(88, 1),           TlHalf(90, 4),
                              TlCommon(92, 14),        TlWord(96, 0x11150),     TlPoint(0, kAbBurstPoint)};
constexpr std::array kAbB4 = {TlImage(16, 0x82000984),
                              TlImage(32, 0x820009E0),
                              TlImage(36, 0x82023F88),
                              TlImage(40, 0x82024148),
                              TlImage(48, kTlOne),
                              TlImage(52, 0x820009FC),
                              TlImage(56, 0x820009FC),
                              TlImage(64, 0x82000978),
                              TlImage(68, 0x820009FC),
                              TlImage(72, 0x820009FC),
                              TlImage(80, 0x820009F4),
                              TlImage(84, 0x820240F0),
                              TlHalf(88, 1),
                              TlHalf(90, 4),
                              TlCommon(92, kAbSparkResource),
                              TlWord(96, kAbSparkParam),
                              TlPoint(0, kAbBurstPoint)};
// The four slots from 28 to 40 are all zero and the two at 44 and 48 share one word. The resource
// is the player's own, entry 16 with its word 0x12340.
constexpr std::array kAbB5 = {
    TlImage(16, 0x82000984), TlImage(20, kTlZero),    TlImage(24, 0x8201B220),  TlImage(28, kTlZero),
    TlImage(32, kTlZero),    TlImage(36, kTlZero),    TlImage(40, kTlZero),     TlImage(44, 0x82000D74),
    TlImage(48, 0x82000D74), TlImage(64, 0x82000978), TlImage(68, 0x820009FC),  TlImage(72, 0x820009FC),
    TlImage(76, 0x820007D4), TlImage(80, 0x8201B1EC), TlImage(84, 0x8201CB88),  TlImage(88, 0x8201CB88),
    TlImage(92, kTlZero),    TlImage(96, kTlOne),     TlImage(100, 0x82024144), TlPlayer(104, 16),
    TlWord(108, 0x12340),    TlWord(112, 1),          TlPoint(0, kAbBurstPoint)};
// Same shape as kAbB5, zeros included, but with another length, width and colour, and with the
// player's entry 15 and word 0x12330.
constexpr std::array kAbB6 = {
    TlImage(16, 0x82000984), TlImage(20, kTlZero),    TlImage(24, 0x82000984),  TlImage(28, kTlZero),
    TlImage(32, kTlZero),    TlImage(36, kTlZero),    TlImage(40, kTlZero),     TlImage(44, 0x820007D0),
    TlImage(48, 0x820007D0), TlImage(64, kTlOne),     TlImage(68, 0x8201B1EC),  TlImage(72, 0x8201B1EC),
    TlImage(76, 0x820009F8), TlImage(80, 0x82000978), TlImage(84, 0x8201CB88),  TlImage(88, 0x8201CB88),
    TlImage(92, kTlZero),    TlImage(96, kTlOne),     TlImage(100, 0x82024144), TlPlayer(104, 15),
    TlWord(108, 0x12330),    TlWord(112, 1),          TlPoint(0, kAbBurstPoint)};
// One firing asks for fourteen effects: 1 + 3 + 3 + 1 sprites and 4 + 2 streaks.
constexpr std::array<TimelineBurst, 6> kBurstsB = {{
    {S::kSprites, 1, kAbB1},
    {S::kSprites, 3, kAbB2},
    {S::kSprites, 3, kAbB3},
    {S::kSprites, 1, kAbB4},
    {S::kStreaks, 4, kAbB5},
    {S::kStreaks, 2, kAbB6},
}};

}  // namespace

// With a period of 4, frames 8 and 12 fire and 9 to 11 do not. The effects are owned through the
// fighter here and through the node in FxTimelineB, so the two owner arguments are not
// interchangeable.
void FxTimelineA(uint32_t node) { TimelinePeriodicBursts(node, kAbPeriodA, TimelineOwner::kFighter, kBurstsA); }
void FxTimelineB(uint32_t node) { TimelinePeriodicBursts(node, kAbPeriodB, TimelineOwner::kNode, kBurstsB); }

REX_FUNC_AT(FxTimelineA, 0x820FD5A0);
REX_FUNC_AT(FxTimelineB, 0x820FD9C8);
