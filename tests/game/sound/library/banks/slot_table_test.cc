// Banks in the 64 data slots: set-up with a wave per sound, the checks of the
// head and of every offset and count against the bank's size, the sample
// budget, a full wave table, and the lookups by slot and sound.
#include "game/sound/library/banks/slot_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "game/sound/library/banks/bank_readers.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/sound/support/guest_blob.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/files/sound_bank_builder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::BankSound;
using qvr1::testing::GuestBlob;
using qvr1::testing::GuestBuffer;
using qvr1::testing::SoundBankBuilder;

// A frame takes two bytes, so Sound(100) carries 200 bytes of wave data.
BankSound Sound(uint32_t frames) { return {.data = std::vector<uint8_t>(2 * frames, 0x11)}; }

SoundBankBuilder OneSoundBank() { return SoundBankBuilder().Add(Sound(100)); }

// Writes a big-endian word into built bank bytes.
void SetWord(std::vector<uint8_t>& bank, uint32_t at, uint32_t value) {
  // Guest words are big-endian whatever the host's order is. memcpy is used because the byte
  // offset need not be aligned for a word. The caller must keep `at` + 4 within the bank; there is
  // no check here.
  const rex::be<uint32_t> word = value;
  std::memcpy(bank.data() + at, &word, 4);
}

class SlotTableTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // Both tables are initialised before the reset, which ties the slot table to the wave table
    // where its banks register their sounds. Without that tie a bank has no place for its waves.
    SoundLibWaveTableInit(waves_);
    SoundLibSlotTableInit(slots_);
    ASSERT_EQ(SoundLibSlotTableReset(slots_, waves_), kSoundLibOk);
  }

  // Loads bank bytes into the lowest empty slot; the result, the slot in `slot`.
  uint32_t Load(const std::vector<uint8_t>& bytes, int32_t* slot = nullptr, uint32_t size = 0) {
    // A slot stores the address of the bank it was given, so the blobs are kept until the fixture
    // ends, including those of refused banks. The result is filled with 77 beforehand, so a test
    // can tell that the call wrote it on failure as well. A nonzero `size` claims another length
    // than the bank really has.
    banks_.push_back(std::make_unique<GuestBlob>(bytes));
    rex::GuestLocal<rex::be<int32_t>> out;
    *out = 77;
    const uint32_t code = SoundLibSlotAllocCore(slots_, banks_.back()->address(), out.address(),
                                                size != 0 ? size : banks_.back()->size());
    if (slot != nullptr) *slot = *out;
    return code;
  }
  // The blob is stored before the load runs, so this is also right after a refused bank.
  uint32_t last_bank() const { return banks_.back()->address(); }

  SoundLibSlotTable& table() { return *rex::GuestPtr<SoundLibSlotTable>(slots_); }
  SoundLibWaveTable& registry() { return *rex::GuestPtr<SoundLibWaveTable>(waves_); }
  int InUseWaves() {
    int count = 0;
    for (const SoundLibWave& wave : registry().waves) count += wave.in_use != 0 ? 1 : 0;
    return count;
  }

  GuestBuffer waves_{sizeof(SoundLibWaveTable)};
  GuestBuffer slots_{sizeof(SoundLibSlotTable)};
  std::vector<std::unique_ptr<GuestBlob>> banks_;
};

TEST_F(SlotTableTest, SixtyFourBanksFillTheSlotsInOrderAndAReleasedSlotIsReused) {
  const std::vector<uint8_t> bank = OneSoundBank().Build();
  // Load copies the bytes to a new guest address every time, so these are 64 separate banks with
  // equal contents.
  for (int32_t expected = 0; expected < kSoundSlotCount; ++expected) {
    int32_t slot = -1;
    ASSERT_EQ(Load(bank, &slot), kSoundLibOk);
    EXPECT_EQ(slot, expected);
  }
  int32_t slot = 0;
  EXPECT_EQ(Load(bank, &slot), kSoundLibNoFreeSlot);
  EXPECT_EQ(slot, -1) << "a failed allocation names no slot another bank owns";
  EXPECT_EQ(table().count, 64);

  // With the other 63 slots taken, 5 is the one place left, and the next load has to find it.
  EXPECT_EQ(SoundLibSlotFree(slots_, 5), kSoundLibOk);
  EXPECT_EQ(table().count, 63);
  EXPECT_EQ(Load(bank, &slot), kSoundLibOk);
  EXPECT_EQ(slot, 5);
}

TEST_F(SlotTableTest, ASetUpSlotKnowsTheWaveOfEachSound) {
  // The third sound has no format record, so its wave must have a format address of 0, while the
  // other two point right behind their entry's head.
  BankSound without_format = Sound(10);
  without_format.format.reset();
  const std::vector<uint8_t> bytes =
      SoundBankBuilder().Param(0xABCD0123).Add(Sound(300)).Add(Sound(5000)).Add(without_format).Build();
  int32_t slot = -1;
  ASSERT_EQ(Load(bytes, &slot), kSoundLibOk);
  const uint32_t bank = last_bank();
  const auto& header = *rex::GuestPtr<SoundLibBankHeader>(bank);
  EXPECT_EQ(table().status[slot], kSoundSlotSetUp);
  EXPECT_EQ(table().slots[slot].bank, bank);
  EXPECT_EQ(table().slots[slot].sample_area, bank + header.sample_offset);
  // The budget is charged with the total stated in the bank's head, not with a sum over the
  // sounds.
  EXPECT_EQ(registry().budget, static_cast<int32_t>(header.sample_total));

  for (int32_t sound = 0; sound < 3; ++sound) {
    const int32_t wave_index = SoundLibSlotGetWave(slots_, slot, sound);
    ASSERT_GE(wave_index, 0);
    const SoundLibWave& wave = registry().waves[wave_index];
    const uint32_t entry = bank + SoundBankBuilder::EntryOffset(bytes, sound);
    const auto& record = *rex::GuestPtr<SoundLibSoundEntry>(entry);
    EXPECT_EQ(wave.in_use, 1u);
    EXPECT_EQ(wave.voice_word, 0u);
    EXPECT_EQ(wave.data_length, record.data_length);
    // A sound's data offset counts from the sample area, not from the start of the bank, so both
    // offsets are added.
    EXPECT_EQ(wave.data, bank + header.sample_offset + record.data_offset);
    EXPECT_EQ(wave.format, sound == 2 ? 0u : entry + sizeof(SoundLibSoundEntry)) << "sound " << sound;
    EXPECT_EQ(wave.entry, entry);
    EXPECT_EQ(wave.element, entry + 48);
  }
  // With three sounds, 3 is the first bad index. The error code comes back in the same int32 that
  // otherwise holds the wave index, so a caller has to check the result before using it as one.
  EXPECT_EQ(SoundLibSlotGetWave(slots_, slot, 3), static_cast<int32_t>(kSoundLibBadSound));
  EXPECT_EQ(SoundLibSlotCheckSound(slots_, slot, -1), kSoundLibBadSound);

  rex::GuestLocal<rex::be<uint32_t>> out;
  EXPECT_EQ(SoundLibSlotGetParam(slots_, slot, out.address()), kSoundLibOk);
  EXPECT_EQ(*out, 0xABCD0123u);
  // A lookup in an empty slot still writes its result, here all ones, so the caller does not keep
  // the value of the earlier bank. Slot 64 is one past the last, and a null result address gets a
  // code of its own for the parameter and another for the bank.
  EXPECT_EQ(SoundLibSlotGetParam(slots_, slot + 1, out.address()), kSoundLibSlotEmpty);
  EXPECT_EQ(*out, 0xFFFFFFFFu);
  EXPECT_EQ(SoundLibSlotGetParam(slots_, 64, out.address()), kSoundLibBadSlot);
  EXPECT_EQ(SoundLibSlotGetParam(slots_, slot, 0), kSoundLibNullParam);
  EXPECT_EQ(SoundLibSlotGetBank(slots_, slot, out.address()), kSoundLibOk);
  EXPECT_EQ(*out, bank);
  EXPECT_EQ(SoundLibSlotGetBank(slots_, slot, 0), kSoundLibNullBank);
  EXPECT_EQ(SoundLibSlotGetBank(slots_, -1, out.address()), kSoundLibBadSlot);
  EXPECT_EQ(SoundLibSlotGetBank(slots_, slot + 1, out.address()), kSoundLibSlotEmpty);
}

TEST_F(SlotTableTest, ABankWithoutSoundsLoadsAndHasNoSound) {
  int32_t slot = -1;
  // A sound count of 0 is valid. The bank takes no wave but still pays its stated 4096 bytes, and
  // even sound 0 is out of range.
  ASSERT_EQ(Load(SoundBankBuilder().SampleTotal(4096).Build(), &slot), kSoundLibOk);
  EXPECT_EQ(InUseWaves(), 0);
  EXPECT_EQ(registry().budget, 4096);
  for (const int32_t sound : {0, 1, -1}) EXPECT_EQ(SoundLibSlotCheckSound(slots_, slot, sound), kSoundLibBadSound);
}

TEST_F(SlotTableTest, RefusedBanksLeaveTheSlotEmptyWithALoggedError) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    uint32_t size;  // 0: the bank's own
    uint32_t code;
  };
  // Two sounds let the damage sit in the second entry while the first is intact, so a refusal must
  // not leave a wave behind for the first.
  const std::vector<uint8_t> good = SoundBankBuilder().Add(Sound(100)).Add(Sound(200)).Build();
  const uint32_t entry = SoundBankBuilder::EntryOffset(good, 1);
  const auto size = static_cast<uint32_t>(good.size());
  // The good bank is version 2.1, so changing one version byte is enough to refuse it. A count of
  // 0xFFFFFFFF is -1 when read as signed and would slip past a check of the upper limit alone. The
  // wave offset 0xFFFFFF00 plus the sound's 400 bytes wraps to 0x90 in 32 bits, so comparing the
  // bare sum with the size would accept it.
  const Case cases[] = {
      {"version 2.2", [](auto& b) { b[2] = 2; }, 0, kSoundLibBankVersion},
      {"version 3.1", [](auto& b) { b[1] = 3; }, 0, kSoundLibBankVersion},
      {"marker 1", [](auto& b) { b[0] = 1; }, 0, kSoundLibBankRefused},
      {"shorter than its head", [](auto&) {}, 27, kSoundLibBankRefused},
      {"2049 sounds", [](auto& b) { SetWord(b, 12, 2049); }, 0, kSoundLibBankRefused},
      {"a negative count", [](auto& b) { SetWord(b, 12, 0xFFFFFFFF); }, 0, kSoundLibBankRefused},
      {"an entry table past the end", [=](auto& b) { SetWord(b, 24, size - 4); }, 0, kSoundLibBankRefused},
      {"an entry past the end", [=](auto& b) { SetWord(b, 32, size - 100); }, 0, kSoundLibBankRefused},
      {"a format record past the end", [=](auto& b) { SetWord(b, entry + 188 + 16, 0xFFFF0000); }, 0,
       kSoundLibBankRefused},
      {"wave data past the end", [=](auto& b) { SetWord(b, entry + 20, size); }, 0, kSoundLibBankRefused},
      {"a wave offset past the end", [=](auto& b) { SetWord(b, entry + 24, 0xFFFFFF00); }, 0, kSoundLibBankRefused},
      {"a sample area past the end", [=](auto& b) { SetWord(b, 16, size + 1); }, 0, kSoundLibBankRefused},
      {"a cut bank", [](auto&) {}, size - 1, kSoundLibBankRefused},
  };
  for (const Case& c : cases) {
    // The damage goes into a fresh copy, so a case contains its own change and no earlier one.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    qvr1::testing::LogCapture log;
    // Starting from 0, a valid slot number, shows that the failure itself writes -1.
    int32_t slot = 0;
    EXPECT_EQ(Load(bytes, &slot, c.size), c.code) << c.name;
    EXPECT_EQ(slot, -1) << c.name;
    // Slot 0 can be checked every time, because no earlier case filled it and a load takes the
    // lowest empty slot.
    EXPECT_EQ(table().slots[0].bank, 0u) << c.name;
    EXPECT_EQ(table().status[0], kSoundSlotEmpty) << c.name;
    EXPECT_EQ(table().count, 0) << c.name;
    EXPECT_EQ(InUseWaves(), 0) << c.name;
    EXPECT_EQ(registry().budget, 0) << c.name;
    EXPECT_TRUE(log.ContainsPrefix(fmt::format("the sound bank at 0x{:08X}", last_bank()))) << c.name;
  }
  // Loading the undamaged bytes last shows that the refusals came from the damage, and that they
  // left the tables usable.
  EXPECT_EQ(Load(good), kSoundLibOk) << "the bank itself is good";
}

TEST_F(SlotTableTest, TheSampleBudgetStopsAtItsLimit) {
  int32_t slot = -1;
  // The limit is 0x20000000. After 0x1FFFF000 a bank of 0x1001 would be one byte over and is
  // refused, while 0x1000 lands exactly on the limit and fits.
  ASSERT_EQ(Load(SoundBankBuilder().Add(Sound(10)).SampleTotal(0x1FFFF000).Build(), &slot), kSoundLibOk);
  EXPECT_EQ(Load(SoundBankBuilder().Add(Sound(10)).Add(Sound(10)).SampleTotal(0x1001).Build(), &slot),
            kSoundLibBudgetExceeded);
  // The refused bank has two sounds, so a count of 1 means that both its waves were given back and
  // the first bank's was kept.
  EXPECT_EQ(InUseWaves(), 1) << "the refused bank's waves are free again";
  EXPECT_EQ(registry().budget, 0x1FFFF000);
  EXPECT_EQ(Load(SoundBankBuilder().Add(Sound(10)).SampleTotal(0x1000).Build(), &slot), kSoundLibOk);
  EXPECT_EQ(registry().budget, 0x20000000) << "a bank that reaches the limit exactly fits";

  // Taking off one more than the budget holds reports -1 and leaves it at 0, not below. Negative
  // amounts are refused in both directions, so an add cannot act as a subtraction.
  EXPECT_EQ(SoundLibWaveBudgetSub(waves_, 0x20000001), -1);
  EXPECT_EQ(registry().budget, 0);
  EXPECT_EQ(SoundLibWaveBudgetAdd(waves_, -1), -1);
  EXPECT_EQ(SoundLibWaveBudgetSub(waves_, -1), -1);
}

TEST_F(SlotTableTest, ABankFindingTheWaveTableFullGivesBackTheWavesItTook) {
  rex::GuestLocal<SoundWaveDescriptor> descriptor;
  *descriptor = {4, 0, 0, 4, 0x1000, 0, 0, 0};
  // Waves are handed out in index order from 0. The 4000 taken here leave too few for the bank's
  // 200 sounds, so the load fails on the wave table although a slot is free. The budget stays 0
  // because taking a wave directly does not charge it.
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(SoundLibWaveAlloc(waves_, descriptor.address()), i);
  SoundBankBuilder bank;
  for (int i = 0; i < 200; ++i) bank.Add(Sound(1));
  EXPECT_EQ(Load(bank.Build()), kSoundLibWaveTableFull);
  EXPECT_EQ(InUseWaves(), 4000);
  EXPECT_EQ(registry().budget, 0);
  EXPECT_EQ(SoundLibWaveAlloc(waves_, 0), -1) << "no descriptor, no wave";
}

TEST_F(SlotTableTest, FreeingEmptiesTheSlotAndReturnsItsBudget) {
  int32_t slot = -1;
  ASSERT_EQ(Load(SoundBankBuilder().Add(Sound(10)).SampleTotal(5000).Build(), &slot), kSoundLibOk);
  // Neither an empty slot nor one past the end may change the count, which is why it is checked
  // before the real release.
  EXPECT_EQ(SoundLibSlotFree(slots_, 1), kSoundLibSlotEmpty);
  EXPECT_EQ(SoundLibSlotFree(slots_, 64), kSoundLibBadSlot);
  EXPECT_EQ(table().count, 1);
  EXPECT_EQ(SoundLibSlotFree(slots_, slot), kSoundLibOk);
  // The second release finds the slot empty and stops there, so the count and the budget are not
  // lowered twice.
  EXPECT_EQ(SoundLibSlotFree(slots_, slot), kSoundLibSlotEmpty) << "freeing twice";
  EXPECT_EQ(table().count, 0);
  EXPECT_EQ(registry().budget, 0);
  EXPECT_EQ(InUseWaves(), 0);
  // -1 marks a sound without a wave; 0 would be a valid wave index.
  EXPECT_EQ(table().slots[slot].waves[0], -1);

  ASSERT_EQ(Load(SoundBankBuilder().Add(Sound(10)).SampleTotal(100).Build()), kSoundLibOk);
  ASSERT_EQ(Load(SoundBankBuilder().Add(Sound(10)).SampleTotal(200).Build()), kSoundLibOk);
  // Finishing releases the banks still loaded, here 100 and 200 bytes of budget, and then drops
  // the link to the wave table. A reset without a wave table fails.
  SoundLibSlotTableFinish(slots_);
  EXPECT_EQ(table().count, 0);
  EXPECT_EQ(table().wave_table, 0u);
  EXPECT_EQ(registry().budget, 0);
  EXPECT_EQ(InUseWaves(), 0);
  EXPECT_EQ(SoundLibSlotTableReset(slots_, 0), kSoundLibFailed);
}

TEST_F(SlotTableTest, BankReadersGiveTheirDefaultsWithoutABankOrEntry) {
  BankSound without_format = Sound(4);
  without_format.format.reset();
  const std::vector<uint8_t> bytes = SoundBankBuilder().Add(Sound(4)).Add(without_format).Build();
  // The readers work on a bank address alone, so this bank is not loaded into a slot.
  const GuestBlob bank(bytes);
  // A null bank gives -1 for the marker, version and count, but 0 for the sample offset and total,
  // where 0 cannot be told from a real value.
  EXPECT_EQ(SoundLibBankMarker(0), -1);
  EXPECT_EQ(SoundLibBankVersionMajor(0), -1);
  EXPECT_EQ(SoundLibBankParam(0), 0xFFFFFFFFu);
  EXPECT_EQ(SoundLibBankSoundCount(0), -1);
  EXPECT_EQ(SoundLibBankSampleOffset(0), 0u);
  EXPECT_EQ(SoundLibBankSampleTotal(0), 0u);
  EXPECT_EQ(SoundLibBankVersionMinor(bank.address()), 1);
  // The bank has two sounds, so index 2 is the first one past the end and -1 is below the range;
  // both give address 0.
  EXPECT_EQ(SoundLibBankEntry(bank.address(), 2), 0u);
  EXPECT_EQ(SoundLibBankEntryChecked(bank.address(), -1), 0u);
  EXPECT_EQ(SoundLibBankEntryParams(bank.address(), 0), bank.address() + SoundBankBuilder::EntryOffset(bytes, 0) + 48);
  EXPECT_EQ(SoundLibBankEntryFormat(bank.address(), 1), 0u) << "no format record";
  rex::GuestLocal<rex::be<int32_t>> out;
  *out = 5;
  // The result is set to 5 first, so the 0 read back was written by the call. On failure the
  // marker gives -1, because 0 is a valid marker, while length and offset give 0.
  EXPECT_EQ(SoundLibBankEntryMarker(bank.address(), 1, out.address()), kSoundLibOk);
  EXPECT_EQ(*out, 0);
  EXPECT_EQ(SoundLibBankEntryMarker(bank.address(), 7, out.address()), kSoundLibFailed);
  EXPECT_EQ(*out, -1);
  EXPECT_EQ(SoundLibBankEntryLength(bank.address(), 7, out.address()), kSoundLibFailed);
  EXPECT_EQ(*out, 0);
  *out = 5;
  EXPECT_EQ(SoundLibBankEntryOffset(0, 0, out.address()), kSoundLibFailed);
  EXPECT_EQ(*out, 0);
  // A null result address is reported as a failure even though the entry itself exists.
  EXPECT_EQ(SoundLibBankEntryLength(bank.address(), 0, 0), kSoundLibFailed);
}

}  // namespace
