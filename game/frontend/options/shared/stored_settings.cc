/*
 * Puts a record's settings into force, either as defaults or as a load brought them. The default
 * path writes the record and passes fixed values to the sound driver, pads and renderer. The
 * loaded path first corrects gGameState in place, so that everything after it reads values within
 * range, and ends by deriving the active pad maps from the stored ones.
 */
#include "game/frontend/options/shared/stored_settings.h"

#include <algorithm>
#include <cmath>

#include "game/core/steps/step_watch.h"
#include "game/frontend/menu/front_menu.h"
#include "game/frontend/options/shared/constants.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/view/render_settings.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "game/services/audio/audio_engine.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

rex::log::Logger& SettingsLog() { return rex::log::Get("frontend"); }

// The bounds the display page's layout view keeps a position word inside:
// the farthest values its steps reach from 0.
struct SettingsWordBounds {
  // Both ends are allowed values.
  int32_t low;
  int32_t high;
};
// Rounds a bound away from 0 to a whole number of steps, because a position moving by 4 from 0
// passes 334 and lands on 336: (334 + 3) / 4 = 84, times 4. Negative bounds are rounded by their
// size, so -116 stays -116.
constexpr int32_t SettingsStepsFromZero(int32_t bound, int32_t step) {
  return bound < 0 ? -((-bound + step - 1) / step) * step : (bound + step - 1) / step * step;
}
constexpr SettingsWordBounds SettingsBounds(int32_t low, int32_t high, int32_t step) {
  return {SettingsStepsFromZero(low, step), SettingsStepsFromZero(high, step)};
}
// Screen offset x, y, then layout positions B, C and D (x, y).
constexpr std::array<SettingsWordBounds, 8> kSettingsWordBounds = {
    SettingsBounds(-116, 112, 4), SettingsBounds(-17, 16, 1),  SettingsBounds(-320, 320, 4),
    SettingsBounds(-80, 334, 4),  SettingsBounds(-80, 532, 4), SettingsBounds(-344, 80, 4),
    SettingsBounds(-532, 80, 4),  SettingsBounds(-344, 80, 4)};
// Indexed together with kSettingsWordBounds and the record's words, so the three must keep the
// same order.
constexpr std::array<const char*, 8> kSettingsWordNames = {"screen offset x", "screen offset y", "layout B x",
                                                           "layout B y",      "layout C x",      "layout C y",
                                                           "layout D x",      "layout D y"};
constexpr std::array<const char*, 3> kSettingsVolumeNames = {"music volume", "effect volume", "stream volume"};

// Copies the whole of kDefaultPadMap with no length check; config must have room for it.
void SettingsWriteDefaultPadConfig(uint8_t* config) { std::ranges::copy(kDefaultPadMap, config); }

bool SettingsKnownAction(uint8_t value) { return std::ranges::find(kPadActionCycle, value) != kPadActionCycle.end(); }

// Brings what a save record may carry into the ranges the game uses.
// A value kept inside [low, high], logged when it was not.
void SettingsClampWord(rex::be<int32_t>& word, const char* what, int32_t low, int32_t high) {
  const int32_t value = word;
  const int32_t kept = std::clamp(value, low, high);
  if (kept == value) return;
  SettingsLog().warn("loaded settings: {} {} lies outside {} to {}; {} is applied", what, value, low, high, kept);
  word = kept;
}

// Works in place, so the corrected values are also what the record holds afterwards.
void SettingsClampLoaded(GameSettings& s) {
  SettingsClampWord(s.values[options::kRulesA], "rules value A", 0, 4);
  SettingsClampWord(s.values[options::kRulesB], "rules value B", 0, 4);
  SettingsClampWord(s.rules_switch, "rules switch", 0, 1);
  SettingsClampWord(s.output_mode, "output mode", 0, 1);
  SettingsClampWord(s.byte_setting, "display level", 0, 255);
  // For example, a layout B y of 400 becomes 336.
  for (size_t i = 0; i < kSettingsWordBounds.size(); ++i)
    SettingsClampWord(s.words[i], kSettingsWordNames[i], kSettingsWordBounds[i].low, kSettingsWordBounds[i].high);
  for (size_t i = 0; i < kSettingsVolumeNames.size(); ++i) {
    const float volume = s.volumes[i];
    // NaN fails both comparisons and so reaches the correction below, where it needs its own case:
    // std::clamp would hand it back unchanged.
    if (volume >= 0.0f && volume <= 1.0f) continue;
    const float kept = std::isnan(volume) ? kDefaultVolume : std::clamp(volume, 0.0f, 1.0f);
    SettingsLog().warn("loaded settings: {} {} lies outside 0 to 1; {} is applied", kSettingsVolumeNames[i], volume,
                       kept);
    s.volumes[i] = kept;
  }
  for (uint32_t player = 0; player < 2; ++player) {
    uint8_t* config = s.pad_maps[player];
    // The byte is unsigned, so only the upper end needs a test.
    if (config[kPadConfigType] > kPadTypeCustom) {
      SettingsLog().warn("loaded settings: player {}'s control type {} is unknown; type 0 is applied", player,
                         config[kPadConfigType]);
      config[kPadConfigType] = 0;
    }
    for (uint32_t r = 0; r < kPadAssignCount; ++r) {
      // Checked whatever the control type is. The replacement is type 0's action for the same
      // button: an unknown value at button 5 becomes 8.
      uint8_t& value = config[kPadConfigAssign + r];
      if (SettingsKnownAction(value)) continue;
      SettingsLog().warn("loaded settings: player {}'s button {} has the unknown action {}; {} is applied", player, r,
                         value, kPadFixedLayouts[0][r]);
      value = kPadFixedLayouts[0][r];
    }
  }
}

}  // namespace

// The block may be a record other than gGameState, yet the driver, pads, renderer and gGameState's
// active pad maps are reset in either case.
void SettingsApply(uint32_t block) {
  GameState& record = GameStateAt(block);
  GameSettings& s = record.settings;
  std::ranges::fill(s.volumes, kDefaultVolume);
  std::ranges::copy(kDefaultSettingValues, s.values);
  // Starts at 2 because words 0 and 1 are the screen offset, zeroed further down beside the
  // renderer call that takes it.
  for (uint32_t i = 2; i < std::size(s.words); ++i) s.words[i] = 0;  // layout positions B, C and D
  s.rules_switch = 0;
  if (block != gGameState.address()) std::ranges::fill(gGameState->settings.volumes, kDefaultVolume);
  SoundCalls().StreamSetVolume(0, kDefaultVolume);
  SoundCalls().StreamSetVolume(1, kDefaultVolume);
  for (uint32_t player = 0; player < 2; ++player) {
    SettingsWriteDefaultPadConfig(s.pad_maps[player]);
    PadSetFlags(player, kPadFlagVibrationOff, 0u);
  }
  // The active maps belong to gGameState, not to the block, and must match the stored defaults
  // just written.
  for (uint8_t* active : gGameState->default_pad_maps) SettingsWriteDefaultPadConfig(active);
  s.byte_setting = options::kDisplayLevelDefault;
  // The default level 51 gives (255 - 51) / 255 = 0.8, the same formula the loaded path uses.
  QVR1_STEP(RenderSetScaledParam, options::kLevelDefaultFraction);
  s.words[options::kScreenOffsetX] = 0;
  s.words[options::kScreenOffsetY] = 0;
  QVR1_STEP(RenderSetPlatformPair, 0u, 0u);
  s.output_mode = 1;
  SoundCalls().SoundMasterEffectEnable(static_cast<uint8_t>(0));
  SoundCalls().SoundCommandSetOutputMode(1);
}

// The clamp has to come first: the renderer share and the pad layouts below are worked out from
// the stored values without further checks.
void SettingsApplyLoaded() {
  GameSettings& s = gGameState->settings;
  SettingsClampLoaded(s);
  SettingsLog().info(
      "loaded settings applied: music volume {:.1f}, effect volume {:.1f}, stream volume {:.1f}, output mode {}, "
      "display level {}, controller types {} and {}, vibration {} and {}",
      s.volumes[options::kMusicVolume].Get(), s.volumes[options::kEffectVolume].Get(),
      s.volumes[options::kStreamVolume].Get(), s.output_mode.Get(), s.byte_setting.Get(), s.pad_maps[0][kPadConfigType],
      s.pad_maps[1][kPadConfigType], s.pad_maps[0][kPadConfigVibration], s.pad_maps[1][kPadConfigVibration]);
  // The share falls as the stored level rises: 0 gives 1, 51 gives 0.8 and 255 gives 0.
  QVR1_STEP(RenderSetScaledParam, static_cast<float>(255 - s.byte_setting) * options::kLevelFraction);
  // A negative offset travels as its two's complement bits, so -4 is passed as 0xFFFFFFFC.
  QVR1_STEP(RenderSetPlatformPair, static_cast<uint32_t>(s.words[options::kScreenOffsetX].Get()),
            static_cast<uint32_t>(s.words[options::kScreenOffsetY].Get()));
  // The master effect is on only in output mode 0, the reverse of the mode value sent next.
  SoundCalls().SoundMasterEffectEnable(static_cast<uint8_t>(s.output_mode == 0 ? 1 : 0));
  SoundCalls().SoundCommandSetOutputMode(s.output_mode != 0 ? 1 : 0);
  FrontMenuStateReset();
  BigMenuPadConfigApply();
}

// The stored maps are only read here, so custom assignments survive while a fixed type is selected
// and return when the type is custom again.
void BigMenuPadConfigApply() {
  GameState& state = *gGameState;
  for (uint32_t player = 0; player < 2; ++player) {
    const uint8_t* edit = state.settings.pad_maps[player];
    uint8_t* active = state.default_pad_maps[player];
    active[kPadConfigType] = edit[kPadConfigType];
    active[kPadConfigVibration] = edit[kPadConfigVibration];
    // Any byte other than 0 means vibration is on; the pad flag has the opposite sense, so a
    // stored 0 sets it.
    const bool vibration_off = static_cast<int8_t>(edit[kPadConfigVibration]) == 0;
    PadSetFlags(player, kPadFlagVibrationOff, vibration_off ? 1u : 0u);
    const uint8_t type = edit[kPadConfigType];
    // Types 0 and 1 index the fixed layouts, and type 2 takes the eight stored bytes. A higher
    // type would match neither branch and leave the active assignments as they were; after a load,
    // SettingsClampLoaded has already turned it into 0.
    if (type < kPadTypeCustom)
      std::ranges::copy(kPadFixedLayouts[type], active + kPadConfigAssign);
    else if (type == kPadTypeCustom)
      std::copy_n(edit + kPadConfigAssign, kPadAssignCount, active + kPadConfigAssign);
  }
}

REX_FUNC(SettingsApply);
REX_FUNC(SettingsApplyLoaded);
REX_FUNC(BigMenuPadConfigApply);
