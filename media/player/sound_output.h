// The sound-output module as far as the library start-up uses it: the audio
// engine and output voice it creates its voices on, its reference-counted
// start with its lock, and its error callback. The voices themselves belong to
// the media audio code.
#pragma once

#include <cstdint>

#include "media/os/media_lock.h"

inline constexpr int32_t kMediaSoundOutMaxChannels = 6;

// The voice details record the output voice's first operation fills.
struct MediaVoiceDetails {
  rex::be<uint32_t> creationFlags;
  rex::be<uint32_t> inputChannels;
  rex::be<uint32_t> inputSampleRate;
};

struct MediaSoundOut {
  rex::be<uint32_t> engine;
  rex::be<uint32_t> outputVoice;
  rex::be<int32_t> useCount;
  MediaLockSlot lock;
  rex::be<uint32_t> errorCallback;
  rex::be<uint32_t> errorUser;
  char message[256];
};
REX_DECLARE_GLOBAL(MediaSoundOut, gMediaSoundOut);

int32_t MediaSoundOutSetAudioEngine(uint32_t engine);
int32_t MediaSoundOutSetOutputVoice(uint32_t voice);
int32_t MediaSoundOutInit();
void MediaSoundOutFinish();
void MediaSoundOutSetErrorCallback(uint32_t function, uint32_t user_word);
// The callback the stream layer installs: relays the module's messages to MediaErrorNotify.
void MediaSoundOutErrorRelay(uint32_t user_word, uint32_t message);
