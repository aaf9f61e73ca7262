/*
 * Drives three timelines that share one way of describing effects: constant recipes fill a
 * spawner's parameter block, and a burst adds the spawner and a count. The first timeline fires at
 * two reference points, so its recipes carry no position and the points are passed in; the other
 * two name their point in the recipe. The second runs two independent periods in one function, and
 * the third is a plain periodic set handed to the shared routine. All state between calls is in
 * the node, and each timeline makes its effects for the node's player.
 */
#include "game/battle/effect_types/timelines_cde.h"

#include <array>
#include <cstddef>
#include <optional>

#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Used by the recipes of timelines D and E only; timeline C takes its positions from the pair
// below.
constexpr uint32_t kCdeBurstPoint = 20;
// The order of the pair matters to the order of spawning: this point fills slot 0 of the array in
// FxTimelineC and the next one slot 1.
constexpr int32_t kCdePairFirst = 15;
constexpr int32_t kCdePairSecond = 14;
constexpr int32_t kCdePeriodC = 6;
// Timeline D has two periods that are tested separately. Over frames 1 to 15 the streaks fire at
// 5, 10 and 15 and the sprites at 3, 6, 9, 12 and 15, so only frame 15 has both.
constexpr int32_t kCdePeriodDStreaks = 5;
constexpr int32_t kCdePeriodDSprites = 3;
constexpr int32_t kCdePeriodE = 5;

using S = TimelineSpawner;

// Timeline C: the pairs, each spawned at reference point 15 and then 14.
constexpr std::array kTlC1 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201D710),
                              TlImage(offsetof(FxSpawnAParams, size), 0x820007D0),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x820009E4),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x820240F0),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, life), 0x82000978),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024150),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120)};
// Three sprites leave each point, so this recipe sets speed and acceleration, which the
// single-sprite recipes of this file leave out. Without a speed the recipe would give the copies
// nothing to move apart by. It has no size_speed entry: the size starts at one value and changes
// through size_accel alone.
constexpr std::array kTlC2 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CB40),
                              TlImage(offsetof(FxSpawnAParams, speed), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, acceleration), 0x82023EFC),
                              TlImage(offsetof(FxSpawnAParams, size), 0x820009E4),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x8201CC54),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x820009F8),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000978),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024150),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120)};
// Also three sprites with a speed, but with size as the only size entry, so nothing in the recipe
// makes them grow or shrink. The z component of both colours is one, and x is the same in both, so
// only y differs between them.
constexpr std::array kTlC3 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnAParams, speed), 0x8201B1EC),
                              TlImage(offsetof(FxSpawnAParams, acceleration), 0x8201D01C),
                              TlImage(offsetof(FxSpawnAParams, size), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000978),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x8202414C),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120)};
// A single sprite that takes common resource 14 with parameter word 0x00011150. In this file 11
// goes with 0x00011120 and 14 with 0x00011150, so switching one number means switching the other.
// The first colour is zero in x, y and z, and the second is not.
constexpr std::array kTlC4 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CB40),
                              TlImage(offsetof(FxSpawnAParams, size), 0x82000D70),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x8201B774),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x820240F0),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000978),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024140),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 14),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011150)};
// Has the same fields as kTlC1 and the same resource pair, with a size that starts at one. The w
// components of both colours have no entry, as in the other sprite recipes of this file; they hold
// whatever the fill leaves there.
constexpr std::array kTlC5 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnAParams, size), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x820007D0),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x82024148),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A00),
                              TlImage(offsetof(FxSpawnAParams, life), 0x820009F4),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120)};
// A model recipe without position or direction. The position is supplied by TimelineBurstSpawnAt,
// so adding a TlPoint entry here would tie a recipe meant for two points to one. The y and z scale
// speeds share one word while the x speed has its own, so the shape changes in proportion as it
// ages. scale.w and scale_speed.w are both set to one.
constexpr std::array kTlC6 = {TlImage(offsetof(FxModelParams, lifetime), 0x8201CB40),
                              TlImage(offsetof(FxModelParams, spin_speed), 0x820009E4),
                              TlImage(offsetof(FxModelParams, scale.x), 0x82024158),
                              TlImage(offsetof(FxModelParams, scale.y), 0x8201CCE8),
                              TlImage(offsetof(FxModelParams, scale.z), 0x82024154),
                              TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                              TlImage(offsetof(FxModelParams, scale_speed.x), 0x8201CC54),
                              TlImage(offsetof(FxModelParams, scale_speed.y), 0x8201CBA4),
                              TlImage(offsetof(FxModelParams, scale_speed.z), 0x8201CBA4),
                              TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_a.y), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_b.x), 0x8201B1EC),
                              TlImage(offsetof(FxModelParams, colour_b.y), 0x82000978),
                              TlImage(offsetof(FxModelParams, colour_b.z), kTlOne),
                              TlImage(offsetof(FxModelParams, life), 0x82000978),
                              TlImage(offsetof(FxModelParams, life_rate), 0x8202414C),
                              TlWord(offsetof(FxModelParams, frame), 2),
                              TlHalf(offsetof(FxModelParams, blend), 1),
                              TlHalf(offsetof(FxModelParams, flags), 4)};
// The one recipe of timeline C that uses the player's own resources: entry 5 with parameter word
// 0x00012510. In this block blend is a word, where FxSpawnAParams and FxModelParams have a half,
// so a blend entry can't be copied between tables without changing its helper. The near and far
// half widths share one word, so a streak starts equally wide at both ends. There is no flags
// entry, unlike in the streaks of timeline D.
constexpr std::array kTlC7 = {TlImage(offsetof(FxSpawnBParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnBParams, near_distance), 0x820009E4),
                              TlImage(offsetof(FxSpawnBParams, far_distance), 0x820009E0),
                              TlImage(offsetof(FxSpawnBParams, near_speed), 0x82000A00),
                              TlImage(offsetof(FxSpawnBParams, far_speed), 0x820009FC),
                              TlImage(offsetof(FxSpawnBParams, near_accel), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, far_accel), 0x8201D018),
                              TlImage(offsetof(FxSpawnBParams, near_half_width), 0x820009E4),
                              TlImage(offsetof(FxSpawnBParams, far_half_width), 0x820009E4),
                              TlImage(offsetof(FxSpawnBParams, colour_a.x), 0x8201CB88),
                              TlImage(offsetof(FxSpawnBParams, colour_a.y), 0x820007D4),
                              TlImage(offsetof(FxSpawnBParams, colour_a.z), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_a.w), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_b.x), 0x8201CB88),
                              TlImage(offsetof(FxSpawnBParams, colour_b.y), 0x820007D4),
                              TlImage(offsetof(FxSpawnBParams, colour_b.z), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_b.w), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, life), 0x8201B774),
                              TlImage(offsetof(FxSpawnBParams, life_rate), 0x82024140),
                              TlPlayer(offsetof(FxSpawnBParams, data_block), 5),
                              TlWord(offsetof(FxSpawnBParams, data_param), 0x00012510),
                              TlWord(offsetof(FxSpawnBParams, blend), 1)};
// The counts add up to 1 + 3 + 3 + 1 + 1 + 2 + 8 = 19 effects at each point, so a firing at both
// points asks for 38. Raising a count here therefore costs twice that number of effects. The order
// of the rows is the order of spawning, and the 7 has to be lowered if a row is removed, or an
// empty burst is left at the end.
constexpr std::array<TimelineBurst, 7> kBurstsC = {{
    {S::kSprites, 1, kTlC1},
    {S::kSprites, 3, kTlC2},
    {S::kSprites, 3, kTlC3},
    {S::kSprites, 1, kTlC4},
    {S::kSprites, 1, kTlC5},
    {S::kModels, 2, kTlC6},
    {S::kStreaks, 8, kTlC7},
}};

// Timeline D: the streaks of every fifth frame, with their drawn counts, and the sprites of every third.
constexpr std::array kTlD1 = {TlImage(offsetof(FxSpawnBParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnBParams, near_distance), 0x82023F34),
                              TlImage(offsetof(FxSpawnBParams, far_distance), 0x8201B220),
                              TlImage(offsetof(FxSpawnBParams, near_speed), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, far_speed), 0x82024168),
                              TlImage(offsetof(FxSpawnBParams, near_accel), 0x82023C50),
                              TlImage(offsetof(FxSpawnBParams, far_accel), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, near_half_width), 0x8201B260),
                              TlImage(offsetof(FxSpawnBParams, far_half_width), 0x8201B260),
                              TlImage(offsetof(FxSpawnBParams, colour_a.x), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_a.y), 0x82000978),
                              TlImage(offsetof(FxSpawnBParams, colour_a.z), 0x820007D4),
                              TlImage(offsetof(FxSpawnBParams, colour_a.w), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_b.x), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_b.y), 0x82000978),
                              TlImage(offsetof(FxSpawnBParams, colour_b.z), 0x82000A00),
                              TlImage(offsetof(FxSpawnBParams, colour_b.w), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, life_rate), 0x8201D018),
                              TlPlayer(offsetof(FxSpawnBParams, data_block), 6),
                              TlWord(offsetof(FxSpawnBParams, data_param), 0x00012520),
                              TlWord(offsetof(FxSpawnBParams, blend), 1),
                              TlHalf(offsetof(FxSpawnBParams, flags), 1),
                              TlPoint(offsetof(FxSpawnBParams, origin), kCdeBurstPoint)};
// A variant of kTlD1 with other distances, half widths and life_rate, and with a different y and w
// in the first colour. Speeds, accelerations, second colour and resource pair are the same, so a
// change to the common motion has to be made in all three streak recipes.
constexpr std::array kTlD2 = {TlImage(offsetof(FxSpawnBParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnBParams, near_distance), 0x82024164),
                              TlImage(offsetof(FxSpawnBParams, far_distance), 0x820009A8),
                              TlImage(offsetof(FxSpawnBParams, near_speed), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, far_speed), 0x82024168),
                              TlImage(offsetof(FxSpawnBParams, near_accel), 0x82023C50),
                              TlImage(offsetof(FxSpawnBParams, far_accel), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, near_half_width), 0x82024160),
                              TlImage(offsetof(FxSpawnBParams, far_half_width), 0x82024160),
                              TlImage(offsetof(FxSpawnBParams, colour_a.x), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_a.y), 0x8201CAA0),
                              TlImage(offsetof(FxSpawnBParams, colour_a.z), 0x820007D4),
                              TlImage(offsetof(FxSpawnBParams, colour_a.w), 0x82000A00),
                              TlImage(offsetof(FxSpawnBParams, colour_b.x), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_b.y), 0x82000978),
                              TlImage(offsetof(FxSpawnBParams, colour_b.z), 0x82000A00),
                              TlImage(offsetof(FxSpawnBParams, colour_b.w), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, life_rate), 0x8201D01C),
                              TlPlayer(offsetof(FxSpawnBParams, data_block), 6),
                              TlWord(offsetof(FxSpawnBParams, data_param), 0x00012520),
                              TlWord(offsetof(FxSpawnBParams, blend), 1),
                              TlHalf(offsetof(FxSpawnBParams, flags), 1),
                              TlPoint(offsetof(FxSpawnBParams, origin), kCdeBurstPoint)};
// Keeps the distances, speeds, first colour and life of kTlD1, but takes the half widths and most
// of the second colour from other words. It also moves on to the player's entry 7 with 0x00012530,
// where the two recipes above use entry 6 with 0x00012520.
constexpr std::array kTlD3 = {TlImage(offsetof(FxSpawnBParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnBParams, near_distance), 0x82023F34),
                              TlImage(offsetof(FxSpawnBParams, far_distance), 0x8201B220),
                              TlImage(offsetof(FxSpawnBParams, near_speed), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, far_speed), 0x82024168),
                              TlImage(offsetof(FxSpawnBParams, near_accel), 0x82023C50),
                              TlImage(offsetof(FxSpawnBParams, far_accel), kTlZero),
                              TlImage(offsetof(FxSpawnBParams, near_half_width), 0x8201CA40),
                              TlImage(offsetof(FxSpawnBParams, far_half_width), 0x8201CA40),
                              TlImage(offsetof(FxSpawnBParams, colour_a.x), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_a.y), 0x82000978),
                              TlImage(offsetof(FxSpawnBParams, colour_a.z), 0x820007D4),
                              TlImage(offsetof(FxSpawnBParams, colour_a.w), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_b.x), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_b.y), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, colour_b.z), 0x82000978),
                              TlImage(offsetof(FxSpawnBParams, colour_b.w), 0x82000A00),
                              TlImage(offsetof(FxSpawnBParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnBParams, life_rate), 0x8201D018),
                              TlPlayer(offsetof(FxSpawnBParams, data_block), 7),
                              TlWord(offsetof(FxSpawnBParams, data_param), 0x00012530),
                              TlWord(offsetof(FxSpawnBParams, blend), 1),
                              TlHalf(offsetof(FxSpawnBParams, flags), 1),
                              TlPoint(offsetof(FxSpawnBParams, origin), kCdeBurstPoint)};
// Uses the lifetime and the three size values of kTlC1 with other colours and another life pair.
// The z component is zero in both colours. As the last entry shows, the position is part of the
// recipe here, so this burst can go through TimelineBurstSpawn without a list of points.
constexpr std::array kTlD4 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201D710),
                              TlImage(offsetof(FxSpawnAParams, size), 0x820007D0),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x820009E4),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x820240F0),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8202415C),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, life), 0x820007D4),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x8201CC54),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120),
                              TlPoint(offsetof(FxSpawnAParams, origin), kCdeBurstPoint)};
// The only sprite recipe of timeline D with a speed, and the only one spawned in threes. It has no
// size_speed or size_accel entry. The x and z components are equal in both colours, so only y
// differs between them.
constexpr std::array kTlD5 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnAParams, speed), 0x820009F8),
                              TlImage(offsetof(FxSpawnAParams, acceleration), 0x820240F0),
                              TlImage(offsetof(FxSpawnAParams, size), 0x820007D4),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x8202414C),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 14),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011150),
                              TlPoint(offsetof(FxSpawnAParams, origin), kCdeBurstPoint)};
// Shares lifetime, size_accel, life pair and resource pair with kTlC4, and like it has a first
// colour of zero in x, y and z. The starting size, its speed and the second colour are its own.
constexpr std::array kTlD6 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CB40),
                              TlImage(offsetof(FxSpawnAParams, size), 0x820009E0),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x820009F4),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x820240F0),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x820007D4),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024140),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 14),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011150),
                              TlPoint(offsetof(FxSpawnAParams, origin), kCdeBurstPoint)};
// Apart from colours and position this is kTlC5: the lifetime, the three size values, the life
// pair and the resource pair are the same words. The first colour uses one word for x, y and z,
// which makes it a grey.
constexpr std::array kTlD7 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnAParams, size), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x820007D0),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x82024148),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, life), 0x820009F4),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120),
                              TlPoint(offsetof(FxSpawnAParams, origin), kCdeBurstPoint)};
// Each row has a drawn count of one to three in place of a fixed one, so a firing asks for at
// least three and at most nine streaks. Code that budgets for these effects has to allow for the
// nine.
constexpr std::array<TimelineBurst, 3> kBurstsDStreaks = {{
    {S::kStreaks, kTlCountOneToThree, kTlD1},
    {S::kStreaks, kTlCountOneToThree, kTlD2},
    {S::kStreaks, kTlCountOneToThree, kTlD3},
}};
// A firing gives 1 + 3 + 1 + 1 = 6 sprites. These rows are kept apart from the streaks because the
// two sets run on different periods; a row moved to the other array changes its timing as well.
constexpr std::array<TimelineBurst, 4> kBurstsDSprites = {{
    {S::kSprites, 1, kTlD4},
    {S::kSprites, 3, kTlD5},
    {S::kSprites, 1, kTlD6},
    {S::kSprites, 1, kTlD7},
}};

// Timeline E.
constexpr std::array kTlE1 = {TlImage(offsetof(FxModelParams, lifetime), 0x8201CF98),
                              TlImage(offsetof(FxModelParams, spin_speed), 0x82000D70),
                              TlImage(offsetof(FxModelParams, scale.x), kTlOne),
                              TlImage(offsetof(FxModelParams, scale.y), kTlOne),
                              TlImage(offsetof(FxModelParams, scale.z), kTlOne),
                              TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                              TlImage(offsetof(FxModelParams, scale_speed.x), 0x82023EFC),
                              TlImage(offsetof(FxModelParams, scale_speed.y), 0x82023EFC),
                              TlImage(offsetof(FxModelParams, scale_speed.z), 0x82023EFC),
                              TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_a.y), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_b.x), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_b.y), 0x820009F8),
                              TlImage(offsetof(FxModelParams, colour_b.z), kTlZero),
                              TlImage(offsetof(FxModelParams, life), 0x8201CAE4),
                              TlImage(offsetof(FxModelParams, life_rate), 0x820240F0),
                              TlWord(offsetof(FxModelParams, frame), 1),
                              TlHalf(offsetof(FxModelParams, blend), 1),
                              TlHalf(offsetof(FxModelParams, flags), 4),
                              TlPoint(offsetof(FxModelParams, position), kCdeBurstPoint)};
// Model frame 2, where kTlE1 has frame 1. The spin and the x, y and z scale speeds are zero, so
// the recipe gives no turn or growth, while kTlE1 spins and changes size by the same amount on all
// three axes. The x scale has its own word and y and z share another, so the model is stretched or
// squashed along x.
constexpr std::array kTlE2 = {TlImage(offsetof(FxModelParams, lifetime), 0x8201CF98),
                              TlImage(offsetof(FxModelParams, spin_speed), kTlZero),
                              TlImage(offsetof(FxModelParams, scale.x), 0x8201CCE4),
                              TlImage(offsetof(FxModelParams, scale.y), 0x82000A04),
                              TlImage(offsetof(FxModelParams, scale.z), 0x82000A04),
                              TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                              TlImage(offsetof(FxModelParams, scale_speed.x), kTlZero),
                              TlImage(offsetof(FxModelParams, scale_speed.y), kTlZero),
                              TlImage(offsetof(FxModelParams, scale_speed.z), kTlZero),
                              TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                              TlImage(offsetof(FxModelParams, colour_a.x), 0x8201B1EC),
                              TlImage(offsetof(FxModelParams, colour_a.y), 0x820009FC),
                              TlImage(offsetof(FxModelParams, colour_a.z), 0x82000A00),
                              TlImage(offsetof(FxModelParams, colour_b.x), 0x820007D4),
                              TlImage(offsetof(FxModelParams, colour_b.y), kTlZero),
                              TlImage(offsetof(FxModelParams, colour_b.z), kTlZero),
                              TlImage(offsetof(FxModelParams, life), kTlOne),
                              TlImage(offsetof(FxModelParams, life_rate), 0x8201D018),
                              TlWord(offsetof(FxModelParams, frame), 2),
                              TlHalf(offsetof(FxModelParams, blend), 1),
                              TlHalf(offsetof(FxModelParams, flags), 4),
                              TlPoint(offsetof(FxModelParams, position), kCdeBurstPoint)};
// The only recipe in this file with a blend of 2; the others use 1. Lifetime and size name the
// same image word, so the two fields hold the same number, and a change of source for one should
// not be carried over to the other without thought. There is a size_speed but no size_accel.
constexpr std::array kTlE3 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CF98),
                              TlImage(offsetof(FxSpawnAParams, size), 0x8201CF98),
                              TlImage(offsetof(FxSpawnAParams, size_speed), 0x820007D4),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x82000978),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x8201B1EC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x8201D01C),
                              TlHalf(offsetof(FxSpawnAParams, blend), 2),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120),
                              TlPoint(offsetof(FxSpawnAParams, origin), kCdeBurstPoint)};
// life is one and life_rate is zero, the only zero rate in this file, so the recipe gives life no
// change of its own and lifetime is the remaining limit set here. The size changes through
// size_accel, with no size_speed entry. The z component is the same in both colours.
constexpr std::array kTlE4 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                              TlImage(offsetof(FxSpawnAParams, size), 0x82023F48),
                              TlImage(offsetof(FxSpawnAParams, size_accel), 0x8201D018),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000978),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x8201B1EC),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x820007D4),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x8201CB88),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), kTlZero),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120),
                              TlPoint(offsetof(FxSpawnAParams, origin), kCdeBurstPoint)};
// The plainest recipe of the set: size is given without a speed or an acceleration, so nothing
// here changes it. What varies is the colour, from zero in x, y and z to a second colour whose z
// is zero too.
constexpr std::array kTlE5 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CF98),
                              TlImage(offsetof(FxSpawnAParams, size), 0x8201B220),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x8201B770),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x8201CC54),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120),
                              TlPoint(offsetof(FxSpawnAParams, origin), kCdeBurstPoint)};
// Four sprites use this recipe, and it is the only sprite recipe of timeline E with speed and
// acceleration; the three single sprites have neither. Keep both entries if the count stays above
// one. The size is constant, as in kTlE5.
constexpr std::array kTlE6 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CF98),
                              TlImage(offsetof(FxSpawnAParams, speed), 0x8202416C),
                              TlImage(offsetof(FxSpawnAParams, acceleration), 0x820240F4),
                              TlImage(offsetof(FxSpawnAParams, size), 0x820009F8),
                              TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                              TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201B1EC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                              TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A04),
                              TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                              TlImage(offsetof(FxSpawnAParams, life_rate), 0x82023EFC),
                              TlHalf(offsetof(FxSpawnAParams, blend), 1),
                              TlHalf(offsetof(FxSpawnAParams, flags), 4),
                              TlCommon(offsetof(FxSpawnAParams, data_block), 11),
                              TlWord(offsetof(FxSpawnAParams, data_param), 0x00011120),
                              TlPoint(offsetof(FxSpawnAParams, origin), kCdeBurstPoint)};
// A firing asks for eight models and 1 + 1 + 1 + 4 = 7 sprites, fifteen effects in all. The models
// come first, so they also ask first for whatever the spawners draw on.
constexpr std::array<TimelineBurst, 6> kBurstsE = {{
    {S::kModels, 4, kTlE1},
    {S::kModels, 4, kTlE2},
    {S::kSprites, 1, kTlE3},
    {S::kSprites, 1, kTlE4},
    {S::kSprites, 1, kTlE5},
    {S::kSprites, 4, kTlE6},
}};

}  // namespace

void FxTimelineC(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  // An empty frame has to be caught before *frame is read, and || guarantees that order. With a
  // period of 6, frames 12 and 18 pass; frames 13 to 17 leave here, before the window is made and
  // the points are looked up.
  if (!frame || !TimelineEvery(*frame, kCdePeriodC)) return;
  // Held by name so that it lasts to the closing brace and spans the whole burst loop. It is made
  // before the first spawn, since the owner it carries applies to the effects made while it
  // exists.
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  // The points are kept in guest memory because FighterGetRefPoint writes through a guest address,
  // and GuestAddressOf turns each element into one. The storage ends with this function, so its
  // addresses must not be kept.
  rex::GuestLocal<std::array<Vec4, 2>> points;
  // Both points are read once, before the loop, so the seven bursts of a firing share the same two
  // positions. Reading them inside the loop would repeat the lookup for each burst with no gain.
  FighterGetRefPoint(rex::GuestAddressOf(&(*points)[0]), fighter, kCdePairFirst);
  FighterGetRefPoint(rex::GuestAddressOf(&(*points)[1]), fighter, kCdePairSecond);
  // The outer loop goes over bursts and the points are handled inside the call, so the first burst
  // is placed at point 15 and then 14 before the second burst starts. The fighter is still passed
  // along because recipes with player entries, such as kTlC7, need it.
  for (const TimelineBurst& burst : kBurstsC) TimelineBurstSpawnAt(burst, {*points}, fighter);
}

void FxTimelineD(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  // Only the missing frame ends the call here. The periods can't be folded into this test as in
  // FxTimelineC, because a frame that fails one of them may still pass the other: frame 9 has no
  // streaks but does have sprites.
  if (!frame) return;
  // Made once, ahead of both tests, so the two groups share one window and one owner. On a frame
  // such as 7, which matches neither period, it is made and ended with nothing spawned in between.
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  // An independent if, not the first arm of an else chain. On frame 15 both bodies run, streaks
  // first and then sprites, for six sprites and three to nine streaks; an else would drop the
  // sprites on every such common multiple.
  if (TimelineEvery(*frame, kCdePeriodDStreaks)) {
    for (const TimelineBurst& burst : kBurstsDStreaks) TimelineBurstSpawn(burst, fighter);
  }
  // The frame is the value read at the top, not a second call to TimelineFrame, so both periods
  // are judged against the same age within one call.
  if (TimelineEvery(*frame, kCdePeriodDSprites)) {
    for (const TimelineBurst& burst : kBurstsDSprites) TimelineBurstSpawn(burst, fighter);
  }
}

// One period, one owner and recipes that name their own point are all that the shared routine
// needs, so no body is written out. A second period or a run-time position would call for the
// longer form used by the two functions above.
void FxTimelineE(uint32_t node) { TimelinePeriodicBursts(node, kCdePeriodE, TimelineOwner::kNode, kBurstsE); }

// Ties the function to its guest address. The spawners install a timeline function in the node, so
// the address has to stay paired with the right function: swapping two of these lines would still
// compile, because all three timelines have the same signature, but would run the wrong effects.
REX_FUNC_AT(FxTimelineC, 0x820FDEA8);
REX_FUNC_AT(FxTimelineD, 0x820FE508);
REX_FUNC_AT(FxTimelineE, 0x820FEB08);
