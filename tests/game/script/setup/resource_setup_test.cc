// The set-up of pictures, camera and light tracks, data blocks and sound files
// and the sound file commands: each set-up takes over the new file's reference
// and drops the one it replaces exactly once (counted by the real loader's
// handles), the initial values it writes, the camera light left alone, the
// sequence file kept apart from sound file A of record 15, numbers outside a
// table refused, and what the sound commands hand the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/core/camera/camera_record.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/model/light/scene_lights.h"
#include "game/script/audio/sound_file_commands.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/resources/slot_tables.h"
#include "game/script/scenes/event_data_reset.h"
#include "game/script/setup/resource_setup.h"
#include "game/services/loader/loader.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"

namespace {

// The files the run-once registry handed to the test's preparation function, in order.
std::vector<uint32_t>& Prepared() {
  // One list serves the whole program, so SetUp has to empty it before each test.
  static std::vector<uint32_t> files;
  return files;
}

}  // namespace

// The preparation function of the test's files: it accepts every file it is given.
void RsTestPrepare(uint32_t file) {
  Prepared().push_back(file);
  // Records the block as prepared; SetUp forgets these records again for the whole range of test
  // blocks.
  PreparedBlockRecord(file);
}
// The run-once table stores guest addresses, so this host function needs one before SetUp can put
// it in entry 0.
REX_FUNC(RsTestPrepare);

namespace {

using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

constexpr int32_t kHandles = 32;
constexpr uint32_t kBlockBytes = 16;
constexpr float kAnchorX = 640.0f, kAnchorY = 360.0f, kAnchorScale = 0.5f;
// The array has four bytes, the three letters and the closing zero, and all four are copied as the
// tag.
constexpr char kTestTag[4] = "TST";

// What a finished load hands to a set-up: the loader's handle and the guest address of the file's
// bytes.
struct File {
  uint32_t handle;
  uint32_t data;
};

class ResourceSetupTest : public qvr1::testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    loader_.emplace(1, kHandles);
    SceneLightPoolInit();
    // The picture anchor is worked out from these three image constants: 640 * 0.5 = 320 and 360 *
    // 0.5 = 180.
    rex::Store<float>(0x8232079C, kAnchorX);
    rex::Store<float>(0x823207A0, kAnchorY);
    rex::Store<float>(0x820007D4, kAnchorScale);
    ScriptContextAlloc(-1);
    slot_ = ScriptContextAlloc(-1);  // context 1, so that context 0 shows what must not change
    // The sound commands take a task's work area and its thread, so a real interpreter task is
    // spawned for context 1 and the thread is read back from its work.
    work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
    // The test's files carry a tag of their own, which the run-once registry hands to RsTestPrepare.
    RunOnceTable& table = *gRunOnceTable;
    table = RunOnceTable{};
    table.count = -1;
    table.entries[0].function = rex::GuestAddressOfFunction<&RsTestPrepare>();
    std::copy_n(kTestTag, sizeof(kTestTag), table.entries[0].tag);
    // Forgets what earlier preparations recorded for this address range, so that a block at a
    // reused address starts the test unprepared.
    PreparedBlocksForget(blocks_.address(), kHandles * kBlockBytes);
    Prepared().clear();
  }
  void TearDown() override {
    // Reset by hand, since members are destroyed only after TearDown has returned, which would be
    // after the base class's tear-down.
    loader_.reset();
    ScriptTest::TearDown();
  }

  // A loaded, stored file of the test's tag whose handle holds `references` references, taken from the loader's
  // pool.
  File Load(int32_t references = 1) {
    // Blocks are handed out in a ring: load 0 gets offset 0, load 1 offset 16, and load 32 offset
    // 0 again. A test that loads more than 32 files therefore overwrites its first ones; the
    // longest here, eight cases of three files, takes 24.
    const uint32_t data = blocks_.address() + kBlockBytes * (loads_++ % kHandles);
    // Byte 0 is the file's state, which preparation turns from kFileStored into kFilePrepared; the
    // tag follows in bytes 1 to 4.
    rex::Store<uint8_t>(data, kFileStored);
    std::copy_n(kTestTag, sizeof(kTestTag), rex::GuestPtr<char>(data + 1));
    return {qvr1::testing::LoaderPools::Handle(references, data), data};
  }
  // Gives -1 once the last reference is dropped and the handle is free.
  static int32_t References(const File& file) { return qvr1::testing::HandleReferences(file.handle); }

  // Runs the command with stack word 0 = number; its result.
  uint32_t Run(uint32_t (*command)(uint32_t, uint32_t), int32_t number) {
    ScriptThread& thread = ScriptThreadAt(thread_);
    // The number is pushed before the call and popped after it, so the stack is as deep as before
    // and commands can be run one after another. Clearing the recorder makes Heard show this
    // command's steps alone.
    ScriptPushWord(thread, static_cast<uint32_t>(number));
    recorder_.heard.clear();
    const uint32_t result = command(work_, thread_);
    ScriptPopWord(thread);
    return result;
  }
  // The steps heard, each with its first argument when it has one.
  Steps Heard() const {
    Steps out;
    for (const qvr1::testing::HeardStep& step : recorder_.heard) {
      std::string text = step.name;
      // std::get throws on another type, so this suits steps whose first argument is a 32-bit
      // word.
      if (!step.arguments.empty()) text += "(" + std::to_string(std::get<uint32_t>(step.arguments.front())) + ")";
      out.push_back(text);
    }
    return out;
  }

  // Declared before the watch and the noted sound calls, which are built with a reference to it
  // and destroyed before it.
  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  // Empty until SetUp, because the pools can be built only after the base class has set up the
  // guest.
  std::optional<qvr1::testing::LoaderPools> loader_;
  qvr1::testing::GuestRegion blocks_{kHandles * kBlockBytes};
  uint32_t loads_ = 0;
  int32_t slot_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

// Every set-up: handle at +0 and data at +4 of its record; the sound files also the size word at +8.
struct SetupCase {
  const char* name;
  void (*setup)(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t size);
  uint32_t (*record)(int32_t c, int32_t s);  // guest address of the record set up for (c, s)
  int32_t count;                             // numbers the table has per context
  uint32_t stride;                           // bytes from one record to the next
  bool prepared;                             // the data go through RunOnce
  // The size argument is stored at +8; for the other set-ups the test does not look at that word.
  bool sized;
};

// Shift maps a set-up's number to its table index: light 0 is entry 1, because entry 0 of each
// context belongs to the camera light.
template <auto& Table, int32_t Shift = 0>
uint32_t RecordOf(int32_t c, int32_t s) {
  return rex::GuestAddressOf(&(*Table)[c][s + Shift]);
}
// The member pointer picks a, b or c inside the sound file record, so one template serves all
// three files.
template <EventFileEntry EventSoundFileRecord::*Entry>
uint32_t SoundEntryOf(int32_t c, int32_t s) {
  return rex::GuestAddressOf(&((*gEventSoundFiles)[c][s].*Entry));
}
// Gives a set-up without a size the five-argument form of SetupCase::setup and ignores the last
// argument.
template <void (*Setup)(int32_t, int32_t, uint32_t, uint32_t)>
void Unsized(int32_t c, int32_t s, uint32_t handle, uint32_t data, uint32_t) {
  Setup(c, s, handle, data);
}

// The light count is one less than its entries because of the camera light. The sound files step
// by 36 bytes, the whole record of three 12-byte entries, though each case looks at one entry.
const SetupCase kSetupCases[] = {
    {"picture", Unsized<PictureSetup>, RecordOf<gPictureRecords>, kEventPictures, 208, true, false},
    {"camera", Unsized<EventCameraSetup>, RecordOf<gEventCameraSlots>, kEventCameraSlots, 96, true, false},
    {"light", Unsized<EventLightSetup>, RecordOf<gEventLights, 1>, kEventLightEntries - 1, 48, true, false},
    {"data", Unsized<EventDataSetup>, RecordOf<gEventDataSlots>, kEventDataSlots, 8, true, false},
    {"sound file A", EventExtraFileSetup, SoundEntryOf<&EventSoundFileRecord::a>, kEventSoundFileRecords, 36, false,
     true},
    {"sound file B", EventBankFileSetupFirst, SoundEntryOf<&EventSoundFileRecord::b>, kEventSoundFileRecords, 36, false,
     true},
    {"sound file C", EventBankFileSetupSecond, SoundEntryOf<&EventSoundFileRecord::c>, kEventSoundFileRecords, 36,
     false, true},
    {"sequence", EventSequenceFileSetup, RecordOf<gEventSequenceFiles>, kEventSequenceEntries, 12, false, true},
};

TEST_F(ResourceSetupTest, EverySetupTakesOverTheNewFileAndDropsTheReplacedOneOnce) {
  for (const SetupCase& c : kSetupCases) {
    SCOPED_TRACE(c.name);
    // The last valid number, so that the count itself, tried further down, is the first one
    // refused.
    const int32_t s = c.count - 1;
    // With a second reference held, a dropped file goes from 2 to 1 and stays countable; a double
    // drop would show as a freed handle.
    const File first = Load(2), second = Load(2);  // each also held elsewhere
    c.setup(slot_, s, first.handle, first.data, 0x111);
    EXPECT_EQ(References(first), 2) << "the record takes over the caller's reference";
    recorder_.heard.clear();
    c.setup(slot_, s, second.handle, second.data, 0x222);
    EXPECT_EQ(References(first), 1) << "the replaced reference is dropped once";
    EXPECT_EQ(References(second), 2);
    const uint32_t record = c.record(slot_, s);
    EXPECT_EQ(rex::Load<uint32_t>(record), second.handle);
    EXPECT_EQ(rex::Load<uint32_t>(record + 4), second.data);
    if (c.sized) {
      EXPECT_EQ(rex::Load<uint32_t>(record + 8), 0x222u);
    }
    EXPECT_EQ(std::count(Prepared().begin(), Prepared().end(), second.data), c.prepared ? 1 : 0);
    // The state byte shows the same from the file's side: only set-ups that go through RunOnce
    // change it.
    EXPECT_EQ(rex::Load<uint8_t>(second.data), c.prepared ? kFilePrepared : kFileStored);
    EXPECT_EQ(rex::Load<uint32_t>(c.record(0, s)), 0u) << "the other context's record is kept";

    // Two refused calls follow, each dropping one reference: 3 to 2, then 2 to 1.
    const File refused = Load(3);
    // The place where number `count` would land in context 0, which is the start of context 1's
    // row. It can hold a live value, as with the one-entry sequence table where it is the second
    // file's handle, so it is compared with its earlier content and not with zero.
    const uint32_t past = c.record(0, c.count - 1) + c.stride;
    const uint32_t past_before = rex::Load<uint32_t>(past);
    c.setup(0, c.count, refused.handle, refused.data, 0x333);
    EXPECT_EQ(References(refused), 2) << "a number past the table drops the reference it brought";
    EXPECT_EQ(rex::Load<uint32_t>(past), past_before) << "and writes nothing after context 0's records";
    c.setup(slot_, -1, refused.handle, refused.data, 0x333);
    EXPECT_EQ(References(refused), 1);

    // Only the record's reference may go: the second file drops from 2 to 1, while the first,
    // replaced long before, stays at 1.
    EventObjectsLoad(slot_);
    EXPECT_EQ(References(second), 1) << "clearing the context's event data drops the record's reference";
    EXPECT_EQ(References(first), 1);
  }
}

TEST_F(ResourceSetupTest, PictureSetupWritesItsInitialValuesAndKeepsTheOtherBytes) {
  PictureRecord& picture = (*gPictureRecords)[slot_][5];
  // Fills the record with a pattern, so that a field the set-up skips shows up as 0xAB bytes.
  std::memset(static_cast<void*>(&picture), 0xAB, sizeof(picture));
  // The set-up drops the handle it finds in the record, so the pattern must not stand there as
  // one.
  picture.handle = 0;
  const File file = Load();
  PictureSetup(slot_, 5, file.handle, file.data);

  EXPECT_EQ(picture.image, file.data);
  EXPECT_EQ(picture.image_index, -1);
  EXPECT_EQ(picture.draw_flags, 0x40000124u);
  EXPECT_EQ(picture.flags, 0u);
  const std::array<float, 6> tex = {picture.tex_corner0.x, picture.tex_corner0.y, picture.tex_corner0.z,
                                    picture.tex_corner1.x, picture.tex_corner1.y, picture.tex_corner1.z};
  EXPECT_EQ(tex, (std::array<float, 6>{0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
  for (const Vec4* corner : {&picture.corner0, &picture.corner1}) {
    EXPECT_EQ((std::array<float, 4>{corner->x, corner->y, corner->z, corner->w}),
              (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
  }
  EXPECT_EQ(picture.anchor.x, kAnchorX * kAnchorScale);
  EXPECT_EQ(picture.anchor.y, kAnchorY * kAnchorScale);
  EXPECT_EQ((std::array<float, 4>{picture.colour.x, picture.colour.y, picture.colour.z, picture.colour.w}),
            (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(picture.state_b, 0x44u);
  EXPECT_EQ(picture.state_c, 0u);
  // Bytes the set-up does not own keep what the picture commands left there.
  EXPECT_EQ(picture.data_param, 0xABABABABu);
  // These floats are read as words to compare the exact bit pattern.
  EXPECT_EQ(rex::Load<uint32_t>(rex::GuestAddressOf(&picture.tex_corner0.w)), 0xABABABABu);
  EXPECT_EQ(rex::Load<uint32_t>(rex::GuestAddressOf(&picture.width)), 0xABABABABu);
  EXPECT_EQ(rex::Load<uint32_t>(rex::GuestAddressOf(&picture.anchor.z)), 0xABABABABu);
  EXPECT_EQ(rex::Load<uint32_t>(rex::GuestAddressOf(&picture.target_anchor.w)), 0xABABABABu);
}

TEST_F(ResourceSetupTest, ReloadingACameraRestartsItsTrackAndItsCamera) {
  EventCameraSlot& slot = (*gEventCameraSlots)[slot_][2];
  const File first = Load();
  EventCameraSetup(slot_, 2, first.handle, first.data);
  // Moves each playback value and the camera away from its initial state, so that the second
  // set-up has to write them all to pass.
  slot.entry_index = 4;
  slot.time = 37.5f;
  slot.time_step = 2.0f;
  slot.play_count = 3;
  std::memset(static_cast<void*>(&slot.camera), 0x5C, sizeof(slot.camera));
  const File file = Load();
  EventCameraSetup(slot_, 2, file.handle, file.data);

  EXPECT_EQ(slot.entry_index, 0u);
  EXPECT_EQ(slot.time, 0.0f);
  EXPECT_EQ(slot.time_step, 1.0f);
  EXPECT_EQ(slot.play_count, 0);
  // The expected camera comes from CameraInit itself, so no initial values are repeated here;
  // memcmp then compares every byte of the record.
  rex::GuestLocal<CameraRecord> fresh;
  CameraInit(fresh.address());
  EXPECT_EQ(std::memcmp(&slot.camera, fresh.get(), sizeof(CameraRecord)), 0) << "the camera is initialised anew";
}

TEST_F(ResourceSetupTest, LightSetupReplacesItsSceneLightAndNeverTouchesTheCameraLight) {
  // The whole row of context 1: the set-ups below use light number 0, which is lights[1], while
  // lights[0] is the camera light.
  EventLightEntry(&lights)[kEventLightEntries] = (*gEventLights)[slot_];
  std::memset(static_cast<void*>(&lights[0]), 0x3C, sizeof(lights[0]));
  const File first = Load(), second = Load();
  EventLightSetup(slot_, 0, first.handle, first.data);
  const uint32_t old_light = lights[1].scene_light;
  ASSERT_NE(old_light, 0u);
  lights[1].entry_index = 2;
  lights[1].time = 9.0f;
  lights[1].time_step = 0.5f;
  lights[1].play_count = 1;
  // Forgets the first file's preparation, leaving the second set-up's alone to be counted.
  Prepared().clear();
  EventLightSetup(slot_, 0, second.handle, second.data);

  EXPECT_EQ(Prepared(), std::vector<uint32_t>{second.data}) << "the new track is prepared once";
  EXPECT_EQ(References(first), -1) << "the replaced file is released";
  // The count would be 2 if the replaced entry's scene light had stayed in the pool.
  EXPECT_EQ(gSceneLightPool->count, 1) << "one scene light per loaded light: the old one freed, a new one taken";
  EXPECT_NE(lights[1].scene_light, 0u);
  EXPECT_EQ(gSceneLightPool->head, lights[1].scene_light) << "the light in use is the entry's";
  EXPECT_EQ(lights[1].entry_index, 0u);
  EXPECT_EQ(lights[1].time, 0.0f);
  EXPECT_EQ(lights[1].time_step, 1.0f);
  EXPECT_EQ(lights[1].play_count, 0);
  std::array<uint8_t, sizeof(EventLightEntry)> camera_light;
  camera_light.fill(0x3C);
  EXPECT_EQ(std::memcmp(&lights[0], camera_light.data(), camera_light.size()), 0);
}

TEST_F(ResourceSetupTest, TheSequenceAndSoundFileAOfRecord15KeepTheirOwnFiles) {
  // Each file has a single reference, so if the two set-ups shared a record, the second would free
  // the first file and its count would read -1.
  const File extra = Load(), sequence = Load();
  EventExtraFileSetup(slot_, 15, extra.handle, extra.data, 100);
  EventSequenceFileSetup(slot_, 0, sequence.handle, sequence.data, 200);
  EXPECT_EQ((*gEventSoundFiles)[slot_][15].a.handle, extra.handle);
  EXPECT_EQ((*gEventSequenceFiles)[slot_][0].handle, sequence.handle);
  EXPECT_EQ(References(extra), 1);
  EXPECT_EQ(References(sequence), 1);
  EventObjectsLoad(slot_);
  EXPECT_EQ(References(extra), -1) << "freed";
  EXPECT_EQ(References(sequence), -1);
}

// Runs the sound commands on records filled in by hand, with handles and addresses that are plain
// numbers and not loaded files. The recorder answers the two driver calls and keeps a copy of the
// block each was handed.
class SoundFileCommandsTest : public ResourceSetupTest {
 protected:
  void SetUp() override {
    ResourceSetupTest::SetUp();
    recorder_.stand_ins.IfAsked("SoundCommandLoadBank") = Keep(sizeof(SoundCue));
    recorder_.stand_ins.IfAsked("SoundCommandLoadSequence") = Keep(sizeof(SoundMidiDesc));
    // A nonzero hook marks the script as waiting; a command that has done its work clears it to 0,
    // and one that must wait leaves it.
    ScriptWorkAt(work_).pre_hook_b = 0x82000000;
  }
  // Keeps the `size` bytes of the block the driver is handed (which lives on the caller's stack).
  qvr1::testing::StandIn Keep(size_t size) {
    // The copy is made during the call, since the block on the caller's stack is gone once the
    // command returns. The monostate answers a call that gives no value.
    return [this, size](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      const uint32_t block = std::get<uint32_t>(arguments[0]);
      handed_.assign(rex::GuestPtr<uint8_t>(block), rex::GuestPtr<uint8_t>(block) + size);
      return std::monostate{};
    };
  }
  template <typename Block>
  Block Handed() const {
    // Copies the bytes out as a Block, which must be no larger than the size given to Keep. The
    // bytes stay from one command to the next, so Heard, not this, tells whether a later command
    // reached the driver.
    Block block;
    std::memcpy(&block, handed_.data(), sizeof(Block));
    return block;
  }
  std::vector<uint8_t> handed_;
};

TEST_F(SoundFileCommandsTest, BankLoadWaitsForBothFilesThenHandsTheDriverItsCue) {
  EventSoundFileRecord& record = (*gEventSoundFiles)[slot_][3];
  // The three words are handle, data and size.
  record.b = {0x10, 0x40001000, 0x300};
  EXPECT_EQ(Run(EventCmdBankLoad, 3), 1u);
  EXPECT_EQ(Heard(), Steps{}) << "only the key map is loaded";
  // Emptying b before c is filled tests each file missing in turn, so neither alone is enough to
  // start the load.
  record.b = {};
  record.c = {0x14, 0x40002000, 0x5000};
  EXPECT_EQ(Run(EventCmdBankLoad, 3), 1u);
  EXPECT_EQ(Heard(), Steps{}) << "only the bank is loaded";
  EXPECT_EQ(ScriptWorkAt(work_).pre_hook_b, 0x82000000u);

  record.b = {0x10, 0x40001000, 0x300};
  EXPECT_EQ(Run(EventCmdBankLoad, 3), 1u);
  const SoundCue cue = Handed<SoundCue>();
  EXPECT_EQ(cue.slot, 3);
  EXPECT_EQ(cue.key_map_size, 0x300u);
  EXPECT_EQ(cue.bank_size, 0x5000u);
  EXPECT_EQ(cue.key_map_or_sound, 0x40001000u);
  EXPECT_EQ(cue.bank_address, 0x40002000u);
  // With both files present the hook is cleared, which ends the wait.
  EXPECT_EQ(ScriptWorkAt(work_).pre_hook_b, 0u);

  // The numbers just below and just past the table: the command still returns 1 but sends nothing
  // to the driver.
  for (const int32_t outside : {-1, kEventSoundFileRecords}) {
    EXPECT_EQ(Run(EventCmdBankLoad, outside), 1u);
    EXPECT_EQ(Heard(), Steps{}) << outside;
  }
}

TEST_F(SoundFileCommandsTest, SequenceLoadAlwaysUsesSequenceSlot15AndTheExtraFileStartOnlyEndsTheWait) {
  (*gEventSequenceFiles)[slot_][0] = {0x20, 0x40003000, 0x777};
  (*gEventSequenceFiles)[0][0] = {0x24, 0x40004000, 0x888};
  EXPECT_EQ(Run(EventCmdSequenceLoad, 0), 1u);
  const SoundMidiDesc block = Handed<SoundMidiDesc>();
  // The driver's slot is the fixed kEventSequenceSlot, although the command was given number 0.
  EXPECT_EQ(block.slot, kEventSequenceSlot);
  EXPECT_EQ(block.size, 0x777u);
  EXPECT_EQ(block.data, 0x40003000u) << "the calling context's sequence";
  EXPECT_EQ(ScriptWorkAt(work_).pre_hook_b, 0u);
  EXPECT_EQ(Run(EventCmdSequenceLoad, 1), 1u);
  EXPECT_EQ(Heard(), Steps{}) << "sequence entry 1 does not exist";

  // Set again, because the sequence load above cleared it and the next check would otherwise prove
  // nothing.
  ScriptWorkAt(work_).pre_hook_b = 0x82000000;
  EXPECT_EQ(Run(EventCmdExtraFileStart, 4), 1u);
  // No step at all is heard: the command touches the wait and leaves the driver alone.
  EXPECT_EQ(recorder_.Names(), Steps{});
  EXPECT_EQ(ScriptWorkAt(work_).pre_hook_b, 0u);
}

}  // namespace
