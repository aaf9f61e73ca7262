// The sound library over its own audio engine: start-up from settings data,
// shutdown releasing everything, start-ups that fail at each step and leave
// nothing behind, the effect buses with their reverb presets, the settings
// applied, the master volume and output mode, the slot entries, one thread
// for the whole library, and a bank's wave played through a voice.
#include "game/sound/library/core/sound_lib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "game/core/steps/step_watch.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/speaker_layout.h"
#include "game/sound/library/core/api_thread.h"
#include "game/sound/library/core/reverb_presets.h"
#include "game/sound/library/core/sound_lib_master.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/files/sound_files.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "sdk/audio/reverb/reverb_effect.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_records.h"
#include "tests/game/sound/support/sound_lib_fixture.h"
#include "tests/sdk/guest_text.h"
#include "tests/sdk/recording_audio_output.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"

namespace audio = sdk::audio;

// Returns 0 without writing through any argument, so the library ends up with no mastering voice;
// NoDeviceDetails fails by its return code instead.
uint32_t NoMasteringVoice(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
uint32_t NoDeviceDetails(uint32_t, uint32_t, uint32_t) { return audio::kXa2InvalidArgument; }
REX_FUNC(NoMasteringVoice);
REX_FUNC(NoDeviceDetails);

namespace {

using qvr1::testing::CountingAllocations;
using qvr1::testing::GuestBuffer;
using qvr1::testing::SoundBankBuilder;
using qvr1::testing::SoundSettingsBuilder;
using qvr1::testing::StepArguments;
using qvr1::testing::StepRecorder;

// An engine of the stand-in that the library is handed in place of its own,
// with one more reference than the library's, so a test sees what the
// library released; one of its operations can be made to fail.
class HandedEngine {
 public:
  // One of the two references is for the library to release, the other keeps the record readable
  // afterwards. The engine is pointed at a copy of its operation table, so the failing operation
  // is written into the copy and the original table stays as it was.
  explicit HandedEngine(std::optional<rex::OperationSlot> failing = std::nullopt) {
    engine_ = audio::Xa2Create(0, 0);
    record().references = 2;
    original_table_ = record().table;
    for (uint32_t slot = 0; slot < audio::kEngineSlotCount; ++slot) {
      rex::Store<uint32_t>(table_ + 4 * slot, rex::Load<uint32_t>(original_table_ + 4 * slot));
    }
    if (failing) {
      rex::WriteOperationSlots(rex::GuestPtr<rex::OperationTable<audio::kEngineSlotCount>>(table_)->slots, {*failing});
    }
    record().table = table_.address();
  }
  // The engine gets its own operation table back before its last release, so it is not left
  // pointing at table_, which goes away with this object.
  ~HandedEngine() {
    record().table = original_table_;
    while (record().references > 0) audio::Xa2EngineRelease(engine_);
  }
  uint32_t engine() const { return engine_; }
  audio::Xa2EngineRecord& record() const { return *rex::GuestPtr<audio::Xa2EngineRecord>(engine_); }

 private:
  uint32_t engine_ = 0;
  uint32_t original_table_ = 0;
  GuestBuffer table_{4 * audio::kEngineSlotCount};
};

class SoundLibraryTest : public qvr1::testing::SoundLibTest {
 protected:
  // Records 0 to 63 are the categories and 64 to 67 belong to the four effect buses. Record 0 is
  // where the master volume shows up.
  SoundLibCategory& Category(int32_t record) { return (*gSoundLibCategories)[record]; }
  // Reads the parameters held by the effect itself, so a case sees what reached the reverb and not
  // just what was asked for. The bus must have an effect: for a bus that was not made, effects
  // holds 0.
  const audio::Xa2ReverbParameters& Reverb(uint32_t bus) {
    return rex::GuestPtr<audio::Xa2ReverbEffect>(state().effects[bus])->parameters;
  }
};

TEST_F(SoundLibraryTest, StartsOverItsOwnEngineAndShutsDownReleasingEverything) {
  // Counting has to begin before Start, or the blocks taken at start-up would be missing from the
  // 11 expected below.
  CountingAllocations allocations;
  const SoundSettingsBuilder settings;
  ASSERT_EQ(Start(settings), kSoundLibOk);
  EXPECT_NE(state().engine, 0u);
  EXPECT_NE(state().mastering_voice, 0u);
  EXPECT_EQ(state().effect_bus_count, 4u);
  for (uint32_t bus = 0; bus < 4; ++bus) {
    EXPECT_NE(state().submix_voices[bus], 0u) << bus;
    EXPECT_NE(state().effects[bus], 0u) << bus;
  }
  EXPECT_EQ(state().device.output_format.format.samples_per_second, 48000u);
  EXPECT_EQ(state().resources.owner, gSoundLibBlocks->state.address());
  EXPECT_EQ(state().resources.voices.voices[7].owner, rex::GuestAddressOf(&state().resources));
  EXPECT_EQ(state().resources.voices.voices[7].index, 7);
  EXPECT_EQ(*gSoundLibThread, rex::CurrentThreadId());
  EXPECT_NE((*gSoundLibFileInterface)[kSoundFileOpen], 0u);
  EXPECT_EQ(gSoundLibFileTable->ready, 1u);

  // The high indexes read below show that the defaults are written beyond the first element of
  // each array. The reference points into the manager block, so it must not be used once
  // SoundLibShutdown has given that block back.
  const SoundManager& m = manager();
  EXPECT_EQ(m.frame_time, 16);
  EXPECT_EQ(m.id_counter, 0u);
  EXPECT_EQ(m.output_mode, 1);
  EXPECT_EQ(m.metering, 1u);
  EXPECT_EQ(m.category_levels[63], -100.0f);
  EXPECT_EQ(m.start_requests[31].volume, 1.0f);
  EXPECT_EQ(m.start_requests[31].format_code, 0xFFFFFFFFu);
  EXPECT_EQ(m.start_requests[31].instance_index, -1);
  EXPECT_EQ(m.start_requests[31].matrix[35], 1.0f);
  EXPECT_EQ(rex::Load<uint32_t>(m.repeat_guard), 0u);
  EXPECT_EQ(SoundLibGetManager(), gSoundLibBlocks->work.address());
  EXPECT_EQ(rex::Load<uint32_t>(gSoundLibBlocks.address() + 4), SoundLibGetManager())
      << "the manager block's word is the word right after the engine block's";
  EXPECT_EQ(allocations.live(), 11u) << "the engine block, the manager and its nine blocks";

  // Shutdown clears the thread id and the file table's ready mark as well as the blocks; the last
  // Start relies on this clean state.
  EXPECT_EQ(SoundLibShutdown(), kSoundLibOk);
  EXPECT_EQ(SoundLibStateBlock(), nullptr);
  EXPECT_EQ(SoundLibManager(), nullptr);
  EXPECT_EQ(allocations.live(), 0u);
  EXPECT_EQ(*gSoundLibThread, 0u);
  EXPECT_EQ(gSoundLibFileTable->ready, 0u);
  EXPECT_EQ(Start(settings), kSoundLibOk) << "the library starts again after a shutdown";
}

TEST_F(SoundLibraryTest, StartsOnceAndShutsDownOnce) {
  EXPECT_EQ(SoundLibShutdown(), kSoundLibNotStarted);
  ASSERT_EQ(Start(), kSoundLibOk);
  // The block and engine are noted before the second Start, because a refused start must leave the
  // running library alone as well as return its code.
  const uint32_t block = gSoundLibBlocks->state.address();
  const uint32_t engine = state().engine;
  EXPECT_EQ(Start(), kSoundLibAlreadyStarted);
  EXPECT_EQ(gSoundLibBlocks->state.address(), block);
  EXPECT_EQ(state().engine, engine);
  EXPECT_EQ(SoundLibShutdown(), kSoundLibOk);
  EXPECT_EQ(SoundLibShutdown(), kSoundLibNotStarted);
}

// Each case breaks one step of SoundLibInit and then checks the same traces: blocks, thread id,
// file table, engine references and mastering voice. All cases run in one process, so something
// left behind by one would also disturb the next.
TEST_F(SoundLibraryTest, AStartUpThatFailsAtAnyStepLeavesNothingBehind) {
  struct Case {
    std::string name;
    // Counts from 1 in the order the library allocates: 1 is the engine block, 2 to 11 are the
    // manager and its nine blocks.
    uint32_t fail_allocation;                        // 0: none
    std::optional<rex::OperationSlot> engine_fault;  // an operation of the handed engine that fails
    bool no_engine;
    // Called once per case; an empty result makes the case pass a null settings address.
    std::function<std::vector<uint8_t>()> settings;
    // Bytes taken off the size that is passed, while the data itself stays whole, so the settings
    // seem to end early.
    uint32_t size_cut;
    uint32_t code;
  };
  const auto plain = [] { return SoundSettingsBuilder().Build(); };
  std::vector<Case> cases = {
      {"no memory for the engine block", 1, {}, false, plain, 0, kSoundLibFailed},
      {"no engine", 0, {}, true, plain, 0, kSoundLibFailed},
      {"no mastering voice", 0, rex::Operation<&NoMasteringVoice>(audio::kEngineCreateMasteringVoice), false, plain, 0,
       kSoundLibFailed},
      {"no device details", 0, rex::Operation<&NoDeviceDetails>(audio::kEngineGetDeviceDetails), false, plain, 0,
       kSoundLibFailed},
      {"no settings", 0, {}, false, [] { return std::vector<uint8_t>(); }, 0, kSoundLibNullSettings},
      {"settings of version 2.2",
       0,
       {},
       false,
       [] {
         SoundSettingsBuilder settings;
         settings.version_minor = 2;
         return settings.Build();
       },
       0,
       kSoundLibSettingsVersion},
      {"settings of marker 1",
       0,
       {},
       false,
       [] {
         SoundSettingsBuilder settings;
         settings.marker = 1;
         return settings.Build();
       },
       0,
       kSoundLibSettingsRefused},
      {"settings of 65 categories",
       0,
       {},
       false,
       [] {
         SoundSettingsBuilder settings;
         settings.categories.resize(65);
         return settings.Build();
       },
       0,
       kSoundLibSettingsRefused},
      {"settings cut short", 0, {}, false, plain, 1, kSoundLibSettingsRefused},
  };
  // The bound is the number of blocks a full start-up takes, the 11 counted in
  // StartsOverItsOwnEngineAndShutsDownReleasingEverything. If the library comes to take another
  // block, both numbers have to grow, or the failure of the new one goes untested.
  for (uint32_t allocation = 2; allocation <= 11; ++allocation) {
    cases.push_back(
        {"no memory for block " + std::to_string(allocation), allocation, {}, false, plain, 0, kSoundLibFailed});
  }
  for (const Case& c : cases) {
    CountingAllocations allocations;
    allocations.FailAllocation(c.fail_allocation);
    HandedEngine handed(c.engine_fault);
    StepRecorder steps;
    // A guard: the cases refused before the engine is made never ask for one.
    steps.stand_ins.IfAsked("sdk::audio::Xa2Create") = [&](StepArguments) -> std::optional<StepValue> {
      // 0 plays the part of an engine that could not be made. In that case the handed engine never
      // reaches the library and keeps both of its references.
      return c.no_engine ? 0u : handed.engine();
    };
    const StepWatchScope watch(steps);
    const std::vector<uint8_t> bytes = c.settings();
    // Declared outside the if so that the guest copy of the settings lives until the end of the
    // case, past SoundLibInit and the checks.
    std::unique_ptr<qvr1::testing::GuestBlob> blob;
    if (!bytes.empty()) blob = std::make_unique<qvr1::testing::GuestBlob>(bytes);
    qvr1::testing::LogCapture log;
    EXPECT_EQ(SoundLibInit(blob ? blob->address() : 0, blob ? blob->size() - c.size_cut : 0), c.code) << c.name;
    EXPECT_EQ(SoundLibStateBlock(), nullptr) << c.name << ": the library is not marked as started";
    EXPECT_EQ(SoundLibManager(), nullptr) << c.name;
    EXPECT_EQ(allocations.live(), 0u) << c.name << ": every block is given back";
    EXPECT_EQ(*gSoundLibThread, 0u) << c.name;
    EXPECT_EQ(gSoundLibFileTable->ready, 0u) << c.name;
    // The count stays at 2 when the library never got the engine: the first allocation fails
    // before one is asked for, or none is handed over. The other cases expect 1, even those with
    // refused or null settings, because the engine is already taken by the time the settings are
    // checked.
    EXPECT_EQ(handed.record().references, c.fail_allocation == 1 || c.no_engine ? 2u : 1u)
        << c.name << ": the library released the engine it was given";
    EXPECT_EQ(handed.record().mastering_voice, 0u) << c.name;
    EXPECT_FALSE(log.messages().empty()) << c.name << ": the failure is logged";
  }
  ASSERT_EQ(Start(), kSoundLibOk) << "a failed start-up does not stand in the way of the next";
}

// Start-up goes from a bus to the effect entry its settings name, from there to a preset number,
// and from that to the reverb's parameters. Each case bends one link of this chain and reads the
// outcome from the effect.
TEST_F(SoundLibraryTest, EachEffectBusRunsTheReverbPresetItsSettingsName) {
  struct Case {
    const char* name;
    std::function<void(SoundSettingsBuilder&)> arrange;
    uint32_t bus_count;
    // Per bus: the reflections delay (ms) and decay time (s) of its preset; -1 for the reverb's defaults.
    std::vector<std::pair<int32_t, float>> reverbs;
  };
  // Delay and decay time are enough to tell the four presets apart. The decay time expected for
  // preset 9 is a product, 2.91 * 1.30 = 3.783 s.
  const std::pair<int32_t, float> preset0{7, 1.49f}, preset2{1, 0.17f}, preset9{15, 2.91f * 1.30f}, preset29{2, 1.3f},
      untouched{-1, 0.0f};
  const Case cases[] = {
      {"every bus its own preset",
       [](SoundSettingsBuilder& s) {
         // The buses are left as the builder makes them, where bus n names entry n; the results
         // therefore follow the order of this list.
         s.presets = {{0, {}}, {2, {}}, {9, {}}, {29, {}}};
       },
       4,
       {preset0, preset2, preset9, preset29}},
      {"preset 30 leaves the reverb as it was, -5 counts as 0",
       [](SoundSettingsBuilder& s) {
         // Numbers run from 0 to 29. One past the end applies nothing and the start still
         // succeeds, while a negative number is raised to 0.
         s.presets = {{30, {}}, {-5, {}}, {9, {}}, {2, {}}};
       },
       4,
       {untouched, preset0, preset9, preset2}},
      {"buses past the settings' two take preset 0",
       [](SoundSettingsBuilder& s) {
         // Buses 2 and 3 are still made, as the bus count is 4, but the settings say nothing about
         // them.
         s.presets = {{9, {}}, {2, {}}};
         s.buses.resize(2);
       },
       4,
       {preset9, preset2, preset0, preset0}},
      {"a bus naming a preset the settings lack takes preset 0",
       [](SoundSettingsBuilder& s) {
         // Only entry 0 exists. Buses 0 and 1 name 40 and 3, and buses 2 and 3 keep the builder's
         // entries 2 and 3, so no bus reaches preset 9 and all fall back to preset 0.
         s.presets = {{9, {}}};
         s.buses[0].effect_entry = 40;
         s.buses[1].effect_entry = 3;
       },
       4,
       {preset0, preset0, preset0, preset0}},
      {"two effect buses",
       [](SoundSettingsBuilder& s) {
         s.presets = {{2, {}}, {9, {}}};
       },
       2,
       {preset2, preset9}},
      {"no effect bus", [](SoundSettingsBuilder&) {}, 0, {}},
  };
  for (const Case& c : cases) {
    SoundSettingsBuilder settings;
    // Settings and bus count must both be in place before Start, which makes the buses; changing
    // the count later would not be seen by this case.
    c.arrange(settings);
    *gSoundLibBusCount = c.bus_count;
    ASSERT_EQ(Start(settings), kSoundLibOk) << c.name;
    EXPECT_EQ(state().effect_bus_count, c.bus_count) << c.name;
    // Goes over all four buses whatever the count, so that the ones beyond it are checked to be 0.
    for (uint32_t bus = 0; bus < 4; ++bus) {
      const bool made = bus < c.bus_count;
      EXPECT_EQ(state().submix_voices[bus] != 0, made) << c.name << " bus " << bus;
      EXPECT_EQ(state().effects[bus] != 0, made) << c.name << " bus " << bus;
      if (!made) continue;
      const auto [delay, decay] = c.reverbs[bus];
      // For an untouched reverb only the decay time is compared; none of the presets used in these
      // cases has a decay time of 1.0.
      if (delay < 0) {
        EXPECT_EQ(Reverb(bus).decay_time, 1.0f) << c.name << " bus " << bus << " keeps the defaults";
        continue;
      }
      EXPECT_EQ(Reverb(bus).reflections_delay, static_cast<uint32_t>(delay)) << c.name << " bus " << bus;
      // The tolerance leaves room for float rounding, as in the product expected for preset 9.
      EXPECT_NEAR(Reverb(bus).decay_time, decay, 1e-5) << c.name << " bus " << bus;
    }
    // Without this the next case's Start would return kSoundLibAlreadyStarted and the buses of
    // this case would be checked again.
    ASSERT_EQ(SoundLibShutdown(), kSoundLibOk);
  }
}

TEST_F(SoundLibraryTest, EveryPresetIsOneTheReverbTakes) {
  ASSERT_EQ(Start(), kSoundLibOk);
  // Capturing begins after Start, so only messages from applying the presets can fail the case.
  qvr1::testing::LogCapture log;
  for (int32_t preset = 0; preset < 30; ++preset) EXPECT_EQ(SoundLibApplyReverbPreset(0, preset), 0) << preset;
  // The message is built only when the expectation fails, and then there is at least one entry for
  // front() to return.
  EXPECT_TRUE(log.messages().empty()) << "no preset is refused by the reverb: " << log.messages().front();
  // Applied directly, a bus or preset out of range gives -1: buses end at 3 and presets at 29.
  // During start-up the same preset 30 is passed over without failing the start.
  EXPECT_EQ(SoundLibApplyReverbPreset(4, 0), -1);
  EXPECT_EQ(SoundLibApplyReverbPreset(-1, 0), -1);
  EXPECT_EQ(SoundLibApplyReverbPreset(0, 30), -1);
}

TEST_F(SoundLibraryTest, AReverbThatCannotBeMadeLeavesItsBusAndTheRestWithout) {
  int made = 0;
  StepRecorder steps;
  steps.stand_ins["sdk::audio::Xa2CreateReverb"] = [&](StepArguments) -> std::optional<StepValue> {
    // Counts first, so the third call, the one for bus 2, fails. An empty result lets the real
    // function run for the others.
    if (++made == 3) return StepValue{audio::kXa2OutOfMemory};
    return std::nullopt;
  };
  const StepWatchScope watch(steps);
  ASSERT_EQ(Start(), kSoundLibOk);
  // Bus 2 loses its submix voice along with its reverb, and bus 3 is not tried, as the count of 3
  // below shows. Start still succeeds: the library runs with fewer effect buses.
  for (uint32_t bus = 0; bus < 4; ++bus) EXPECT_EQ(state().submix_voices[bus] != 0, bus < 2) << bus;
  EXPECT_EQ(made, 3);
}

TEST_F(SoundLibraryTest, TheSettingsSetUpLevelsCategoriesGroupsAndOutputModes) {
  const SoundSettingsBuilder settings;
  ASSERT_EQ(Start(settings), kSoundLibOk);
  EXPECT_EQ(manager().levels.level_floor, -96.0f);
  EXPECT_EQ(manager().levels.level_offset, -4.5f);
  EXPECT_EQ(SoundLibGetLevelFloor(), -96.0f);
  EXPECT_EQ(SoundLibGetLevelOffset(), -4.5f);

  EXPECT_EQ(Category(1).state, kSoundCategoryActive);
  EXPECT_EQ(Category(1).volume, -6.0f);
  EXPECT_EQ(Category(1).second, 0.5f);
  EXPECT_EQ(Category(1).integer, 12);
  EXPECT_EQ(Category(1).link, -1);
  EXPECT_EQ(Category(2).state, kSoundCategoryInactive);
  // The records after the 64 categories belong to the buses, and link holds the bus number; the
  // category checked above has -1 there.
  for (int32_t bus = 0; bus < 4; ++bus) {
    EXPECT_EQ(Category(64 + bus).state, kSoundCategoryActive) << bus;
    EXPECT_EQ(Category(64 + bus).volume, -3.0f) << bus;
    EXPECT_EQ(Category(64 + bus).link, bus) << bus;
    EXPECT_EQ(SoundLibBusIsActive(bus), 1u) << bus;
  }
  // Inactive records are marked as changed too, such as category 2, so this holds for all 68 and
  // not only for those the settings fill.
  for (int32_t record = 0; record < 68; ++record) EXPECT_EQ(Category(record).changed, 1u) << record;
  // An entry holds the address of the preset inside the manager's settings, not a copy of it, so
  // those settings must stay in place while the entries are used. An entry without a preset holds
  // 0.
  EXPECT_EQ((*gSoundLibEffectEntries)[3].preset, rex::GuestAddressOf(&manager().settings->presets[3]));
  EXPECT_EQ((*gSoundLibEffectEntries)[4].preset, 0u);

  EXPECT_EQ(SoundLibInstanceGroupLimit(manager().instance_table, 63), 8);
  EXPECT_EQ(manager().slot_table->wave_table, rex::GuestAddressOf(&state().resources.waves));
  EXPECT_EQ(manager().play_table->records[63].slot, -1);

  const SoundLibSpeakerLayout& layout = *gSoundLibSpeakerLayout;
  EXPECT_EQ(layout.current, 1) << "with two output modes the second is selected";
  EXPECT_EQ(layout.angles[0], 315.0f);
  EXPECT_EQ(layout.angles[4], 240.0f);
  EXPECT_EQ(layout.position_presets[1][5], 120);
  EXPECT_EQ(manager().output_mode, 1);
}

TEST_F(SoundLibraryTest, MasterVolumeAndOutputMode) {
  // Before a start the setters refuse with a code, while the two level getters still answer with
  // built-in values.
  EXPECT_EQ(SoundLibSetFloatParam(0.5f), kSoundLibNotStarted);
  EXPECT_EQ(SoundLibSetIndexParam(0), kSoundLibNotStarted);
  EXPECT_EQ(SoundLibGetLevelFloor(), -100.0f) << "the built-in floor while there is no manager";
  EXPECT_EQ(SoundLibGetLevelOffset(), -3.0f);
  EXPECT_EQ(SoundLibGetManager(), 0u);
  ASSERT_EQ(Start(), kSoundLibOk);

  struct Case {
    float volume;
    float level;  // floor -96, knee level -24 at knee volume 0.25
  };
  // The level follows two straight lines that meet at the knee. 0.125 is halfway up to the knee:
  // -96 + 0.5 * 72 = -60. 0.625 is halfway from 0.25 to 1: -24 + 0.5 * 24 = -12. The largest value
  // is 1.0, which gives level 0.
  for (const Case c :
       {Case{0.0f, -96.0f}, Case{1.0f, 0.0f}, Case{0.25f, -24.0f}, Case{0.125f, -60.0f}, Case{0.625f, -12.0f}}) {
    EXPECT_EQ(SoundLibSetFloatParam(c.volume), kSoundLibOk);
    EXPECT_FLOAT_EQ(Category(0).volume, c.level) << c.volume;
  }
  EXPECT_EQ(SoundLibSetFloatParam(-0.1f), kSoundLibNegativeMasterVolume);
  // Still the level of 0.625, the last volume accepted: a refused volume changes nothing.
  EXPECT_FLOAT_EQ(Category(0).volume, -12.0f);

  EXPECT_EQ(SoundLibSetIndexParam(2), kSoundLibBadOutputMode) << "the settings hold two output modes";
  EXPECT_EQ(SoundLibSetIndexParam(-1), kSoundLibBadOutputMode);
  // Start selects mode 1, so going to 0 is a real change; it has to reach both the manager and the
  // speaker layout, whose first angle goes from 315 to 330.
  EXPECT_EQ(SoundLibSetIndexParam(0), kSoundLibOk);
  EXPECT_EQ(manager().output_mode, 0);
  EXPECT_EQ(gSoundLibSpeakerLayout->current, 0);
  EXPECT_EQ(gSoundLibSpeakerLayout->angles[0], 330.0f);
}

TEST_F(SoundLibraryTest, SlotsLoadReportAndRelease) {
  rex::GuestLocal<rex::be<int32_t>> out;
  *out = 9;
  EXPECT_EQ(SoundLibSlotAlloc(0x1000, out.address(), 64), kSoundLibNotStarted);
  // The 9 stored beforehand is overwritten although the call is refused, so a caller that ignores
  // the code finds -1 and not an old slot number.
  EXPECT_EQ(*out, -1);
  EXPECT_EQ(SoundLibSlotStatus(0, out.address()), kSoundLibNotStarted);
  EXPECT_EQ(SoundLibSlotRelease(0), kSoundLibNotStarted);
  ASSERT_EQ(Start(), kSoundLibOk);

  int32_t slot = -1;
  const SoundBankBuilder bank = SoundBankBuilder().Add({.data = qvr1::testing::SineWave(440, 0.5, 4800)});
  ASSERT_EQ(LoadBank(bank, &slot), kSoundLibOk);
  // The same bank goes into a second slot, 1, which must come through the release of slot 0
  // untouched.
  ASSERT_EQ(LoadBank(bank), kSoundLibOk);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(SoundLibSlotStatus(0, out.address()), kSoundLibOk);
  EXPECT_EQ(*out, 3);
  EXPECT_EQ(SoundLibSlotStatus(0, out.address()), kSoundLibOk);
  EXPECT_EQ(*out, 3);
  // Slots run from 0 to 63. A bad slot also sets the output to -1, while a null output address has
  // a code of its own.
  EXPECT_EQ(SoundLibSlotStatus(64, out.address()), kSoundLibBadSlot);
  EXPECT_EQ(*out, -1);
  EXPECT_EQ(SoundLibSlotStatus(0, 0), kSoundLibNullStatus);

  // Instance 5 plays slot 0's sound on voice 5; instance 6 plays slot 1's.
  const uint32_t instances = manager().instance_table;
  const uint32_t voices = rex::GuestAddressOf(&state().resources.voices);
  // Both voices are set up with this wave of slot 0. Voice 6 is expected to survive the release
  // because its instance is marked with slot 1, so the release goes by the instance's slot and not
  // by the wave.
  const int32_t wave = SoundLibSlotGetWave(manager().slot_table, 0, 0);
  for (const int32_t index : {5, 6}) {
    SoundLibInstance& instance = rex::GuestPtr<SoundLibInstanceTable>(instances)->instances[index];
    instance.state = kSoundInstancePlaying;
    instance.slot = index == 5 ? 0 : 1;
    instance.id = 40 + index;
    ASSERT_EQ(SoundLibVoiceSetup(SoundLibVoiceGet(voices, index), kSoundWavePcm, wave, 0, 0, 0), 0);
  }
  // Queued starts are tied to a slot as well: record 2 must go with slot 0 and record 3 must stay
  // with slot 1.
  manager().play_table->records[2].slot = 0;
  manager().play_table->records[2].id = 45;
  manager().play_table->records[3].slot = 1;
  manager().play_table->records[3].id = 46;

  // Releasing a slot takes everything that uses it along: the instance loses its slot, its voice
  // is retired and the queued start is dropped. Slot 0 then reports 0, and a second release finds
  // it empty.
  EXPECT_EQ(SoundLibSlotRelease(0), kSoundLibOk);
  EXPECT_EQ(SoundLibInstanceGetSlot(instances, 5), -1);
  EXPECT_EQ(SoundLibVoiceIsCreated(SoundLibVoiceGet(voices, 5)), 0u);
  EXPECT_EQ(SoundLibInstanceGetSlot(instances, 6), 1);
  EXPECT_EQ(SoundLibVoiceIsCreated(SoundLibVoiceGet(voices, 6)), 1u);
  EXPECT_EQ(manager().play_table->records[2].id, 0u);
  EXPECT_EQ(manager().play_table->records[3].id, 46u);
  EXPECT_EQ(SoundLibSlotStatus(0, out.address()), kSoundLibOk);
  EXPECT_EQ(*out, 0);
  EXPECT_EQ(SoundLibSlotRelease(0), kSoundLibSlotEmpty);
  ASSERT_EQ(LoadBank(bank, &slot), kSoundLibOk);
  EXPECT_EQ(slot, 0) << "the released slot is taken again";
}

TEST_F(SoundLibraryTest, ABanksWavePlaysThroughAVoiceOfTheLibrarysEngine) {
  qvr1::testing::RecordingAudioOutput output;
  ASSERT_EQ(Start(), kSoundLibOk);
  int32_t slot = -1;
  ASSERT_EQ(LoadBank(SoundBankBuilder().Add({.data = qvr1::testing::SineWave(1000, 0.5, 9600)}), &slot), kSoundLibOk);
  const uint32_t voice = SoundLibVoiceGet(rex::GuestAddressOf(&state().resources.voices), 0);
  ASSERT_EQ(SoundLibVoiceSetup(voice, kSoundWavePcm, SoundLibSlotGetWave(manager().slot_table, slot, 0), 0, 0, 0), 0);
  // A matrix of 36 floats of 4 bytes each; the first two are set to 1.0.
  GuestBuffer centre(36 * 4);
  rex::Store<float>(centre, 1.0f);
  rex::Store<float>(centre + 4, 1.0f);
  ASSERT_EQ(SoundLibVoiceSetOutput(voice, centre, 6, 1), 0);
  ASSERT_EQ(SoundLibVoiceStart(voice), 0);
  float loudest = 0.0f;
  // The voice does not go away by itself: the poll after each block is what notices the end of the
  // wave. The condition becomes true once the voice is retired, and by then every block taken has
  // been searched for its peak.
  EXPECT_TRUE(output.TakeUntil([&](const std::vector<float>& block) {
    for (const float sample : block) loudest = std::max(loudest, std::abs(sample));
    SoundLibVoicePoll(voice);
    return SoundLibVoiceIsCreated(voice) == 0;
  })) << "the poll retires the voice once its wave is played";
  // Shows that the wave was heard and not merely used up; the limit sits well below the 0.5 given
  // to SineWave.
  EXPECT_GT(loudest, 0.2f);
}

TEST_F(SoundLibraryTest, TheLibraryRunsOnTheThreadThatStartedIt) {
  ASSERT_EQ(Start(), kSoundLibOk);
  // Joining inside the helper keeps the captured references valid, and a std::thread destroyed
  // while joinable would end the process with a different message from the one expected.
  const auto other_thread = [](const std::function<void()>& call) {
    std::thread thread([&] {
      rex::GuestThreadScope scope;
      call();
    });
    thread.join();
  };
  // The thread is checked before the arguments, as the null output address would otherwise just
  // return kSoundLibNullStatus. EXPECT_DEATH runs its statement in a child process, so the library
  // here is still started for the second check.
  EXPECT_DEATH(other_thread([] { SoundLibSlotStatus(0, 0); }),
               "SoundLibSlotStatus was called on thread .*, but the sound library runs on thread");
  EXPECT_DEATH(other_thread([] { SoundLibShutdown(); }), "SoundLibShutdown was called on thread");
}

}  // namespace
