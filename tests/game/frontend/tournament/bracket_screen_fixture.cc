#include "tests/game/frontend/tournament/bracket_screen_fixture.h"

#include "game/core/data/prepared_blocks.h"
#include "rex/cpu/registration.h"

namespace {

qvr1::testing::StepRecorder* g_noted_clears = nullptr;

}  // namespace

namespace qvr1::testing {

// The run-once entry of the suite's image files ("TST"): they hold no
// offsets, so preparing one only records it.
void BracketTestPrepare(uint32_t file) { PreparedBlockRecord(file); }

void BracketTestClearDepth(uint32_t /*renderer*/, float depth) {
  if (g_noted_clears != nullptr) g_noted_clears->heard.push_back({"ClearDepthStencil", {depth}});
}

void NoteDepthClearsIn(StepRecorder* recorder) { g_noted_clears = recorder; }

std::vector<uint8_t> BracketTestImages() {
  std::vector<SheetImage> images;
  for (int16_t i = 0; i < 80; ++i) images.push_back({i, 16, 16});
  const uint32_t block = PoolSheet(images);
  std::vector<uint8_t> bytes(rex::GuestPtr<uint8_t>(block), rex::GuestPtr<uint8_t>(block) + PoolBlockSize(block));
  PoolFree(block);
  bytes[0] = '#';
  bytes[1] = 'T';
  bytes[2] = 'S';
  bytes[3] = 'T';
  return bytes;
}

}  // namespace qvr1::testing

using qvr1::testing::BracketTestClearDepth;
using qvr1::testing::BracketTestPrepare;
REX_FUNC(BracketTestPrepare);
REX_FUNC(BracketTestClearDepth);
