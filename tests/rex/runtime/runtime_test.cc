#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "rex/cpu/registration.h"
#include "rex/kernel/kernel.h"
#include "rex/memory/guest_access.h"
#include "rex/runtime/runtime.h"
#include "tests/rex/loader/xex_writer.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {
std::atomic<int> g_entry_runs{0};
}  // namespace

uint32_t RuntimeTestEntry(uint32_t) {
  g_entry_runs.fetch_add(1);
  return 0x1234;
}
REX_FUNC_AT(RuntimeTestEntry, 0x82080000);

namespace {

using qvr1::testing::kTestImageBase;
using qvr1::testing::kTestImageSize;

rex::PPCImageInfo TestImageInfo() {
  rex::PPCImageInfo info;
  info.code_base = 0x82080000;
  info.code_size = 0x21DA00;
  info.image_base = kTestImageBase;
  info.image_size = kTestImageSize;
  return info;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvr1::testing::BuildTestGameData(folder_.path());
    rex::RuntimeRoots roots;
    roots.game_data = folder_.path();
    runtime_.emplace(roots);
    ASSERT_EQ(runtime_->Setup(TestImageInfo(), {}), rex::kStatusSuccess);
  }

  qvr1::testing::ScopedTempDir folder_;
  std::optional<rex::Runtime> runtime_;
};

TEST_F(RuntimeTest, TheTestImageLoadsAtItsBaseWithItsConstants) {
  EXPECT_EQ(rex::Runtime::instance(), &*runtime_);
  ASSERT_EQ(runtime_->LoadEntryImage("game:\\default.xex"), rex::kStatusSuccess);
  ASSERT_TRUE(runtime_->entry_image());
  EXPECT_EQ(runtime_->entry_image()->load_address, kTestImageBase);
  EXPECT_EQ(runtime_->entry_image()->entry_point, qvr1::testing::kTestEntryPoint);
  EXPECT_EQ(rex::Load<uint16_t>(kTestImageBase), 0x4D5A);  // "MZ"
  for (const auto& constant : qvr1::testing::TestImageConstants()) {
    EXPECT_EQ(rex::Load<float>(constant.address), constant.value) << std::hex << constant.address;
  }
  EXPECT_EQ(runtime_->Setup(TestImageInfo(), {}), rex::kStatusAlreadySetUp);
}

TEST_F(RuntimeTest, BadEntryImagesAreReportedWithTheirStatus) {
  const std::vector<uint8_t> good = qvr1::testing::MakeTestXex();
  qvr1::testing::XexWriterOptions encrypted_options;
  encrypted_options.key = qvr1::testing::kTestKey;
  encrypted_options.entry_point_offset = qvr1::testing::kTestEntryPoint - kTestImageBase;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t status;
  };
  const Case cases[] = {
      {"truncated in its headers", std::vector<uint8_t>(good.begin(), good.begin() + 20), 0xC0580001},
      {"not a container", std::vector<uint8_t>(4096, 0x5A), 0xC0580002},
      {"empty", {}, 0xC0580001},
      {"encrypted without a key", qvr1::testing::WriteXex(qvr1::testing::MakeTestImage(), encrypted_options).bytes,
       0xC0580009},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(folder_.path() / "default.xex", c.bytes);
    EXPECT_EQ(runtime_->LoadEntryImage("game:\\default.xex"), c.status);
    EXPECT_FALSE(runtime_->entry_image());
  }
  EXPECT_EQ(runtime_->LoadEntryImage("game:\\missing.xex"), rex::kStatusNoSuchFile);
  EXPECT_EQ(runtime_->LoadEntryImage("game:\\..\\default.xex"), rex::kStatusNoSuchFile);
}

TEST_F(RuntimeTest, GamePathsStayInsideTheGameDataRoot) {
  EXPECT_EQ(runtime_->ResolveGamePath("game:\\us\\data_us.afs"), folder_.path() / "us" / "data_us.afs");
  EXPECT_EQ(runtime_->ResolveGamePath("GAME:/default.xex"), folder_.path() / "default.xex");
  EXPECT_EQ(runtime_->ResolveGamePath("game:\\us\\..\\..\\secret"), std::filesystem::path());
  EXPECT_EQ(runtime_->ResolveGamePath("cache:\\x"), std::filesystem::path());
  EXPECT_EQ(runtime_->ResolveGamePath("game:\\"), std::filesystem::path());
}

TEST_F(RuntimeTest, TheMainThreadIsPreparedSuspendedAtTheEntryAndRunsWhenResumed) {
  EXPECT_EQ(runtime_->PrepareModuleLaunch(), 0u) << "no entry image yet";
  ASSERT_EQ(runtime_->LoadEntryImage("game:\\default.xex"), rex::kStatusSuccess);
  g_entry_runs = 0;
  const rex::kernel::Handle thread = runtime_->PrepareModuleLaunch();
  ASSERT_NE(thread, 0u);
  EXPECT_EQ(rex::kernel::WaitForSingle(thread, 0), 258u) << "suspended";
  EXPECT_EQ(g_entry_runs.load(), 0);
  EXPECT_EQ(rex::kernel::ResumeThread(thread), 1u);
  EXPECT_EQ(rex::kernel::WaitForSingle(thread, 0xFFFFFFFF), 0u);
  uint32_t exit_code = 0;
  EXPECT_TRUE(rex::kernel::GetExitCode(thread, &exit_code));
  EXPECT_EQ(exit_code, 0x1234u);
  rex::kernel::CloseHandle(thread);

  const rex::kernel::Handle relaunched = runtime_->LaunchModule();
  ASSERT_NE(relaunched, 0u);
  EXPECT_EQ(rex::kernel::WaitForSingle(relaunched, 0xFFFFFFFF), 0u);
  EXPECT_EQ(g_entry_runs.load(), 2);
  rex::kernel::CloseHandle(relaunched);

  runtime_->TerminateTitle();
  EXPECT_TRUE(runtime_->is_title_terminating());
  runtime_.reset();
  EXPECT_EQ(rex::Runtime::instance(), nullptr);
}

}  // namespace
