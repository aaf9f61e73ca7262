// The device voice's routines: feeding 512-frame buffers from the inputs into
// the slots its source voice plays (never more than the 64 the engine queues),
// the halt, the frequency ratio, the begin step with its pre-roll and the run
// step that follows pause and resume and ends once the input has played out.
#include <algorithm>
#include <cstring>

#include "media/buffer/buffer_calls.h"
#include "media/constants.h"
#include "media/output/output_voice.h"
#include "media/output/sound_output.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"

namespace {

using media::VoiceAt;
namespace audio = sdk::audio;

// Moves samples from the input stream buffers through the record's slots into the engine's queue.
// Begin halts the source voice, waits for enough input, feeds it and starts playback; Run then
// keeps the queue filled, follows the pause flag and detects the end. Both measure the input with
// Available and pass that amount to Feed, which fills one slot per buffer. `submitted` picks the
// next slot, while the engine's own queue length decides whether there is room. The caller must
// hold the module lock, and the voice must have a source voice.
uint32_t OperationSet() { return gMediaSoundOut->operation_set; }

audio::Xa2VoiceState SourceState(const MediaOutputVoice& record, uint32_t flags) {
  rex::GuestLocal<audio::Xa2VoiceState> state;
  rex::GuestVirtualCall(record.source_voice, audio::kSourceGetState, state.address(), flags);
  return *state;
}

uint32_t BuffersQueued(const MediaOutputVoice& record) {
  // Only the queue length is wanted here, so the flag spares the engine working out the played
  // samples.
  return SourceState(record, audio::kVoiceNoSamplesPlayed).buffers_queued;
}

// The engine keeps the address of the data and makes no copy, so the bytes must stay unchanged
// until the buffer has left the queue.
uint32_t Submit(const MediaOutputVoice& record, uint32_t flags, uint32_t bytes, uint32_t data) {
  rex::GuestLocal<audio::Xa2Buffer> buffer;
  buffer->flags = flags;
  buffer->audio_bytes = bytes;
  buffer->audio_data = data;
  return rex::GuestVirtualCall<uint32_t>(record.source_voice, audio::kSourceSubmitBuffer, buffer.address(), 0u);
}

void StartSource(MediaOutputVoice& record) {
  rex::GuestVirtualCall<uint32_t>(record.source_voice, audio::kSourceStart, 0u, OperationSet());
  record.started = 1;
}

// Starts the source voice when it is not paused and has buffers queued.
void StartWhenQueued(MediaOutputVoice& record) {
  if (record.paused == 0 && BuffersQueued(record) > 0) StartSource(record);
}

// Copies frames of the inputs' data into the destination: (input 0, input 1),
// or (input, 0) for one input; the frames copied (at most `frames`).
int32_t CopyFrames(const MediaOutputVoice& record, uint8_t* destination, int32_t frames) {
  const int32_t inputs = record.input_count;
  rex::GuestLocal<MediaChunk> chunks[2];
  int32_t frames_there = frames;
  for (int32_t k = 0; k < inputs; ++k) {
    // A chunk can be shorter than asked for where the ring wraps, and the two inputs may wrap at
    // different places. The shortest chunk sets the number of frames, which keeps the channels in
    // step.
    media::BufferTake(record.inputs[k], kMediaLaneData, frames * 2, chunks[k].address());
    frames_there = std::min(frames_there, chunks[k]->length / 2);
  }
  const int32_t copied = std::max(frames_there, 0);
  const uint8_t* left = rex::GuestPtr<const uint8_t>(chunks[0]->data);
  const uint8_t* right = inputs == 2 ? rex::GuestPtr<const uint8_t>(chunks[1]->data) : nullptr;
  for (int32_t frame = 0; frame < copied; ++frame, destination += 4) {
    std::memcpy(destination, left + 2 * frame, 2);
    if (right != nullptr) {
      std::memcpy(destination + 2, right + 2 * frame, 2);
    } else {
      destination[2] = destination[3] = 0;
    }
  }
  // Every chunk taken must be handed back: the copied part becomes free space for the writer, and
  // the rest returns to the data lane to be read by the next pass.
  for (int32_t k = 0; k < inputs; ++k) {
    rex::GuestLocal<MediaChunk> head;
    rex::GuestLocal<MediaChunk> rest;
    MediaChunkSplit(chunks[k].address(), copied * 2, head.address(), rest.address());
    media::BufferAdd(record.inputs[k], kMediaLaneFree, head.address());
    media::BufferReturn(record.inputs[k], kMediaLaneData, rest.address());
  }
  return copied;
}

}  // namespace

namespace media {

int32_t VoicePreRoll(const MediaOutputVoice& record) {
  // Two bytes per sample for a fifteenth of a second, capped at half of the fetch cap. At 48,000
  // Hz that is 2 x 3,200 = 6,400 bytes; with a fetch cap of 8,000 it is 4,000. The cap matters
  // because Available never reports more than fetch_cap, so a larger pre-roll could never be met.
  return std::min(2 * (record.applied_rate / 15), record.fetch_cap / 2);
}

}  // namespace media

// Bytes per channel that all inputs can supply: the emptiest input decides, up to fetch_cap.
int32_t MediaOutputVoiceAvailable(uint32_t voice) {
  const MediaOutputVoice& record = VoiceAt(voice);
  int32_t available = record.fetch_cap;
  for (int32_t k = 0; k < record.input_count; ++k) {
    available = std::min(available, media::BufferBytes(record.inputs[k], kMediaLaneData));
  }
  return std::max(available, 0);
}

int32_t MediaOutputVoiceFillBuffer(uint32_t voice, uint32_t slot, int32_t frames) {
  MediaOutputVoice& record = VoiceAt(voice);
  uint8_t* start = &record.samples[slot * kMediaVoiceSlotBytes];
  uint8_t* destination = start;
  int32_t left = frames;
  // Several passes are needed when rings wrap. For 512 frames with input 0 wrapping after 200 and
  // input 1 after 300, the passes copy 200, 100 and 212 frames. The bound of two passes per input
  // ends the loop if data runs short.
  for (int32_t pass = 0; pass < 2 * record.input_count && left > 0; ++pass) {
    const int32_t copied = CopyFrames(record, destination, left);
    destination += 4 * copied;
    left -= copied;
  }
  // Submits just the frames actually copied, at 4 bytes each, even if fewer than asked for.
  const uint32_t result = Submit(record, 0, static_cast<uint32_t>((frames - left) * 4), rex::GuestAddressOf(start));
  if (static_cast<int32_t>(result) < 0) {
    media::ReportEngineFailure("submitting a buffer", result);
    return -1;
  }
  return 0;
}

void MediaOutputVoiceFeed(uint32_t voice, int32_t bytes) {
  MediaOutputVoice& record = VoiceAt(voice);
  const int32_t frames = bytes / 2;
  const int32_t per_buffer = record.frames_per_buffer;
  int32_t buffers = frames / per_buffer;
  // Partial buffers wait for more input unless the input has ended. 3,000 bytes are 1,500 frames:
  // two buffers of 512, with 476 frames left in the inputs; after the end of input a third buffer
  // takes those 476.
  if (record.end_of_input != 0 && frames % per_buffer != 0) ++buffers;
  buffers = std::min<int32_t>(buffers,
                              static_cast<int32_t>(kMediaVoiceSlotCount) - static_cast<int32_t>(BuffersQueued(record)));
  int32_t frames_left = frames;
  for (int32_t buffer = 0; buffer < buffers; ++buffer) {
    const int32_t take = std::min(per_buffer, frames_left);
    if (record.end_of_input == 0 && record.submitted >= record.submission_limit) return;
    if (BuffersQueued(record) >= kMediaVoiceSlotCount) return;
    // Slots are reused in a ring: after 130 submissions the next one is 130 % 64 = 2. With fewer
    // than 64 buffers queued, that slot is no longer in the queue and may be overwritten.
    const auto slot = static_cast<uint32_t>(record.submitted % kMediaVoiceSlotCount);
    if (MediaOutputVoiceFillBuffer(voice, slot, take) != 0) return;
    // Counted only after a successful submission, so a failed one leaves the slot number
    // unchanged.
    record.submitted = record.submitted + 1;
    frames_left -= take;
  }
}

int32_t MediaOutputVoiceHalt(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  if (record.started != 0) {
    // Stops at once rather than with the operation set, because flushing a voice that is still
    // running would leave its current buffer in the queue.
    rex::GuestVirtualCall<uint32_t>(record.source_voice, audio::kSourceStop, 0u, audio::kXa2CommitNow);
    record.started = 0;
  }
  rex::GuestVirtualCall<uint32_t>(record.source_voice, audio::kSourceFlushBuffers);
  // The engine's count is not reset by the flush, so its present value becomes the zero point for
  // GetPlayed.
  record.played_base = SourceState(record, 0).samples_played;
  return 0;
}

void MediaOutputVoiceApplyRate(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  const float pitch = record.requested_pitch;
  const float applied_pitch = record.applied_pitch;
  // Skips the engine call in the usual step where nothing has changed.
  if (record.requested_rate == record.applied_rate && pitch == applied_pitch) return;
  const float ratio = static_cast<float>(record.requested_rate.Get()) * pitch * media::constants::kRatioScale;
  rex::GuestVirtualCall<uint32_t>(record.source_voice, audio::kSourceSetFrequencyRatio, ratio, OperationSet());
  record.applied_rate = record.requested_rate;
  record.applied_pitch = pitch;
}

int32_t MediaOutputVoiceBegin(uint32_t voice) {
  // Runs on every step spent waiting, clearing the queue so that feeding can start from slot 0,
  // and renewing the played base.
  MediaOutputVoiceHalt(voice);
  MediaOutputVoice& record = VoiceAt(voice);
  if (record.paused != 0) return 0;
  MediaOutputVoiceApplyRate(voice);
  const int32_t available = MediaOutputVoiceAvailable(voice);
  // Applying the rate comes first because the pre-roll is computed from the applied rate. Until
  // enough input is there, the state stays at starting and the next Serve tries again.
  if (record.end_of_input == 0 && available < media::VoicePreRoll(record)) return 0;
  MediaOutputVoiceFeed(voice, available);
  StartWhenQueued(record);
  record.state = kMediaVoicePlaying;
  return 0;
}

int32_t MediaOutputVoiceRun(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  const int32_t available = MediaOutputVoiceAvailable(voice);
  if (available > 0) MediaOutputVoiceFeed(voice, available);
  // Feeding goes on during a pause until the queue is full. The pause keeps the queued buffers,
  // unlike the halt, so playback continues from the same place on resume.
  if (record.started != 0 && record.paused != 0) {
    rex::GuestVirtualCall<uint32_t>(record.source_voice, audio::kSourceStop, audio::kPlayTails, OperationSet());
    record.started = 0;
  } else if (record.started == 0) {
    StartWhenQueued(record);
  }
  MediaOutputVoiceApplyRate(voice);
  // Uses the amount measured before feeding, so the end is handled no earlier than the step after
  // the last data was seen. The voice finishes only when the queue, including the end block, has
  // drained.
  if (record.end_of_input != 0 && available <= 0) {
    if (record.end_of_stream_submitted == 0) MediaOutputVoiceSubmitEnd(voice);
    if (BuffersQueued(record) == 0) {
      record.end_of_input = 0;
      record.state = kMediaVoiceFinished;
    }
  }
  return 0;
}

int32_t MediaOutputVoiceSubmitEnd(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  // With all 64 places taken, the flag stays clear and 0 is returned, so the next run step tries
  // again.
  if (BuffersQueued(record) > kMediaVoiceSlotCount - 1) return 0;
  // The end block lives in the module, not in a slot, so it does not count in `submitted`.
  const uint32_t result = Submit(record, audio::kEndOfStream, sizeof(gMediaSoundOut->end_block),
                                 rex::GuestAddressOf(&gMediaSoundOut->end_block[0]));
  if (static_cast<int32_t>(result) < 0) {
    media::ReportEngineFailure("submitting the end of the stream", result);
    return -1;
  }
  record.end_of_stream_submitted = 1;
  return 0;
}

REX_FUNC(MediaOutputVoiceAvailable);
REX_FUNC(MediaOutputVoiceFillBuffer);
REX_FUNC(MediaOutputVoiceFeed);
REX_FUNC(MediaOutputVoiceHalt);
REX_FUNC(MediaOutputVoiceApplyRate);
REX_FUNC(MediaOutputVoiceBegin);
REX_FUNC(MediaOutputVoiceRun);
REX_FUNC(MediaOutputVoiceSubmitEnd);
