// What the event scripts' stream and sound commands take from the game image
// and from the game settings.
#pragma once

#include <cstdint>

// A double of the game image: the factor channel 0's volume setting is
// multiplied by when a prepared stream on channel 0 is released.
inline constexpr uint32_t kStreamMusicScaleAddress = 0x82024E10;
// The owner value (an event-scene id) whose channel-0 release keeps the setting unscaled.
inline constexpr int32_t kUnscaledMusicOwner = 521;

// The stream channel whose volume has a setting of its own.
inline constexpr int32_t kMusicChannel = 0;
// Indexes of the settings' volumes: channel 0, the sound bank of the
// sequence commands, and every other stream channel.
inline constexpr uint32_t kMusicVolumeSetting = 0;
inline constexpr uint32_t kSoundVolumeSetting = 1;
inline constexpr uint32_t kStreamVolumeSetting = 2;
