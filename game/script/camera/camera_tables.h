// The context's cameras and lights as the camera, light and track commands
// reach them: a number from script data is checked against its table, and a
// track entry against the loaded track, before anything is read or written.
// Each refusal is logged with the name of the function that asked.
#pragma once

#include <cstdint>
#include <optional>

#include "game/model/light/scene_lights.h"
#include "game/script/resources/slot_tables.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// The lights a context's scripts address by number: light i is entry i + 1.
inline constexpr int32_t kEventLightCount = kEventLightEntries - 1;

// Camera k (0..3) of the context slot; null outside the table.
EventCameraSlot* EventCameraOf(int32_t context, int32_t k, const char* user);
// Light i (0..14) of the context slot; null outside the table.
EventLightEntry* EventLightOf(int32_t context, int32_t i, const char* user);
// Entry 0: the context's camera light.
EventLightEntry& CameraLightEntryOf(int32_t context);
// The scene light of an entry; null when the entry holds none.
SceneLight* EntrySceneLight(const EventLightEntry& entry, const char* user);

// The frame count of entry e of the camera's track: empty when no track is
// loaded, the track file is refused or it has no entry e.
std::optional<int32_t> CameraTrackFrames(const EventCameraSlot& camera, uint32_t e, const char* user);
// The same for a light's track; also empty when the entry holds no scene light.
std::optional<int32_t> LightTrackFrames(const EventLightEntry& light, uint32_t e, const char* user);

// A float word of the script stored into a float field bit for bit.
inline void StoreFloatWord(rex::be<float>& field, uint32_t word) {
  rex::Store<uint32_t>(rex::GuestAddressOf(&field), word);
}
