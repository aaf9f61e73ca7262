/*
 * Renews, seals and unseals a save record in place, with all draws taken from the one generator
 * behind gRandomSeed. Renewal has to come before sealing, because both checksums and the scramble
 * cover the identity. Unsealing undoes the sealing steps in reverse and uses up the stored sums as
 * it checks them.
 */
#include "game/scene/flow/records/record_seal.h"

#include <algorithm>
#include <cstring>

#include "game/scene/flow/constants.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kScrambledBytes = kSaveRecordSize - kSaveScrambledFirst;  // 848
constexpr uint32_t kBodyBytes = kSaveRecordSize - kSaveBodyFirst;            // 832
constexpr uint32_t kChecksumA = 16;

int32_t LayoutWord(uint32_t layout, uint32_t index) { return rex::Load<int32_t>(layout + 4 * index); }
int32_t LayoutSteps(uint32_t layout, uint32_t index) { return LayoutWord(layout, index) & 31; }

// The draw that scrambles the byte after the plain byte `previous`.
uint8_t ScrambleDraw(uint8_t previous) {
  return static_cast<uint8_t>(RandomBits(static_cast<int32_t>((previous & kSealStepMask) + 1)));
}

}  // namespace

void FlowRandomRecordB(uint32_t record, uint32_t layout) {
  SaveRecord& r = SaveRecordAt(record);
  r.random_word = RandomBits(LayoutSteps(layout, 4));
  for (uint32_t i = 0; i < 6; ++i) r.identity.second[i] = static_cast<uint8_t>(LayoutWord(layout, i + 1));
  r.identity.second_half = static_cast<uint16_t>(RandomBits(LayoutSteps(layout, 6)));
  r.identity.second_a = RandomBits(LayoutSteps(layout, 5));
  r.identity.second_b = RandomBits(LayoutSteps(layout, 3));
  r.identity.save_counter = r.identity.save_counter + 1;
}

void FlowRandomRecordC(uint32_t record) {
  uint8_t* bytes = rex::GuestPtr<uint8_t>(record);
  SaveRecord& r = SaveRecordAt(record);
  std::ranges::copy(kSaveSignature, r.signature);
  // Unsealing starts the generator from this word and repeats the warm-up, so an extra draw
  // between here and the scramble would put the two streams out of step.
  r.seal_seed = RandomBits(32) + 1;
  std::memset(bytes + kChecksumA, 0, 2 * kSaveChecksumBytes);
  // Body bytes +48, +64 and so on add to the sum at +32, modulo 256. The sums get scrambled too,
  // so they must be complete first.
  for (uint32_t k = 0; k < kBodyBytes; ++k) bytes[kSaveScrambledFirst + k % 16] += bytes[kSaveBodyFirst + k];
  RandomBits(kSealWarmUpSteps);
  uint8_t previous = 0;
  for (uint32_t k = 0; k < kScrambledBytes; ++k) {
    uint8_t& byte = bytes[kSaveScrambledFirst + k];
    const uint8_t plain = byte;
    // With plain 10, previous 7 and a draw of 200 the stored byte is 203; unsealing computes 203 -
    // 200 + 7 = 10.
    byte = static_cast<uint8_t>(plain - previous + ScrambleDraw(previous));
    bytes[kChecksumA + k % 16] += byte;
    previous = plain;
  }
}

int32_t FlowRandomRecordD(uint32_t record) {
  uint8_t* bytes = rex::GuestPtr<uint8_t>(record);
  if (std::strncmp(reinterpret_cast<const char*>(bytes), kSaveSignature.data(), kSaveSignature.size()) != 0) {
    return kSaveCheckSignature;
  }
  // Has to run before the unscrambling, since these sums cover the scrambled bytes; an intact
  // record leaves sixteen zeros.
  for (uint32_t k = 0; k < kScrambledBytes; ++k) bytes[kChecksumA + k % 16] -= bytes[kSaveScrambledFirst + k];
  const auto zero = [](const uint8_t* first) {
    return std::all_of(first, first + kSaveChecksumBytes, [](uint8_t b) { return b == 0; });
  };
  if (!zero(bytes + kChecksumA)) return kSaveCheckSealedSum;
  const uint32_t kept = *gRandomSeed;
  *gRandomSeed = SaveRecordAt(record).seal_seed;
  RandomBits(kSealWarmUpSteps);
  uint8_t previous = 0;
  for (uint32_t k = 0; k < kScrambledBytes; ++k) {
    uint8_t& byte = bytes[kSaveScrambledFirst + k];
    const uint8_t plain = static_cast<uint8_t>(byte - ScrambleDraw(previous) + previous);
    byte = plain;
    previous = plain;
    // The first 16 plain bytes are the stored body sums; from k = 16 (+48) on, each plain byte is
    // taken off its already decoded sum.
    if (k >= kSaveChecksumBytes) bytes[kSaveScrambledFirst + (k - kSaveChecksumBytes) % 16] -= plain;
  }
  *gRandomSeed = kept;
  return zero(bytes + kSaveScrambledFirst) ? kSaveCheckValid : kSaveCheckPlainSum;
}

REX_FUNC(FlowRandomRecordB);
REX_FUNC(FlowRandomRecordC);
REX_FUNC(FlowRandomRecordD);
