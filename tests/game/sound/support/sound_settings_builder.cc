/*
 * Fills in the default settings and writes them out as one block of bytes: the head, the general
 * block, then the seven tables back to back. A table's offset is the size of the block just before
 * its records are appended, so each place call has to come directly before its Append.
 */
#include "tests/game/sound/support/sound_settings_builder.h"

#include <cstring>

namespace qvr1::testing {
namespace {

template <typename T>
void Append(std::vector<uint8_t>& bytes, const T* records, size_t count) {
  // The records' bytes are copied as they lie in memory, so T must already have the layout of the
  // settings data. An empty table appends nothing and keeps a count of 0.
  const auto* first = reinterpret_cast<const uint8_t*>(records);
  bytes.insert(bytes.end(), first, first + count * sizeof(T));
}

}  // namespace

SoundSettingsBuilder::SoundSettingsBuilder() {
  general = {0.0f, -96.0f, -4.5f, -24.0f, 0.25f, 0.0f, {0, 0}};
  categories = {{-1, 0.0f, 0.0f, 0}, {0, -6.0f, 0.5f, 12}};
  for (int32_t bus = 0; bus < 4; ++bus) buses.push_back({-1, -3.0f, bus, 0});
  for (int32_t preset = 1; preset <= 4; ++preset) presets.push_back({preset, {0, 0, 0}});
  groups.assign(kSoundGroupEntries, SoundGroupEntry{8, 0, {0, 0}});
  output_modes = {{{-30, 30, 0, 0, -110, 110}, {0, 0}}, {{-45, 45, 0, 0, -120, 120}, {0, 0}}};
}

std::vector<uint8_t> SoundSettingsBuilder::Build() const {
  // Zero bytes hold the head's place from the start, so that every offset counts from the
  // beginning of the block.
  std::vector<uint8_t> bytes(sizeof(SoundLibConfigData));
  const auto place = [&bytes](uint32_t count) {
    return SoundLibConfigData::Table{count, static_cast<uint32_t>(bytes.size())};
  };
  SoundLibConfigData head{};
  head.marker = marker;
  head.version_major = version_major;
  head.version_minor = version_minor;
  head.general_offset = static_cast<uint32_t>(bytes.size());
  Append(bytes, &general, 1);
  head.tables[kSoundTableCategories] = place(static_cast<uint32_t>(categories.size()));
  Append(bytes, categories.data(), categories.size());
  head.tables[kSoundTableBuses] = place(static_cast<uint32_t>(buses.size()));
  Append(bytes, buses.data(), buses.size());
  head.tables[kSoundTablePresets] = place(static_cast<uint32_t>(presets.size()));
  Append(bytes, presets.data(), presets.size());
  head.tables[kSoundTableGroups] = place(static_cast<uint32_t>(groups.size()));
  Append(bytes, groups.data(), groups.size());
  head.tables[kSoundTableOutputModes] = place(static_cast<uint32_t>(output_modes.size()));
  Append(bytes, output_modes.data(), output_modes.size());
  head.tables[kSoundTableDuckRules] = place(static_cast<uint32_t>(duck_rules.size()));
  Append(bytes, duck_rules.data(), duck_rules.size());
  head.tables[kSoundTableCurves] = place(static_cast<uint32_t>(curves.size()));
  Append(bytes, curves.data(), curves.size());
  // Written last, when all offsets are known; the pointer is taken here because the appends may
  // have moved the vector's storage.
  std::memcpy(bytes.data(), &head, sizeof(head));
  return bytes;
}

}  // namespace qvr1::testing
