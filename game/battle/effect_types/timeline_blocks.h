// Timeline bursts as data: a burst names its spawner, its count and the rows
// that fill the spawner's parameter block, each row a field offset and what
// goes there. The block is cleared to the spawner's size first, so a field no
// row names is 0; the rows are written in their order.
#pragma once

#include <cstdint>
#include <span>

#include "game/battle/effect/constants.h"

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

// The spawners a burst can go to: sprites (A), straight streak pairs (B), models (D) and spinning streaks (C).
enum class TimelineSpawner : uint8_t { kSprites, kStreaks, kModels, kSpinStreaks };

struct TimelineBurst {
  TimelineSpawner spawner;
  int32_t count;
  std::span<const TimelineRow> rows;
  uint32_t spread = qvr1::fx::kStdSpread;  // the image float of the spawner's spread
  bool along_axis = false;                 // spawned along the place's axis, else the default axis
};

// Where a one-shot burst goes: the position copied into the block, the axis
// (0: the default axis) and the colour rows written after the burst's own.
struct TimelinePlace {
  uint32_t position;
  uint32_t axis;
  std::span<const TimelineRow> colours;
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

// The spawner's block filled for `fighter` and handed to the spawner with no
// direction (the default axis) and the image's standard spread.
void TimelineBurstSpawn(const TimelineBurst& burst, uint32_t fighter, float scale = 1.0f);
// The same at a given place, with the burst's own spread and axis.
void TimelineBurstSpawnAt(const TimelineBurst& burst, const TimelinePlace& place, uint32_t fighter, float scale);
