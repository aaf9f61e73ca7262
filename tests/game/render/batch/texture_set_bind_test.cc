// Binding an entry of the current texture set: only from a set whose textures
// this run made, only for an index inside [first_index, first_index + count)
// whatever the header and the index hold; anything else binds no texture, and
// a refused set is logged once.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/texture_set.h"
#include "game/platform/renderer/render_texture.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_lists.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

class TextureSetBindTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    texture_ = RenderTextureInit(MemAlloc(sizeof(RenderTexture)));
    RenderTexture& t = *rex::GuestPtr<RenderTexture>(texture_);
    t.desc.width = 16;
    t.desc.height = 16;
    t.texture = 0x55;
  }
  // A set of two entries holding the texture, starting at `first_index`, whose
  // header gives `count` entries; made current.
  uint32_t Set(uint32_t first_index, uint32_t count = 2) {
    constexpr uint32_t kEntries = kTextureSetHeaderSize + 8;
    const uint32_t set = MemAlloc(kEntries + 2 * sizeof(TextureEntry));
    std::fill_n(rex::GuestPtr<uint8_t>(set), kEntries + 2 * sizeof(TextureEntry), uint8_t{0});
    TextureSetHeader& header = *rex::GuestPtr<TextureSetHeader>(set);
    header.count = count;
    header.table_offset = kTextureSetHeaderSize;
    header.first_index = first_index;
    for (uint32_t i = 0; i < 2; ++i) {
      const uint32_t entry = kEntries + i * static_cast<uint32_t>(sizeof(TextureEntry));
      rex::Store<uint32_t>(set + kTextureSetHeaderSize + 4 * i, entry);
      rex::GuestPtr<TextureEntry>(set + entry)->texture = texture_;
    }
    TaskSetCurrentData(set, 0);
    return set;
  }
  // The entry bound by TextureSetBind, or 0.
  uint32_t Bind(int32_t index) {
    SystemWorkAt(work_).texture = BoundTexture{};
    TextureSetBind(work_, 0, index);
    return SystemWorkAt(work_).texture.entry.address();
  }
  static uint32_t Entry(uint32_t set, uint32_t slot) {
    return set + rex::Load<uint32_t>(set + kTextureSetHeaderSize + 4 * slot);
  }

  uint32_t texture_ = 0;
};

TEST_F(TextureSetBindTest, OnlyIndexesInsideTheSetAreBound) {
  struct Case {
    uint32_t first_index;
    int32_t index;
    int32_t slot;  // -1: nothing bound
    uint32_t count = 2;
  };
  const Case cases[] = {
      {0, 0, 0},
      {0, 1, 1},
      {0, 2, -1},  // the count
      {0, 100000, -1},
      {0, INT_MAX, -1},
      {0, -2, -1},
      {0x80000000u, 0, -1},  // the subtraction would overflow 32 bits
      {0x80000000u, INT_MIN, 0},
      {0x80000000u, INT_MIN + 1, 1},
      {0x7FFFFFFFu, INT_MAX, 0},
      {0x7FFFFFFFu, INT_MIN, -1},
      {0xFFFFFFFBu, -4, 1},     // a first index of -5
      {0, 1, -1, 0xFFFFFD02u},  // a negative count, which the package's preparation reads as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first index 0x" << std::hex << c.first_index << ", index " << std::dec
                                    << c.index << ", count " << c.count);
    const uint32_t set = Set(c.first_index, c.count);
    SystemWorkListAddB(work_, set);
    EXPECT_EQ(Bind(c.index), c.slot < 0 ? 0u : Entry(set, static_cast<uint32_t>(c.slot)));
  }
}

TEST_F(TextureSetBindTest, OnlySetsWhoseTexturesThisRunMadeAreBoundAndARefusedSetIsLoggedOnce) {
  struct Case {
    const char* what;
    std::function<void(uint32_t set)> make_known;
    bool bound;
  };
  SystemWork& work = SystemWorkAt(work_);
  const Case cases[] = {
      {"a prepared package or a run-time set", [this](uint32_t set) { SystemWorkListAddB(work_, set); }, true},
      {"the bound built-in package", [&work](uint32_t set) { work.lists.bound_package = set; }, true},
      {"the side bar's copy", [&work](uint32_t set) { work.switches.side_bar_package = set; }, true},
      {"a refused or unprepared package", [](uint32_t) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t set = Set(0);
    c.make_known(set);
    qvr1::testing::LogCapture log;
    EXPECT_EQ(Bind(1) != 0, c.bound);
    EXPECT_EQ(Bind(1) != 0, c.bound);
    const auto lines = log.messages();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("TextureSetBind:"); }),
              c.bound ? 0 : 1);
  }
  const uint32_t set = Set(0);
  SystemWorkListAddB(work_, set);
  rex::Store<uint32_t>(set + 32, 0);
  EXPECT_EQ(Bind(0), 0u) << "an empty slot";
}

}  // namespace
