// Starting the model slots: places, motion defaults, node display words and the two tasks.
#include "game/model/data/model_file.h"
#include "game/model/motion/motion_playback.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/sub_module_task.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// Codes hold the motion number, counted from 1, in the upper half and the track in the lower half.
constexpr uint32_t kFirstTrack = 0x10000;           // motion 1, track 0
constexpr uint32_t kSecondChannelMotion = 0x10001;  // motion 1, track 1
constexpr int32_t kSecondChannel = 1;

void Place(SceneModelSlot& slot, float depth, float yaw) {
  slot.position = {0.0f, 0.0f, depth, 1.0f};
  slot.yaw = yaw;
}

}  // namespace

void SceneSlotsStart() {
  SceneModelSlot& slot1 = (*gSceneSlots)[1];
  Place((*gSceneSlots)[0], kSceneSlotDepthNear, 0.0f);
  Place(slot1, kSceneSlotDepthFar, kSceneSlotYawFar);
  // Must be set before SceneSlotStart, whose first motion update sets the second player's time
  // only for a slot with two channels.
  slot1.two_channels = 1;
  // The per-frame update selects a motion for channel 0 alone, so the second channel's track is
  // chosen here, once.
  if (slot1.instance != 0u) ModelSetMotion(slot1.instance, kSecondChannel, kSecondChannelMotion);
  Place((*gSceneSlots)[2], kSceneSlotDepthNear, 0.0f);
  // Runs after all three are placed, because starting a slot already computes its node positions
  // from its position and yaw.
  for (int32_t n = 0; n < kSceneSlotCount; ++n) SceneSlotStart(SlotAddress(n));
  BattleSceneSubTaskCreate(rex::GuestAddressOfFunction<&SceneSlotsUpdateTask>(), kSceneSlotsUpdatePriority,
                           kBattleSceneClassUpdate, kSceneSlotsUpdateName);
  BattleSceneSubTaskCreate(rex::GuestAddressOfFunction<&SceneSlotsDrawTask>(), kSceneSlotsDrawPriority,
                           kBattleSceneClassDraw, kSceneSlotsDrawName);
}

void SceneSlotStart(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  slot.time = 0.0f;
  slot.previous_time = 0.0f;
  slot.finished = 0;
  slot.motion_code = kFirstTrack;
  // Starts at full weight, so the first motion is not blended in.
  slot.blend_weight = 1.0f;
  slot.loop = 1;
  slot.second_weight = 0.0f;
  slot.second_target = 0.0f;
  // All entries go to 0 first; the slot's own exceptions follow, so the order cannot be swapped.
  for (int32_t e = 0; e < kSceneSlotNodes; ++e) SceneSlotSetDisplayWord(slot_address, e, 0);
  if (slot.index == 0) {
    SceneSlotSetDisplayWord(slot_address, kSceneNodeRightToe, kSlot0Node19Display);
  } else if (slot.index == 1) {
    SceneSlotSetDisplayWord(slot_address, kSceneNodeLeftHand, kSlot1Node10Display);
    SceneSlotSetDisplayWord(slot_address, kSceneNodeRightHand, kSlot1Node11Display);
  }
  // Builds a first pose and the node positions at time 0, so they exist before the update task has
  // run.
  SceneSlotUpdateMotion(slot_address);
  SceneSlotStopSound(slot_address);
}

void SceneSlotSetDisplayWord(uint32_t slot_address, int32_t entry, int32_t value) {
  const SceneModelSlot& slot = SlotAt(slot_address);
  const int32_t node = slot.nodes[entry];
  const uint32_t selection = slot.track_state;
  // Leaves quietly when the model lacks the node, the slot has no selection or the node lies past
  // its end. The selection is tested before its count is read.
  if (node < 0 || selection == 0 || node >= rex::GuestPtr<SwitchSelection>(selection)->count) return;
  SwitchSelectionEntries(selection)[node].selected = value;
}

REX_FUNC(SceneSlotSetDisplayWord);
REX_FUNC(SceneSlotsStart);
REX_FUNC(SceneSlotStart);
