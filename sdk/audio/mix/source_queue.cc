/*
 * Plays queued buffers in order as interleaved floats. Read takes runs from the front buffer, each
 * ending at the caller's limit or at the end of the current stretch, where Advance loops back or
 * drops the buffer. Convert turns a run into floats without moving the position; Read does that.
 */
#include "sdk/audio/mix/source_queue.h"

#include <algorithm>

#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_voice_records.h"

namespace sdk::audio::mix {
namespace {

// With loop 100 to 200, play end 300 and two loops left, a buffer begun at 0 plays 0 to 200, 100
// to 200, then 100 to 300.
uint32_t StretchEnd(const QueuedBuffer& buffer) { return buffer.loops_left != 0 ? buffer.loop_end : buffer.play_end; }

}  // namespace

void SourceQueue::Flush(bool keep_playing) {
  if (keep_playing && !buffers_.empty()) {
    buffers_.erase(buffers_.begin() + 1, buffers_.end());
  } else {
    buffers_.clear();
  }
}

uint32_t SourceQueue::Read(float* out, uint32_t frames) {
  uint32_t read = 0;
  while (read < frames && !buffers_.empty()) {
    QueuedBuffer& buffer = buffers_.front();
    // The difference is unsigned: the position must not lie past the stretch's end.
    const uint32_t count = std::min(frames - read, StretchEnd(buffer) - buffer.position);
    Convert(buffer, count, out + size_t{read} * channels_);
    buffer.position += count;
    read += count;
    samples_played_ += count;
    // Advance may destroy the front buffer, so the reference is taken afresh on the next turn.
    if (buffer.position == StretchEnd(buffer)) Advance();
  }
  std::fill(out + size_t{read} * channels_, out + size_t{frames} * channels_, 0.0f);
  return read;
}

void SourceQueue::Advance() {
  QueuedBuffer& buffer = buffers_.front();
  if (buffer.loops_left != 0) {
    buffer.position = buffer.loop_begin;
    if (buffer.loops_left != kLoopInfinite) --buffer.loops_left;
    return;
  }
  // Read has already counted this buffer's last frames, so the next stream counts from 0.
  if (buffer.end_of_stream) samples_played_ = 0;
  buffers_.pop_front();
}

void SourceQueue::Convert(const QueuedBuffer& buffer, uint32_t frames, float* out) const {
  const size_t first = size_t{buffer.position} * channels_;
  const size_t count = size_t{frames} * channels_;
  switch (kind_) {
    case SampleKind::kSigned16BigEndian: {
      // Byte pairs: a wave may start at any address of guest memory.
      const auto* bytes = rex::GuestPtr<const uint8_t>(buffer.data) + 2 * first;
      const auto convert = [bytes](size_t k) {
        // The sign appears only in the cast to 16 bits: bytes 80 00 become -32768, which scales to
        // -1.0.
        const auto sample = static_cast<uint16_t>((bytes[2 * k] << 8) | bytes[2 * k + 1]);
        return static_cast<float>(static_cast<int16_t>(sample)) * (1.0f / 32768.0f);
      };
      size_t i = 0;
      for (; i + 16 <= count; i += 16) {  // runs of a fixed length, which the compiler turns into vector code
        for (size_t j = 0; j < 16; ++j) out[i + j] = convert(i + j);
      }
      for (; i < count; ++i) out[i] = convert(i);
      break;
    }
    case SampleKind::kUnsigned8: {
      const auto* samples = rex::GuestPtr<const uint8_t>(buffer.data) + first;
      for (size_t i = 0; i < count; ++i) out[i] = (static_cast<float>(samples[i]) - 128.0f) * (1.0f / 128.0f);
      break;
    }
    case SampleKind::kDecoded:
      std::copy_n(buffer.decoded->samples.data() + first, count, out);
      break;
  }
}

}  // namespace sdk::audio::mix
