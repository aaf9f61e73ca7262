/*
 * Brings the sound output up and down and switches an optional effect on its mastering voice. The
 * state lives in gLoader, where a 0 word means that the part does not exist, and each step tests
 * those words before it acts. Starting creates the engine, then the voice, and hands both to the
 * media library. The effect is built at the first switch-on and stays installed until the engine
 * stops, so later switches just enable or disable it. Stopping takes the parts away in the reverse
 * order.
 */
#include "game/services/audio/audio_engine.h"

#include "game/core/memory/mem_heap.h"
#include "game/render/resources/loader_records.h"
#include "game/services/audio/mono_effect.h"
#include "media/init/media_init.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_records.h"

namespace audio = sdk::audio;

namespace {

constexpr uint32_t kEngineProcessorMask = 0x30;
constexpr uint32_t kRecordAlignment = 16;
constexpr uint32_t kMonoEffectIndex = 0;
constexpr uint32_t kCommitNow = 0;

uint32_t SystemHeapRecord(uint32_t size) { return MemHeapAlloc(gGlobalHeap.address(), size, kRecordAlignment); }

// The record lies in guest memory because the voice's method fills it through a guest address.
uint32_t VoiceChannels(uint32_t voice) {
  rex::GuestLocal<audio::Xa2VoiceDetails> details;
  rex::GuestVirtualCall(voice, audio::kVoiceGetDetails, details.address());
  return details->input_channels;
}

// Builds the effect, its descriptor and its chain and sets the chain on the
// mastering voice; false (logged, nothing kept) when memory runs out.
bool InstallMonoEffect(uint32_t voice) {
  const uint32_t effect = MonoEffectCreate();
  if (effect == 0) return false;
  const uint32_t descriptor = SystemHeapRecord(sizeof(audio::Xa2EffectDescriptor));
  // The chain is tried only once the descriptor exists, so the one test below covers a failure of
  // either allocation.
  const uint32_t chain = descriptor != 0 ? SystemHeapRecord(sizeof(audio::Xa2EffectChain)) : 0;
  if (chain == 0) {
    rex::log::Get("audio").error("no memory for the mono effect's chain; the effect stays off");
    if (descriptor != 0) MemHeapFree(descriptor);
    // Drops the single reference from MonoEffectCreate, which also deletes the effect.
    MonoEffectRelease(effect);
    return false;
  }
  // The effect keeps the voice's channel layout, whatever the output has.
  *rex::GuestPtr<audio::Xa2EffectDescriptor>(descriptor) = {effect, 1, VoiceChannels(voice)};
  *rex::GuestPtr<audio::Xa2EffectChain>(chain) = {1, descriptor};
  // The three words are stored together, after the last step that can run out of memory.
  // AudioEngineStop relies on this: a nonzero mono_effect means that the chain and descriptor are
  // there to free.
  gLoader->mono_effect = effect;
  gLoader->effect_descriptor = descriptor;
  gLoader->effect_chain = chain;
  rex::GuestVirtualCall<uint32_t>(voice, audio::kVoiceSetEffectChain, chain);
  return true;
}

}  // namespace

void SoundMasterEffectEnable(uint8_t on) {
  const uint32_t voice = gLoader->mastering_voice;
  if (voice == 0) {
    // Only a request to switch on is an error here; AudioEngineStart switches off even when no
    // voice was made.
    if (on != 0) rex::log::Get("audio").error("the mono effect cannot be switched on: there is no mastering voice");
    return;
  }
  if (on != 0) {
    // A failed installation leaves mono_effect 0, so the next switch-on tries again.
    if (gLoader->mono_effect == 0 && !InstallMonoEffect(voice)) return;
    rex::GuestVirtualCall<uint32_t>(voice, audio::kVoiceEnableEffect, kMonoEffectIndex, kCommitNow);
  } else if (gLoader->mono_effect != 0) {
    rex::GuestVirtualCall<uint32_t>(voice, audio::kVoiceDisableEffect, kMonoEffectIndex, kCommitNow);
  }
}

void AudioEngineStart() {
  const uint32_t engine = audio::Xa2Create(0, kEngineProcessorMask);
  gLoader->engine = engine;
  if (engine == 0) {
    rex::log::Get("audio").error("no audio engine; the game plays without sound");
  } else {
    gLoader->mastering_voice =
        rex::GuestVirtualCall<uint32_t>(engine, audio::kEngineCreateMasteringVoice, 0u, 0u, 0u, 0u, 0u);
    if (gLoader->mastering_voice == 0) rex::log::Get("audio").error("no mastering voice; the game plays without sound");
  }
  SoundMasterEffectEnable(0);
  // Reached on the failed paths too, so either word can be 0 here.
  MediaAudioOutSetup(gLoader->engine, gLoader->mastering_voice);
}

void AudioEngineStop() {
  if (const uint32_t effect = gLoader->mono_effect; effect != 0) {
    // Must come while mono_effect is still set, since the switch-off does nothing once that word
    // is 0.
    SoundMasterEffectEnable(0);
    rex::GuestVirtualCall<uint32_t>(effect, audio::kEffectRelease);
    MemHeapFree(gLoader->effect_chain);
    MemHeapFree(gLoader->effect_descriptor);
    gLoader->mono_effect = 0;
    gLoader->effect_descriptor = 0;
    gLoader->effect_chain = 0;
  }
  // The media library lets go of the voice before it is destroyed, and the voice goes before the
  // engine that created it.
  MediaAudioOutTeardown();
  if (const uint32_t voice = gLoader->mastering_voice; voice != 0) rex::GuestVirtualCall(voice, audio::kVoiceDestroy);
  if (const uint32_t engine = gLoader->engine; engine != 0)
    rex::GuestVirtualCall<uint32_t>(engine, audio::kEngineRelease);
  gLoader->mastering_voice = 0;
  gLoader->engine = 0;
}

REX_FUNC(SoundMasterEffectEnable);
