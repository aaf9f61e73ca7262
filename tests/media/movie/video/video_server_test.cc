// The video side's service passes over an ffmpeg elementary stream through
// the real decoder: the end marker, every picture decoded into a frame record
// and numbered in ffprobe's display order in play modes 0 and 3, B pictures
// dropped on request, and a movie without pictures ending without video.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "media/movie/movie_handle.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_slots.h"
#include "media/movie/video/video_module.h"
#include "media/movie/video/video_records.h"
#include "media/movie/video/video_server.h"
#include "rex/memory/guest_access.h"
#include "tests/media/movie/video/video_side_fixture.h"
#include "tests/media/movie/video/video_slot_writer.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::CommandOutput;
using qvr1::testing::kVideoSideChannel;

constexpr int32_t kOutputSlot = 2;

class VideoServerTest : public qvr1::testing::VideoSideTest {
 public:
  // Serves the stream pass by pass, writing what the ring takes and taking every numbered picture as a consumer
  // would; the picture types by display number.
  std::map<int32_t, int32_t> Play(const std::vector<uint8_t>& data) {
    side().output_channel = kOutputSlot;
    movie()->params[kMovieParamEndMarker] = 1;
    movie()->params[7] = 1;    // no static-picture drops: every picture of the clip is wanted
    movie()->params[76] = -1;  // no limits on pictures or groups
    movie()->params[77] = -1;
    MediaMovieSetStreamAttrA(handle_, kVideoSideChannel, 1);
    std::map<int32_t, int32_t> shown;
    size_t written = 0;
    for (int pass = 0; pass < 10000 && MediaMovieVideoOutputEnded(handle_) == 0; ++pass) {
      written += static_cast<size_t>(qvr1::testing::WriteToSlot(handle_, kVideoSideChannel, view_, data, written));
      if (written == data.size()) MediaMovieSetStreamAttrB(handle_, kVideoSideChannel, 1);
      EXPECT_EQ(MediaMovieVideoServer(handle_), 0u);
      for (MovieFrameRecord& frame : movie()->frames) {
        if ((frame.state != 2 && frame.state != 4) || frame.stamp_a == -1) continue;
        EXPECT_TRUE(shown.emplace(frame.stamp_a, frame.picture_type).second) << frame.stamp_a;
        frame.state = frame.state == 4 ? 3 : 0;  // a kept reference stays out of the pool
      }
    }
    EXPECT_EQ(MediaMovieVideoOutputEnded(handle_), 1);
    EXPECT_EQ(movie()->error_hook.first_code, 0u);
    return shown;
  }
};

std::vector<uint8_t> Clip(const qvr1::testing::TempFolder& folder, std::string* types) {
  const std::string file = (folder.path() / "clip.m1v").string();
  CommandOutput(
      "ffmpeg -v error -y -f lavfi -i testsrc=size=176x144:rate=30000/1001 -frames:v 30 -c:v mpeg1video -g 12 "
      "-bf 2 -f mpeg1video '" +
      file + "'");
  *types = CommandOutput("ffprobe -v error -show_entries frame=pict_type -of csv=p=0 '" + file + "'");
  std::erase_if(*types, [](char c) { return c == '\n' || c == ','; });
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays the clip in a play mode: every picture comes out once, numbered in ffprobe's display order.
void ExpectEveryPictureInDisplayOrder(VideoServerTest& test, const std::map<int32_t, int32_t>& shown,
                                      const std::string& wanted, size_t bytes) {
  std::string types;
  int32_t expected_number = 0;
  for (const auto& [number, type] : shown) {
    EXPECT_EQ(number, expected_number++);
    types += "?IPB"[type];
  }
  EXPECT_EQ(types, wanted);
  EXPECT_EQ(test.movie()->decoded_pictures, 30u);
  EXPECT_EQ(test.side().end_marker_added, 1);
  // The end marker ends the video unconsumed.
  EXPECT_EQ(test.side().bytes_used, bytes);
  EXPECT_EQ(test.side().bytes_in, bytes + 4);
}

TEST_F(VideoServerTest, EveryPictureIsDecodedAndNumberedInDisplayOrder) {
  qvr1::testing::TempFolder folder;
  std::string wanted;
  const std::vector<uint8_t> data = Clip(folder, &wanted);
  ASSERT_EQ(wanted.size(), 30u);
  ExpectEveryPictureInDisplayOrder(*this, Play(data), wanted, data.size());
}

TEST_F(VideoServerTest, PlayModeThreeKeepsReferencesAndGivesTheSameOrder) {
  qvr1::testing::TempFolder folder;
  std::string wanted;
  const std::vector<uint8_t> data = Clip(folder, &wanted);
  side().play_mode = 3;
  ExpectEveryPictureInDisplayOrder(*this, Play(data), wanted, data.size());
}

TEST_F(VideoServerTest, BPicturesAreDroppedOnRequest) {
  qvr1::testing::TempFolder folder;
  std::string wanted;
  const std::vector<uint8_t> data = Clip(folder, &wanted);
  movie()->params[4] = 0;
  const std::map<int32_t, int32_t> shown = Play(data);
  const auto b_pictures = static_cast<uint32_t>(std::count(wanted.begin(), wanted.end(), 'B'));
  EXPECT_EQ(movie()->skipped_pictures, b_pictures);
  EXPECT_EQ(movie()->decoded_pictures, 30u - b_pictures);
  EXPECT_EQ(shown.size(), 30u - b_pictures);
  EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](const auto& entry) { return entry.second == 3; }));
}

TEST_F(VideoServerTest, AMovieWithoutPicturesEndsWithoutVideo) {
  const std::map<int32_t, int32_t> none = Play(std::vector<uint8_t>(100, 0));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(movie()->params[kMovieParamVideo], 0);
  EXPECT_EQ(MediaMovieVideoServer(handle_), 0u);
}

}  // namespace
