/*
 * Spawns six bursts every third frame from tables fixed at compile time. FxTimelineK asks for the
 * frame, tests it against the period, looks up the fighter's character and hands that character's
 * table to TimelineBurstsSpawn. A table row names a spawner, a number and a list of field writes.
 * For characters 17, 18 and 19 that list is the row's shared fields joined with six colour writes,
 * while other characters get the shared fields alone. The code keeps no state of its own between
 * calls.
 */
#include "game/battle/effect_types/timeline_k.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"

namespace {

// The four sprite lists put this point in origin, so one change here reaches the four sprite
// bursts of every character.
constexpr uint32_t kKSpritePoint = 14;
// The two model lists put this point in position, the FxModelParams field used where the sprite
// lists use origin.
constexpr uint32_t kKModelPoint = 10;
// Goes in through TlCommon, while kKSparkParam goes in as a plain TlWord. The four sprite lists
// set both as a pair and the model lists set neither.
constexpr uint32_t kKSparkResource = 11;
constexpr uint32_t kKSparkParam = 0x11120;
// Divisor of the remainder in TimelineEvery, so it must not be 0. Frames 0, 3 and 6 pass, which
// means a node whose age is still below 1 already bursts.
constexpr int32_t kKPeriod = 3;

using S = TimelineSpawner;

// The fields every character's bursts share, then each coloured character's colours.
constexpr std::array kKCommon1 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201B220),
                                  TlImage(offsetof(FxSpawnAParams, size), 0x8201B19C),
                                  TlImage(offsetof(FxSpawnAParams, size_speed), 0x82023F34),
                                  TlImage(offsetof(FxSpawnAParams, life), 0x820009F4),
                                  TlImage(offsetof(FxSpawnAParams, life_rate), 0x8201D01C),
                                  TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                  TlHalf(offsetof(FxSpawnAParams, flags), 4),
                                  TlCommon(offsetof(FxSpawnAParams, data_block), kKSparkResource),
                                  TlWord(offsetof(FxSpawnAParams, data_param), kKSparkParam),
                                  TlPoint(offsetof(FxSpawnAParams, origin), kKSpritePoint)};
// Sets the same ten fields as kKCommon1 and agrees with it on blend, flags, data and point, so the
// five image addresses are what tell the two bursts apart. life is kTlOne here, where the first
// list reads another address.
constexpr std::array kKCommon2 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201CF98),
                                  TlImage(offsetof(FxSpawnAParams, size), 0x8201CB40),
                                  TlImage(offsetof(FxSpawnAParams, size_speed), 0x8201B1EC),
                                  TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                                  TlImage(offsetof(FxSpawnAParams, life_rate), 0x82023EFC),
                                  TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                  TlHalf(offsetof(FxSpawnAParams, flags), 4),
                                  TlCommon(offsetof(FxSpawnAParams, data_block), kKSparkResource),
                                  TlWord(offsetof(FxSpawnAParams, data_param), kKSparkParam),
                                  TlPoint(offsetof(FxSpawnAParams, origin), kKSpritePoint)};
// The one sprite list with speed and acceleration, hence twelve entries where the first two have
// ten. The rows that use it carry the number 2, while the other sprite rows carry 1.
constexpr std::array kKCommon3 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201C588),
                                  TlImage(offsetof(FxSpawnAParams, speed), 0x820009E4),
                                  TlImage(offsetof(FxSpawnAParams, acceleration), 0x820241CC),
                                  TlImage(offsetof(FxSpawnAParams, size), 0x820007D0),
                                  TlImage(offsetof(FxSpawnAParams, size_speed), 0x8201CB88),
                                  TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                                  TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                                  TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                  TlHalf(offsetof(FxSpawnAParams, flags), 4),
                                  TlCommon(offsetof(FxSpawnAParams, data_block), kKSparkResource),
                                  TlWord(offsetof(FxSpawnAParams, data_param), kKSparkParam),
                                  TlPoint(offsetof(FxSpawnAParams, origin), kKSpritePoint)};
// Nine entries: size_speed is left out, so this list gives the size no rate of change. lifetime
// reads the same image address as both model lists, so those three get an equal value.
constexpr std::array kKCommon4 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                                  TlImage(offsetof(FxSpawnAParams, size), 0x820009E0),
                                  TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                                  TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024150),
                                  TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                  TlHalf(offsetof(FxSpawnAParams, flags), 4),
                                  TlCommon(offsetof(FxSpawnAParams, data_block), kKSparkResource),
                                  TlWord(offsetof(FxSpawnAParams, data_param), kKSparkParam),
                                  TlPoint(offsetof(FxSpawnAParams, origin), kKSpritePoint)};
// Written with FxModelParams offsets, so it may only feed a kModels row: an offset is a bare
// number, and in FxSpawnAParams the same number can fall on another field. x of scale is kTlZero
// while y and z read two different addresses, and the speeds of all three are kTlZero. w is kTlOne
// in both vectors.
constexpr std::array kKCommon5 = {TlImage(offsetof(FxModelParams, lifetime), 0x82000984),
                                  TlImage(offsetof(FxModelParams, spin_speed), 0x820241C8),
                                  TlImage(offsetof(FxModelParams, scale.x), kTlZero),
                                  TlImage(offsetof(FxModelParams, scale.y), 0x8201CB88),
                                  TlImage(offsetof(FxModelParams, scale.z), 0x82000A04),
                                  TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                                  TlImage(offsetof(FxModelParams, scale_speed.x), kTlZero),
                                  TlImage(offsetof(FxModelParams, scale_speed.y), kTlZero),
                                  TlImage(offsetof(FxModelParams, scale_speed.z), kTlZero),
                                  TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                                  TlImage(offsetof(FxModelParams, life), kTlOne),
                                  TlImage(offsetof(FxModelParams, life_rate), 0x82024140),
                                  TlWord(offsetof(FxModelParams, frame), 3),
                                  TlHalf(offsetof(FxModelParams, blend), 1),
                                  TlHalf(offsetof(FxModelParams, flags), 4),
                                  TlPoint(offsetof(FxModelParams, position), kKModelPoint)};
// Sets the same sixteen fields as kKCommon5, but x, y and z share one address in scale and another
// in scale_speed, so the three axes get equal scales and equal rates. To keep the shape even,
// change the three together. frame is 5 here rather than 3; lifetime, blend, flags and point match
// the other model list.
constexpr std::array kKCommon6 = {TlImage(offsetof(FxModelParams, lifetime), 0x82000984),
                                  TlImage(offsetof(FxModelParams, spin_speed), 0x820009F0),
                                  TlImage(offsetof(FxModelParams, scale.x), 0x820009FC),
                                  TlImage(offsetof(FxModelParams, scale.y), 0x820009FC),
                                  TlImage(offsetof(FxModelParams, scale.z), 0x820009FC),
                                  TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                                  TlImage(offsetof(FxModelParams, scale_speed.x), 0x82024150),
                                  TlImage(offsetof(FxModelParams, scale_speed.y), 0x82024150),
                                  TlImage(offsetof(FxModelParams, scale_speed.z), 0x82024150),
                                  TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                                  TlImage(offsetof(FxModelParams, life), kTlOne),
                                  TlImage(offsetof(FxModelParams, life_rate), 0x820241C4),
                                  TlWord(offsetof(FxModelParams, frame), 5),
                                  TlHalf(offsetof(FxModelParams, blend), 1),
                                  TlHalf(offsetof(FxModelParams, flags), 4),
                                  TlPoint(offsetof(FxModelParams, position), kKModelPoint)};
// Colours of character 17. Both colours read the same address channel by channel, so they are
// equal in this burst, and editing just one of them would make them differ. Only x, y and z are
// written, here and in the other colour lists; w has no entry.
constexpr std::array kK17Colour1 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x82000978),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000978)};
// colour_a is zero in x and y and reads 0x82000A04 in z. colour_b reads that same address in x and
// y, so one image value feeds three of the six entries.
constexpr std::array kK17Colour2 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x820007D4)};
// No entry is kTlZero, unlike lists 2, 4, 5 and 6 of this character.
constexpr std::array kK17Colour3 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x820007D4),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlOne)};
// colour_a is zero in x, y and z, as it is in the fourth and fifth lists of all three characters,
// so in those rows colour_b alone tells the characters apart.
constexpr std::array kK17Colour4 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820007D4),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlOne)};
// Lists 5 and 6 use FxModelParams offsets because they are joined to the model lists. A sprite
// colour list put here would fit the same row type, but its writes would go to the offsets of the
// wrong struct.
constexpr std::array kK17Colour5 = {
    TlImage(offsetof(FxModelParams, colour_a.x), kTlZero),    TlImage(offsetof(FxModelParams, colour_a.y), kTlZero),
    TlImage(offsetof(FxModelParams, colour_a.z), kTlZero),    TlImage(offsetof(FxModelParams, colour_b.x), 0x82000A00),
    TlImage(offsetof(FxModelParams, colour_b.y), 0x820007D4), TlImage(offsetof(FxModelParams, colour_b.z), kTlOne)};
// colour_a has the same three sources as in kK17Colour2, so a sprite burst and a model burst share
// that colour. The entries cannot be shared between the two lists, since their offsets belong to
// different structs.
constexpr std::array kK17Colour6 = {
    TlImage(offsetof(FxModelParams, colour_a.x), kTlZero),    TlImage(offsetof(FxModelParams, colour_a.y), kTlZero),
    TlImage(offsetof(FxModelParams, colour_a.z), 0x82000A04), TlImage(offsetof(FxModelParams, colour_b.x), 0x8201CB88),
    TlImage(offsetof(FxModelParams, colour_b.y), 0x820009FC), TlImage(offsetof(FxModelParams, colour_b.z), 0x820009FC)};
// Colours of character 18. As in kK17Colour1 the two colours are equal; x and z also read one
// address, leaving y as the odd channel.
constexpr std::array kK18Colour1 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x820007D4),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x820007D4),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x820007D4),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x820007D4)};
// y is kTlZero in both colours, the only list of this character with a channel that is zero in
// both.
constexpr std::array kK18Colour2 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A04)};
// colour_a reads one address in x and z with y at zero, the same three sources as the model
// colour_a in kK18Colour6. Change both if the two bursts are to keep matching.
constexpr std::array kK18Colour3 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlOne),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000978)};
// Differs from kK17Colour4 in x and z of colour_b only: kTlOne moves from z to x, and y reads the
// same address in both.
constexpr std::array kK18Colour4 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlOne),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820007D4),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x8201B774)};
// colour_b is kTlOne in x and z, with y from 0x8201CB88.
constexpr std::array kK18Colour5 = {
    TlImage(offsetof(FxModelParams, colour_a.x), kTlZero),    TlImage(offsetof(FxModelParams, colour_a.y), kTlZero),
    TlImage(offsetof(FxModelParams, colour_a.z), kTlZero),    TlImage(offsetof(FxModelParams, colour_b.x), kTlOne),
    TlImage(offsetof(FxModelParams, colour_b.y), 0x8201CB88), TlImage(offsetof(FxModelParams, colour_b.z), kTlOne)};
// x and z are equal within colour_a and again within colour_b, so y is the odd channel in both.
constexpr std::array kK18Colour6 = {
    TlImage(offsetof(FxModelParams, colour_a.x), 0x82000A04), TlImage(offsetof(FxModelParams, colour_a.y), kTlZero),
    TlImage(offsetof(FxModelParams, colour_a.z), 0x82000A04), TlImage(offsetof(FxModelParams, colour_b.x), 0x820009FC),
    TlImage(offsetof(FxModelParams, colour_b.y), 0x8201CB88), TlImage(offsetof(FxModelParams, colour_b.z), 0x820009FC)};
// Colours of character 19. Here the first burst has two different colours, unlike that of 17 and
// 18, though z is zero in both.
constexpr std::array kK19Colour1 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201B1EC),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820007D4),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlZero)};
// colour_a has the same sources as in kK19Colour1 and kK19Colour6: 0x82000A04 in x and y, then
// zero. colour_b reads that address too, in y and z.
constexpr std::array kK19Colour2 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x8201CB88),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x82000A04)};
// colour_a is non-zero in x alone, while colour_b has kTlOne in x and two further addresses in y
// and z.
constexpr std::array kK19Colour3 = {TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x82000A04),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlOne),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000978),
                                    TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x820007D4)};
// colour_b is kTlOne in both x and y; the fourth lists of 17 and 18 have it in one channel only.
constexpr std::array kK19Colour4 = {
    TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero), TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
    TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero), TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlOne),
    TlImage(offsetof(FxSpawnAParams, colour_b.y), kTlOne),  TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x820007D4)};
// No entry is kTlOne, whereas the fifth lists of 17 and 18 both have it in z of colour_b.
constexpr std::array kK19Colour5 = {
    TlImage(offsetof(FxModelParams, colour_a.x), kTlZero),    TlImage(offsetof(FxModelParams, colour_a.y), kTlZero),
    TlImage(offsetof(FxModelParams, colour_a.z), kTlZero),    TlImage(offsetof(FxModelParams, colour_b.x), 0x8201B774),
    TlImage(offsetof(FxModelParams, colour_b.y), 0x82000978), TlImage(offsetof(FxModelParams, colour_b.z), 0x82000A00)};
// colour_a leaves z at zero, while colour_b fills its three channels from three different
// addresses.
constexpr std::array kK19Colour6 = {
    TlImage(offsetof(FxModelParams, colour_a.x), 0x82000A04), TlImage(offsetof(FxModelParams, colour_a.y), 0x82000A04),
    TlImage(offsetof(FxModelParams, colour_a.z), kTlZero),    TlImage(offsetof(FxModelParams, colour_b.x), 0x82000A00),
    TlImage(offsetof(FxModelParams, colour_b.y), 0x8201CB88), TlImage(offsetof(FxModelParams, colour_b.z), 0x82000A04)};
// The shared fields come first and the colours second. The two lists name different fields, so
// neither overwrites the other. Ten shared entries and six colours make sixteen here, and the
// array's size is deduced from the join.
constexpr std::array kK17_1 = TlJoin(kKCommon1, kK17Colour1);
constexpr std::array kK17_2 = TlJoin(kKCommon2, kK17Colour2);
// Twelve shared entries and six colours make eighteen, so the joined lists are not all of one
// length.
constexpr std::array kK17_3 = TlJoin(kKCommon3, kK17Colour3);
constexpr std::array kK17_4 = TlJoin(kKCommon4, kK17Colour4);
// The number after the underscore must agree on both sides: lists 5 and 6 join model fields with
// model colours, sixteen and six entries making twenty-two.
constexpr std::array kK17_5 = TlJoin(kKCommon5, kK17Colour5);
constexpr std::array kK17_6 = TlJoin(kKCommon6, kK17Colour6);
// Character 18 joins the same six shared lists, so an edit to a kKCommon list reaches all
// characters, and an edit to a colour list reaches just one.
constexpr std::array kK18_1 = TlJoin(kKCommon1, kK18Colour1);
constexpr std::array kK18_2 = TlJoin(kKCommon2, kK18Colour2);
constexpr std::array kK18_3 = TlJoin(kKCommon3, kK18Colour3);
constexpr std::array kK18_4 = TlJoin(kKCommon4, kK18Colour4);
constexpr std::array kK18_5 = TlJoin(kKCommon5, kK18Colour5);
constexpr std::array kK18_6 = TlJoin(kKCommon6, kK18Colour6);
// Character 19 follows the same pattern. A further coloured character would need six colour lists,
// six joins, a burst table and a case in BurstsOf.
constexpr std::array kK19_1 = TlJoin(kKCommon1, kK19Colour1);
constexpr std::array kK19_2 = TlJoin(kKCommon2, kK19Colour2);
constexpr std::array kK19_3 = TlJoin(kKCommon3, kK19Colour3);
constexpr std::array kK19_4 = TlJoin(kKCommon4, kK19Colour4);
constexpr std::array kK19_5 = TlJoin(kKCommon5, kK19Colour5);
constexpr std::array kK19_6 = TlJoin(kKCommon6, kK19Colour6);
// Uses the shared lists directly, with no colour entries. The spawner in a row must fit the struct
// whose offsets its list was built from: rows 1 to 4 are sprites, rows 5 and 6 models.
constexpr std::array<TimelineBurst, 6> kBurstsKOther = {{
    {S::kSprites, 1, kKCommon1},
    {S::kSprites, 1, kKCommon2},
    {S::kSprites, 2, kKCommon3},
    {S::kSprites, 1, kKCommon4},
    {S::kModels, 4, kKCommon5},
    {S::kModels, 2, kKCommon6},
}};
// The spawners and the numbers 1, 1, 2, 1, 4, 2 repeat those of kBurstsKOther, so characters
// differ in colour alone. A change to a number has to be made in all four tables to keep that
// true.
constexpr std::array<TimelineBurst, 6> kBurstsK17 = {{
    {S::kSprites, 1, kK17_1},
    {S::kSprites, 1, kK17_2},
    {S::kSprites, 2, kK17_3},
    {S::kSprites, 1, kK17_4},
    {S::kModels, 4, kK17_5},
    {S::kModels, 2, kK17_6},
}};
// Row n takes list n of character 18. A list of another character would compile just as well and
// show up only as a wrong colour.
constexpr std::array<TimelineBurst, 6> kBurstsK18 = {{
    {S::kSprites, 1, kK18_1},
    {S::kSprites, 1, kK18_2},
    {S::kSprites, 2, kK18_3},
    {S::kSprites, 1, kK18_4},
    {S::kModels, 4, kK18_5},
    {S::kModels, 2, kK18_6},
}};
// The declared size of 6 is the same in the four tables. A missing row would not stop the build
// but leave an empty one at the end, so adding or removing a burst means changing the size too.
constexpr std::array<TimelineBurst, 6> kBurstsK19 = {{
    {S::kSprites, 1, kK19_1},
    {S::kSprites, 1, kK19_2},
    {S::kSprites, 2, kK19_3},
    {S::kSprites, 1, kK19_4},
    {S::kModels, 4, kK19_5},
    {S::kModels, 2, kK19_6},
}};

// The bursts in the colours of the fighter's character; no colour for a character without its own.
std::span<const TimelineBurst> BurstsOf(int16_t character) {
  // The returned span points at a table with static storage, so it stays valid after the return
  // and nobody has to free it.
  switch (character) {
    case 17:
      return kBurstsK17;
    case 18:
      return kBurstsK18;
    case 19:
      return kBurstsK19;
    // Takes every other value, negative ones included. The character is matched and never used as
    // an index, so no value can read past a table.
    default:
      return kBurstsKOther;
  }
}

}  // namespace

// Finds the fighter from the work area on each burst instead of keeping the character, so a
// changed character value takes effect at the next burst.
void FxTimelineK(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  // The empty test has to come first: the || then skips *frame when there is no frame to read.
  // Frame 7 leaves here, as 7 % 3 is 1, while frame 9 goes on.
  if (!frame || !TimelineEvery(*frame, kKPeriod)) return;
  // The fighter is looked up only once a burst is due, so its address in the work area must still
  // be valid at that time. kFighter makes the fighter's player the owner of what is spawned.
  TimelineBurstsSpawn(node, TimelineOwner::kFighter, BurstsOf(FxFighterAt(TimelineFighter(node)).character));
}

// Ties the function to its guest address, the form in which a spawner stores a timeline in a
// node's update field.
REX_FUNC_AT(FxTimelineK, 0x821012C8);
