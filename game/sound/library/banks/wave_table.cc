/*
 * Hands out wave records by a linear search for a clear in_use word and keeps the sample budget. A
 * record is filled from a descriptor when taken; freeing clears only the in_use word. The budget
 * is counted apart from the records, so whoever takes or frees waves must also charge or return
 * their bytes.
 */
#include "game/sound/library/banks/wave_table.h"

#include "game/sound/library/math/parameter_math.h"
#include "rex/cpu/registration.h"

#include <cstring>

namespace {

void WaveZero(SoundLibWave& wave) { wave = {}; }

void WaveAttach(SoundLibWave& wave, uint32_t owner) {
  wave = {};
  wave.owner = owner;
}

}  // namespace

int32_t SoundLibWaveAlloc(uint32_t table, uint32_t descriptor) {
  for (int32_t index = 0; index < kSoundWaveCount; ++index) {
    const uint32_t record = SoundLibWaveGet(table, index);
    if (TestWordNonZero(record + offsetof(SoundLibWave, in_use)) != 0) continue;
    // With a null descriptor the fill refuses and the record stays free.
    if (SoundLibWaveFill(record, descriptor == 0 ? 0 : descriptor + kSoundWaveFilledFrom) != 0) return -1;
    return index;
  }
  return kSoundWaveTableFull;
}

int32_t SoundLibWaveFill(uint32_t record, uint32_t source) {
  auto& wave = *rex::GuestPtr<SoundLibWave>(record);
  if (wave.in_use != 0 || source == 0) return -1;
  // Copies 24 bytes as they are, both sides being big-endian. The owner word lies before them and
  // keeps its value.
  std::memcpy(&wave.voice_word, rex::GuestPtr<uint8_t>(source), sizeof(SoundLibWave) - kSoundWaveFilledFrom);
  wave.in_use = 1;
  return 0;
}

int32_t SoundLibWaveFree(uint32_t table, int32_t index) {
  rex::GuestPtr<SoundLibWave>(SoundLibWaveGet(table, index))->in_use = 0;
  return 0;
}

uint32_t SoundLibWaveGet(uint32_t table, int32_t index) {
  // Index 3 lies at table + 8 + 3 * 32 = table + 104; the index isn't tested.
  return table + offsetof(SoundLibWaveTable, waves) + static_cast<uint32_t>(index) * sizeof(SoundLibWave);
}

int32_t SoundLibWaveBudgetAdd(uint32_t table, int32_t bytes) {
  auto& registry = SoundLibWaveTableAt(table);
  // The sum is made in 64 bits so it can't overflow; reaching exactly 0x20000000 is allowed.
  if (bytes < 0 || int64_t{registry.budget} + bytes > kSoundSampleBudgetLimit) return -1;
  registry.budget = registry.budget + bytes;
  return registry.budget;
}

int32_t SoundLibWaveBudgetSub(uint32_t table, int32_t bytes) {
  auto& registry = SoundLibWaveTableAt(table);
  if (bytes < 0) return -1;
  const int32_t rest = registry.budget - bytes;
  // Returning 150 from a budget of 100 leaves 0, so the budget never goes negative.
  if (rest < 0) {
    registry.budget = 0;
    return -1;
  }
  registry.budget = rest;
  return rest;
}

void SoundLibWaveTableInit(uint32_t table) {
  auto& registry = SoundLibWaveTableAt(table);
  registry.owner = 0;
  registry.budget = 0;
  for (SoundLibWave& wave : registry.waves) WaveZero(wave);
}

void SoundLibWaveTableAttach(uint32_t table, uint32_t owner_word) {
  auto& registry = SoundLibWaveTableAt(table);
  // The argument is the address of a word that holds the owner, not the owner itself.
  const uint32_t owner = rex::Load<uint32_t>(owner_word);
  registry.owner = owner;
  // This zeroes in_use too, so wave numbers handed out earlier no longer hold their records; the
  // budget stays.
  for (SoundLibWave& wave : registry.waves) WaveAttach(wave, owner);
}

void SoundLibWaveTableFinish(uint32_t /*table*/) {}

REX_FUNC(SoundLibWaveAlloc);
REX_FUNC(SoundLibWaveFill);
REX_FUNC(SoundLibWaveFree);
REX_FUNC(SoundLibWaveGet);
REX_FUNC(SoundLibWaveBudgetAdd);
REX_FUNC(SoundLibWaveBudgetSub);
REX_FUNC(SoundLibWaveTableInit);
REX_FUNC(SoundLibWaveTableAttach);
REX_FUNC(SoundLibWaveTableFinish);
