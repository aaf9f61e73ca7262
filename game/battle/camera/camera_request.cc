/*
 * Packs four 32-bit words into two 8-byte values and passes them with the mode to CameraSetMode.
 */
#include "game/battle/camera/camera_request.h"

#include "game/battle/battle_by_value.h"
#include "game/battle/camera/camera_switch.h"
#include "rex/cpu/registration.h"

void FighterCameraRequest(int32_t mode, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
  CameraSetMode(mode, ByValueWords(w0, w1), ByValueWords(w2, w3));
}

REX_FUNC(FighterCameraRequest);
