/*
 * Spawns short bursts from constant tables as an effect node ages. Each table row pairs an offset
 * in a spawn block with the source of the value there, and a burst joins such a table with a
 * spawner and a count. The four entry points choose only an owner and a burst list; one helper
 * makes the timing check for them all.
 */
#include "game/battle/effect_types/timelines_fijq.h"

#include <array>
#include <optional>
#include <span>

#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "rex/cpu/registration.h"

namespace {

// Resource 11 and parameter 0x11120 go in together, at offsets 92 and 96, in the sprite tables;
// the model table kTlF2 uses neither.
constexpr uint32_t kFijqSparkResource = 11;
constexpr uint32_t kFijqSparkParam = 0x11120;
constexpr int32_t kFijqEmitterCount = 4;

using S = TimelineSpawner;

// The sprites of I, J and Q, which differ in their point and colour row only.
constexpr std::array<TimelineRow, 13> EmitterRows(uint32_t point, uint32_t colour_row) {
  // The return type fixes the table at 13 rows, so a new row needs that number raised. One colour
  // row at 48 stands where kTlF1 has separate rows for 48, 52 and 56.
  return {TlImage(16, 0x82000984), TlImage(20, 0x82000A04),      TlImage(24, 0x820241A4),
          TlImage(32, 0x820241A0), TlImage(36, 0x8202419C),      TlImage(40, kTlZero),
          TlColour(48, colour_row), TlImage(80, kTlOne),          TlImage(84, 0x82024198),
          TlHalf(88, 1),           TlCommon(92, kFijqSparkResource), TlWord(96, kFijqSparkParam),
          TlPoint(0, point)};
}
constexpr std::array kTlI = EmitterRows(15, 1);
constexpr std::array kTlJ = EmitterRows(19, 2);
constexpr std::array kTlQ = EmitterRows(19, 1);
constexpr std::array<TimelineBurst, 1> kBurstsI = {{{S::kSprites, kFijqEmitterCount, kTlI}}};
constexpr std::array<TimelineBurst, 1> kBurstsJ = {{{S::kSprites, kFijqEmitterCount, kTlJ}}};
constexpr std::array<TimelineBurst, 1> kBurstsQ = {{{S::kSprites, kFijqEmitterCount, kTlQ}}};

constexpr std::array kTlF1 = {
    TlImage(16, 0x82000984), TlImage(20, 0x8201CCFC), TlImage(24, 0x82024150), TlImage(32, 0x82000D70),
    TlImage(36, 0x82024148), TlImage(48, kTlOne),     TlImage(52, 0x82000978), TlImage(56, 0x820009FC),
    TlImage(64, kTlOne),     TlImage(68, 0x82000A04), TlImage(72, 0x82000A04), TlImage(80, 0x8201B1EC),
    TlImage(84, 0x820240F0), TlHalf(88, 1),           TlCommon(92, kFijqSparkResource), TlWord(96, kFijqSparkParam),
    TlPoint(0, 14)};
// Model blocks are laid out differently from sprite blocks: offset 88 is an image value here but a
// half word in kTlF1, so rows can't be copied between the two.
constexpr std::array kTlF2 = {
    TlImage(32, 0x82000984), TlImage(36, 0x820009F0), TlImage(48, 0x82024174),  TlImage(52, 0x8201CCFC),
    TlImage(56, 0x8201CCFC), TlImage(60, kTlOne),     TlImage(64, 0x820240F0),  TlImage(68, 0x82024170),
    TlImage(72, 0x82024170), TlImage(76, kTlOne),     TlImage(80, kTlOne),      TlImage(84, 0x820009F8),
    TlImage(88, 0x82000A00), TlImage(96, kTlOne),     TlImage(100, 0x82000A04), TlImage(104, kTlZero),
    TlImage(112, kTlOne),    TlImage(116, 0x8202414C), TlWord(120, 2),           TlHalf(132, 1),
    TlHalf(134, 4),          TlPoint(0, 14)};
constexpr std::array<TimelineBurst, 2> kBurstsF = {{{S::kSprites, 2, kTlF1}, {S::kModels, 2, kTlF2}}};

// The bursts on each call whose whole age has moved on.
void EachFrameBursts(uint32_t node, TimelineOwner owner, std::span<const TimelineBurst> bursts) {
  // An empty result ends the call before TimelineNewFrame is asked. The optional itself is tested,
  // not its number, so a frame of 0 is not mistaken for none.
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (frame && TimelineNewFrame(node, *frame)) TimelineBurstsSpawn(node, owner, bursts);
}

}  // namespace

void FxTimelineF(uint32_t node) { EachFrameBursts(node, TimelineOwner::kNode, kBurstsF); }
void FxTimelineI(uint32_t node) { EachFrameBursts(node, TimelineOwner::kFighter, kBurstsI); }
void FxTimelineJ(uint32_t node) { EachFrameBursts(node, TimelineOwner::kFighter, kBurstsJ); }
void FxTimelineQ(uint32_t node) { EachFrameBursts(node, TimelineOwner::kNode, kBurstsQ); }

// All four functions share one signature, so swapped addresses would still compile and run the
// wrong timeline.
REX_FUNC_AT(FxTimelineF, 0x820FEF78);
REX_FUNC_AT(FxTimelineI, 0x820FFEA8);
REX_FUNC_AT(FxTimelineJ, 0x82100010);
REX_FUNC_AT(FxTimelineQ, 0x82100790);
