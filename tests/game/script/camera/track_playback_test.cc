// Camera and light track playback over a small track of two entries (entry 1
// is 5 frames long and shows its time as x): the start time for either step
// sign, each frame's time with the wraps and stops of the play counts, one
// camera object a frame, the time cursor, the pause, and the refusals that
// leave the thread free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/model/light/light_clips.h"
#include "game/model/light/scene_lights.h"
#include "game/script/camera/track_playback.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/light_clip_builder.h"
#include "tests/game/script/camera/camera_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kFrames = 5;
constexpr uint32_t kEntry = 1;
constexpr int32_t kCamera = 3;
constexpr int32_t kLight = 14;  // entry 15
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The fields both kinds of track play with, and how a kind is driven and shown.
struct Playing {
  rex::be<float>* time;
  rex::be<float>* step;
  rex::be<int32_t>* count;
  rex::be<uint32_t>* track;
};

struct Kind {
  const char* name;
  uint32_t (*play)(uint32_t, uint32_t);
  uint32_t (*hook)(uint32_t, uint32_t);
  uint32_t number;
};

const Kind kKinds[] = {
    {"camera", &EventCmdCameraTrackPlay, &EventHookCameraTrack, kCamera},
    {"light", &EventCmdLightTrackPlay, &EventHookLightTrack, kLight},
};

class TrackPlaybackTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // Entry 0 is longer and shows 100 more, so that playing the wrong entry shows.
    const CameraClipPlan camera_other{
        .frames = 9, .eye = {{0, 100, 0, 0}, {8, 108, 0, 0}}, .target = {{0, 0, 0, -1}}, .roll = {{0, 0.0f}}};
    const CameraClipPlan camera_entry{
        .frames = kFrames, .eye = {{0, 0, 0, 0}, {4, 4, 0, 0}}, .target = {{0, 0, 0, -1}}, .roll = {{0, 0.0f}}};
    Camera(kCamera).track = WriteCameraCurve(*files_, {camera_other, camera_entry});
    Camera(kCamera).time_step = 1.0f;
    const LightClipPlan light_other{
        .kind = kLightClipPoint, .frames = 9, .main = {{0, 100, 0, 0}, {8, 108, 0, 0}}, .colour = {{0, 1, 1, 1}}};
    const LightClipPlan light_entry{
        .kind = kLightClipPoint, .frames = kFrames, .main = {{0, 0, 0, 0}, {4, 4, 0, 0}}, .colour = {{0, 1, 1, 1}}};
    LightEntry(kLight + 1).track = WriteLightClipBank(*files_, {light_other, light_entry});
    LightEntry(kLight + 1).scene_light = SceneLightAlloc();
    LightEntry(kLight + 1).time_step = 1.0f;
  }

  Playing Fields(const Kind& kind) {
    if (kind.number == kCamera) {
      EventCameraSlot& c = Camera(kCamera);
      return {&c.time, &c.time_step, &c.play_count, &c.track};
    }
    EventLightEntry& l = LightEntry(kLight + 1);
    return {&l.time, &l.time_step, &l.play_count, &l.track};
  }
  // The x the kind shows now: the camera's eye once its queued objects have run, or the light's position.
  float Shown(const Kind& kind, int32_t& objects) {
    objects = RunObjects();
    if (kind.number == kCamera) return Camera(kCamera).camera.eye.x;
    return rex::GuestPtr<SceneLight>(LightEntry(kLight + 1).scene_light)->position.x;
  }
  uint32_t Start(const Kind& kind, int32_t count) {
    Hold({static_cast<uint32_t>(count), kEntry, kind.number});
    return kind.play(work_, thread_);
  }
  // Runs pre hook B as the interpreter does while it is installed; its result.
  uint32_t Frame(const Kind& kind) {
    EXPECT_EQ(Work().pre_hook_b, rex::GuestAddressOfFunction<&EventHookCameraTrack>() * (kind.number == kCamera) +
                                     rex::GuestAddressOfFunction<&EventHookLightTrack>() * (kind.number != kCamera));
    return kind.hook(work_, thread_);
  }
  ScriptThreadTimeBlock& TimeBlock() {
    return *rex::GuestPtr<ScriptThreadTimeBlock>(CallingThread().v[kRegThreadBlock]);
  }
};

bool SameTime(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

struct PlayCase {
  const char* name;
  float step;
  int32_t count;
  float start;
  std::vector<float> times;  // the time of each frame that plays on
  bool ends;                 // then one more frame ends the playback
  float end_time;
  int32_t end_count;
};

const PlayCase kPlayCases[] = {
    {"once", 1.0f, 1, 0.0f, {1, 2, 3, 4}, true, 1.0f, 0},
    {"once, the overshoot is kept", 1.5f, 1, 0.0f, {1.5f, 3.0f}, true, 0.5f, 0},
    {"twice: the first wrap is by N, the last by N - 1", 1.0f, 2, 0.0f, {1, 2, 3, 4, 0, 1, 2, 3, 4}, true, 1.0f, 0},
    {"count 0 stops at the first wrap, by N", 1.0f, 0, 0.0f, {1, 2, 3, 4}, true, 0.0f, -1},
    {"backwards once from N - 1", -1.0f, 1, 4.0f, {3, 2, 1, 0}, true, 3.0f, 0},
    {"backwards twice", -1.0f, 2, 4.0f, {3, 2, 1, 0, 4, 3, 2, 1, 0}, true, 3.0f, 0},
    {"without end; past the end wraps by N, raised to 0",
     1.5f,
     -1,
     0.0f,
     {1.5f, 3.0f, 0.0f, 1.5f, 3.0f, 0.0f},
     false,
     0,
     0},
    {"without end; below 0 wraps by N, lowered to N - 1", -1.5f, -1, 4.0f, {2.5f, 1.0f, 4.0f, 2.5f}, false, 0, 0},
    // One wrap a frame: a step longer than the entry leaves the time past its end.
    {"without end, steps longer than the entry", 7.0f, -1, 0.0f, {2.0f, 4.0f, 6.0f, 8.0f}, false, 0, 0},
    {"a NaN step starts at N - 1 and a NaN time plays on", kNaN, 1, 4.0f, {kNaN, kNaN, kNaN}, false, 0, 0},
};

TEST_F(TrackPlaybackTest, TracksPlayWithTheirStepsCountsAndWraps) {
  for (const Kind& kind : kKinds) {
    for (const PlayCase& c : kPlayCases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      const Playing fields = Fields(kind);
      *fields.step = c.step;
      int32_t objects = 0;
      ASSERT_EQ(Start(kind, c.count), kScriptWaitResume);
      EXPECT_TRUE(SameTime(*fields.time, c.start));
      EXPECT_TRUE(SameTime(Shown(kind, objects), c.start));
      EXPECT_EQ(objects, kind.number == kCamera ? 1 : 0);
      for (size_t f = 0; f < c.times.size(); ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(Frame(kind), kScriptWaitResume);
        EXPECT_TRUE(SameTime(*fields.time, c.times[f])) << *fields.time;
        const float shown = Shown(kind, objects);
        // Past the entry's end both kinds show its last frame.
        if (!std::isnan(c.times[f])) {
          EXPECT_EQ(shown, std::min(c.times[f], static_cast<float>(kFrames - 1)));
        }
        EXPECT_EQ(objects, kind.number == kCamera ? 1 : 0);
      }
      if (c.ends) {
        EXPECT_EQ(Frame(kind), kScriptContinue);
        EXPECT_EQ(*fields.time, c.end_time);
        EXPECT_EQ(*fields.count, c.end_count);
        EXPECT_EQ(Work().pre_hook_b, 0u);
        EXPECT_EQ(RunObjects(), 0);  // the ending frame shows nothing new
      }
      Work().pre_hook_b = 0;
      Drop(3);
    }
  }
}

TEST_F(TrackPlaybackTest, StartingAdvancesTheTimeCursorByTheEntrysLength) {
  (*gEventClock)[kCallingContext] = 20.75f;
  Start(kKinds[0], 1);
  EXPECT_EQ(TimeBlock().cursor, 20 + kFrames);
  Work().pre_hook_b = 0;
  Start(kKinds[1], 1);
  EXPECT_EQ(TimeBlock().cursor, 20 + 2 * kFrames);
}

TEST_F(TrackPlaybackTest, APausedContextShowsTheSameFrameEveryFrame) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const Playing fields = Fields(kind);
    Start(kind, 1);
    Frame(kind);
    RunObjects();
    Context(kCallingContext).state = kScriptStatePaused;
    int32_t objects = 0;
    for (int f = 0; f < 3; ++f) {
      EXPECT_EQ(Frame(kind), kScriptWaitResume);
      EXPECT_EQ(*fields.time, 1.0f);
      EXPECT_EQ(Shown(kind, objects), 1.0f);
      EXPECT_EQ(objects, kind.number == kCamera ? 1 : 0);
    }
    Context(kCallingContext).state = kScriptStateRunning;
    EXPECT_EQ(Frame(kind), kScriptWaitResume);
    EXPECT_EQ(*fields.time, 2.0f);
    RunObjects();
    Work().pre_hook_b = 0;
    Drop(3);
  }
}

TEST_F(TrackPlaybackTest, UnplayableTracksLeaveTheThreadFree) {
  struct Refusal {
    const char* name;
    uint32_t number_offset;  // added to the kind's number
    uint32_t entry;
    bool unload;            // the kind's track is taken away
    const char* logged[2];  // camera, light
  };
  // A light track's entries are refused where they lie outside its file.
  const Refusal refusals[] = {
      {"number past the table",
       1,
       kEntry,
       false,
       {"camera 4 of context 1 does not exist", "light 15 of context 1 does not exist"}},
      {"entry past the track", 0, 0x10000, false, {"has no entry 65536", "the clip (0x"}},
      {"negative entry", 0, 0xFFFFFFFF, false, {"has no entry -1", "clip -1 does not exist"}},
      {"no track", 0, kEntry, true, {"no track loaded", "no track loaded"}},
  };
  for (const Kind& kind : kKinds) {
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(std::string(kind.name) + ": " + r.name);
      const uint32_t track = *Fields(kind).track;
      if (r.unload) *Fields(kind).track = 0;
      const LogCapture log;
      Hold({1, r.entry, kind.number + r.number_offset});
      EXPECT_EQ(kind.play(work_, thread_), kScriptContinue);
      EXPECT_EQ(Work().pre_hook_b, 0u);
      EXPECT_EQ(RunObjects(), 0);
      bool logged = false;
      const std::string expected = r.logged[kind.number == kCamera ? 0 : 1];
      for (const std::string& line : log.messages()) logged = logged || line.find(expected) != std::string::npos;
      EXPECT_TRUE(logged) << expected;
      *Fields(kind).track = track;
      Drop(3);
    }
  }
}

TEST_F(TrackPlaybackTest, ALightWithoutASceneLightIsNotPlayed) {
  const LogCapture log;
  SceneLightFree(LightEntry(kLight + 1).scene_light);
  LightEntry(kLight + 1).scene_light = 0;
  EXPECT_EQ(Start(kKinds[1], 1), kScriptContinue);
  EXPECT_TRUE(LogHas(log, "holds no scene light"));
}

TEST_F(TrackPlaybackTest, APlayingTrackWhoseLightIsReleasedEnds) {
  Start(kKinds[1], -1);
  Frame(kKinds[1]);
  EventLightRelease(rex::GuestAddressOf(&LightEntry(kLight + 1)));
  const LogCapture log;
  EXPECT_EQ(kKinds[1].hook(work_, thread_), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_TRUE(LogHas(log, "no track loaded"));
}

}  // namespace
}  // namespace qvr1::testing
