// The clock-driven voice (no engine or no mastering voice): it drops its
// input in blocks of 512 frames and counts frames played by the performance
// counter, at most a sixtieth of a second's worth per run step; the part of a
// step's time that makes no whole frame carries over to the next step.
#include <algorithm>

#include "media/buffer/buffer_calls.h"
#include "media/output/output_voice.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/clock.h"

namespace {

using media::VoiceAt;

constexpr int64_t kRunStepsPerSecond = 60;

// The requested rate and pitch become the applied ones.
void TakeRequested(MediaOutputVoice& record) {
  record.applied_rate = record.requested_rate;
  record.applied_pitch = record.requested_pitch;
}

// Moves `bytes` of an input's data to its free side, chunk by chunk across the ring's end.
void Drop(uint32_t input, int32_t bytes) {
  rex::GuestLocal<MediaChunk> chunk;
  while (bytes > 0) {
    media::BufferTake(input, kMediaLaneData, bytes, chunk.address());
    if (chunk->length <= 0) return;
    bytes -= chunk->length;
    media::BufferAdd(input, kMediaLaneFree, chunk.address());
  }
}

}  // namespace

void MediaOutputVoiceDiscard(uint32_t voice, int32_t bytes) {
  MediaOutputVoice& record = VoiceAt(voice);
  const int32_t frames = bytes / 2;
  const int32_t per_block = record.frames_per_buffer;
  int32_t blocks = frames / per_block;
  int32_t dropped = blocks * per_block;
  // At the end of the input the last, partial block goes too, so the voice can finish.
  if (record.end_of_input != 0 && frames % per_block != 0) {
    ++blocks;
    dropped = frames;
  }
  for (int32_t k = 0; k < std::min(record.input_count.Get(), 2); ++k) Drop(record.inputs[k], dropped * 2);
  record.submitted = record.submitted + blocks;
}

int32_t MediaOutputVoiceBeginNull(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  if (record.paused != 0) return 0;
  TakeRequested(record);
  const int32_t available = MediaOutputVoiceAvailable(voice);
  if (record.end_of_input == 0 && available < media::VoicePreRoll(record)) return 0;
  MediaOutputVoiceDiscard(voice, available);
  record.clock_frequency = static_cast<int64_t>(rex::kernel::kPerformanceFrequency);
  record.clock_last = static_cast<int64_t>(rex::kernel::PerformanceCounter());
  record.state = kMediaVoicePlaying;
  return 0;
}

int32_t MediaOutputVoiceRunNull(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  TakeRequested(record);
  const auto now = static_cast<int64_t>(rex::kernel::PerformanceCounter());
  const int64_t frequency = record.clock_frequency;
  const int64_t rate = record.applied_rate;
  int64_t frames = frequency == 0 ? 0 : (now - record.clock_last) * rate / frequency;
  const int64_t most = rate / kRunStepsPerSecond;
  if (frames < 0 || frames > most || rate <= 0) {
    // A step counts at most a sixtieth of a second: time beyond it (or a clock that went back) is dropped.
    frames = std::clamp<int64_t>(frames, 0, std::max<int64_t>(most, 0));
    record.clock_last = now;
  } else {
    // Only the time of the frames counted is used up, so steps closer together than a frame still add up.
    record.clock_last = record.clock_last + frames * frequency / rate;
  }
  if (record.paused == 0) record.frames_played = record.frames_played + static_cast<uint64_t>(frames);
  const int32_t available = MediaOutputVoiceAvailable(voice);
  if (available > 0) MediaOutputVoiceDiscard(voice, available);
  if (record.end_of_input != 0 && available <= 0 &&
      record.frames_played >= static_cast<uint64_t>(record.submitted.Get()) * kMediaVoiceSlotFrames) {
    record.state = kMediaVoiceFinished;
    record.end_of_input = 0;
  }
  return 0;
}

REX_FUNC(MediaOutputVoiceDiscard);
REX_FUNC(MediaOutputVoiceBeginNull);
REX_FUNC(MediaOutputVoiceRunNull);
