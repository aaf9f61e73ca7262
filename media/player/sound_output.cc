/*
 * Keeps the one shared record of the sound-output module: the engine and voice to play on, a
 * counted lock and an error callback. Each setter simply replaces its part of the record, but an
 * output voice is questioned before it is accepted. Start and finish calls must pair up, because
 * the lock lives from the first start to the last finish.
 */
#include "media/player/sound_output.h"

#include "media/base/media_error.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaSoundOut, gMediaSoundOut);

int32_t MediaSoundOutSetAudioEngine(uint32_t engine) {
  gMediaSoundOut->engine = engine;
  return 0;
}

int32_t MediaSoundOutSetOutputVoice(uint32_t voice) {
  if (voice == 0) {
    gMediaSoundOut->outputVoice = 0;
    return 0;
  }
  rex::GuestLocal<MediaVoiceDetails> details;
  rex::GuestVirtualCall(voice, 0, details.address());
  const uint32_t channels = details->inputChannels;
  // Six channels pass; a voice with seven is refused with -1 and the voice set earlier stays in
  // place.
  if (channels > static_cast<uint32_t>(kMediaSoundOutMaxChannels)) {
    media::NotifyErrorf("sound output: the output voice has {} channels, at most {} are supported", channels,
                        kMediaSoundOutMaxChannels);
    return -1;
  }
  gMediaSoundOut->outputVoice = voice;
  return 0;
}

int32_t MediaSoundOutInit() {
  MediaSoundOut& module = *gMediaSoundOut;
  module.useCount = module.useCount + 1;
  if (module.useCount != 1) return 0;
  module.lock.lock = MediaLockCreate(media::LockStorage(module.lock), kMediaLockBufferSize);
  if (module.lock.lock == 0) {
    media::NotifyError("sound output: lock creation failed");
    return -1;
  }
  return 0;
}

void MediaSoundOutFinish() {
  MediaSoundOut& module = *gMediaSoundOut;
  // A surplus finish stops at the first test, so the count never drops below zero here.
  if (module.useCount <= 0 || --module.useCount != 0) return;
  if (module.lock.lock != 0) MediaLockDestroy(module.lock.lock);
  module.lock.lock = 0;
}

void MediaSoundOutSetErrorCallback(uint32_t function, uint32_t user_word) {
  gMediaSoundOut->errorCallback = function;
  // Removing the callback also drops its user word, so no stale word remains.
  gMediaSoundOut->errorUser = function != 0 ? user_word : 0;
}

void MediaSoundOutErrorRelay(uint32_t /*user_word*/, uint32_t message) { MediaErrorNotify(message); }

REX_FUNC(MediaSoundOutSetAudioEngine);
REX_FUNC(MediaSoundOutSetOutputVoice);
REX_FUNC(MediaSoundOutInit);
REX_FUNC(MediaSoundOutFinish);
REX_FUNC(MediaSoundOutSetErrorCallback);
REX_FUNC(MediaSoundOutErrorRelay);
