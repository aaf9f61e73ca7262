// A fixture for the video decoder's suites: bytes handed to the decoder as a
// memory buffer of the media library, replaced by each Feed.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/host/command_output.h"

namespace qvr1::testing {

// Has ffmpeg write an MPEG-1 video elementary stream of the lavfi source `source` (its size and rate included)
// with the output options `options` (the length among them) as clip.m1v in `folder`; the file's path.
inline std::string WriteFfmpegClip(const TempFolder& folder, const std::string& source, const std::string& options) {
  const std::string file = (folder.path() / "clip.m1v").string();
  CommandOutput("ffmpeg -v error -y -f lavfi -i " + source + " -c:v mpeg1video " + options + " -f mpeg1video '" + file +
                "'");
  return file;
}

class VdecInputTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    MediaMemBufTableInit();
  }
  void TearDown() override {
    ReleaseInput();
    MediaMemBufTableFinish();
    MediaTest::TearDown();
  }
  // The decoder's input becomes a memory buffer over a copy of `bytes`.
  void Feed(const std::string& bytes) {
    ReleaseInput();
    data_ = std::make_unique<GuestBuffer>(static_cast<uint32_t>(bytes.size()) + 4);
    std::memcpy(rex::GuestPtr<uint8_t>(*data_), bytes.data(), bytes.size());
    input_ = MediaMemBufCreate(*data_, static_cast<int32_t>(bytes.size()));
    ASSERT_NE(input_, 0u) << "no memory buffer for the input";
  }
  void ReleaseInput() {
    if (input_ != 0) media::BufferRelease(input_);
    input_ = 0;
  }

  std::unique_ptr<GuestBuffer> data_;
  uint32_t input_ = 0;
};

}  // namespace qvr1::testing
