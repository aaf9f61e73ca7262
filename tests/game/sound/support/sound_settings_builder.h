// Settings data (version 2.3) built by hand for the sound library's tests:
// the head, the general block and tables A to G. By default: two categories,
// four buses each naming its own effect preset, presets 1 to 4, every group
// open for 8 instances, two output modes (the 5.1 placement and a wider one).
#pragma once

#include <cstdint>
#include <vector>

#include "game/sound/library/config/sound_settings.h"

namespace qvr1::testing {

struct SoundSettingsBuilder {
  SoundSettingsBuilder();

  std::vector<uint8_t> Build() const;

  uint8_t marker = kSoundSettingsMarker;
  uint8_t version_major = kSoundSettingsVersionMajor;
  uint8_t version_minor = kSoundSettingsVersionMinor;
  SoundLevelSettings general{};
  std::vector<SoundCategoryEntry> categories;
  std::vector<SoundBusEntry> buses;
  std::vector<SoundPresetEntry> presets;
  std::vector<SoundGroupEntry> groups;
  std::vector<SoundOutputModeEntry> output_modes;
  std::vector<SoundLibDuckRule> duck_rules;
  std::vector<SoundAngleCurve> curves;
};

}  // namespace qvr1::testing
