// The queue of buffers a source voice plays: integer samples read from guest
// memory as they play (8-bit unsigned, or 16-bit big-endian signed), or frames
// decoded from a compressed wave; play stretches, loops, the count of frames
// played and the end of a stream.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "sdk/audio/codec/wave_decoder.h"

namespace sdk::audio::mix {

enum class SampleKind { kUnsigned8, kSigned16BigEndian, kDecoded };

// What a source voice plays.
struct SourceFormat {
  SampleKind kind = SampleKind::kSigned16BigEndian;
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t block_align = 0;       // integer samples: bytes per frame
  codec::CompressedFormat codec;  // compressed waves
};

struct QueuedBuffer {
  uint32_t data = 0;  // guest address of integer samples
  std::shared_ptr<const codec::DecodedWave> decoded;
  uint32_t position = 0;  // the next frame to play
  uint32_t play_end = 0;
  uint32_t loop_begin = 0;
  uint32_t loop_end = 0;
  uint32_t loops_left = 0;  // kLoopInfinite loops for ever
  uint32_t context = 0;
  bool end_of_stream = false;
};

class SourceQueue {
 public:
  SourceQueue(SampleKind kind, uint32_t channels) : kind_(kind), channels_(channels) {}

  uint32_t size() const { return static_cast<uint32_t>(buffers_.size()); }
  uint32_t CurrentContext() const { return buffers_.empty() ? 0 : buffers_.front().context; }
  uint64_t samples_played() const { return samples_played_; }

  void Push(QueuedBuffer buffer) { buffers_.push_back(std::move(buffer)); }
  // Drops every buffer, or every one after the buffer playing when `keep_playing`.
  void Flush(bool keep_playing);
  // Reads up to `frames` frames (interleaved floats) and returns how many it
  // read; the frames past the end of the queue are silence.
  uint32_t Read(float* out, uint32_t frames);

 private:
  void Convert(const QueuedBuffer& buffer, uint32_t frames, float* out) const;
  // Moves past the end of the front buffer's stretch: loops back, or finishes the buffer.
  void Advance();

  SampleKind kind_;
  uint32_t channels_;
  std::deque<QueuedBuffer> buffers_;
  uint64_t samples_played_ = 0;
};

}  // namespace sdk::audio::mix
