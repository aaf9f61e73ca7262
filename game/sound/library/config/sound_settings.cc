/*
 * Checks a block of settings data and copies it into a SoundLibCategoryConfig.
 * SoundLibCategoryConfigLoad tests the head first, then has SettingsFault test the general block
 * and the tables, and only then writes. A refused block is logged with its reason and leaves the
 * config as it was. The same kTables row drives both the check and the copy of a table, so the two
 * agree on size and place.
 */
#include "game/sound/library/config/sound_settings.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

struct TableShape {
  const char* name;
  uint32_t capacity;
  uint32_t element_size;
  uint32_t copy_offset;  // in SoundLibCategoryConfig
};

// The row order is the table index used for head.tables and counts, so a row must not move on its
// own.
constexpr std::array<TableShape, kSoundSettingsTables> kTables = {{
    {"A (categories)", kSoundCategoryEntries, sizeof(SoundCategoryEntry), offsetof(SoundLibCategoryConfig, categories)},
    {"B (buses)", kSoundBusEntries, sizeof(SoundBusEntry), offsetof(SoundLibCategoryConfig, buses)},
    {"C (effect presets)", kSoundPresetEntries, sizeof(SoundPresetEntry), offsetof(SoundLibCategoryConfig, presets)},
    {"D (instance groups)", kSoundGroupEntries, sizeof(SoundGroupEntry), offsetof(SoundLibCategoryConfig, groups)},
    {"E (output modes)", kSoundOutputModes, sizeof(SoundOutputModeEntry),
     offsetof(SoundLibCategoryConfig, output_modes)},
    {"F (ducking rules)", kSoundDuckRules, sizeof(SoundLibDuckRule), offsetof(SoundLibCategoryConfig, duck_rules)},
    {"G (angle curves)", kSoundAngleCurves, sizeof(SoundAngleCurve), offsetof(SoundLibCategoryConfig, curves)},
}};

// Why the data cannot be copied safely; empty when every count fits its
// table and every table lies inside the data.
std::optional<std::string> SettingsFault(const SoundLibConfigData& head, uint32_t size) {
  // Adding in 64 bits keeps a huge offset from wrapping: 0xFFFFFFF0 plus 0x20 would come to 0x10
  // in 32 bits and pass.
  if (uint64_t{head.general_offset} + sizeof(SoundLevelSettings) > size) {
    return fmt::format("its general block at offset 0x{:X} runs past the end",
                       static_cast<uint32_t>(head.general_offset));
  }
  for (uint32_t table = 0; table < kSoundSettingsTables; ++table) {
    const uint32_t count = head.tables[table].count;
    // The capacity is that of the array in SoundLibCategoryConfig, so a larger count would make
    // the copy run past that array.
    if (count > kTables[table].capacity) {
      return fmt::format("table {} counts {} records, more than its {}", kTables[table].name, count,
                         kTables[table].capacity);
    }
    // An empty table still needs an offset no greater than the size.
    if (uint64_t{head.tables[table].offset} + uint64_t{count} * kTables[table].element_size > size) {
      return fmt::format("table {} at offset 0x{:X} runs past the end", kTables[table].name,
                         static_cast<uint32_t>(head.tables[table].offset));
    }
  }
  return std::nullopt;
}

uint32_t Refuse(uint32_t data, uint32_t size, uint32_t code, std::string_view why) {
  rex::log::Get("sound").error("the sound settings at 0x{:08X} ({} bytes) are refused: {}", data, size, why);
  return code;
}

}  // namespace

// With zeroed counts, SoundLibCategoryConfigure finds no categories, buses or presets and makes
// the records inactive.
void SoundLibCategoryConfigClear(uint32_t config) { *rex::GuestPtr<SoundLibCategoryConfig>(config) = {}; }

uint32_t SoundLibCategoryConfigInit(uint32_t config) {
  SoundLibCategoryConfigClear(config);
  return config;
}

uint32_t SoundLibCategoryConfigLoad(uint32_t config, uint32_t data, uint32_t size) {
  if (data == 0) return Refuse(data, size, kSoundLibNullSettings, "there are none");
  // The size test precedes any read of the head, and the version test precedes any use of its
  // offsets.
  if (size < sizeof(SoundLibConfigData))
    return Refuse(data, size, kSoundLibSettingsRefused, "they are shorter than their head");
  const auto& head = *rex::GuestPtr<SoundLibConfigData>(data);
  if (head.version_major != kSoundSettingsVersionMajor || head.version_minor != kSoundSettingsVersionMinor) {
    return Refuse(data, size, kSoundLibSettingsVersion,
                  fmt::format("their version is {}.{}, not 2.3", head.version_major, head.version_minor));
  }
  if (head.marker != kSoundSettingsMarker)
    return Refuse(data, size, kSoundLibSettingsRefused, "their format marker is not 0");
  if (const auto fault = SettingsFault(head, size)) return Refuse(data, size, kSoundLibSettingsRefused, *fault);

  SoundLibCategoryConfig& settings = *rex::GuestPtr<SoundLibCategoryConfig>(config);
  // The config is not cleared first, so records past a new count keep their earlier bytes and
  // readers must go by counts.
  for (uint32_t table = 0; table < kSoundSettingsTables; ++table) settings.counts[table] = head.tables[table].count;
  std::memcpy(&settings.general, rex::GuestPtr<uint8_t>(data + head.general_offset), sizeof(SoundLevelSettings));
  // The lengths need no test here: SettingsFault has already held count times element size to both
  // the array and the data.
  for (uint32_t table = 0; table < kSoundSettingsTables; ++table) {
    std::memcpy(rex::GuestPtr<uint8_t>(config + kTables[table].copy_offset),
                rex::GuestPtr<uint8_t>(data + head.tables[table].offset),
                head.tables[table].count * kTables[table].element_size);
  }
  return kSoundLibOk;
}

REX_FUNC(SoundLibCategoryConfigClear);
REX_FUNC(SoundLibCategoryConfigInit);
REX_FUNC(SoundLibCategoryConfigLoad);
