/*
 * Counts the sound library's allocations through a pair of guest-callable hooks, and drives the
 * library's start, bank loading and shutdown for the tests. The counts are file globals because
 * the hooks are plain functions with no object to reach, so a second CountingAllocations would
 * reset and share the first one's counts.
 */
#include "tests/game/sound/support/sound_lib_fixture.h"

#include "game/sound/library/core/alloc_hooks.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/allocation.h"

namespace {

uint32_t g_allocations = 0;
uint32_t g_live = 0;
uint32_t g_fail_at = 0;

}  // namespace

uint32_t CountingSoundAlloc(uint32_t size) {
  // The count rises before the comparison, so a refused call is counted as well. The number runs
  // from the construction of CountingAllocations, not from the call of FailAllocation: after two
  // allocations, FailAllocation(3) refuses the very next one.
  if (++g_allocations == g_fail_at) return 0;
  const uint32_t block = sdk::crt::malloc(size);
  if (block != 0) ++g_live;
  return block;
}

void CountingSoundFree(uint32_t block) {
  --g_live;
  sdk::crt::free(block);
}

REX_FUNC(CountingSoundAlloc);
REX_FUNC(CountingSoundFree);

namespace qvr1::testing {

CountingAllocations::CountingAllocations() {
  g_allocations = 0;
  g_live = 0;
  g_fail_at = 0;
  *gSoundLibAllocHooks = {rex::GuestAddressOfFunction<&CountingSoundAlloc>(),
                          rex::GuestAddressOfFunction<&CountingSoundFree>()};
}

CountingAllocations::~CountingAllocations() { *gSoundLibAllocHooks = {0, 0}; }

void CountingAllocations::FailAllocation(uint32_t n) { g_fail_at = n; }

uint32_t CountingAllocations::allocations() const { return g_allocations; }

uint32_t CountingAllocations::live() const { return g_live; }

void SoundLibTest::SetUp() {
  GuestTest::SetUp();
  SoundLibStaticInit();
}

void SoundLibTest::TearDown() {
  if (SoundLibStateBlock() != nullptr) {
    EXPECT_EQ(SoundLibShutdown(), kSoundLibOk);
  }
  // The library was started and loaded with addresses inside these blobs, so they are freed only
  // after its shutdown.
  banks_.clear();
  settings_.reset();
  GuestTest::TearDown();
}

uint32_t SoundLibTest::Start(const SoundSettingsBuilder& settings) {
  settings_ = std::make_unique<GuestBlob>(settings.Build());
  return SoundLibInit(settings_->address(), settings_->size());
}

uint32_t SoundLibTest::LoadBank(const SoundBankBuilder& bank, int32_t* slot) {
  banks_.push_back(std::make_unique<GuestBlob>(bank.Build()));
  rex::GuestLocal<rex::be<int32_t>> out;
  const uint32_t code = SoundLibSlotAlloc(banks_.back()->address(), out.address(), banks_.back()->size());
  if (slot != nullptr) *slot = *out;
  return code;
}

}  // namespace qvr1::testing
