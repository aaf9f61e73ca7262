// The sound library's default file interface over the platform's files: 16
// open files identified from 765, reads and seeks that move the position,
// and the close of all of them at shutdown.
#include "game/sound/library/files/sound_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_call.h"
#include "rex/filesystem/virtual_file_system.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/guest/host_folder_mount.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

using qvr1::testing::GuestBuffer;

class SoundFilesTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The stream is a temporary that closes at the end of the statement, so all 16 bytes are on
    // disk before a case opens the file.
    std::ofstream(folder_.path() / "bank.bin") << "0123456789abcdef";
    ASSERT_TRUE(qvr1::testing::AttachHostFolder(vfs_, folder_.path(), true));
  }
  void TearDown() override {
    // The file system is detached while vfs_ still exists, since the members are destroyed only
    // after TearDown.
    sdk::sys::AttachFileSystem(nullptr);
    GuestTest::TearDown();
  }
  // Ids map directly to records, 765 to index 0 and 780 to index 15. There is no range check, so
  // callers must pass an id from that range.
  SoundLibFileRecord& Record(uint32_t id) { return gSoundLibFileTable->records[id - kSoundFirstFileId]; }

  qvr1::testing::ScopedTempDir folder_;
  rex::filesystem::VirtualFileSystem vfs_;
  GuestBuffer existing_{"hdd:\\bank.bin"};
  GuestBuffer missing_{"hdd:\\none.bin"};
};

TEST_F(SoundFilesTest, SixteenFilesOpenAndTheSeventeenthFindsNoRecord) {
  SoundLibFileInstallDefaults();
  // Records are taken from the lowest free one upwards, which makes the ids of a fresh table
  // predictable.
  for (uint32_t id = 765; id <= 780; ++id) EXPECT_EQ(SoundLibFileOpen(existing_), id);
  EXPECT_EQ(SoundLibFileOpen(existing_), kSoundFileNoRecord);
  // With the other fifteen records still open, 770 is the only id the next open can return.
  EXPECT_EQ(SoundLibFileClose(770), kSoundLibOk);
  EXPECT_EQ(SoundLibFileOpen(existing_), 770u) << "a closed record is taken again";
  SoundLibFileCloseAll();
  for (uint32_t id = 765; id <= 780; ++id) EXPECT_EQ(Record(id).in_use, 0u) << id;
  EXPECT_EQ(gSoundLibFileTable->ready, 0u);
}

TEST_F(SoundFilesTest, AFailedOpenLeavesItsRecordFree) {
  SoundLibFileInstallDefaults();
  EXPECT_EQ(SoundLibFileOpen(missing_), kSoundFileOpenFailed);
  // Getting 765 shows that the failed open gave its record back; otherwise this file would be 766.
  EXPECT_EQ(SoundLibFileOpen(existing_), 765u);
  // 764 and 781 lie just outside the range. 766 lies inside it but is not open, so the range check
  // alone would not be enough.
  for (const uint32_t id : {764u, 781u, 766u}) {
    EXPECT_EQ(SoundLibFileClose(id), kSoundFileBadId) << id;
    EXPECT_EQ(SoundLibFileRead(id, existing_, 1), kSoundFileBadId) << id;
    EXPECT_EQ(SoundLibFileSeek(id, 0), kSoundFileBadId) << id;
  }
}

TEST_F(SoundFilesTest, ReadsAndSeeksMoveThePosition) {
  SoundLibFileInstallDefaults();
  const uint32_t id = SoundLibFileOpen(existing_);
  GuestBuffer buffer(32);
  EXPECT_EQ(SoundLibFileRead(id, buffer, 4), 4u);
  EXPECT_EQ(buffer.Text(), "0123");
  EXPECT_EQ(Record(id).position, 4u);
  EXPECT_EQ(SoundLibFileRead(id, buffer, 0), 0u);
  EXPECT_EQ(Record(id).position, 4u) << "a read of nothing leaves the position";
  EXPECT_EQ(SoundLibFileSeek(id, 10), 10u);
  // From position 10 of a 16-byte file only 6 of the 20 requested bytes are left. The result and
  // the position follow the bytes actually read, so the position ends at 16 and not at 30.
  EXPECT_EQ(SoundLibFileRead(id, buffer + 8, 20), 6u);
  EXPECT_EQ(rex::ReadGuestString(buffer + 8), "abcdef");
  EXPECT_EQ(Record(id).position, 16u);
  // Positions from 2 GiB on, one whose low word is 0xFFFFFFFF, and those past 4 GiB are positions too.
  for (const uint64_t offset : {0x80000000ull, 0xFFFFFFFFull, 0x100000000ull, 0x1FFFFFFFFull, 0x7FFFFFFFull}) {
    // These offsets lie far beyond the 16-byte file and are accepted all the same. The result must
    // carry all 64 bits, or 0x1FFFFFFFF would be cut down to 0xFFFFFFFF.
    EXPECT_EQ(SoundLibFileSeek(id, offset), offset) << offset;
    EXPECT_EQ(Record(id).position, offset) << offset;
  }
}

TEST_F(SoundFilesTest, TheDefaultsAreInstalledOnceAndTheTableIsReadyAfterEveryStart) {
  SoundLibFileCloseAll();
  EXPECT_EQ(gSoundLibFileTable->ready, 0u) << "closing a table never made ready does nothing";
  SoundLibFileInstallDefaults();
  // This is a reference to the live interface, so the value written to the read callback further
  // down is visible through it.
  const SoundLibFileInterface& hooks = *gSoundLibFileInterface;
  EXPECT_EQ(hooks[kSoundFileOpen], rex::GuestAddressOfFunction<&SoundLibFileOpen>());
  EXPECT_EQ(hooks[kSoundFileSeek], rex::GuestAddressOfFunction<&SoundLibFileSeek>());
  EXPECT_EQ(rex::GuestCall<uint32_t>(hooks[kSoundFileZero]), 0u);
  // Opening through the callback uses the same table as a direct call and therefore takes the
  // first record.
  EXPECT_EQ(rex::GuestCall<uint32_t>(hooks[kSoundFileOpen], existing_.address()), 765u);
  SoundLibFileCloseAll();

  (*gSoundLibFileInterface)[kSoundFileRead] = 0x1234;
  // The earlier close left the callbacks in place, so the open callback is still set. The value
  // 0x1234 is just a marker and is not called.
  SoundLibFileInstallDefaults();
  EXPECT_EQ(hooks[kSoundFileRead], 0x1234u) << "an interface with an open callback is left alone";
  EXPECT_EQ(gSoundLibFileTable->ready, 1u) << "but the table is ready again, so the next shutdown closes its files";
  EXPECT_EQ(SoundLibFileOpen(existing_), 765u);
  SoundLibFileCloseAll();
  EXPECT_EQ(Record(765).in_use, 0u);
}

}  // namespace
