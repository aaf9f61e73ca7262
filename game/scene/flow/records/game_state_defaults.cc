/*
 * Fills the settings of the given block and both copies of its pad maps from the constants in the
 * header, then changes the pads themselves.
 */
#include "game/scene/flow/records/game_state_defaults.h"

#include <algorithm>

#include "game/services/input/pads.h"

void GameSettingsWriteDefaults(uint32_t block, bool archive_words) {
  GameState& state = GameStateAt(block);
  GameSettings& settings = state.settings;
  std::ranges::copy(kDefaultSettingValues, settings.values);
  std::ranges::fill(settings.words, 0);
  settings.byte_setting = kDefaultByteSetting;
  settings.output_mode = kDefaultOutputMode;
  std::ranges::fill(settings.volumes, kDefaultVolume);
  if (archive_words) {
    settings.archive_mode = kDefaultArchiveMode;
    settings.archive_flag = kDefaultArchiveFlag;
  }
  settings.rules_switch = 0;
  for (uint32_t player = 0; player < 2; ++player) {
    std::ranges::copy(kDefaultPadMap, settings.pad_maps[player]);
    std::ranges::copy(kDefaultPadMap, state.default_pad_maps[player]);
    // The flag is set by player number, not in `block`, so a call for a scratch block also turns
    // vibration back on.
    PadSetFlags(player, kPadFlagVibrationOffBit, 0);
  }
}
