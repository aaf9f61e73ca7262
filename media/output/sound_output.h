// The sound-output module: the audio engine and mastering voice the output
// voices play through, its reference-counted set-up with the module lock
// (taken inside the player lock, around every voice operation), the operation
// set of the deferred changes each server pass commits at once, and the
// hooks through which voice records may be allocated and released.
#pragma once

#include <cstdint>

#include "media/os/media_lock.h"

inline constexpr int32_t kMediaSoundOutMaxChannels = 6;
inline constexpr uint32_t kMediaSoundOutMessageSize = 256;

struct MediaSoundOut {
  rex::be<uint32_t> engine;        // the audio engine (0 = none)
  rex::be<uint32_t> output_voice;  // the mastering voice every voice sends to
  rex::be<int32_t> use_count;      // changed atomically
  MediaLockSlot lock;
  rex::be<uint32_t> creation_flags;
  rex::be<int32_t> channel_limit;  // 1 or 2: destinations of at most 2 channels
  rex::be<uint32_t> alloc_hook;    // (user word, size) -> record; 0 = the C runtime heap
  rex::be<uint32_t> alloc_user;
  rex::be<uint32_t> release_hook;  // (user word, record); 0 = the C runtime heap
  rex::be<uint32_t> release_user;
  rex::be<uint32_t> operation_set;          // [gMediaSoundOutOpSet]
  char message[kMediaSoundOutMessageSize];  // [gMediaSoundOutMessage]
  uint8_t end_block[4];                     // the data of the end-of-stream buffer: one silent frame
};
REX_DECLARE_GLOBAL(MediaSoundOut, gMediaSoundOut);

int32_t MediaSoundOutSetOption(uint32_t engine);  // [MediaSoundOutSetAudioEngine]
// Refuses (-1, reported) a voice of more than 6 channels and keeps the previous one.
int32_t MediaSoundOutAttachMasterVoice(uint32_t voice);  // [MediaSoundOutSetOutputVoice]
int32_t MediaSoundOutInit();
int32_t MediaSoundOutFinish();
// Commits the pass's deferred changes on the engine.
int32_t MediaSoundOutCommit();

namespace media {

// Holds the module lock for one scope.
class SoundOutLockScope {
 public:
  SoundOutLockScope();
  ~SoundOutLockScope();
  SoundOutLockScope(const SoundOutLockScope&) = delete;
  SoundOutLockScope& operator=(const SoundOutLockScope&) = delete;
};

// Formats an engine failure code into the module's message buffer and reports it.
void ReportEngineFailure(const char* operation, uint32_t code);

}  // namespace media
