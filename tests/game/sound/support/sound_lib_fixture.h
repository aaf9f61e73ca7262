// A fixture for tests of the sound library over its own audio engine: the
// library's globals set up as at program start, the library started from
// settings data in guest memory, and shut down at the end of the test if it
// is still running. Allocation hooks that count the blocks the library holds
// and can refuse the n-th allocation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/sound/library/core/sound_lib_state.h"
#include "tests/game/sound/support/guest_blob.h"
#include "tests/game/sound/support/sound_settings_builder.h"
#include "tests/support/files/sound_bank_builder.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

// While it lives, the library allocates through counting hooks.
class CountingAllocations {
 public:
  CountingAllocations();
  ~CountingAllocations();
  CountingAllocations(const CountingAllocations&) = delete;
  CountingAllocations& operator=(const CountingAllocations&) = delete;

  // Allocation number `n` (from 1) fails; 0: none fails.
  void FailAllocation(uint32_t n);
  uint32_t allocations() const;
  // Blocks allocated and not freed.
  uint32_t live() const;
};

class SoundLibTest : public GuestTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the library with the settings; its result.
  uint32_t Start(const SoundSettingsBuilder& settings = SoundSettingsBuilder());
  // Loads a bank into a slot through the library; its result, the slot in `slot`.
  uint32_t LoadBank(const SoundBankBuilder& bank, int32_t* slot = nullptr);

  SoundLibState& state() const { return *SoundLibStateBlock(); }
  SoundManager& manager() const { return *SoundLibManager(); }

 private:
  std::unique_ptr<GuestBlob> settings_;
  std::vector<std::unique_ptr<GuestBlob>> banks_;
};

}  // namespace qvr1::testing
