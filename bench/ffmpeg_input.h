// What a bench's ffmpeg decoder keeps for its runs: the input's bytes with the
// padding libavcodec reads past them (made once), and one packet and one frame.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdint>
#include <vector>

namespace qvr1::bench {

class FfmpegInput {
 public:
  explicit FfmpegInput(const std::vector<uint8_t>& bytes)
      : padded_(bytes), packet_(av_packet_alloc()), frame_(av_frame_alloc()) {
    padded_.resize(padded_.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  }
  ~FfmpegInput() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
  }
  FfmpegInput(const FfmpegInput&) = delete;
  FfmpegInput& operator=(const FfmpegInput&) = delete;

  // The input's bytes, the padding after them.
  uint8_t* data() { return padded_.data(); }
  AVPacket* packet() const { return packet_; }
  AVFrame* frame() const { return frame_; }

 private:
  std::vector<uint8_t> padded_;
  AVPacket* packet_;
  AVFrame* frame_;
};

}  // namespace qvr1::bench
