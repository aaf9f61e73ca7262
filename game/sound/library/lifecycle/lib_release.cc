/*
 * Takes the library down, the manager with its tables first and then the engine with its voices,
 * and unbinds the thread. SoundLibShutdown first resets the instances, stops the voices and
 * empties the queued starts; SoundLibInit calls SoundLibReleaseAll directly after a failed start.
 * Both halves therefore accept missing blocks, and pointers are set to 0 once released.
 */
#include "game/sound/library/lifecycle/lib_release.h"

#include "game/sound/library/core/alloc_hooks.h"
#include "game/sound/library/core/api_thread.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/files/sound_files.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/audio/xa2_records.h"

namespace audio = sdk::audio;

namespace {

// Returns a block the manager points to and clears the pointer.
template <typename Field>
void GiveBack(Field& field) {
  SoundLibFree(field);
  field = 0;
}

void ReleaseManager() {
  SoundManager* manager = SoundLibManager();
  if (manager == nullptr) return;
  // The instance and slot tables are wound down while all the manager's blocks still exist.
  if (manager->instance_table != 0) SoundLibInstanceClearHeld(manager->instance_table);
  if (manager->slot_table != 0) SoundLibSlotTableFinish(manager->slot_table);
  GiveBack(manager->play_table);
  GiveBack(manager->small_block_c);
  GiveBack(manager->small_block_b);
  GiveBack(manager->settings);
  GiveBack(manager->small_block_a);
  GiveBack(manager->duck_state);
  GiveBack(manager->repeat_guard);
  GiveBack(manager->instance_table);
  GiveBack(manager->slot_table);
  // The manager block goes last, since each GiveBack above writes into it.
  SoundLibFree(gSoundLibBlocks->work);
  gSoundLibBlocks->work = 0;
}

void ReleaseEngine() {
  SoundLibState* state = SoundLibStateBlock();
  if (state == nullptr) return;
  // Files are closed and the resources idled before the voices and the engine under them go.
  SoundLibFileCloseAll();
  const uint32_t resources = rex::GuestAddressOf(&state->resources);
  SoundLibResourcesIdle(resources);
  // The second test keeps the index inside the arrays whatever the count says.
  for (uint32_t bus = 0; bus < state->effect_bus_count && bus < kSoundEffectBusLimit; ++bus) {
    // The voice goes before its effect, because its chain uses the effect.
    if (const uint32_t voice = state->submix_voices[bus]; voice != 0)
      rex::GuestVirtualCall(voice, audio::kVoiceDestroy);
    state->submix_voices[bus] = 0;
    if (const uint32_t effect = state->effects[bus]; effect != 0) {
      rex::GuestVirtualCall<uint32_t>(effect, audio::kEffectRelease);
    }
    state->effects[bus] = 0;
  }
  // The submix voices send to the mastering voice, and a voice that others still send to cannot be
  // destroyed, so it follows them.
  if (const uint32_t voice = state->mastering_voice; voice != 0) rex::GuestVirtualCall(voice, audio::kVoiceDestroy);
  state->mastering_voice = 0;
  if (const uint32_t engine = state->engine; engine != 0) {
    rex::GuestVirtualCall(engine, audio::kEngineStopEngine);
    rex::GuestVirtualCall<uint32_t>(engine, audio::kEngineRelease);
  }
  state->engine = 0;
  // The resources lie inside the state block, so they are finished before it is freed.
  SoundLibResourcesFinish(resources);
  SoundLibFree(gSoundLibBlocks->state);
  gSoundLibBlocks->state = 0;
}

}  // namespace

void SoundLibReleaseAll() {
  ReleaseManager();
  ReleaseEngine();
  SoundLibUnbindThread();
}

uint32_t SoundLibShutdown() {
  SoundLibCheckThread("SoundLibShutdown");
  if (SoundLibStateBlock() == nullptr) return kSoundLibNotStarted;
  SoundManager* manager = SoundLibManager();
  // Instances, voices and queued starts are cleared in turn while their tables exist;
  // SoundLibReleaseAll frees them next.
  if (manager != nullptr) SoundLibInstanceResetAll(manager->instance_table);
  for (int32_t voice = 0; voice < static_cast<int32_t>(kSoundVoiceCount); ++voice) SoundVoiceStop(voice);
  if (manager != nullptr) SoundLibPlayResetAll(manager->play_table);
  SoundLibReleaseAll();
  return kSoundLibOk;
}

REX_FUNC(SoundLibShutdown);
