// The runtime object: the entry image through its file system, the game data
// at "game:" and its device path (with a region folder mounted over it), the
// SDK's view of the same files, the subsystems from the configuration, the
// kernel state and the guest main thread.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include "rex/cpu/registration.h"
#include "rex/filesystem/host_path_device.h"
#include "rex/kernel/wait.h"
#include "rex/memory/guest_access.h"
#include "rex/runtime/runtime.h"
#include "tests/rex/loader/xex_writer.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/permission_override.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/image_tables/battle_image_tables.h"
#include "tests/support/image_tables/script_image_tables.h"
#include "tests/support/image_tables/stage_image_tables.h"

namespace {
// Atomic because the guest thread counts up while the test's own thread reads.
std::atomic<int> g_entry_runs{0};
}  // namespace

// The returned value becomes the exit code of the guest thread, which the launch test compares
// with 0x1234.
uint32_t RuntimeTestEntry(uint32_t) {
  g_entry_runs.fetch_add(1);
  return 0x1234;
}
// The fixed address is the first one of the code range in TestImageInfo, so the function stands
// where guest code is expected.
REX_FUNC_AT(RuntimeTestEntry, 0x82080000);

namespace {

namespace fs = rex::filesystem;
using qvr1::testing::kTestImageBase;
using qvr1::testing::kTestImageSize;

// A description that Setup accepts, with code from 0x82080000 up to 0x8229DA00. Tests that want a
// refusal change one field of a copy.
rex::PPCImageInfo TestImageInfo() {
  rex::PPCImageInfo info;
  info.code_base = 0x82080000;
  info.code_size = 0x21DA00;
  info.image_base = kTestImageBase;
  info.image_size = kTestImageSize;
  return info;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads a whole file through the guest file system. A refused path and a missing file both come
// back as "<not found>", so callers can compare one string in either case.
std::string ReadText(fs::VirtualFileSystem& file_system, std::string_view guest_path) {
  fs::OpenResult opened = file_system.Open(guest_path, fs::FileAccess::kRead, fs::Disposition::kOpenExisting);
  if (!opened.file) return "<not found>";
  // The text gets its full size before the read, which writes straight into it; an unknown length
  // gives an empty text.
  std::string text(opened.file->Length().value_or(0), '\0');
  opened.file->Read(0, text.data(), static_cast<uint32_t>(text.size()));
  return text;
}

class RuntimeTest : public qvr1::testing::GuestTest {
 protected:
  // The order matters: the guest environment comes first, then the files, then the runtime that is
  // pointed at them. The runtime is only constructed here; each test that needs Setup calls it
  // with its own configuration.
  void SetUp() override {
    GuestTest::SetUp();
    qvr1::testing::BuildTestGameData(GameData());
    rex::PathConfig paths;
    paths.game_data_root = GameData();
    runtime_.emplace(paths);
  }
  void TearDown() override {
    // The runtime goes before the guest environment it was built on, the reverse of SetUp. A test
    // may have reset it already, and then this does nothing.
    runtime_.reset();
    GuestTest::TearDown();
  }

  // The game data, one folder inside the test's own, so that a file beside it stays the test's.
  std::filesystem::path GameData() const { return folder_.path() / "game"; }

  // Declared before the runtime so that it is destroyed after it, and the files outlast their
  // user.
  qvr1::testing::ScopedTempDir folder_;
  std::optional<rex::Runtime> runtime_;
};

TEST_F(RuntimeTest, TheTestImageLoadsAtItsBaseWithItsConstants) {
  EXPECT_EQ(rex::Runtime::instance(), &*runtime_);
  // Before Setup a load is refused with its own status, although the file is already there.
  EXPECT_EQ(runtime_->LoadEntryImage("game:\\default.xex"), rex::kStatusNotSetUp);
  ASSERT_EQ(runtime_->Setup(TestImageInfo(), {}), rex::kStatusSuccess);
  ASSERT_EQ(runtime_->LoadEntryImage("game:\\default.xex"), rex::kStatusSuccess);
  ASSERT_TRUE(runtime_->entry_image());
  EXPECT_EQ(runtime_->entry_image()->load_address, kTestImageBase);
  EXPECT_EQ(runtime_->entry_image()->entry_point, qvr1::testing::kTestEntryPoint);
  // Guest memory is big-endian, so the bytes 4D 5A read as 0x4D5A and not as 0x5A4D.
  EXPECT_EQ(rex::Load<uint16_t>(kTestImageBase), 0x4D5A);  // "MZ"
  // Exact float comparison is right here: the values are loaded from the image, not computed.
  for (const auto& constant : qvr1::testing::TestImageConstants()) {
    EXPECT_EQ(rex::Load<float>(constant.address), constant.value) << std::hex << constant.address;
  }
  // The script engine's, the battle's and the stage's words agree where they share one.
  for (const auto& words :
       {qvr1::testing::ScriptImageWords(), qvr1::testing::BattleImageWords(), qvr1::testing::StageImageWords()}) {
    for (const qvr1::testing::ImageWord& word : words) {
      EXPECT_EQ(rex::Load<uint32_t>(word.address), word.value) << std::hex << word.address;
    }
  }
  // A second Setup is refused even with the same arguments.
  EXPECT_EQ(runtime_->Setup(TestImageInfo(), {}), rex::kStatusAlreadySetUp);
}

TEST_F(RuntimeTest, GameDataIsReachedUnderEveryNameOfTheTitleDrive) {
  // The names differ in drive, in letter case and in form, yet lead to one file. No Setup is
  // needed, since the file system exists from construction.
  for (const char* path : {"game:\\default.xex", "d:\\default.xex", "D:\\DEFAULT.XEX", "dvd:\\default.xex",
                           "\\Device\\Harddisk0\\Partition1\\default.xex"}) {
    EXPECT_TRUE(runtime_->file_system()->Stat(path)) << path;
  }
  EXPECT_FALSE(runtime_->file_system()->Stat("e:\\default.xex"));
}

TEST_F(RuntimeTest, SetupRefusesImagesOutsideTheRangeAndTheRuntimesOwnCrtHeap) {
  rex::PPCImageInfo outside = TestImageInfo();
  // Only the size is changed, to 256 MB, so the refusal can come from nothing but the image's
  // range.
  outside.image_size = 0x10000000;
  EXPECT_EQ(runtime_->Setup(outside, {}), rex::kStatusInvalidParameter);
  rex::PPCImageInfo crt_heap = TestImageInfo();
  crt_heap.init_crt_heap = true;
  EXPECT_EQ(runtime_->Setup(crt_heap, {}), rex::kStatusInvalidParameter);
  // A refused Setup leaves the runtime unset: the same object still accepts a valid description
  // afterwards.
  EXPECT_EQ(runtime_->Setup(TestImageInfo(), {}), rex::kStatusSuccess);
}

TEST_F(RuntimeTest, BadEntryImagesAreReportedWithTheirStatus) {
  ASSERT_EQ(runtime_->Setup(TestImageInfo(), {}), rex::kStatusSuccess);
  const std::vector<uint8_t> good = qvr1::testing::MakeTestXex();
  qvr1::testing::XexWriterOptions encrypted_options;
  encrypted_options.key = qvr1::testing::kTestKey;
  // The writer wants an offset from the load address, while the test constant is an absolute
  // address, so the base is subtracted.
  encrypted_options.entry_point_offset = qvr1::testing::kTestEntryPoint - kTestImageBase;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t status;
  };
  // Twenty bytes end before offset 0x18, where the header directory starts, so the container is
  // cut inside its headers. The 4096 equal bytes are long enough but lack the right signature. An
  // empty file has the same status as a cut one.
  const Case cases[] = {
      {"truncated in its headers", std::vector<uint8_t>(good.begin(), good.begin() + 20), 0xC0580001},
      {"not a container", std::vector<uint8_t>(4096, 0x5A), 0xC0580002},
      {"empty", {}, 0xC0580001},
      {"encrypted without a key", qvr1::testing::WriteXex(qvr1::testing::MakeTestImage(), encrypted_options).bytes,
       0xC0580009},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file, so the guest path stays the same and only the contents
    // decide the status.
    WriteBytes(GameData() / "default.xex", c.bytes);
    EXPECT_EQ(runtime_->LoadEntryImage("game:\\default.xex"), c.status);
    EXPECT_FALSE(runtime_->entry_image());
  }
  EXPECT_EQ(runtime_->LoadEntryImage("game:\\missing.xex"), rex::kStatusNoSuchFile);
  // The encrypted file of the last case is still in place. If the ".." were just dropped, the load
  // would find it and report 0xC0580009 instead of a missing file.
  EXPECT_EQ(runtime_->LoadEntryImage("game:\\..\\default.xex"), rex::kStatusNoSuchFile);
}

TEST_F(RuntimeTest, AnEntryImageThatCannotBeOpenedIsReportedWithTheReason) {
  ASSERT_EQ(runtime_->Setup(TestImageInfo(), {}), rex::kStatusSuccess);
  const std::filesystem::path file = GameData() / "default.xex";
  struct Case {
    const char* what;
    std::function<void()> make;
    bool without_permission_override;
    // The text expected in brackets at the end of the log line; it is what tells these cases
    // apart, since they share one status.
    const char* reason;
  };
  const Case cases[] = {
      {"a folder", [&] { std::filesystem::create_directory(file); }, false, "not a regular file"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, false, "not a regular file"},
      {"a file its reader may not read",
       [&] {
         // The file is written first and loses its permissions afterwards, as it could not be
         // opened for writing otherwise.
         WriteBytes(file, qvr1::testing::MakeTestXex());
         std::filesystem::permissions(file, std::filesystem::perms::none);
       },
       true, "cannot read it: permission denied"},
      {"missing", [] {}, false, "cannot open it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes whatever the previous case left, be it a folder, a FIFO or a file, and accepts that
    // nothing is there.
    std::filesystem::remove_all(file);
    c.make();
    // Capturing starts after the file is prepared, so the messages come from the load alone.
    qvr1::testing::LogCapture log;
    uint32_t status = 0;
    const auto load = [&] { status = runtime_->LoadEntryImage("game:\\default.xex"); };
    // A privileged user such as root can read a file without any permission bits, so this case
    // drops that override for the load; otherwise the file would open.
    if (c.without_permission_override) {
      qvr1::testing::WithoutPermissionOverride(load);
    } else {
      load();
    }
    EXPECT_EQ(status, rex::kStatusNoSuchFile);
    EXPECT_TRUE(log.Contains(std::string("Failed to load XEX (game:\\default.xex): C000000F (") + c.reason + ")"))
        << (log.messages().empty() ? "nothing logged" : log.messages().back());
    EXPECT_FALSE(runtime_->entry_image());
  }
}

TEST_F(RuntimeTest, GameDataIsServedAtGameAndItsDevicePathWithARegionFolderMountedOnTop) {
  // The region folders must already exist, made by BuildTestGameData, because a stream creates no
  // folders.
  std::ofstream(GameData() / "us" / "region.txt") << "us";
  std::ofstream(GameData() / "eu" / "region.txt") << "eu";
  // This file lies beside the game folder. From "us", two steps up lead exactly to it, which makes
  // the "<not found>" below a test of the root's boundary and not of a missing file.
  std::ofstream(folder_.path() / "secret.txt") << "secret";
  fs::VirtualFileSystem& vfs = *runtime_->file_system();
  EXPECT_EQ(ReadText(vfs, "game:\\us\\region.txt"), "us");
  EXPECT_EQ(ReadText(vfs, "GAME:/US/Region.TXT"), "us");
  EXPECT_EQ(ReadText(vfs, "\\Device\\Harddisk0\\Partition1\\eu\\region.txt"), "eu");
  EXPECT_EQ(ReadText(vfs, "game:\\us\\..\\..\\secret.txt"), "<not found>");
  EXPECT_EQ(vfs.Open("game:\\new.txt", fs::FileAccess::kReadWrite, fs::Disposition::kCreateNew).error,
            fs::FsError::kAccessDenied)
      << "the game data is read-only";

  // The shell's region mount: the eu folder serves the us device path.
  auto device = std::make_unique<fs::HostPathDevice>("\\Device\\Harddisk0\\Partition1\\us",
                                                     runtime_->game_data_root_absolute() / "eu", true, false);
  ASSERT_TRUE(device->Initialize());
  // The file system takes ownership of the device. Its path lies inside that of the game data, and
  // the more specific mount must win, also for a path that starts at "game:".
  ASSERT_TRUE(vfs.RegisterDevice(std::move(device)));
  EXPECT_EQ(ReadText(vfs, "game:\\us\\region.txt"), "eu");
}

TEST_F(RuntimeTest, TheLayersAboveJoinAtSetUpAndLeaveWithTheRuntime) {
  std::vector<std::string> steps;
  rex::RuntimeConfig config;
  // Both callbacks refer to the local vector, so the runtime has to be reset inside the test:
  // TearDown would call the leave step after the vector is gone.
  config.join = [&](rex::Runtime& runtime) {
    // Reading a file here shows that the game data is already reachable when the join step runs
    // within Setup.
    const bool sees_game = ReadText(*runtime.file_system(), "game:\\default.xex") != "<not found>";
    steps.push_back(sees_game ? "join sees game:" : "join");
  };
  config.leave = [&](rex::Runtime&) { steps.push_back("leave"); };
  ASSERT_EQ(runtime_->Setup(TestImageInfo(), std::move(config)), rex::kStatusSuccess);
  EXPECT_EQ(steps, (std::vector<std::string>{"join sees game:"}));
  runtime_.reset();
  EXPECT_EQ(steps, (std::vector<std::string>{"join sees game:", "leave"}));
}

TEST_F(RuntimeTest, SetupRunsTheConfiguredFactoriesAndTheKernelInitialiser) {
  EXPECT_EQ(runtime_->kernel_state(), nullptr);
  rex::FunctionTable* dispatcher = nullptr;
  // Starts empty, so a factory that is never called fails the comparison with true below.
  std::optional<bool> keyboard_mouse;
  rex::RuntimeConfig config;
  config.audio_factory = [&](rex::FunctionTable* table) {
    dispatcher = table;
    // The audio factory returns no system, and Setup still succeeds: running without audio is
    // allowed.
    return std::unique_ptr<rex::audio::AudioSystem>();
  };
  config.input_factory = [&](bool emulation) {
    keyboard_mouse = emulation;
    return std::make_unique<rex::input::InputSystem>();
  };
  config.kernel_initializer = rex::kernel::InitializeKernel;
  ASSERT_EQ(runtime_->Setup(TestImageInfo(), std::move(config)), rex::kStatusSuccess);
  EXPECT_EQ(dispatcher, &rex::FunctionTable::Instance());
  EXPECT_EQ(keyboard_mouse, true);
  EXPECT_NE(runtime_->input_system(), nullptr);
  ASSERT_NE(runtime_->kernel_state(), nullptr);
  EXPECT_FALSE(runtime_->kernel_state()->is_terminating_title());
}

TEST_F(RuntimeTest, TheMainThreadIsPreparedSuspendedAtTheEntryAndRunsWhenResumed) {
  rex::RuntimeConfig config;
  config.kernel_initializer = rex::kernel::InitializeKernel;
  ASSERT_EQ(runtime_->Setup(TestImageInfo(), std::move(config)), rex::kStatusSuccess);
  EXPECT_FALSE(runtime_->PrepareModuleLaunch()) << "no entry image yet";
  ASSERT_EQ(runtime_->LoadEntryImage("game:\\default.xex"), rex::kStatusSuccess);
  // Sets the terminating flag beforehand, so that the check after the launch can see it being
  // cleared.
  runtime_->kernel_state()->TerminateTitle();
  // The counter belongs to the process, so it is set to zero before the runs are counted.
  g_entry_runs = 0;
  // A pointer to zero makes the wait a poll that returns at once; a null pointer waits without a
  // limit. Polling is needed while the thread is suspended, as a full wait would never end.
  const uint32_t no_wait = 0;
  rex::system::object_ref<rex::system::XThread> thread = runtime_->PrepareModuleLaunch();
  ASSERT_TRUE(thread);
  EXPECT_FALSE(runtime_->kernel_state()->is_terminating_title()) << "a launch starts the title anew";
  EXPECT_EQ(thread->Wait(0, 0, 0, &no_wait), rex::kernel::kWaitTimeout) << "suspended";
  EXPECT_EQ(thread->exit_code(), rex::kernel::kStillActive);
  EXPECT_EQ(g_entry_runs.load(), 0);
  // Resume returns the suspend count from before the call: 1 means that this one call lets the
  // thread run.
  EXPECT_EQ(thread->Resume(), 1u);
  EXPECT_EQ(thread->Wait(0, 0, 0, nullptr), rex::kernel::kWaitObject0);
  EXPECT_EQ(thread->exit_code(), 0x1234u);

  // A second reference keeps the thread's handle open after the first is released.
  const rex::kernel::Handle handle = thread->handle();
  rex::system::object_ref<rex::system::XThread> copy = thread;
  // Releases only the first reference. The ended thread stays signalled, so a poll of its handle
  // still succeeds through the copy.
  thread.reset();
  EXPECT_EQ(rex::kernel::WaitForSingle(handle, 0), rex::kernel::kWaitObject0);
  copy.reset();
  EXPECT_EQ(rex::kernel::WaitForSingle(handle, 0), rex::kernel::kWaitFailed) << "closed with the last reference";

  // LaunchModule needs no Resume, unlike PrepareModuleLaunch, so its thread brings the count of
  // entry runs from 1 to 2.
  rex::system::object_ref<rex::system::XThread> relaunched = runtime_->LaunchModule();
  ASSERT_TRUE(relaunched);
  EXPECT_EQ(relaunched->Wait(0, 0, 0, nullptr), rex::kernel::kWaitObject0);
  EXPECT_EQ(g_entry_runs.load(), 2);

  rex::system::KernelState* kernel_state = runtime_->kernel_state();
  kernel_state->TerminateTitle();
  EXPECT_TRUE(kernel_state->is_terminating_title());
  runtime_.reset();
  EXPECT_EQ(rex::Runtime::instance(), nullptr);
}

}  // namespace
