// The operations only source voices have: start and stop, buffers, state and
// the frequency ratio.
#include <cmath>
#include <memory>
#include <optional>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "sdk/audio/xa2_voice_access.h"
#include "sdk/audio/xa2_voice_records.h"
#include "sdk/audio/xa2_voices.h"

namespace sdk::audio {
namespace {

// Why a buffer's stretches do not fit its frames, or null.
const char* StretchRefusal(const Xa2Buffer& b, uint32_t frames) {
  // A play length of 0 means up to the end of the buffer. The sum is 64-bit so that it cannot
  // wrap: 0xFFFFFFF0 + 0x20 stays 0x100000010 and is refused, where 32 bits would give 0x10.
  const uint64_t play_end = b.play_length != 0 ? uint64_t{b.play_begin} + b.play_length : frames;
  // An empty stretch is refused as well: beginning at 1000 in a buffer of 1000 frames leaves
  // nothing to play.
  if (b.play_begin >= play_end || play_end > frames) return "the played stretch is outside the buffer";
  if (b.loop_count > kLoopInfinite) return "the loop count is above 255";
  // Without loops the loop fields are not looked at, so they may hold anything.
  if (b.loop_count == 0) return nullptr;
  const uint64_t loop_end = b.loop_length != 0 ? uint64_t{b.loop_begin} + b.loop_length : play_end;
  if (b.loop_begin >= loop_end || loop_end > play_end) return "the loop is outside the played stretch";
  return nullptr;
}

// Call this after StretchRefusal has passed the buffer, which rules out a wrap in the 32-bit sums
// here. With 1000 frames, play 100 + 0 and loop 200 + 300, it plays from 100 to 1000 and loops
// from 200 to 500.
mix::QueuedBuffer Queued(const Xa2Buffer& b, uint32_t frames) {
  mix::QueuedBuffer q;
  // This is the guest address, not a copy of the samples.
  q.data = b.audio_data;
  q.position = b.play_begin;
  q.play_end = b.play_length != 0 ? b.play_begin + b.play_length : frames;
  q.loops_left = b.loop_count;
  q.loop_begin = b.loop_begin;
  q.loop_end = b.loop_length != 0 ? b.loop_begin + b.loop_length : q.play_end;
  q.context = b.context;
  q.end_of_stream = (b.flags & kEndOfStream) != 0;
  return q;
}

// Decodes a compressed buffer; the frames of a wave that fails to decode are
// the ones decoded before the failure (logged).
std::shared_ptr<const codec::DecodedWave> Decode(const mix::SourceFormat& format, const Xa2Buffer& b, uint32_t wma) {
  // XMA2 buffers may come without a packet record; the count then stays at its maximum.
  uint32_t packets = UINT32_MAX;
  if (wma != 0) packets = rex::GuestPtr<Xa2BufferWma>(wma)->packet_count;
  const std::span<const uint8_t> data(rex::GuestPtr<const uint8_t>(b.audio_data), b.audio_bytes);
  return std::make_shared<const codec::DecodedWave>(codec::DecodeWave(format.codec, data, packets));
}

// Fits a decoded buffer's stretches to what was decoded: a wave cut short
// plays what it has.
void FitDecoded(mix::QueuedBuffer& q, uint32_t frames) {
  // play_end is cut first because the other limits are taken from it. If 1000 frames were decoded,
  // an open end of UINT32_MAX becomes 1000; a loop from 1200 to the end then has nothing left, and
  // its loops are dropped.
  q.play_end = std::min(q.play_end, frames);
  q.position = std::min(q.position, q.play_end);
  q.loop_end = std::min(q.loop_end, q.play_end);
  if (q.loop_begin >= q.loop_end) q.loops_left = 0;
}

}  // namespace

uint32_t Xa2SourceStart(uint32_t voice, uint32_t flags, uint32_t operation_set) {
  LockedVoice locked = LockVoice(voice, "start");
  if (!locked) return kXa2InvalidCall;
  if (flags != 0) {
    rex::log::Get("audio").error("start of voice 0x{:08X} with flags 0x{:X} is refused", voice, flags);
    return kXa2InvalidArgument;
  }
  mix::SourcePlayback& source = *locked.voice->source;
  // The change may run after this call has returned, when its operation set is committed. The
  // captured reference is to the voice's own source, not to a local, so it holds as long as the
  // voice does.
  locked.engine->Apply(operation_set, voice, [&source] { source.Start(); });
  return kXa2Ok;
}

uint32_t Xa2SourceStop(uint32_t voice, uint32_t flags, uint32_t operation_set) {
  LockedVoice locked = LockVoice(voice, "stop");
  if (!locked) return kXa2InvalidCall;
  if ((flags & ~kPlayTails) != 0) {
    rex::log::Get("audio").error("stop of voice 0x{:08X} with flags 0x{:X} is refused", voice, flags);
    return kXa2InvalidArgument;
  }
  mix::Voice& v = *locked.voice;
  const bool tails = (flags & kPlayTails) != 0;
  // Whether the voice has effects is tested when the change is applied, not when stop is called,
  // so a chain set in between counts. Without effects there is no tail to play.
  locked.engine->Apply(operation_set, voice, [&v, tails] { v.source->Stop(tails && !v.chain.empty()); });
  return kXa2Ok;
}

// Checks the buffer under the lock, decodes it without the lock if it is compressed, and queues it
// under the lock again. A refusal queues nothing.
uint32_t Xa2SourceSubmitBuffer(uint32_t voice, uint32_t buffer, uint32_t wma) {
  LockedVoice locked = LockVoice(voice, "submit buffer");
  if (!locked) return kXa2InvalidCall;
  if (buffer == 0) {
    rex::log::Get("audio").error("submit buffer of voice 0x{:08X} without a buffer", voice);
    return kXa2InvalidArgument;
  }
  // Copied once, so the checks, the decoding and the queued entry all work from the same values
  // even if the guest rewrites its record.
  const Xa2Buffer b = *rex::GuestPtr<Xa2Buffer>(buffer);
  mix::SourcePlayback& source = *locked.voice->source;
  const mix::SourceFormat format = source.format();  // kept while the lock is let go to decode
  const bool compressed = format.kind == mix::SampleKind::kDecoded;
  const char* refusal = nullptr;
  if (source.queue().size() >= kMaxQueuedBuffers) {
    refusal = "64 buffers are queued";
  } else if (b.audio_data == 0 || b.audio_bytes == 0 ||
             !rex::memory::GuestMemory::Instance().IsCommitted(b.audio_data, b.audio_bytes)) {
    refusal = "its bytes are not in guest memory";
  } else if (!compressed && b.audio_bytes % format.block_align != 0) {
    refusal = "its bytes are not whole frames";
  } else if (compressed && (format.codec.tag == kWaveFormatWma || format.codec.tag == kWaveFormatWmaPro) && wma == 0) {
    refusal = "a WMA buffer needs its packet record";
  }
  // 4000 bytes of 4-byte frames are 1000 frames. The length of a compressed buffer is not known
  // before decoding, so UINT32_MAX lets stretches of any representable length pass and FitDecoded
  // cuts them later.
  const uint32_t frames = compressed ? UINT32_MAX : b.audio_bytes / format.block_align;
  if (refusal == nullptr) refusal = StretchRefusal(b, frames);
  if (refusal != nullptr) {
    rex::log::Get("audio").error("buffer of {} bytes at 0x{:08X} for voice 0x{:08X} is refused: {}",
                                 b.audio_bytes.Get(), b.audio_data.Get(), voice, refusal);
    // A full queue is a matter of the voice's state, the other refusals are of the arguments. The
    // lock is still held, so the size is the one tested above.
    return source.queue().size() >= kMaxQueuedBuffers ? kXa2InvalidCall : kXa2InvalidArgument;
  }
  mix::QueuedBuffer queued = Queued(b, frames);
  if (compressed) {
    locked.lock.unlock();  // decoding takes a while; the mix goes on meanwhile
    queued.decoded = Decode(format, b, wma);
    locked.lock.lock();
    // The voice may have been destroyed while the lock was let go. Until this test has passed,
    // neither locked.voice nor source may be used.
    if (locked.engine->Find(voice) != locked.voice) return kXa2InvalidCall;
    FitDecoded(queued, queued.decoded->frames);
  }
  source.queue().Push(std::move(queued));
  return kXa2Ok;
}

uint32_t Xa2SourceFlushBuffers(uint32_t voice) {
  LockedVoice locked = LockVoice(voice, "flush buffers");
  if (!locked) return kXa2InvalidCall;
  mix::SourcePlayback& source = *locked.voice->source;
  source.queue().Flush(source.started());
  return kXa2Ok;
}

void Xa2SourceGetState(uint32_t voice, uint32_t state, uint32_t flags) {
  LockedVoice locked = LockVoice(voice, "get state");
  // On either failure the guest's record is left as it was.
  if (!locked || state == 0) return;
  const mix::SourceQueue& queue = locked.voice->source->queue();
  Xa2VoiceState& s = *rex::GuestPtr<Xa2VoiceState>(state);
  s.current_buffer_context = queue.CurrentContext();
  s.buffers_queued = queue.size();
  // With kVoiceNoSamplesPlayed the field is not written and keeps the guest's earlier value.
  if ((flags & kVoiceNoSamplesPlayed) == 0) s.samples_played = queue.samples_played();
}

uint32_t Xa2SourceSetFrequencyRatio(uint32_t voice, float ratio, uint32_t operation_set) {
  LockedVoice locked = LockVoice(voice, "set frequency ratio");
  if (!locked) return kXa2InvalidCall;
  // Written as a negated comparison so that NaN is refused too, along with 0 and negative ratios;
  // a plain ratio <= 0 would let NaN through.
  if (!(ratio > 0.0f) || std::isinf(ratio)) {
    rex::log::Get("audio").error("frequency ratio {} of voice 0x{:08X} is refused", ratio, voice);
    return kXa2InvalidArgument;
  }
  mix::SourcePlayback& source = *locked.voice->source;
  locked.engine->Apply(operation_set, voice, [&source, ratio] { source.SetRatio(ratio); });
  return kXa2Ok;
}

}  // namespace sdk::audio

using namespace sdk::audio;
// The registrations stand outside the namespace; the using directive above lets them name the
// functions without a qualifier.
REX_FUNC(Xa2SourceStart);
REX_FUNC(Xa2SourceStop);
REX_FUNC(Xa2SourceSubmitBuffer);
REX_FUNC(Xa2SourceFlushBuffers);
REX_FUNC(Xa2SourceGetState);
REX_FUNC(Xa2SourceSetFrequencyRatio);
