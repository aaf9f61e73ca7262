// The event scripts' stream and sound commands: the words each hands the
// stream channels and the sound driver's services over the step seam, the
// sounds and bank volumes a started driver plays and keeps, the volumes taken from
// the settings, the channel a failed start leaves (never paused or waited
// on), the release of a prepared stream, what each stream wait waits for, and
// the waits holding a script thread through the interpreter's frames.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/scene/flow/records/game_state.h"
#include "game/script/audio/constants.h"
#include "game/script/audio/event_sound_commands.h"
#include "game/script/audio/sound_file_commands.h"
#include "game/script/audio/stream_commands.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/sound/sound_commands.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/command_test_support.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/image_tables/script_image_tables.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {
namespace {

constexpr float kMusicVolume = 0.7f;
constexpr float kSoundVolume = 0.75f;
constexpr float kStreamVolume = 0.25f;
constexpr uint32_t kDataBytes = 64;
constexpr int32_t kNameOffset = 8;
constexpr int32_t kFreeChannel = 3;  // the channel the stand-in plays pick for -1

int32_t Bits(float value) { return std::bit_cast<int32_t>(value); }

// A step's line as TakeSteps writes it: "Name argument argument ...".
std::string Call(std::string_view name, std::initializer_list<StepValue> arguments) {
  std::string line(name);
  for (const StepValue& argument : arguments) line += " " + StepText(argument);
  return line;
}

// Every stream and sound service the commands call.
const std::vector<std::string> kAudioSteps = {"StreamPlay",
                                              "StreamPlayFileByName",
                                              "StreamPause",
                                              "StreamSetVolume",
                                              "StreamIsStopped",
                                              "StreamIsPlaying",
                                              "StreamRefreshStatus",
                                              "SoundCommandStopBank",
                                              "SoundCommandStopSound",
                                              "SoundCommandSetVolume",
                                              "SoundCommandStartSequence",
                                              "SoundCommandKillBank"};

class AudioCommandsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    data_.emplace();
    std::memset(rex::GuestPtr<char>(Data()), 0, kDataBytes);
    PutName("dvd:\\stream\\voice01.wav");
    slot_ = ScriptContextAlloc(-1);
    work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
    ScriptThreadAt(thread_).v[kRegDataStart] = Data();
    ScriptThreadAt(thread_).data_end = Data() + kDataBytes;
    GameSettings& settings = gGameState->settings;
    settings.volumes[kMusicVolumeSetting] = kMusicVolume;
    settings.volumes[kSoundVolumeSetting] = kSoundVolume;
    settings.volumes[kStreamVolumeSetting] = kStreamVolume;
    *gSoundLoadState = 0;

    // The services answer as the fixture's state says; a step without a result is taken over.
    recorder_.otherwise = kSkip;
    const auto play = [this](StepArguments arguments) -> std::optional<StepValue> {
      if (archive_closed_) return int32_t{-2};
      const int32_t channel = std::get<int32_t>(arguments[0]);
      return channel >= 0 ? channel : kFreeChannel;
    };
    recorder_.stand_ins.IfAsked("StreamPlay") = play;
    recorder_.stand_ins.IfAsked("StreamPlayFileByName") = play;
    recorder_.stand_ins.IfAsked("StreamIsStopped") = [this](StepArguments) -> std::optional<StepValue> {
      return stopped_;
    };
    recorder_.stand_ins.IfAsked("StreamIsPlaying") = [this](StepArguments) -> std::optional<StepValue> {
      return playing_;
    };
    recorder_.stand_ins.IfAsked("StreamRefreshStatus") = [this](StepArguments) -> std::optional<StepValue> {
      return status_;
    };
  }
  void TearDown() override {
    data_.reset();
    ScriptTest::TearDown();
  }

  uint32_t Data() const { return data_->address(); }
  void PutName(const std::string& name) const {
    std::memcpy(rex::GuestPtr<char>(Data() + kNameOffset), name.c_str(), name.size() + 1);
  }
  ScriptTaskWork& Work() const { return ScriptWorkAt(work_); }
  ScriptThread& ThreadRecord() const { return ScriptThreadAt(thread_); }

  // Runs the command with the stack words given from word 0 on; its result.
  // The words stay on the stack, as they do while the hook a command installs waits.
  uint32_t Run(ScriptCommand command, const std::vector<int32_t>& words) {
    ScriptThread& thread = ThreadRecord();
    thread.v[kRegStack] = thread.v[kRegStackBase] + kScriptStackBytes;
    for (auto word = std::rbegin(words); word != std::rend(words); ++word)
      ScriptPushWord(thread, static_cast<uint32_t>(*word));
    recorder_.heard.clear();
    return command(work_, thread_);
  }
  // Runs the installed pre hook B as the interpreter does; its result.
  uint32_t Hook() {
    recorder_.heard.clear();
    return rex::GuestCall<uint32_t>(Work().pre_hook_b, work_, thread_);
  }
  // The steps heard since the last command or hook, as lines.
  Steps Heard() { return TakeSteps(recorder_, kAudioSteps); }

  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  SoundCallsNoted sound_calls_{recorder_};
  std::optional<rex::GuestLocal<char[kDataBytes]>> data_;  // the script's own data
  int32_t slot_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;

 public:
  // What the stand-in stream services answer.
  bool archive_closed_ = false;
  int32_t stopped_ = 0;
  int32_t playing_ = 0;
  int32_t status_ = kMediaPlayerPlaying;
};

TEST_F(AudioCommandsTest, SoundCommandsHandTheDriverTheirWords) {
  struct Case {
    const char* name;
    ScriptCommand command;
    std::vector<int32_t> words;  // from word 0 on
    Steps steps;
  };
  const Case cases[] = {
      {"stop every bank", EventCmdSoundStopBank, {-1}, {Call("SoundCommandStopBank", {-1})}},
      {"stop the voices of a bank", EventCmdSoundStopVoices, {4}, {Call("SoundCommandStopSound", {4, -1, 0})}},
      {"master volume", EventCmdSoundSetMasterVolume, {Bits(0.6f), 0}, {Call("SoundCommandSetVolume", {0, 0.6f})}},
      {"another volume", EventCmdSoundSetMasterVolume, {Bits(0.6f), 1}, {Call("SoundCommandSetVolume", {1, 0.6f})}},
      {"sequence kill", EventCmdSequenceKill, {}, {Call("SoundCommandKillBank", {15})}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command, c.words), kScriptContinue) << c.name;
    EXPECT_EQ(Heard(), c.steps) << c.name;
  }
}

// The plays and the bank volumes reach a started driver: the slot's voices and volume.
TEST_F(AudioCommandsTest, SoundPlaysAndBankVolumesReachTheDriversSlots) {
  const SoundDriverRig sound({2, 3, 7, kEventSequenceSlot});
  struct Case {
    const char* name;
    ScriptCommand command;
    std::vector<int32_t> words;  // from word 0 on
    int32_t slot;
    std::vector<int32_t> sounds;
    std::optional<float> volume;  // the slot's, where the command sets it
    Steps steps;
  };
  const Case cases[] = {
      {"play", EventCmdSoundPlay, {9, 4, 3}, 3, {9}, std::nullopt, {}},
      {"replay at its volume", EventCmdSoundReplay, {77, Bits(0.5f), Bits(0.8f), 12, 5, 6, 2}, 2, {12}, 0.8f, {}},
      {"bank volume", EventCmdSoundSetBankVolume, {Bits(0.4f), 7}, 7, {}, 0.4f, {}},
      {"sequence start at the sound setting",
       EventCmdSequenceStart,
       {},
       kEventSequenceSlot,
       {},
       kSoundVolume,
       {Call("SoundCommandStartSequence", {15})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sound.Clear();
    EXPECT_EQ(Run(c.command, c.words), kScriptContinue);
    EXPECT_EQ(sound.Sounds(c.slot), c.sounds);
    if (c.volume) {
      EXPECT_EQ(sound.Volume(c.slot), *c.volume);
    }
    EXPECT_EQ(Heard(), c.steps);
  }
}

TEST_F(AudioCommandsTest, VolumeReadersFillF0FromTheSettings) {
  const struct {
    ScriptCommand command;
    float volume;
  } cases[] = {{EventCmdSoundVolumeGet, kSoundVolume}, {EventCmdStreamVolumeGet, kStreamVolume}};
  for (const auto& c : cases) {
    ThreadRecord().f[0] = -1.0f;
    EXPECT_EQ(Run(c.command, {}), kScriptContinue);
    EXPECT_EQ(ThreadRecord().f[0], c.volume);
    EXPECT_TRUE(Heard().empty());
  }
}

TEST_F(AudioCommandsTest, StreamStartsSetTheConfiguredVolumeAndLeaveTheChannelInV0) {
  const uint32_t name = Data() + kNameOffset;
  struct Case {
    const char* name;
    ScriptCommand command;
    std::vector<int32_t> words;  // from word 0 on
    bool archive_closed;
    std::string bad_name;  // put at the name's offset when not empty
    Steps steps;
    std::optional<int32_t> v0;
    const char* logged;
  };
  const Case cases[] = {
      {"a file on channel 0",
       EventCmdStreamPlayFile,
       {kNameOffset, 0},
       false,
       "",
       {Call("StreamSetVolume", {0, kMusicVolume}), Call("StreamPlayFileByName", {0, name, 0})},
       0,
       nullptr},
      {"an entry on any free channel",
       EventCmdStreamPlayEntry,
       {0x1234, -1},
       false,
       "",
       {Call("StreamSetVolume", {-1, kStreamVolume}), Call("StreamPlay", {-1, 0x1234u, 0})},
       kFreeChannel,
       nullptr},
      {"an entry on channel 5",
       EventCmdStreamPlayEntry,
       {0x20, 5},
       false,
       "",
       {Call("StreamSetVolume", {5, kStreamVolume}), Call("StreamPlay", {5, 0x20u, 0})},
       5,
       nullptr},
      {"an entry while the archive is closed",
       EventCmdStreamPlayEntry,
       {0x20, 1},
       true,
       "",
       {Call("StreamSetVolume", {1, kStreamVolume}), Call("StreamPlay", {1, 0x20u, 0})},
       -2,
       nullptr},
      {"a prepared file",
       EventCmdStreamPrepareFile,
       {kNameOffset, 1},
       false,
       "",
       {Call("StreamPlayFileByName", {1, name, 0}), Call("StreamPause", {1, 1})},
       1,
       nullptr},
      {"a prepared entry on a free channel",
       EventCmdStreamPrepareEntry,
       {0x20, -1},
       false,
       "",
       {Call("StreamPlay", {-1, 0x20u, 0}), Call("StreamPause", {kFreeChannel, 1})},
       kFreeChannel,
       nullptr},
      {"a prepared entry that did not start",
       EventCmdStreamPrepareEntry,
       {0x20, 2},
       true,
       "",
       {Call("StreamPlay", {2, 0x20u, 0})},
       -2,
       "nothing is paused"},
      {"a name leaving the game data",
       EventCmdStreamPlayFile,
       {kNameOffset, 2},
       false,
       "dvd:\\..\\..\\secret.wav",
       {Call("StreamSetVolume", {2, kStreamVolume})},
       -1,
       "leaves the game data"},
      {"a name not ending in the data",
       EventCmdStreamPrepareFile,
       {static_cast<int32_t>(kDataBytes), 2},
       false,
       "",
       {},
       -1,
       "no file name ends inside the script's data"},
      {"a resume on channel 0",
       EventCmdStreamResume,
       {0},
       false,
       "",
       {Call("StreamSetVolume", {0, kMusicVolume}), Call("StreamPause", {0, 0})},
       std::nullopt,
       nullptr},
      {"a resume on channel 4",
       EventCmdStreamResume,
       {4},
       false,
       "",
       {Call("StreamSetVolume", {4, kStreamVolume}), Call("StreamPause", {4, 0})},
       std::nullopt,
       nullptr},
      {"a resume on -1",
       EventCmdStreamResume,
       {-1},
       false,
       "",
       {Call("StreamSetVolume", {-1, kStreamVolume})},
       std::nullopt,
       "nothing is resumed"},
      {"a volume",
       EventCmdStreamSetVolume,
       {Bits(0.125f), 2},
       false,
       "",
       {Call("StreamSetVolume", {2, 0.125f})},
       std::nullopt,
       nullptr},
  };
  for (const Case& c : cases) {
    LogCapture log;
    PutName(c.bad_name.empty() ? "dvd:\\stream\\voice01.wav" : c.bad_name);
    archive_closed_ = c.archive_closed;
    ThreadRecord().v[0] = 0xAAAA;
    EXPECT_EQ(Run(c.command, c.words), kScriptContinue) << c.name;
    EXPECT_EQ(Heard(), c.steps) << c.name;
    EXPECT_EQ(ThreadRecord().v[0], c.v0 ? static_cast<uint32_t>(*c.v0) : 0xAAAAu) << c.name;
    if (c.logged != nullptr) {
      EXPECT_TRUE(LogHas(log, c.logged)) << c.name;
    }
  }
}

TEST_F(AudioCommandsTest, APreparedStreamIsReleasedOnceItPlays) {
  const uint32_t hook = rex::GuestAddressOfFunction<&EventHookStreamStart>();
  ASSERT_EQ(hook, 0x821500D8u);
  const float scaled = static_cast<float>(static_cast<double>(kMusicVolume) * kTestStreamMusicScale);
  struct Case {
    const char* name;
    int32_t channel;
    int32_t owner;
    bool paused;
    int32_t playing;
    uint32_t result;
    Steps steps;
  };
  const Case cases[] = {
      {"channel 0 of owner 521 at the setting",
       0,
       kUnscaledMusicOwner,
       false,
       1,
       kScriptContinue,
       {Call("StreamIsPlaying", {0}), Call("StreamSetVolume", {0, kMusicVolume}), Call("StreamPause", {0, 0})}},
      {"channel 0 of another owner scaled",
       0,
       7,
       false,
       1,
       kScriptContinue,
       {Call("StreamIsPlaying", {0}), Call("StreamSetVolume", {0, scaled}), Call("StreamPause", {0, 0})}},
      {"another channel at the streams' setting",
       3,
       7,
       false,
       1,
       kScriptContinue,
       {Call("StreamIsPlaying", {3}), Call("StreamSetVolume", {3, kStreamVolume}), Call("StreamPause", {3, 0})}},
      {"a stream not playing yet", 2, 7, false, 0, kScriptWaitResume, {Call("StreamIsPlaying", {2})}},
      {"a paused context", 2, 7, true, 1, kScriptWaitResume, {}},
      {"no channel", -1, 7, false, 1, kScriptContinue, {}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Context(slot_).owner = c.owner;
    Context(slot_).state = c.paused ? kScriptStatePaused : kScriptStateRunning;
    playing_ = c.playing;
    EXPECT_EQ(Run(EventCmdStreamStartWhenPlaying, {c.channel}), c.result) << c.name;
    EXPECT_EQ(Heard(), c.steps) << c.name;
    EXPECT_EQ(Work().pre_hook_b, c.result == kScriptContinue ? 0u : hook) << c.name;
    if (c.channel < 0) {
      EXPECT_TRUE(LogHas(log, "nothing is released")) << c.name;
    }
  }
  // The waiting hook releases the stream in the frame it finds it playing.
  Context(slot_).state = kScriptStateRunning;
  Context(slot_).owner = kUnscaledMusicOwner;
  playing_ = 0;
  ASSERT_EQ(Run(EventCmdStreamStartWhenPlaying, {2}), kScriptWaitResume);
  playing_ = 1;
  EXPECT_EQ(Hook(), kScriptContinue);
  EXPECT_EQ(Heard(), (Steps{Call("StreamIsPlaying", {2}), Call("StreamSetVolume", {2, kStreamVolume}),
                            Call("StreamPause", {2, 0})}));
  EXPECT_EQ(Work().pre_hook_b, 0u);
}

TEST_F(AudioCommandsTest, EachStreamWaitWaitsUntilTheStreamItNamesIsOver) {
  const uint32_t hook = rex::GuestAddressOfFunction<&EventHookStreamWait>();
  ASSERT_EQ(hook, 0x8214FF70u);
  struct Case {
    const char* name;
    ScriptCommand command;
    std::vector<int32_t> words;  // from word 0 on
    int32_t stopped;             // at the command
    bool archive_closed;
    uint32_t result;
    std::optional<int32_t> waited;  // the channel the hook tests; none: no hook
  };
  const Case cases[] = {
      {"a wait on a stopped channel", EventCmdStreamWait, {2}, 1, false, kScriptContinue, std::nullopt},
      {"a wait on a channel that plays", EventCmdStreamWait, {2}, 0, false, kScriptWaitResume, 2},
      {"a wait on every channel", EventCmdStreamWait, {-1}, 0, false, kScriptWaitResume, -1},
      {"a wait on no channel", EventCmdStreamWait, {-2}, 0, false, kScriptContinue, std::nullopt},
      {"a file played on a free channel",
       EventCmdStreamPlayFileWait,
       {kNameOffset, -1},
       0,
       false,
       kScriptWaitResume,
       kFreeChannel},
      {"an entry played on channel 1", EventCmdStreamPlayEntryWait, {0x40, 1}, 0, false, kScriptWaitResume, 1},
      {"an entry that did not start", EventCmdStreamPlayEntryWait, {0x40, 1}, 0, true, kScriptWaitResume, std::nullopt},
  };
  for (const Case& c : cases) {
    stopped_ = c.stopped;
    archive_closed_ = c.archive_closed;
    Work().pre_hook_b = 0;
    EXPECT_EQ(Run(c.command, c.words), c.result) << c.name;
    if (!c.waited) {
      EXPECT_EQ(Work().pre_hook_b, 0u) << c.name;
      continue;
    }
    ASSERT_EQ(Work().pre_hook_b, hook) << c.name;
    stopped_ = 0;
    EXPECT_EQ(Hook(), kScriptWaitResume) << c.name;
    EXPECT_EQ(recorder_.ArgumentsOf("StreamIsStopped"), std::vector<StepValue>{*c.waited}) << c.name;
    stopped_ = 1;
    EXPECT_EQ(Hook(), kScriptContinue) << c.name;
    EXPECT_EQ(Heard(), Steps{Call("StreamIsStopped", {*c.waited})}) << c.name;
    EXPECT_EQ(Work().pre_hook_b, 0u) << c.name;
  }
}

TEST_F(AudioCommandsTest, AStreamWaitHoldsWhilePausedAndEndsWhenThePlayerFails) {
  EXPECT_EQ(Run(EventCmdStreamWait, {2}), kScriptWaitResume);
  Context(slot_).state = kScriptStatePaused;
  stopped_ = 1;
  EXPECT_EQ(Hook(), kScriptWaitResume) << "a paused context keeps the thread waiting";
  EXPECT_TRUE(Heard().empty());
  Context(slot_).state = kScriptStateRunning;
  stopped_ = 0;
  EXPECT_EQ(Hook(), kScriptWaitResume);
  EXPECT_EQ(Heard(), (Steps{Call("StreamIsStopped", {2}), Call("StreamRefreshStatus", {2})}));
  status_ = kMediaPlayerError;
  EXPECT_EQ(Hook(), kScriptContinue) << "a failed player ends the wait";
  EXPECT_EQ(Work().pre_hook_b, 0u);
}

// A script that runs one command of extension set 1, then sets v5 = 7.
class AudioWaitScriptTest : public AudioCommandsTest {
 protected:
  static constexpr uint32_t kSetTable = 0x82309DC8;
  static constexpr uint32_t kGroupTable = 0x82309E00;

  // Starts the script with the command and the words it pushes (the last is word 0); its thread's work area.
  ScriptTaskWork& StartScript(uint32_t command, std::vector<int8_t> pushed) {
    rex::Store<uint32_t>(kScriptExtTablesAddress + 4, kSetTable);
    rex::Store<uint32_t>(kSetTable, kGroupTable);
    rex::Store<uint32_t>(kGroupTable, command);
    ScriptAssembler code;
    for (int8_t word : pushed) code.Op("ScriptOpPush", {I8(word)});
    code.Op("ScriptOpCommand", {I16(0x000)}).Op("ScriptOpMove", {I8(7), R(5)}).Op("ScriptOpWait", {I16(1000)});
    ScriptTasksEnd();
    ScriptContextsInit();
    const int32_t slot = Start(MakeScriptBank(code));
    ScriptContextSetParam44(slot, 1);
    const uint32_t task = TaskOf(slot, 0);
    EXPECT_NE(task, 0u);
    return ScriptWorkAt(task + kScriptTaskWorkOffset);
  }
};

TEST_F(AudioWaitScriptTest, WaitsHoldTheScriptUntilTheirConditionAndItGoesOnInThatFrame) {
  struct Case {
    const char* name;
    uint32_t command;
    std::vector<int8_t> pushed;
    uint32_t hook;
    void (*hold)(AudioWaitScriptTest&);
    void (*release)(AudioWaitScriptTest&);
  };
  const Case cases[] = {
      {"a sound bank load",
       rex::GuestAddressOfFunction<&EventCmdSoundLoadWait>(),
       {},
       0x82150718,
       [](AudioWaitScriptTest&) { *gSoundLoadState = 3; },
       [](AudioWaitScriptTest&) { *gSoundLoadState = 0; }},
      {"a stream played from an entry",
       rex::GuestAddressOfFunction<&EventCmdStreamPlayEntryWait>(),
       {-1, 0x40},
       0x8214FF70,
       [](AudioWaitScriptTest& t) { t.stopped_ = 0; },
       [](AudioWaitScriptTest& t) { t.stopped_ = 1; }},
      {"a stream on channel 1",
       rex::GuestAddressOfFunction<&EventCmdStreamWait>(),
       {1},
       0x8214FF70,
       [](AudioWaitScriptTest& t) { t.stopped_ = 0; },
       [](AudioWaitScriptTest& t) { t.stopped_ = 1; }},
      {"a prepared stream on channel 2",
       rex::GuestAddressOfFunction<&EventCmdStreamStartWhenPlaying>(),
       {2},
       0x821500D8,
       [](AudioWaitScriptTest& t) { t.playing_ = 0; },
       [](AudioWaitScriptTest& t) { t.playing_ = 1; }},
  };
  for (const Case& c : cases) {
    c.hold(*this);
    ScriptTaskWork& work = StartScript(c.command, c.pushed);
    const ScriptThread& thread = ScriptThreadAt(work.thread);
    Frames();
    EXPECT_EQ(work.pre_hook_b, c.hook) << c.name;
    Frames(2);
    EXPECT_EQ(thread.v[5], 0u) << c.name << ": no opcode runs while the thread waits";
    c.release(*this);
    Frames();
    EXPECT_EQ(thread.v[5], 7u) << c.name << ": the script goes on in the frame the hook lets it";
    EXPECT_EQ(work.pre_hook_b, 0u) << c.name;
  }
}

}  // namespace
}  // namespace qvr1::testing
