// The resource-set picture cross-fade over a real sprite group: the old
// variant's picture and colour row at full strength, a fade-out step by step
// to nothing, the new variant's picture brought in hidden, a fade-in to full
// strength, then an idle holder task; a swap in the middle starts over from
// the variant shown before.
#include <gtest/gtest.h>

#include "game/core/tasks/task_create_named.h"
#include "game/frontend/resource_set/front_set_pictures.h"
#include "game/frontend/widgets/constants.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/widget_fixture.h"

namespace {

constexpr int kFadeFrames = 16;  // 1.0 in steps of the animated sprite's fade step

class FrontSetPicturesTest : public qvr1::testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    *gFrontResourceSet = FrontResourceSet{};
    group_ = SpriteGroupCreate(package(), sheet(), 0, 20, 0x6F00);
    SpriteGroupSetCurrent(group_);
    SpriteCreate(2, 1, 1, 0);  // the elements coloured per variant, as the screen makes them
    SpriteCreate(4, 2, 1, 0);
    for (int32_t v = 0; v < kFrontSetVariants; ++v) {
      const float f = static_cast<float>(v);
      (*gFrontSetVariantColour)[v] = Vec4{0.1f * f, 0.05f * f, 0.5f, 0.25f + 0.05f * f};
    }
    holder_ = TaskCreateNamed(rex::GuestAddressOfFunction<&FrontSetStatePictureSwap>(), 0, 0x6100, 8, 8, "holder");
  }
  SpriteSlot& Slot(int32_t index) const { return SpriteSlotAt(SpriteSlotOf(group_, index, "pictures test")); }
  // The image the element shows, by its entry in the sheet.
  int32_t Image(int32_t index) const {
    const uint32_t entry = rex::GuestPtr<SpriteTask>(Slot(index).task)->entry;
    return static_cast<int32_t>((entry - EntryAddress(0)) / sizeof(ShapeEntry));
  }
  Vec4 Colour(int32_t index) const {
    const SpriteSlot& s = Slot(index);
    return Vec4{s.colour[0], s.colour[1], s.colour[2], s.colour[3]};
  }
  uint32_t State() const { return rex::GuestPtr<TaskRecord>(holder_)->update; }
  float Fade() const { return rex::GuestPtr<FrontSetFadeWork>(holder_ + kSpriteTaskWorkOffset)->fade; }

  uint32_t group_ = 0, holder_ = 0;
};

void ExpectColour(const Vec4& got, const Vec4& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.z, want.z);
  EXPECT_FLOAT_EQ(got.w, want.w);
}

TEST_F(FrontSetPicturesTest, TheOldPictureFadesOutAndTheNewOneFadesInWithTheirColourRows) {
  gFrontResourceSet->alt_variant = 2;
  gFrontResourceSet->variant = 7;
  const Vec4 out = (*gFrontSetVariantColour)[2], in = (*gFrontSetVariantColour)[7];
  Frame();
  EXPECT_EQ(Image(0), 39 + 2);
  ExpectColour(Colour(2), out);
  ExpectColour(Colour(4), out);
  EXPECT_EQ(State(), rex::GuestAddressOfFunction<&FrontSetStatePictureOut>());

  Frame();
  const float f = 1.0f - widgets::kAnimSpriteFadeStep;
  ExpectColour(Colour(0), Vec4{f, f, f, 1.0f});
  ExpectColour(Colour(4), Vec4{out.x * f, out.y * f, out.z * f, out.w});
  for (int i = 1; i < kFadeFrames - 1; ++i) Frame();
  EXPECT_EQ(Image(0), 41) << "one frame before nothing, the old picture";
  Frame();
  EXPECT_EQ(Image(0), 39 + 7) << "the new picture, hidden";
  ExpectColour(Colour(0), Vec4{0.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(Fade(), 0.0f);
  EXPECT_EQ(State(), rex::GuestAddressOfFunction<&FrontSetStatePictureIn>());

  for (int i = 0; i < kFadeFrames - 1; ++i) Frame();
  const float g = 1.0f - widgets::kAnimSpriteFadeStep;
  ExpectColour(Colour(2), Vec4{in.x * g, in.y * g, in.z * g, in.w});
  Frame();
  ExpectColour(Colour(0), Vec4{1.0f, 1.0f, 1.0f, 1.0f});
  ExpectColour(Colour(2), in);
  EXPECT_EQ(State(), kTaskIdle);
}

TEST_F(FrontSetPicturesTest, ASwapInTheMiddleStartsOverFromTheVariantShownBefore) {
  gFrontResourceSet->alt_variant = 1;
  gFrontResourceSet->variant = 3;
  for (int i = 0; i < 5; ++i) Frame();
  gFrontResourceSet->alt_variant = 3;
  gFrontResourceSet->variant = 5;
  rex::GuestPtr<TaskRecord>(holder_)->update = rex::GuestAddressOfFunction<&FrontSetStatePictureSwap>();
  Frame();
  EXPECT_EQ(Image(0), 39 + 3);
  EXPECT_EQ(Fade(), 1.0f);
  ExpectColour(Colour(2), (*gFrontSetVariantColour)[3]);
}

}  // namespace
