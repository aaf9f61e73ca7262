/*
 * Moves loaded files into the per-context tables for pictures, cameras, lights, data and sound.
 * Each setup looks up its record with a range check, drops the reference held there, stores the
 * new handle and data, and resets the playing or drawing state that belongs to the kind. The
 * handle's reference passes to these functions at the call: either the record keeps it or RecordOf
 * releases it, so a caller must not release it again.
 */
#include "game/script/setup/resource_setup.h"

#include <string_view>

#include "game/core/camera/camera_record.h"
#include "game/core/data/run_once.h"
#include "game/model/light/scene_lights.h"
#include "game/script/engine/constants.h"
#include "game/script/resources/slot_tables.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Floats of the game image: the screen point pictures are anchored at, scaled
// by the pictures' placement factor.
constexpr uint32_t kPictureAnchorXAddress = 0x8232079C;
constexpr uint32_t kPictureAnchorYAddress = 0x823207A0;

constexpr uint32_t kPictureDrawFlags = 0x40000124;
constexpr uint64_t kPictureStateB = 0x44;

// Handle 0 marks a record that holds no file, so a first setup has nothing to release.
void DropReference(uint32_t handle) {
  if (handle != 0) LoaderReleaseData(handle);
}

// Record s of context c (entry s + skip of the context's part of the table),
// or null when the table has no such record: then the handle's reference,
// which the record would have taken over, is dropped (logged).
template <typename Record, size_t Contexts, size_t Count>
Record* RecordOf(Record (&table)[Contexts][Count], std::string_view what, int32_t c, int32_t s, uint32_t handle,
                 int32_t skip = 0) {
  // Skipped entries shorten the valid range: in a table of 5 with skip 1, s runs from 0 to 3 and
  // reaches entries 1 to 4.
  const int32_t count = static_cast<int32_t>(Count) - skip;
  if (c >= 0 && static_cast<size_t>(c) < Contexts && s >= 0 && s < count) return &table[c][s + skip];
  rex::log::Get("script").error("{} {} of context {} does not exist (0..{}); its loaded file is released", what, s, c,
                                count - 1);
  // Callers simply return on null; a second release there would drop a reference they no longer
  // own.
  DropReference(handle);
  return nullptr;
}

// Drops the reference the record held and takes over the new one.
void Replace(rex::be<uint32_t>& handle_word, rex::be<uint32_t>& data_word, uint32_t handle, uint32_t data) {
  // The old reference goes before its handle is overwritten, as the record is where that handle is
  // kept. The old data pointer must not be used after this.
  DropReference(handle_word);
  handle_word = handle;
  data_word = data;
}
// Replace for a relocatable block, which is prepared once.
void ReplaceBlock(rex::be<uint32_t>& handle_word, rex::be<uint32_t>& data_word, uint32_t handle, uint32_t data) {
  Replace(handle_word, data_word, handle, data);
  RunOnce(data);
}

// A camera or light track plays from its first entry at time 0, one frame per frame.
template <typename Track>
void RestartTrack(Track& track) {
  // Works for any record with these four fields, here the camera slots and the light entries.
  track.entry_index = 0;
  track.play_count = 0;
  track.time = 0.0f;
  track.time_step = 1.0f;
}

// A null entry means RecordOf has already released the file, so there is nothing left to do.
void SoundFileSetup(EventFileEntry* entry, uint32_t handle, uint32_t data, uint32_t size) {
  if (entry == nullptr) return;
  Replace(entry->handle, entry->data, handle, data);
  entry->size = size;
}
EventFileEntry* SoundEntry(int32_t c, int32_t s, uint32_t handle, EventFileEntry EventSoundFileRecord::*entry) {
  EventSoundFileRecord* record = RecordOf(*gEventSoundFiles, "sound file record", c, s, handle);
  // The null test must come before the member is applied: the address of a member at a non-zero
  // offset from null would not be null, and SoundFileSetup would write through it.
  return record != nullptr ? &(record->*entry) : nullptr;
}

}  // namespace

void PictureSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data) {
  PictureRecord* record = RecordOf(*gPictureRecords, "picture", c, s, handle);
  if (record == nullptr) return;
  ReplaceBlock(record->handle, record->image, handle, data);
  record->image_index = -1;
  record->draw_flags = kPictureDrawFlags;
  record->flags = 0;
  // The texture corners run from (0, 0) to (1, 1), which covers the whole image.
  record->tex_corner0.x = 0.0f;
  record->tex_corner0.y = 0.0f;
  record->tex_corner0.z = 1.0f;
  record->tex_corner1.x = 1.0f;
  record->tex_corner1.y = 1.0f;
  record->tex_corner1.z = 1.0f;
  // Both corners are the same point, so the picture has no extent until other code moves them
  // apart.
  record->corner0 = {0.0f, 0.0f, 0.0f, 1.0f};
  record->corner1 = {0.0f, 0.0f, 0.0f, 1.0f};
  // One factor scales both anchor coordinates; a factor of 1.5 would turn 320 into 480. It is read
  // at each setup, so a later change does not move pictures already set up.
  const float scale = rex::Load<float>(kPictureFactorAddress);
  record->anchor.x = rex::Load<float>(kPictureAnchorXAddress) * scale;
  record->anchor.y = rex::Load<float>(kPictureAnchorYAddress) * scale;
  record->colour = {1.0f, 1.0f, 1.0f, 1.0f};
  record->state_b = kPictureStateB;
  record->state_c = 0;
}
REX_FUNC_AT(PictureSetup, 0x8214F738);

void EventCameraSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data) {
  EventCameraSlot* slot = RecordOf(*gEventCameraSlots, "camera slot", c, s, handle);
  if (slot == nullptr) return;
  ReplaceBlock(slot->handle, slot->track, handle, data);
  // The camera is part of the slot and is initialised in place, unlike a light, which is
  // allocated.
  CameraInit(rex::GuestAddressOf(&slot->camera));
  RestartTrack(*slot);
}
REX_FUNC_AT(EventCameraSetup, 0x8214F838);

void EventLightSetup(int32_t c, int32_t n, uint32_t handle, uint32_t data) {
  // Light n is entry n + 1: entry 0 is the context's camera light.
  EventLightEntry* entry = RecordOf(*gEventLights, "light", c, n, handle, 1);
  if (entry == nullptr) return;
  // A refused index has returned by now, so an existing light is freed only when its entry really
  // gets a new file.
  const uint32_t old_light = entry->scene_light;
  Replace(entry->handle, entry->track, handle, data);
  // Freed before the new allocation, so setting up an entry again never holds two scene lights at
  // once. A stored 0 counts as no light.
  if (old_light != 0) SceneLightFree(old_light);
  RunOnce(data);
  entry->scene_light = SceneLightAlloc();
  RestartTrack(*entry);
}
REX_FUNC_AT(EventLightSetup, 0x8214F8B8);

void EventDataSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data) {
  EventDataSlot* slot = RecordOf(*gEventDataSlots, "data slot", c, s, handle);
  if (slot == nullptr) return;
  // A data slot has no playing state, so replacing and preparing the block is all it needs.
  ReplaceBlock(slot->handle, slot->data, handle, data);
}
REX_FUNC_AT(EventDataSetup, 0x8214F950);

// This and the two bank file setups differ only in the member pointer that picks the entry within
// the same record; filling one leaves the other two untouched.
void EventExtraFileSetup(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t size) {
  SoundFileSetup(SoundEntry(c, s, handle, &EventSoundFileRecord::a), handle, data, size);
}
REX_FUNC_AT(EventExtraFileSetup, 0x8214F9A8);

void EventBankFileSetupFirst(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t size) {
  SoundFileSetup(SoundEntry(c, s, handle, &EventSoundFileRecord::b), handle, data, size);
}
REX_FUNC_AT(EventBankFileSetupFirst, 0x8214FB80);

void EventBankFileSetupSecond(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t size) {
  SoundFileSetup(SoundEntry(c, s, handle, &EventSoundFileRecord::c), handle, data, size);
}
REX_FUNC_AT(EventBankFileSetupSecond, 0x8214FC98);

void EventSequenceFileSetup(int32_t c, int32_t n, uint32_t handle, uint32_t data, uint32_t size) {
  // The sequence table holds file entries directly, so the RecordOf result needs no member step
  // and its null goes straight to SoundFileSetup.
  SoundFileSetup(RecordOf(*gEventSequenceFiles, "sequence entry", c, n, handle), handle, data, size);
}
REX_FUNC_AT(EventSequenceFileSetup, 0x8214FA90);
