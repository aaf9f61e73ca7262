/*
 * Keeps the audio engine and mastering voice in one global record and commits deferred changes to
 * that engine. The first MediaSoundOutInit creates the module lock, and the MediaSoundOutFinish
 * that brings the use count back to 0 destroys it. MediaSoundOutCommit enters that lock through
 * its stored handle, so initialization has to come first.
 */
#include "media/output/sound_output.h"

#include "media/base/media_error.h"
#include "media/base/media_string.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"
#include "sdk/audio/xa2_records.h"

REX_GLOBAL(MediaSoundOut, gMediaSoundOut);

namespace {

uint32_t SoundOutUseCountAddress() { return rex::GuestAddressOf(&gMediaSoundOut->use_count); }

}  // namespace

int32_t MediaSoundOutSetOption(uint32_t engine) {
  gMediaSoundOut->engine = engine;
  return 0;
}

int32_t MediaSoundOutAttachMasterVoice(uint32_t voice) {
  if (voice == 0) {
    gMediaSoundOut->output_voice = 0;
    return 0;
  }
  // The details lie on the guest stack because the voice's method is called as guest code and gets
  // a guest address to fill in.
  rex::GuestLocal<sdk::audio::Xa2VoiceDetails> details;
  rex::GuestVirtualCall(voice, sdk::audio::kVoiceGetDetails, details.address());
  const uint32_t channels = details->input_channels;
  if (channels > static_cast<uint32_t>(kMediaSoundOutMaxChannels)) {
    media::NotifyErrorf("sound output: the mastering voice has {} channels, at most {} are supported", channels,
                        kMediaSoundOutMaxChannels);
    return -1;
  }
  gMediaSoundOut->output_voice = voice;
  return 0;
}

int32_t MediaSoundOutInit() {
  // The add yields the new count, so the caller that sees 1 creates the lock; a second call moves
  // the count to 2 and leaves at once.
  if (rex::GuestAtomicAdd(SoundOutUseCountAddress(), 1) != 1) return 0;
  MediaLockSlot& slot = gMediaSoundOut->lock;
  slot.lock = MediaLockCreate(media::LockStorage(slot), kMediaLockBufferSize);
  if (slot.lock == 0) {
    media::NotifyError("sound output: the module lock could not be created");
    return -1;
  }
  return 0;
}

int32_t MediaSoundOutFinish() {
  if (rex::GuestAtomicAdd(SoundOutUseCountAddress(), -1) != 0) return 0;
  MediaLockSlot& slot = gMediaSoundOut->lock;
  if (slot.lock != 0) MediaLockDestroy(slot.lock);
  slot.lock = 0;
  return 0;
}

int32_t MediaSoundOutCommit() {
  // Held across the engine call, so code that takes the same lock cannot run in the middle of a
  // commit. Without an engine the commit does nothing and still returns 0.
  media::SoundOutLockScope hold;
  if (const uint32_t engine = gMediaSoundOut->engine; engine != 0) {
    rex::GuestVirtualCall<uint32_t>(engine, sdk::audio::kEngineCommitChanges,
                                    static_cast<uint32_t>(gMediaSoundOut->operation_set));
  }
  return 0;
}

namespace media {

SoundOutLockScope::SoundOutLockScope() { MediaLockEnter(gMediaSoundOut->lock.lock); }
SoundOutLockScope::~SoundOutLockScope() { MediaLockLeave(gMediaSoundOut->lock.lock); }

void ReportEngineFailure(const char* operation, uint32_t code) {
  // MediaSnprintf takes guest addresses, so both host strings are copied to the guest stack first.
  // Operation "Start" with code 0x1F gives "sound output: Start failed with 0x0000001F".
  rex::GuestStackAllocation format(64);
  rex::WriteGuestString(format.address(), "sound output: %s failed with 0x%08X", 64);
  rex::GuestStackAllocation text(64);
  rex::WriteGuestString(text.address(), operation, 64);
  const uint32_t message = rex::GuestAddressOf(&gMediaSoundOut->message[0]);
  MediaSnprintf(message, kMediaSoundOutMessageSize, format.address(), text.address(), code, 0, 0, 0);
  MediaErrorNotify(message);
}

}  // namespace media

REX_FUNC(MediaSoundOutSetOption);
REX_FUNC(MediaSoundOutAttachMasterVoice);
REX_FUNC(MediaSoundOutInit);
REX_FUNC(MediaSoundOutFinish);
REX_FUNC(MediaSoundOutCommit);
