#include "game/script/setup/model_setup.h"

#include "game/core/data/run_once.h"
#include "game/core/motion/motion_binding.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/binding_check.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/resources/pool.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"
#include "game/script/resources/slot_tables.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Motion entries 0-7 are bound to the instance; entries 8-11 hold the binding motions.
constexpr int32_t kModelMotions = 8;
constexpr int32_t kBindingMotions = kEventModelMotions - kModelMotions;

// A tracked model of these script banks, in these model slots, takes the
// image's adjust value; every other pair keeps the slot's value.
struct AdjustRule {
  int32_t owner;
  int32_t slot;
  uint32_t value_address;
};
constexpr AdjustRule kAdjustRules[] = {
    {0x401, 8, kEventModelAdjustSecondAddress}, {0x401, 7, kEventModelAdjustFirstAddress},
    {0x413, 8, kEventModelAdjustSecondAddress}, {0x413, 7, kEventModelAdjustFirstAddress},
    {0x403, 6, kEventModelAdjustSecondAddress},
};

void ReleaseHandle(uint32_t handle) {
  if (handle != 0) LoaderReleaseData(handle);
}
// Drops the slot's other kind of model file.
void DropModelFile(rex::be<uint32_t>& handle, rex::be<uint32_t>& data) {
  ReleaseHandle(handle);
  handle = 0;
  data = 0;
}
void FreeBlock(rex::be<uint32_t>& block) {
  if (block != 0) PoolFree(block);
  block = 0;
}

// The slot c, s, or null (logged, and the handle's reference dropped) when
// either lies outside the tables or `entry` outside 0 to `entries` - 1.
EventModelSlot* SlotFor(const char* routine, int32_t c, int32_t s, int32_t entry, int32_t entries, uint32_t handle) {
  if (c >= 0 && c < kScriptContextCount && s >= 0 && s < kEventModelSlots && entry >= 0 && entry < entries) {
    return &(*gEventModelSlots)[c][s];
  }
  rex::log::Get("script").error(
      "{}: context {}, model slot {}, entry {} lies outside the event model tables; the loaded file is dropped",
      routine, c, s, entry);
  ReleaseHandle(handle);
  return nullptr;
}

uint32_t BindingOf(EventModelSlot& slot) { return rex::GuestAddressOf(&slot.binding); }

// The binding learns its motions once a tracked model gave it a target;
// until then the motion waits in its entry. A motion the binding cannot
// read (refused, logged) leaves the binding slot empty.
void BindBindingMotion(EventModelSlot& slot, int32_t k, uint32_t data) {
  if (slot.binding.target == 0) return;
  if (BindingMotionAccepted(data, "EventModelBindingMotionSetup")) {
    MotionBindSet(BindingOf(slot), k, data);
  } else {
    slot.binding.motion[k] = 0;
  }
}

void BindModelMotions(EventModelSlot& slot, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (slot.motion_data[i] != 0) MotionBind(slot.instance, i, slot.motion_data[i]);
  }
}

// Puts the new file in entry n after dropping the old one, and returns the old
// data. The instance lets go of the old data at once (its motion slot n is
// emptied), so nothing it plays points into a released file.
uint32_t ReplaceMotionEntry(EventModelSlot& slot, int32_t n, uint32_t handle, uint32_t data) {
  const uint32_t old = slot.motion_data[n];
  ReleaseHandle(slot.motion_handles[n]);
  slot.motion_handles[n] = handle;
  slot.motion_data[n] = data;
  RunOnce(data);
  if (old != 0 && slot.instance != 0) {
    ModelInstance& instance = InstanceAt(slot.instance);
    if (instance.motions[n].address() == old) instance.motions[n] = 0;
  }
  return old;
}

void ApplyAdjust(EventModelSlot& slot, int32_t s, uint32_t work) {
  const int32_t owner = ScriptContextAt(ScriptWorkAt(work).context).owner;
  for (const AdjustRule& rule : kAdjustRules) {
    if (rule.owner == owner && rule.slot == s) slot.adjust = rex::Load<float>(rule.value_address);
  }
}

}  // namespace

void EventModelSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data) {
  EventModelSlot* slot = SlotFor("EventModelSetup", c, s, 0, 1, handle);
  if (slot == nullptr) return;
  ReleaseHandle(slot->plain_handle);
  DropModelFile(slot->tracked_handle, slot->tracked_data);
  FreeBlock(slot->track_states);
  FreeBlock(slot->instance);
  // The binding's target was the freed track-state table.
  MotionBindInit(BindingOf(*slot), 0);
  slot->plain_handle = handle;
  slot->plain_data = data;
  RunOnce(data);
  slot->instance = ModelInstanceCreate(data, 0, 0);
  if (slot->instance != 0) BindModelMotions(*slot, kEventModelMotions);
  slot->model_value = 0.0f;
  slot->motion_started = 0;
  slot->light_radius = 0.0f;
}
REX_FUNC_AT(EventModelSetup, 0x8214F460);

void EventModelSetupTracked(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t work) {
  EventModelSlot* slot = SlotFor("EventModelSetupTracked", c, s, 0, 1, handle);
  if (slot == nullptr) return;
  DropModelFile(slot->plain_handle, slot->plain_data);
  ReleaseHandle(slot->tracked_handle);
  FreeBlock(slot->track_states);
  FreeBlock(slot->instance);
  slot->tracked_handle = handle;
  slot->tracked_data = data;
  RunOnce(data);
  // The table's first word is the file, so it also serves as the instance's
  // model file, and the binding drives its switch nodes by their names.
  slot->track_states = SwitchSelectionCreate(data, 0);
  if (slot->track_states != 0 && !BindingTargetAccepted(data, "EventModelSetupTracked")) FreeBlock(slot->track_states);
  if (slot->track_states == 0) {
    rex::log::Get("script").error(
        "EventModelSetupTracked: the model file of slot {} (context {}) gives no track-state table; "
        "the slot gets no instance and no motion binding",
        s, c);
  }
  bool has_model_motion = false;
  for (int32_t i = 0; i < kModelMotions; ++i) has_model_motion = has_model_motion || slot->motion_handles[i] != 0;
  if (has_model_motion && slot->track_states != 0) {
    slot->instance = ModelInstanceFromFile(slot->track_states, 0, 0);
    if (slot->instance != 0) BindModelMotions(*slot, kModelMotions);
    slot->model_value = 0.0f;
    slot->motion_started = 0;
  }
  slot->light_radius = 0.0f;
  MotionBindInit(BindingOf(*slot), slot->track_states);
  for (int32_t k = 0; k < kBindingMotions; ++k) {
    const uint32_t motion = slot->motion_data[kModelMotions + k];
    if (motion != 0) BindBindingMotion(*slot, k, motion);
  }
  ApplyAdjust(*slot, s, work);
}
REX_FUNC_AT(EventModelSetupTracked, 0x8214F250);

void EventModelSetupExtra(int32_t c, int32_t s, uint32_t handle, uint32_t data) {
  EventModelSlot* slot = SlotFor("EventModelSetupExtra", c, s, 0, 1, handle);
  if (slot == nullptr) return;
  ReleaseHandle(slot->extra_handle);
  slot->extra_handle = handle;
  slot->extra_data = data;
  RunOnce(data);
}
REX_FUNC_AT(EventModelSetupExtra, 0x8214F588);

void EventModelMotionSetup(int32_t c, int32_t s, int32_t n, uint32_t handle, uint32_t data) {
  EventModelSlot* slot = SlotFor("EventModelMotionSetup", c, s, n, kEventModelMotions, handle);
  if (slot == nullptr) return;
  const uint32_t old = ReplaceMotionEntry(*slot, n, handle, data);
  // Entries 8-11 share their place with the binding motions: a binding slot
  // that held the old file follows its entry to the new one.
  const int32_t k = n - kModelMotions;
  if (k >= 0 && old != 0 && slot->binding.motion[k] == old) BindBindingMotion(*slot, k, data);
  if (slot->instance == 0) {
    if (slot->track_states != 0) {
      slot->instance = ModelInstanceFromFile(slot->track_states, 0, 0);
    } else if (slot->plain_handle != 0) {
      slot->instance = ModelInstanceCreate(slot->plain_data, 0, 0);
    }
  }
  if (slot->instance != 0) MotionBind(slot->instance, n, data);
  slot->motion_started = 0;
  slot->light_radius = 0.0f;
  slot->model_value = 0.0f;
}
REX_FUNC_AT(EventModelMotionSetup, 0x8214F5E0);

void EventModelBindingMotionSetup(int32_t c, int32_t s, int32_t n, uint32_t handle, uint32_t data) {
  EventModelSlot* slot = SlotFor("EventModelBindingMotionSetup", c, s, n, kBindingMotions, handle);
  if (slot == nullptr) return;
  ReplaceMotionEntry(*slot, kModelMotions + n, handle, data);
  BindBindingMotion(*slot, n, data);
}
REX_FUNC_AT(EventModelBindingMotionSetup, 0x8214F6C0);
