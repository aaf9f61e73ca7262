// The message window driven frame by frame with pad presses, as the device
// received its drawings: opening, the image at full openness, closing on the
// confirm button, the two-way choice, and the records it must not change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/model/constants.h"
#include "game/model/message/message_window.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/work/system_work_lists.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

std::vector<uint32_t>& NotifyCalls() {
  static std::vector<uint32_t> calls;
  return calls;
}

}  // namespace

void MessageTestChoiceNotify(uint32_t record) { NotifyCalls().push_back(record); }
REX_FUNC(MessageTestChoiceNotify);

namespace qvr1::testing {
namespace {

constexpr uint16_t kConfirm = kMessageConfirmButton;
constexpr size_t kBoxDraws = 3;     // dimming, box, frame
constexpr size_t kImageDraws = 4;   // and the image
constexpr size_t kPromptDraws = 7;  // and the choice box, its labels and the shade
constexpr int kFramesToOpen = 8;    // 1.0 / kMessageFadeStep
constexpr uint16_t kTextureWidth = 256;
constexpr uint16_t kTextureHeight = 128;

struct Extent {
  float left, top, right, bottom;
  bool operator==(const Extent&) const = default;
};
Extent ExtentOf(const std::vector<DrawnVertex>& vertices) {
  Extent e{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (const DrawnVertex& v : vertices) {
    e = {std::min(e.left, v.x), std::min(e.top, v.y), std::max(e.right, v.x), std::max(e.bottom, v.y)};
  }
  return e;
}

class MessageWindowTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    NotifyCalls().clear();
    record_ = MemAlloc(sizeof(MessageRecord));
    ScreenMessageInit(record_);
    for (int32_t player = 0; player < 4; ++player) gPadBlock->player_map[player] = player;
    // A texture set of one entry, registered as a prepared package is: a 200 x
    // 50 image in a 256 x 128 texture.
    set_ = MemAlloc(kTextureSetHeaderSize + 4 + sizeof(TextureEntry));
    std::fill_n(rex::GuestPtr(set_), kTextureSetHeaderSize + 4 + sizeof(TextureEntry), uint8_t{0});
    auto& header = *rex::GuestPtr<TextureSetHeader>(set_);
    header.count = 1;
    header.table_offset = kTextureSetHeaderSize;
    rex::Store<uint32_t>(set_ + kTextureSetHeaderSize, kTextureSetHeaderSize + 4);
    Entry() = TextureEntry{};
    Entry().width = 200;
    Entry().height = 50;
    Entry().draw_width = kTextureWidth;
    Entry().draw_height = kTextureHeight;
    rex::GuestLocal<SharedRef> texture;
    rex::GuestCall(rex::GuestVirtualFunction(renderer_, kRenderSlotCreateTexture), texture.address(), renderer_, 0u,
                   uint32_t{kTextureWidth}, uint32_t{kTextureHeight}, 0u, 0u);
    Entry().texture = texture->object;
    texture_control_ = texture->control;
    SystemWorkListAddB(work_, set_);
  }
  void TearDown() override {
    StdSharedRelease(texture_control_);
    BatchTest::TearDown();
  }

  MessageRecord& Record() { return *rex::GuestPtr<MessageRecord>(record_); }
  TextureEntry& Entry() { return *rex::GuestPtr<TextureEntry>(set_ + kTextureSetHeaderSize + 4); }
  void Open(uint32_t flags, uint32_t mask) { MessageRecordSet(record_, set_, 0, 0, flags, mask); }

  // One frame with the words given to one player's pad (cleared after); the frame's draws.
  std::vector<DrawnBatch> Frame(uint16_t pressed = 0, uint32_t player = 0, uint16_t repeat = 0,
                                uint16_t stick_repeat = 0) {
    PadRecord& pad = gPadBlock->records[player];
    pad.pressed = pressed;
    pad.repeat = repeat;
    pad.stick_repeat = stick_repeat;
    ScreenMessageDraw(record_);
    pad.pressed = 0;
    pad.repeat = 0;
    pad.stick_repeat = 0;
    return TakeDrawnBatches();
  }
  void OpenFully(uint32_t flags, uint32_t mask) {
    Open(flags, mask);
    for (int i = 0; i < kFramesToOpen; ++i) Frame();
    ASSERT_EQ(Record().state, kMessageOpen);
  }

  uint32_t record_ = 0;
  uint32_t set_ = 0;
  uint32_t texture_control_ = 0;
};

TEST_F(MessageWindowTest, OpensFrameByFrameShowsItsImageAndClosesOnTheConfirmButton) {
  Open(kMessageDim | 0x2, 0x1);
  for (int frame = 1; frame < kFramesToOpen; ++frame) {
    // The confirm button does nothing while the window opens.
    EXPECT_EQ(Frame(frame == 3 ? kConfirm : 0).size(), kBoxDraws) << frame;
    EXPECT_EQ(Record().openness, frame * model::kMessageFadeStep);
    EXPECT_EQ(Record().state, kMessageOpening);
  }
  const std::vector<DrawnBatch> opened = Frame();
  EXPECT_EQ(Record().openness, 1.0f);
  EXPECT_EQ(Record().state, kMessageOpen);
  ASSERT_EQ(opened.size(), kImageDraws) << "the frame that opens it fully draws the image";
  // The dimming covers the screen; the box is centred 23 units above the screen's centre.
  EXPECT_EQ(ExtentOf(opened[0].vertices), (Extent{0.0f, 0.0f, kFrameWidth, kFrameHeight}));
  EXPECT_EQ(ExtentOf(opened[1].vertices), (Extent{80.0f, 161.0f, 560.0f, 273.0f}));
  // Three copies of the 424 x 70 image: in place, one unit higher, one unit lower.
  const std::vector<DrawnVertex>& image = opened[3].vertices;
  ASSERT_EQ(image.size(), 18u);
  EXPECT_EQ(ExtentOf({image.begin(), image.begin() + 6}), (Extent{107.5f, 181.5f, 532.0f, 252.0f}));
  EXPECT_EQ(ExtentOf({image.begin() + 6, image.begin() + 12}), (Extent{107.5f, 180.5f, 532.0f, 251.0f}));
  EXPECT_EQ(ExtentOf({image.begin() + 12, image.end()}), (Extent{107.5f, 182.5f, 532.0f, 253.0f}));

  EXPECT_EQ(Frame(kConfirm, 1).size(), kImageDraws) << "player 1 is not in the mask";
  EXPECT_EQ(Record().state, kMessageOpen);
  Record().choice = 1;
  EXPECT_EQ(Frame(kConfirm).size(), kImageDraws) << "still drawn fully in the frame it starts closing";
  EXPECT_EQ(Record().state, kMessageClosing);
  for (int frame = 1; frame < kFramesToOpen; ++frame) {
    EXPECT_EQ(Frame().size(), kBoxDraws) << frame;
    EXPECT_EQ(Record().openness, 1.0f - frame * model::kMessageFadeStep);
  }
  EXPECT_TRUE(Frame().empty()) << "the frame that closes it draws nothing";
  EXPECT_EQ(Record().state, kMessageIdle);
  EXPECT_EQ(Record().image.address(), 0u);
  EXPECT_EQ(Record().image_index, 0);
  EXPECT_EQ(Record().choice, 1) << "the choice stays for the caller";
  EXPECT_EQ(MessageRecordActive(record_), 0);
  EXPECT_TRUE(Frame(kConfirm).empty());
}

TEST_F(MessageWindowTest, OnlyTheClosingFlagsLetTheConfirmButtonClose) {
  struct Case {
    uint32_t flags;
    int32_t state;
  };
  const Case cases[] = {{kMessageDim, kMessageOpen}, {0, kMessageOpen}, {0x2, kMessageClosing}, {0x4, kMessageClosing}};
  for (const Case& c : cases) {
    OpenFully(c.flags, 0x1);
    Frame(kConfirm);
    EXPECT_EQ(Record().state, c.state) << c.flags;
  }
}

TEST_F(MessageWindowTest, ThePromptTogglesOnOneDirectionAloneAndTellsItsRoutine) {
  const uint32_t notify = rex::GuestAddressOfFunction<&MessageTestChoiceNotify>();
  Record().choice_width = 99;
  OpenFully(kMessagePrompt, 0x2);
  MessageRecordInit(record_, set_, 0, notify);
  struct Case {
    uint16_t repeat, stick_repeat;
    int32_t choice;
    size_t notified;
  };
  const Case cases[] = {
      {0x10, 0, 1, 1}, {0x50, 0, 1, 1}, {0x40, 0, 0, 2}, {0, 0x10, 1, 3}, {0x10, 0x40, 1, 3}, {0x20, 0, 1, 3},
  };
  for (const Case& c : cases) {
    const std::vector<DrawnBatch> drawn = Frame(0, 1, c.repeat, c.stick_repeat);
    EXPECT_EQ(Record().choice, c.choice) << c.repeat << " " << c.stick_repeat;
    EXPECT_EQ(NotifyCalls().size(), c.notified);
    ASSERT_EQ(drawn.size(), kPromptDraws);
    // The box hangs from the window's bottom edge (y 273), a 23-unit row for each item. The shade covers
    // the row of the item not chosen, so the chosen one stands bright: for 0, the upper item, the row below
    // the box's middle line (y 296); for 1 the row above it.
    const Extent shade = ExtentOf(drawn[6].vertices);
    EXPECT_EQ(shade, (Extent{300.0f, c.choice == 0 ? 296.0f : 273.0f, 340.0f, c.choice == 0 ? 319.0f : 296.0f}));
    EXPECT_EQ(ExtentOf(drawn[4].vertices), (Extent{300.0f, 273.0f, 340.0f, 319.0f}));
  }
  EXPECT_EQ(NotifyCalls().front(), record_);
}

TEST_F(MessageWindowTest, ChoiceLabelsAreAsWideAsTheConsoleLanguageNeeds) {
  const uint32_t saved = FLAGS_user_language_storage_();
  const std::pair<uint32_t, int32_t> cases[] = {{1, 40}, {3, 48}, {4, 40}, {5, 36}, {6, 32}, {12, 40}};
  for (const auto& [language, width] : cases) {
    FLAGS_user_language_storage_() = language;
    MessageRecordInit(record_, set_, 0, 0);
    EXPECT_EQ(Record().choice_width, width) << language;
  }
  FLAGS_user_language_storage_() = saved;
  OpenFully(kMessagePrompt, 0x1);
  const std::vector<DrawnBatch> drawn = Frame();
  ASSERT_EQ(drawn.size(), kPromptDraws);
  EXPECT_EQ(ExtentOf({drawn[5].vertices.begin(), drawn[5].vertices.begin() + 6}),
            (Extent{299.5f, 272.5f, 340.0f, 319.0f}))
      << "40 x 46 labels (language 12) centred on the box's middle line";
  // The depth test passes a draw at the depth of what lies under it or nearer:
  // labels deeper than the box would be hidden by it.
  const float box_depth = drawn[4].vertices[0].z;
  for (const DrawnVertex& v : drawn[5].vertices) EXPECT_LE(v.z, box_depth) << "a label lies behind the box";
}

TEST_F(MessageWindowTest, ResetHidesAtOnceAndASecondOpenRestarts) {
  // A window of mask 0 reads no pad: only its caller's reset closes it.
  OpenFully(0x2, 0);
  for (uint32_t player = 0; player < 4; ++player) {
    Frame(kConfirm, player);
    EXPECT_EQ(Record().state, kMessageOpen) << player;
  }
  MessageRecordReset(record_);
  OpenFully(0x2, 0x1);
  MessageRecordInit(record_, set_, 0, 0x1234);
  Record().choice = 1;
  Open(0x2, 0x1);
  EXPECT_EQ(Record().openness, 0.0f);
  EXPECT_EQ(Record().choice, 0);
  EXPECT_EQ(Record().choice_image.address(), set_) << "the prompt set up before stays";
  Record().choice = 1;
  MessageRecordReset(record_);
  EXPECT_EQ(Record().state, kMessageIdle);
  EXPECT_EQ(Record().image.address(), 0u);
  EXPECT_EQ(Record().choice_image.address(), 0u);
  EXPECT_EQ(Record().choice, 1);
  EXPECT_EQ(Record().choice_notify, 0x1234u);
  EXPECT_EQ(MessageRecordActive(record_), 0);
  EXPECT_TRUE(Frame().empty());
}

TEST_F(MessageWindowTest, MendedCases) {
  // A window without an image is refused.
  {
    LogCapture log;
    MessageRecordSet(record_, 0, 0, 0, 0x2, 0x1);
    EXPECT_EQ(Record().state, kMessageIdle);
    EXPECT_TRUE(log.ContainsPrefix("MessageRecordSet: a message window without an image"));
  }
  // The image is drawn at its own size; the loaded set's entry keeps its sizes.
  OpenFully(0x2, 0x1);
  const std::vector<DrawnBatch> drawn = Frame();
  ASSERT_EQ(drawn.size(), kImageDraws);
  const DrawnVertex& far_corner = drawn[3].vertices[5];
  EXPECT_FLOAT_EQ(far_corner.u, 424.0f / kTextureWidth);
  EXPECT_FLOAT_EQ(far_corner.v, 70.0f / kTextureHeight);
  EXPECT_EQ(Entry().width, 200);
  EXPECT_EQ(Entry().height, 50);
  EXPECT_EQ(Entry().draw_width, kTextureWidth);
  EXPECT_EQ(Entry().draw_height, kTextureHeight);
  EXPECT_EQ(SystemWorkAt(work_).texture.entry.address(), set_ + kTextureSetHeaderSize + 4);
}

}  // namespace
}  // namespace qvr1::testing
