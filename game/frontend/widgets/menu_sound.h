// The front-end screens' menu sounds: bank 0 at the game state's sound-effect
// volume, then the sound on slot 0.
#pragma once

#include <cstdint>

void MenuSoundPlay(int32_t sound);
