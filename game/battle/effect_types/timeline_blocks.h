// Timeline bursts as data: a burst names its spawner, its count and the rows
// that fill the spawner's parameter block, each row a field of that block (its
// offsetof) and what goes there. The block is cleared to the spawner's size first, so a field no
// row names is 0; the rows are written in their order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/core/constants.h"
#include "game/core/math/math_types.h"

// The image's 1.0 and 0.0, which the tables name often.
inline constexpr uint32_t kTlOne = qvr1::fx::kImageOne;
inline constexpr uint32_t kTlZero = qvr1::core::kImageZeroAddress;

// What a row writes at its offset.
enum class TimelineField : uint8_t {
  kWord,            // the 32-bit value itself
  kHalf,            // the low 16 bits of the value
  kImageFloat,      // the float of the image at the value's address
  kScaledFloat,     // that float times the burst's scale
  kColourRow,       // the 16 bytes of row `value` of the image's colour table
  kRefPoint,        // the fighter's reference point numbered `value`
  kCommonResource,  // resource `value` of the common row
  kPlayerResource,  // resource `value` of the fighter's player row
};

struct TimelineRow {
  uint16_t offset;
  TimelineField field;
  uint32_t value;
};

// The rows of two tables, one after the other.
template <size_t A, size_t B>
constexpr std::array<TimelineRow, A + B> TlJoin(const std::array<TimelineRow, A>& a,
                                                const std::array<TimelineRow, B>& b) {
  std::array<TimelineRow, A + B> rows{};
  for (size_t i = 0; i < A; ++i) rows[i] = a[i];
  for (size_t i = 0; i < B; ++i) rows[A + i] = b[i];
  return rows;
}

// The spawners a burst can go to: sprites (A), straight streak pairs (B),
// spinning streaks (C), models (D) in directions of their own or along the
// block's direction (+16), and one model along the block's direction (F, which
// takes no count).
enum class TimelineSpawner : uint8_t { kSprites, kStreaks, kSpinStreaks, kModels, kModelsAlong, kAlignedModel };

// A count drawn from the C runtime's generator, 1 to 3, just before the spawner is called.
inline constexpr int32_t kTlCountOneToThree = -1;

struct TimelineBurst {
  TimelineSpawner spawner;
  int32_t count;  // or kTlCountOneToThree
  std::span<const TimelineRow> rows;
  uint32_t spread = qvr1::fx::kStdSpread;  // the image float of the spawner's spread
  bool along_axis = false;                 // spawned along the place's axis, else the default axis
};

// Where a burst goes: the positions it is spawned at in turn, the axis (0: the
// default axis) and the colour rows written after the burst's own.
struct TimelinePlace {
  std::span<const Vec4> positions;
  uint32_t axis = 0;
  std::span<const TimelineRow> colours = {};
};

// The rows of a table, by kind.
constexpr TimelineRow TlWord(uint16_t at, uint32_t value) { return {at, TimelineField::kWord, value}; }
constexpr TimelineRow TlHalf(uint16_t at, uint32_t value) { return {at, TimelineField::kHalf, value}; }
constexpr TimelineRow TlImage(uint16_t at, uint32_t address) { return {at, TimelineField::kImageFloat, address}; }
constexpr TimelineRow TlScaled(uint16_t at, uint32_t address) { return {at, TimelineField::kScaledFloat, address}; }
constexpr TimelineRow TlColour(uint16_t at, uint32_t row) { return {at, TimelineField::kColourRow, row}; }
constexpr TimelineRow TlPoint(uint16_t at, uint32_t point) { return {at, TimelineField::kRefPoint, point}; }
constexpr TimelineRow TlCommon(uint16_t at, uint32_t index) { return {at, TimelineField::kCommonResource, index}; }
constexpr TimelineRow TlPlayer(uint16_t at, uint32_t index) { return {at, TimelineField::kPlayerResource, index}; }

// The room a block takes on the stack.
inline constexpr uint32_t kTlBlockRoom = 144;
// The spawner's block filled for `fighter` and handed to the spawner with no
// direction (the default axis) and the burst's spread.
void TimelineBurstSpawn(const TimelineBurst& burst, uint32_t fighter, float scale = 1.0f);
// The steps of TimelineBurstSpawn, for a timeline that sets more of the block
// in between: the block at `at` (room for 144 bytes) cleared and filled, then
// handed to the spawner along `direction` (0: the default axis; the model
// spawners take theirs from the kind).
void TimelineBlockFill(const TimelineBurst& burst, uint32_t at, uint32_t fighter, float scale);
// The rows alone written into a block at `at`.
void TimelineRowsWrite(std::span<const TimelineRow> rows, uint32_t at, uint32_t fighter, float scale = 1.0f);
void TimelineSpawnerCall(const TimelineBurst& burst, uint32_t at, uint32_t direction = 0u);
// The block filled once, with the place's colour rows after the burst's, and
// handed to the spawner at each of the place's positions in turn, unchanged but
// for its position; along the place's axis if the burst goes along it.
void TimelineBurstSpawnAt(const TimelineBurst& burst, const TimelinePlace& place, uint32_t fighter, float scale = 1.0f);

// Whose the sub-effects of a timeline are: its fighter's player, or the node's own id.
enum class TimelineOwner : uint8_t { kFighter, kNode };
// The bursts in order for the node's fighter, inside a spawn window of the owner's player.
void TimelineBurstsSpawn(uint32_t node, TimelineOwner owner, std::span<const TimelineBurst> bursts);
// Those bursts on the frames `period` divides.
void TimelinePeriodicBursts(uint32_t node, int32_t period, TimelineOwner owner, std::span<const TimelineBurst> bursts);
// The spawn window of a timeline node's owner, for timelines that open it themselves.
class TimelineWindow {
 public:
  TimelineWindow(uint32_t node, TimelineOwner owner);
  TimelineWindow(const TimelineWindow&) = delete;
  TimelineWindow& operator=(const TimelineWindow&) = delete;

 private:
  FxSpawnOwnerScope scope_;
};
