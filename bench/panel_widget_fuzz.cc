// libFuzzer target for the panel widget over hostile data: the input is eight
// control bytes (kind, side, page, line, the entry to put the cursor on, sub-
// screen B's slot and whether the placement check is there), 60 frames of pad
// words (pressed, repeat, the stick's pressed and repeat), the two sides'
// player records (880 bytes each) and the skill table (categories, kinds,
// card bits), each zero past the input's end. The panel is created over the
// panel tests' sheets, PanelWidgetDraw opens the page and the frames run its
// states and draws; its menu sounds go to a sound driver that never started. The cursor must stay inside the grid, the
// grid's last slot of every row must stay -1, and the words behind the grid must be written only as the panel's own
// globals.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guest_fuzz.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/widgets/panel_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/guest/guest_region.h"

// The loadout rules' placement check as the fuzzer has it: refuses by the skill's low bits.
int32_t PanelFuzzPlacementCheck(int32_t slot, int32_t skill) { return (slot + skill) & 3; }
REX_FUNC(PanelFuzzPlacementCheck);

namespace {

constexpr size_t kControl = 8;
constexpr int kFrames = 60;
constexpr size_t kPadBytes = kFrames * 8;
constexpr size_t kSideBytes = kSaveRecordSize;
constexpr size_t kTableBytes = kSkillTableEntries * sizeof(SkillRecord);
constexpr size_t kMaxInput = kControl + kPadBytes + 2 * kSideBytes + kTableBytes;

// The panel tests' fixture, set up once: the sheets, the skill table, the
// player records and the created panel; the loader has request pools but no
// archive, so a card asked for is refused.
class PanelFuzzStage : public qvr1::testing::PanelTest {
 public:
  PanelFuzzStage() {
    SetUp();
    system_work_.emplace(sizeof(SystemWork));
    *gSystemWork = system_work_->address();
    pools_.emplace();
    std::memset(gPanelGrid.get(), 0xFF, sizeof(*gPanelGrid));  // no page filled yet: every slot empty
  }
  void TestBody() override {}
  // The menu sounds play on a system work block whose sound driver was never started, as in the screen fuzzers: a
  // sound finds its slot not ready and does nothing. Nothing here reads a sound, and a started driver, ticked every
  // frame, was most of each input.
  bool StartsSound() const override { return false; }

  // Copies `size` bytes of the input from `at` into guest memory at `address`, zeros after them.
  static void Fill(uint32_t address, size_t bytes, const uint8_t* data, size_t size, size_t at) {
    const size_t n = at < size ? std::min(bytes, size - at) : 0;
    uint8_t* to = rex::GuestPtr<uint8_t>(address);
    if (n != 0) std::memcpy(to, data + at, n);
    std::memset(to + n, 0, bytes - n);
  }
  uint32_t side(int32_t s) const { return (*HubPlayerRecords)[s]; }
  uint32_t table() const { return *gSkillTable; }
  void Run(const uint8_t* data, size_t size) {
    recorder_.heard.clear();
    PanelWidgetEnd();
    TaskRunAll();
    Create();
    const uint8_t* control = data;
    Fill(side(0), kSideBytes, data, size, kControl + kPadBytes);
    Fill(side(1), kSideBytes, data, size, kControl + kPadBytes + kSideBytes);
    Fill(table(), kTableBytes, data, size, kControl + kPadBytes + 2 * kSideBytes);
    *ScreenBSlotCursor = static_cast<int8_t>(control[6]);
    *gPanelPlacementCheck = (control[7] & 1) != 0 ? rex::GuestAddressOfFunction<&PanelFuzzPlacementCheck>() : 0;
    const int16_t entry = static_cast<int16_t>(control[4] << 8 | control[5]);
    PanelWidgetDraw(control[0] % 5, static_cast<int8_t>(control[1]) % 3, static_cast<int8_t>(control[2]) % 7,
                    static_cast<int8_t>(control[3]) % 10, entry);
    Check();
    for (int f = 0; f < kFrames; ++f) {
      const uint8_t* words = data + kControl + 8 * static_cast<size_t>(f);
      const bool present = kControl + 8 * static_cast<size_t>(f + 1) <= size;
      const auto word = [&](int i) {
        return present ? static_cast<uint16_t>(words[2 * i] << 8 | words[2 * i + 1]) : 0;
      };
      *gPanelResult = -1;  // the owner acts on every answer
      FrameWith(word(0), word(1), word(2), word(3), 0);
      Check();
    }
  }

 private:
  static void Check() {
    if (*gPanelGridRow < 0 || *gPanelGridRow >= kPanelGridRows) __builtin_trap();
    if (*gPanelGridColumn < 0 || *gPanelGridColumn >= kPanelGridSlots - 1) __builtin_trap();
    for (int32_t r = 0; r < kPanelGridRows; ++r) {
      if ((*gPanelGrid)[r][kPanelGridSlots - 1] != kPanelEntryEnd) __builtin_trap();
    }
    if (*gPanelPage < 0 || *gPanelPage > 5) __builtin_trap();
  }

  std::optional<qvr1::testing::GuestRegion> system_work_;
  std::optional<qvr1::testing::LoaderPools> pools_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<PanelFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControl || size > kMaxInput) return 0;
  GuestFuzzHarness<PanelFuzzStage>()->Run(data, size);
  return 0;
}
