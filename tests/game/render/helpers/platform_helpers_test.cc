/*
 * Checks the thin helpers between the render core and the platform renderer. The fixture builds a
 * renderer in guest memory whose operation table points at recording doubles, so each helper runs
 * its real dispatch and leaves an entry in Calls. Tests compare the whole list, which makes an
 * extra, missing or reordered call fail. Queries are answered from scratch memory that the fixture
 * fills in, and the work block passed in is deliberately not the one in gSystemWork, so a helper
 * that used the global in its place would be noticed.
 */
#include "game/render/helpers/platform_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"

namespace {

// What the renderer double and the texture double were asked, in order.
struct RendererCall {
  std::string name;
  std::vector<uint32_t> words;
  // Filled in by the parameter operation alone; the other calls leave it at 0, so it compares
  // equal there.
  float value = 0.0f;
  bool operator==(const RendererCall&) const = default;
};

std::vector<RendererCall>& Calls() {
  static std::vector<RendererCall> calls;
  return calls;
}

// Guest addresses the doubles answer with, set by the fixture.
uint32_t g_record_a = 0;
// Each record address leads to a word that holds a texture's address; the queries return that
// word, not the record's address.
uint32_t g_record_b = 0;
uint32_t g_description = 0;

}  // namespace

// The renderer double's operations and the texture double's description.
void HelperRecSetTexture(uint32_t renderer, uint32_t texture, uint32_t stage) {
  Calls().push_back({"RenderSetTexture", {renderer, texture, stage}});
}
void HelperRecSetPair(uint32_t renderer, int32_t a, int32_t b) {
  // Signed arguments are kept by their bits, so -2 is recorded as 0xFFFFFFFE.
  Calls().push_back({"RenderSetPair", {renderer, static_cast<uint32_t>(a), static_cast<uint32_t>(b)}});
}
uint32_t HelperRecRecordA(uint32_t renderer) {
  Calls().push_back({"RenderQueryRecordA", {renderer}});
  return g_record_a;
}
uint32_t HelperRecRecordB(uint32_t renderer) {
  Calls().push_back({"RenderQueryRecordB", {renderer}});
  return g_record_b;
}
void HelperRecParamOp(uint32_t renderer, uint32_t first, uint32_t second, float value) {
  Calls().push_back({"RenderParamOp", {renderer, first, second}, value});
}
uint32_t HelperRecTextureDesc(uint32_t texture) {
  Calls().push_back({"TextureGetDesc", {texture}});
  return g_description;
}
REX_FUNC(HelperRecSetTexture);
REX_FUNC(HelperRecSetPair);
REX_FUNC(HelperRecRecordA);
REX_FUNC(HelperRecRecordB);
REX_FUNC(HelperRecParamOp);
REX_FUNC(HelperRecTextureDesc);

namespace {

constexpr uint32_t kTableBytes = kRenderSlotCount * 4;
constexpr uint32_t kWorkBytes = 2048;  // the fields up to the bound package
// The scratch holds record A at 0, record B at 8, the description at 16, the texture with its
// table at 48 and the other texture at 64. The copy test uses 128 to 191 as its source and 192 to
// 255 as its destination, so the block is full to the last byte.
constexpr uint32_t kHelperScratchBytes = 256;

// A renderer double whose table holds the texture binding, a work block handle
// that is not gSystemWork, and records the doubles answer with.
class PlatformHelpersTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    Calls().clear();
    // One word for the object itself, which points at the table directly behind it.
    renderer_.emplace(4 + kTableBytes);
    work_.emplace(kWorkBytes);
    scratch_.emplace(kHelperScratchBytes);
    const uint32_t table = renderer() + 4;
    // Slots that are not filled in below stay 0, so they lead to no double.
    std::fill_n(rex::GuestPtr(renderer()), 4 + kTableBytes, uint8_t{0});
    rex::Store(renderer(), table);
    rex::Store(table + kRenderSlotSetTexture * 4, rex::GuestAddressOfFunction<&HelperRecSetTexture>());
    rex::Store(table + kRenderSlotSetFinalPassArgs * 4, rex::GuestAddressOfFunction<&HelperRecSetPair>());
    rex::Store(table + kRenderSlotGetCurrentColorTarget * 4, rex::GuestAddressOfFunction<&HelperRecRecordA>());
    rex::Store(table + kRenderSlotOtherFrameSlot * 4, rex::GuestAddressOfFunction<&HelperRecRecordB>());
    rex::Store(table + kRenderSlotSetGamma * 4, rex::GuestAddressOfFunction<&HelperRecParamOp>());
    gSystem->renderer.object = renderer();
    *gSystemWork = 0x7000DEAD;  // only ever a handle
    // A pattern that is neither 0 nor part of a description, so that bytes a helper did not write
    // can be told from bytes it cleared.
    std::fill_n(rex::GuestPtr(work()), kWorkBytes, uint8_t{0xEE});
    std::fill_n(rex::GuestPtr(scratch()), kHelperScratchBytes, uint8_t{0});
    g_record_a = scratch();
    g_record_b = scratch() + 8;
    g_description = scratch() + 16;  // 32 bytes
    texture_ = scratch() + 48;       // its table (two words) follows it
    other_texture_ = scratch() + 64;
    // The texture's first word points at its own table at offset 52, where the description
    // operation is entered.
    rex::Store(texture_, texture_ + 4);
    rex::Store(texture_ + 4 + 4 * kTextureGetDesc, rex::GuestAddressOfFunction<&HelperRecTextureDesc>());
    rex::Store(g_record_a, texture_);
    // The other texture gets no table, since the tests only compare its address.
    rex::Store(g_record_b, other_texture_);
  }
  // The blocks lie on the guest stack, so they are released in the reverse of the order in which
  // SetUp took them.
  void TearDown() override {
    scratch_.reset();
    work_.reset();
    renderer_.reset();
    GuestTest::TearDown();
  }

  uint32_t renderer() const { return renderer_->address(); }
  uint32_t work() const { return work_->address(); }
  uint32_t scratch() const { return scratch_->address(); }
  uint32_t texture_ = 0;
  uint32_t other_texture_ = 0;

 private:
  std::optional<rex::GuestStackAllocation> renderer_;
  std::optional<rex::GuestStackAllocation> work_;
  std::optional<rex::GuestStackAllocation> scratch_;
};

TEST_F(PlatformHelpersTest, PairAndParameterCallsReachTheRendererUnchanged) {
  // This form takes no work block; the next one does, and both have to end in the same renderer
  // operation.
  RenderSetPlatformPair(0, 0);
  RenderWorkSetPlatformPair(work(), 3, -2);
  RenderCallPlatformOp(work(), 7, 9, 0.25f);
  const std::vector<RendererCall> expected = {
      {"RenderSetPair", {renderer(), 0, 0}},
      {"RenderSetPair", {renderer(), 3, static_cast<uint32_t>(-2)}},
      {"RenderParamOp", {renderer(), 7, 9}, 0.25f},
  };
  EXPECT_EQ(Calls(), expected);
}

TEST_F(PlatformHelpersTest, QueriedWordsAreTheFirstWordsOfTheRenderersRecords) {
  // Without a work block and with one, the query leads to record A; the B query leads to the other
  // record.
  EXPECT_EQ(RenderQueryPlatformWord(), texture_);
  EXPECT_EQ(RenderWorkQueryPlatformWord(work()), texture_);
  EXPECT_EQ(RenderQueryPlatformWordB(work()), other_texture_);
}

TEST_F(PlatformHelpersTest, CopyPlatformRecordBindsStageZeroAndCopiesTheDescriptionWithAZeroEntry) {
  // The bytes run from 1 to 28, so none is 0 and a shifted or shortened copy shows up at the first
  // wrong byte.
  for (uint32_t i = 0; i < 28; ++i) rex::Store<uint8_t>(g_description + i, static_cast<uint8_t>(i + 1));
  rex::Store<uint32_t>(g_description + 28, 0xBADBADu);  // past the description: never copied
  RenderCopyPlatformRecord(work(), texture_);
  const std::vector<RendererCall> expected = {
      {"RenderSetTexture", {renderer(), texture_, 0}},
      {"TextureGetDesc", {texture_}},
  };
  EXPECT_EQ(Calls(), expected);
  const uint32_t bound = rex::GuestAddressOf(&SystemWorkAt(work()).texture);
  for (uint32_t i = 0; i < 28; ++i) EXPECT_EQ(rex::Load<uint8_t>(bound + i), i + 1) << i;
  // The bound record is 32 bytes: 28 of description and this word, which the helper itself sets to
  // 0. The 0xEE on either side shows that nothing outside it was written.
  EXPECT_EQ(SystemWorkAt(work()).texture.entry, 0u);
  EXPECT_EQ(rex::Load<uint8_t>(bound - 1), 0xEE);
  EXPECT_EQ(rex::Load<uint8_t>(bound + 32), 0xEE);
}

TEST_F(PlatformHelpersTest, CopyPlatformRecordOfANullTextureUnbindsAndClearsTheRecord) {
  RenderCopyPlatformRecord(work(), 0);
  // A null texture is still bound, to clear the stage, but it is not asked for a description.
  const std::vector<RendererCall> expected = {{"RenderSetTexture", {renderer(), 0, 0}}};
  EXPECT_EQ(Calls(), expected);
  const uint32_t bound = rex::GuestAddressOf(&SystemWorkAt(work()).texture);
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(rex::Load<uint8_t>(bound + i), 0) << i;
}

TEST_F(PlatformHelpersTest, BoundPackIsTheWordAt1188) {
  SystemWorkAt(work()).lists.bound_package = 0x40001234;
  EXPECT_EQ(RenderGetBoundPack(work()), 0x40001234u);
}

TEST_F(PlatformHelpersTest, CopiesMoveExactlyTheirCount) {
  // `n` is in the units of the function under test and `bytes` is what has to arrive: VecCopyN
  // counts 16-byte vectors, so 3 of them are 48 bytes, while CopyBytes counts single bytes.
  struct Case {
    void (*copy)(uint32_t, uint32_t, uint32_t);
    uint32_t n;
    uint32_t bytes;
  };
  const Case cases[] = {{&VecCopyN, 0, 0}, {&VecCopyN, 3, 48}, {&CopyBytes, 0, 0}, {&CopyBytes, 5, 5}};
  const uint32_t src = scratch() + 128;
  const uint32_t dst = scratch() + 192;
  // Source bytes run from 0x80 to 0xBF, so none can be mistaken for the zeroes of the destination.
  for (uint32_t i = 0; i < 64; ++i) rex::Store<uint8_t>(src + i, static_cast<uint8_t>(0x80 + i));
  for (const Case& c : cases) {
    // Cleared for each case, or the 48 bytes of an earlier copy would hide what a later one left
    // out.
    std::fill_n(rex::GuestPtr(dst), 64, uint8_t{0});
    c.copy(dst, src, c.n);
    for (uint32_t i = 0; i < 64; ++i) {
      EXPECT_EQ(rex::Load<uint8_t>(dst + i), i < c.bytes ? 0x80 + i : 0) << "n " << c.n << ", byte " << i;
    }
  }
}

}  // namespace
