/*
 * Sets bank 0's volume from the current settings before every play, so changed settings apply
 * immediately.
 */
#include "game/frontend/widgets/menu_sound.h"

#include "game/scene/flow/records/game_state.h"
#include "game/script/audio/constants.h"
#include "game/sound/sound_commands.h"

void MenuSoundPlay(int32_t sound) {
  SoundCommandSetBankVolume(0, gGameState->settings.volumes[kSoundVolumeSetting].Get());
  SoundCommandPlay(0, 0, sound, 0);
}
