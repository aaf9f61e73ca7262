// The game's shift register and the save record's seal: the listed values,
// the register that must never lock at 0, and seal then check restoring the
// record, with the stage each damage is caught at.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/scene/flow/records/record_seal.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/services/random_bits.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// The register after `steps` steps from `seed`, as the rule reads: shift left, feed in bit 31 xor bit 4.
uint32_t Advanced(uint32_t seed, int32_t steps) {
  // From 16, bit 4 is set and bit 31 is not, so a 1 is fed in and the result is 33. From 0 the
  // fed-in bit is 0 each time and the register would stay at 0. A step count of 0 or less leaves
  // the seed as it is.
  for (int32_t i = 0; i < steps; ++i) seed = (seed << 1) | (((seed >> 31) ^ (seed >> 4)) & 1);
  return seed;
}

// Seals and checks work on the record in place, so Bytes returns a copy of its content at that
// moment, which later states can be compared with.
class RandomSealTest : public qvr1::testing::SceneTest {
 protected:
  std::vector<uint8_t> Bytes(uint32_t record) const {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(record);
    return {bytes, bytes + kSaveRecordSize};
  }
  // A record of recognisable bytes after the signature.
  uint32_t FilledRecord() {
    const uint32_t record = Block(kSaveRecordSize);
    uint8_t* bytes = rex::GuestPtr<uint8_t>(record);
    // The factor 37 is odd, so the pattern repeats only after 256 bytes and neighbouring bytes
    // differ; a shifted or swapped byte shows up.
    for (uint32_t i = 0; i < kSaveRecordSize; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return record;
  }
};

TEST_F(RandomSealTest, TheRegisterShiftsInBit31XorBit4) {
  struct Case {
    uint32_t seed;
    int32_t steps;
    uint32_t stored;
  };
  // RandomBits returns the new register minus 1, so 1 stepped four times is stored as 16 and
  // returned as 15. The last two rows take no step: 5 stays in the register and 4 is returned.
  const Case cases[] = {{1, 1, 2}, {1, 4, 16}, {16, 1, 33}, {0x80000000, 1, 1}, {5, 0, 5}, {5, -5, 5}};
  for (const Case& c : cases) {
    *gRandomSeed = c.seed;
    EXPECT_EQ(RandomBits(c.steps), c.stored - 1) << c.seed << " by " << c.steps;
    EXPECT_EQ(*gRandomSeed, c.stored) << c.seed << " by " << c.steps;
  }
}

TEST_F(RandomSealTest, AZeroRegisterRestartsInsteadOfLocking) {
  qvr1::testing::LogCapture log;
  *gRandomSeed = 0;
  // With no step the 0 stays and the result wraps round to 0xFFFFFFFF. The restart comes only with
  // the first call that has steps to take.
  EXPECT_EQ(RandomBits(0), 0xFFFFFFFFu) << "no step, no change";
  EXPECT_EQ(*gRandomSeed, 0u);
  EXPECT_EQ(RandomBits(3), Advanced(kRandomSeedStart, 3) - 1);
  EXPECT_TRUE(log.Contains("the random generator's register is 0; it restarts from 0x2545F491"));
}

TEST_F(RandomSealTest, SealThenCheckRestoresTheRecordAndTheGenerator) {
  const uint32_t record = FilledRecord();
  const std::vector<uint8_t> plain = Bytes(record);
  *gRandomSeed = 0x1234567;
  FlowRandomRecordC(record);
  const std::vector<uint8_t> sealed = Bytes(record);
  // The comparison starts at +48 because the seal also writes the signature and the checksums in
  // front of the body, which would differ even if the body were not scrambled.
  EXPECT_NE(std::memcmp(sealed.data() + 48, plain.data() + 48, kSaveRecordSize - 48), 0) << "the body is scrambled";
  EXPECT_EQ(std::memcmp(sealed.data(), "QVR1SAVE", 8), 0);
  // The draws move the register between seal and check. The check still has to succeed, so what it
  // needs comes from the record, and it must then put back the register as these draws left it.
  RandomBits(77);  // draws between seal and check change nothing
  const uint32_t seed = *gRandomSeed;
  EXPECT_EQ(FlowRandomRecordD(record), kSaveCheckValid);
  const std::vector<uint8_t> checked = Bytes(record);
  EXPECT_TRUE(std::equal(checked.begin() + 48, checked.end(), plain.begin() + 48));
  EXPECT_TRUE(std::all_of(checked.begin() + 16, checked.begin() + 48, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(*gRandomSeed, seed);
}

TEST_F(RandomSealTest, EveryChangedByteOfTheSealedPartIsCaught) {
  const uint32_t record = FilledRecord();
  FlowRandomRecordC(record);
  const std::vector<uint8_t> sealed = Bytes(record);
  // The offsets begin at +32, where the range covered by checksum A starts; 47 and 48 lie on
  // either side of the start of the body.
  for (uint32_t at : {32u, 47u, 48u, 100u, 500u, 879u}) {
    // Each round starts again from the sealed copy, since the previous round left one flipped byte
    // behind and its check changed checksum A.
    std::memcpy(rex::GuestPtr(record), sealed.data(), kSaveRecordSize);
    rex::GuestPtr<uint8_t>(record)[at] ^= 0x40;
    const std::vector<uint8_t> damaged = Bytes(record);
    const uint32_t seed = *gRandomSeed;
    EXPECT_EQ(FlowRandomRecordD(record), kSaveCheckSealedSum) << at;
    EXPECT_EQ(*gRandomSeed, seed);
    const std::vector<uint8_t> after = Bytes(record);
    EXPECT_TRUE(std::equal(after.begin() + 32, after.end(), damaged.begin() + 32)) << "only checksum A changed";
  }
}

TEST_F(RandomSealTest, ASignatureOrAPlainSumThatDiffersIsReported) {
  const uint32_t record = FilledRecord();
  FlowRandomRecordC(record);
  const std::vector<uint8_t> sealed = Bytes(record);
  rex::GuestPtr<uint8_t>(record)[0] ^= 1;
  *gRandomSeed = 99;
  EXPECT_EQ(FlowRandomRecordD(record), kSaveCheckSignature);
  EXPECT_EQ(Bytes(record)[20], sealed[20]) << "nothing is unsealed";
  EXPECT_EQ(*gRandomSeed, 99u);
  // A body byte changed with checksum A made to match passes the first sum and fails the second.
  std::memcpy(rex::GuestPtr(record), sealed.data(), kSaveRecordSize);
  rex::GuestPtr<uint8_t>(record)[300] += 1;
  // Checksum A starts at +16 and has 16 bytes, each summing the bytes 16 apart from +32 on. Byte
  // 300 belongs to sum (300 - 32) % 16 = 12, stored at +28, so adding 1 to both keeps the first
  // sum in agreement.
  rex::GuestPtr<uint8_t>(record)[16 + (300 - 32) % 16] += 1;
  EXPECT_EQ(FlowRandomRecordD(record), kSaveCheckPlainSum);
  EXPECT_EQ(*gRandomSeed, 99u);
}

TEST_F(RandomSealTest, IdentityRenewalDrawsItsWordsAndCountsTheSave) {
  const uint32_t record = Block(kSaveRecordSize);
  const uint32_t layout = Block(4 * kSaveLayoutWords);
  // Only the low byte of words 1 to 6 goes into the identity, so 0x101 and 0x102 arrive as 1 and
  // 2.
  const int32_t words[kSaveLayoutWords] = {0, 0x101, 0x102, 3, 4, 5, 6};
  for (uint32_t i = 0; i < kSaveLayoutWords; ++i) rex::Store<int32_t>(layout + 4 * i, words[i]);
  SaveRecordAt(record).identity.save_counter = 6;
  *gRandomSeed = 1;
  FlowRandomRecordB(record, layout);
  const SaveIdentity& id = SaveRecordAt(record).identity;
  // Draws of 4 (+16), 6 (+24), 5 (+20) and 3 (+12) steps, in that order.
  const uint32_t first = Advanced(1, 4), second = Advanced(first, 6), third = Advanced(second, 5);
  EXPECT_EQ(first, 16u);
  EXPECT_EQ(SaveRecordAt(record).random_word, first - 1);
  EXPECT_EQ(id.second_half, static_cast<uint16_t>(second - 1));
  EXPECT_EQ(id.second_a, third - 1);
  EXPECT_EQ(id.second_b, Advanced(third, 3) - 1);
  EXPECT_EQ(std::vector<uint8_t>(id.second, id.second + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(id.save_counter, 7u);
}

}  // namespace
