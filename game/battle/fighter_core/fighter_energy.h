// The fighter's energy gauge and the tests of its skills and forms: paying
// (or testing) an energy cost, whether a skill may be used now, and whether
// the next form could be taken now.
#pragma once

#include <cstdint>

// Options of FighterSpendEnergy.
inline constexpr int32_t kEnergyFailShort = 1;  // a short gauge fails and stays as it is
inline constexpr int32_t kEnergyTestOnly = 2;   // only test, never change the gauge
inline constexpr int32_t kEnergyUnscaled = 4;   // the cost modifier does not apply
// The image's energy unit: a skill's cost byte times it is its cost in gauge units.
inline constexpr uint32_t kEnergyUnitAddress = 0x8201B19C;

// Pays (or tests) `cost`. A cost of 0.0 or less adds energy (the gauge kept at
// most its maximum) and answers 1. Otherwise the answer is the whole number of
// units taken, or with kEnergyTestOnly 1 when the gauge holds the cost, else 0.
int32_t FighterSpendEnergy(uint32_t fighter, float cost, int32_t options);
// 1 when the fighter owns `skill`, the energy test (or payment) by `options` passes and its form allows it; else 0.
int32_t FighterFindAffordableForm(uint32_t fighter, int32_t skill, int32_t options);
// 1 when the fighter could rise to its next form now; else 0.
int32_t FighterCanAffordForm(uint32_t fighter);

// The energy cost of `skill` in gauge units: its cost byte times the image's
// energy unit (0.0, logged by the table lookup, for a skill without record).
float FighterSkillEnergyCost(int32_t skill);
// The address of the character's entry of `form` (0..4): skill id (s16), model
// slot (s8) and flag byte.
uint32_t FighterFormEntry(uint32_t character_row, int32_t form);
inline constexpr uint32_t kFormEntryModel = 2;
inline constexpr uint32_t kFormEntryFlag = 3;
// The flag byte's values: a form of its own chain's top, and one never left.
inline constexpr uint8_t kFormFlagKept = 2;
