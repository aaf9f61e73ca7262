// Addresses of the game image that the event camera, light and track commands
// use: the method tables of their two event object kinds (the deleting
// destructor, then the run method) and the image's float constants.
#pragma once

#include <cstdint>

#include "game/script/model_views/constants.h"

inline constexpr uint32_t kCameraTrackObjectMethods = 0x82024DF8;
inline constexpr uint32_t kCameraLightObjectMethods = 0x82024E00;

// The run methods the image's tables hold: EventObjCameraApply and EventObjCameraLightDraw.
inline constexpr DrawObjectMethodTable kCameraObjectMethodTables[] = {
    {kCameraTrackObjectMethods, 0x8214E958},
    {kCameraLightObjectMethods, 0x821531B0},
};

// The size the event camera's projection scale is formed from.
inline constexpr uint32_t kEventCameraSizeAddress = 0x8201C8D0;
// The factor from a fog colour component (0.0 to 1.0) to its byte.
inline constexpr uint32_t kFogColourScaleAddress = 0x82000990;
