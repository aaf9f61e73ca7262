// The model slots' voice sounds: one sound at a time per slot, each start on
// the next of its bank's sixteen play tags.
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kNoSound = static_cast<uint32_t>(-1);
constexpr int32_t kEffectVolume = 1;  // the sound-effect volume among the settings' volumes

uint32_t CueOf(uint32_t slot) { return slot + offsetof(SceneModelSlot, cue); }

}  // namespace

void SceneSlotStopSound(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  if (slot.cue.key_map_or_sound == kNoSound) return;
  SoundCommandStopCue(CueOf(slot_address));
  slot.cue.key_map_or_sound = kNoSound;
}

void SceneSlotPlaySound(uint32_t slot_address, int32_t sound) {
  SceneSlotStopSound(slot_address);
  SceneModelSlot& slot = SlotAt(slot_address);
  slot.cue.key_map_or_sound = static_cast<uint32_t>(sound);
  const int32_t bank_base =
      static_cast<int32_t>(kScenePlayTagsPerBank) * slot.cue.slot + static_cast<int32_t>(kScenePlayTagBase);
  const int32_t tag = static_cast<int32_t>(static_cast<uint32_t>(slot.cue.key_map_size)) + 1;
  slot.cue.key_map_size =
      static_cast<uint32_t>(tag < bank_base + static_cast<int32_t>(kScenePlayTagsPerBank) ? tag : bank_base);
  SoundCommandReplayCue(CueOf(slot_address), static_cast<float>(gGameState->settings.volumes[kEffectVolume]), 0.0f);
}

REX_FUNC(SceneSlotStopSound);
REX_FUNC(SceneSlotPlaySound);
