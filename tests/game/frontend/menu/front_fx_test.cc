// The front-end effect module over the menu's fixture: its files and render
// resources, the labels' slide, cross-fade and slide-out and the panels' wipe,
// relays, echoes and slide-out as the recording renderer receives them, the
// label-only mode, and the ends of the module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/tasks/texture_set.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/resources/shared_registry.h"
#include "game/render/batch/texture_set_entry.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/work/system_work.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"
#include "tests/rex/filesystem/temp_folder.h"

namespace qvr1::testing {
namespace {

namespace k = front_fx;

// The label paths: slot 0 from (100, 50, 3) at time 0 to (200, 90, 7) at time 4; slot 1 mirrored.
constexpr Vec4 kPathStart[2] = {{100.0f, 50.0f, 3.0f, 1.0f}, {540.0f, 50.0f, 3.0f, 1.0f}};
constexpr Vec4 kPathEnd[2] = {{200.0f, 90.0f, 7.0f, 1.0f}, {440.0f, 90.0f, 7.0f, 1.0f}};
constexpr int32_t kPathFrames = 4;

class FrontFxTest : public FrontMenuTest {
 protected:
  void SetUp() override {
    FrontMenuTest::SetUp();
    const uint32_t sheet = StoredLayoutSheet(kSheetImages);
    ShapeDataRelocate(sheet);
    gFrontMenu->sheet_data = sheet;
    gFrontMenu->unlock_mask = 0x0FFFu;  // ids 0..11 have pictures of their own
    SetPath(kPathFrames);
  }
  void TearDown() override {
    FrontFxTerm();
    FrontMenuTest::TearDown();
  }
  // The key frames of both label paths, key 1 at time `end_time`.
  static void SetPath(int32_t end_time) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(
          gFrontMenu->sheet_data + sizeof(ShapeEntry) * static_cast<uint32_t>(k::kLabelPathImage + slot) +
          rex::GuestPtr<SpriteSheet>(gFrontMenu->sheet_data)->image_table - gFrontMenu->sheet_data);
      auto* keys = rex::GuestPtr<ShapeFrameKey>(entry.frame_keys);
      keys[0] = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, kPathStart[slot]};
      keys[1] = ShapeFrameKey{end_time, 1.0f, 1.0f, 0.0f, kPathEnd[slot]};
    }
  }
  // Loads the module (rules switch `rules`) and runs frames until it is ready.
  void Ready(int32_t rules = 0) {
    gGameState->settings.rules_switch = rules;
    FrontFxLoad();
    FrontFxStart();
    for (int i = 0; i < 3 && gFrontFx->ready == 0; ++i) Frame();
    ASSERT_EQ(FrontFxGetState(), kFrontFxReady);
    TakeDrawnBatches();
  }
  // One frame: the task pass, then the draw list as the menu's draw-list task draws it.
  std::vector<DrawnBatch> FxFrame() {
    Frame();
    DrawListSortAndDraw();
    return TakeDrawnBatches();
  }
};

// The device texture of a texture object (0 for none).
uint32_t DeviceTexture(uint32_t object) { return object == 0 ? 0 : uint32_t{RenderTextureAt(object)->texture}; }

// The live tasks of the module at `priority`.
int32_t LiveTasksAt(uint32_t priority) {
  int32_t count = 0;
  for (uint32_t t = gTaskList->head.next; t != rex::GuestAddressOf(&gTaskList->tail);
       t = rex::GuestPtr<TaskRecord>(t)->next) {
    const TaskRecord& task = *rex::GuestPtr<TaskRecord>(t);
    if (task.priority == priority && task.update != kTaskDead) ++count;
  }
  return count;
}

// The batches drawn at depth `z` (the labels draw at their path's depth, the panels at kDepth).
std::vector<DrawnBatch> AtDepth(const std::vector<DrawnBatch>& batches, float z) {
  std::vector<DrawnBatch> out;
  for (const DrawnBatch& b : batches) {
    if (!b.vertices.empty() && b.vertices.back().z == z) out.push_back(b);
  }
  return out;
}

// The rectangle of a recorded kind-4 batch: its first and last vertex.
struct Rect {
  float x0, y0, x1, y1;
  bool operator==(const Rect&) const = default;
};
Rect RectOf(const DrawnBatch& b) { return {b.vertices[0].x, b.vertices[0].y, b.vertices[5].x, b.vertices[5].y}; }
uint32_t AlphaOf(const DrawnBatch& b) { return b.vertices[0].colour >> 24; }

TEST_F(FrontFxTest, ItsFilesBuildTwoTargetsAndTheMaskAsAnIndependentViewerShowsTheFile) {
  Ready();
  const FrontFxBlock& fx = *gFrontFx;
  ASSERT_NE(fx.panel_targets, 0u);
  for (uint32_t slot = 0; slot < 2; ++slot) {
    SCOPED_TRACE(slot);
    const TextureEntry& entry = *rex::GuestPtr<TextureEntry>(fx.target_header[slot]);
    EXPECT_EQ(TextureSetEntryFor(SystemWorkBlock(), fx.panel_targets,
                                 fx.panel_targets + rex::GuestPtr<TextureSetHeader>(fx.panel_targets)->table_offset,
                                 static_cast<int32_t>(slot)),
              fx.target_header[slot].Get());
    EXPECT_EQ(entry.width, k::kTargetWidth);
    EXPECT_EQ(entry.height, k::kTargetHeight);
    EXPECT_EQ(entry.draw_width, k::kTargetUsedWidth);
    EXPECT_EQ(entry.draw_height, k::kTargetUsedHeight);
    EXPECT_EQ(fx.target_texture[slot].object, entry.texture);
    EXPECT_EQ(SharedUseCount(fx.target_texture[slot].control), 2u) << "the registry's use and the module's";
  }
  EXPECT_NE(fx.blank_texture.object, 0u);

  // ffmpeg reads the file as 460 x 385 grey pixels; the texture holds its first 458 columns, 512 bytes a row.
  TempFolder folder;
  std::string file(k::kMaskRows * k::kMaskRowBytes, '\0');
  for (uint32_t i = 0; i < file.size(); ++i)
    file[i] = static_cast<char>(MaskByte(i / k::kMaskRowBytes, i % k::kMaskRowBytes));
  const std::filesystem::path in = folder.Write("901.raw", file);
  const std::filesystem::path out = folder.path() / "mask.gray";
  const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt gray -s 460x385 -i '" + in.string() +
                              "' -f rawvideo -pix_fmt gray '" + out.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string viewed = folder.Read("mask.gray");
  ASSERT_EQ(viewed.size(), file.size());
  const uint32_t texture = fx.mask_texture.object;
  const uint32_t texels = rex::GuestVirtualCall<uint32_t>(texture, kTextureLockTexels);
  int32_t wrong = 0;
  for (uint32_t r = 0; r < k::kMaskTextureSize; ++r) {
    for (uint32_t c = 0; c < k::kMaskTextureSize; ++c) {
      const bool from_file = r < k::kMaskRows && c < k::kMaskUsedBytes;
      const uint8_t want = from_file ? static_cast<uint8_t>(viewed[r * k::kMaskRowBytes + c]) : 0;
      if (rex::Load<uint8_t>(texels + r * k::kMaskTextureSize + c) != want && ++wrong < 5) {
        ADD_FAILURE() << "texel (" << r << ", " << c << ")";
      }
    }
  }
  rex::GuestVirtualCall(texture, kTextureUnlockTexels);
  EXPECT_EQ(wrong, 0);
}

TEST_F(FrontFxTest, AMaskFileShorterThanItsRowsIsRefusedAndLeavesTheMaskEmpty) {
  mask_bytes_ = k::kMaskRows * k::kMaskRowBytes - 1;
  Ready();
  const uint32_t texture = gFrontFx->mask_texture.object;
  ASSERT_NE(texture, 0u);
  const uint32_t texels = rex::GuestVirtualCall<uint32_t>(texture, kTextureLockTexels);
  bool empty = true;
  for (uint32_t i = 0; i < k::kMaskTextureSize * k::kMaskTextureSize; ++i)
    empty = empty && rex::Load<uint8_t>(texels + i) == 0;
  rex::GuestVirtualCall(texture, kTextureUnlockTexels);
  EXPECT_TRUE(empty);
}

TEST_F(FrontFxTest, TheStateFollowsTheLastFileUntilTheControlTaskHasTakenTheFilesOver) {
  for (int32_t rules : {0, 1}) {
    SCOPED_TRACE(rules);
    gGameState->settings.rules_switch = rules;
    requested_.clear();
    FrontFxLoad();
    const std::vector<int32_t> files =
        rules == 0 ? std::vector<int32_t>{903, 900, 902, 901} : std::vector<int32_t>{903};
    EXPECT_EQ(requested_, files);
    LoadRequest& last = LoadRequestAt(rules == 0 ? gFrontFx->mask_request : gFrontFx->label_request);
    last.state = 1;
    FrontFxStart();
    Frame();
    EXPECT_EQ(FrontFxGetState(), 1);
    EXPECT_EQ(gFrontFx->ready, 0);
    last.state = kLoadDone;
    EXPECT_EQ(FrontFxGetState(), kFrontFxReady);
    Frame();
    EXPECT_EQ(gFrontFx->ready, 1);
    EXPECT_NE(gFrontFx->label_sheet, 0u);
    EXPECT_EQ(gFrontFx->panel_targets != 0, rules == 0);
    EXPECT_EQ(gFrontFx->mask_texture.object != 0, rules == 0);
    FrontFxTerm();
  }
}

TEST_F(FrontFxTest, ARefusedFileIsStoredAsNoneAndTheModuleGoesOnWithoutIt) {
  auto serve = steps_.stand_ins["LoaderRequest"];
  steps_.stand_ins["LoaderRequest"] = [serve](StepArguments arguments) -> std::optional<StepValue> {
    if (std::get<int32_t>(arguments[0]) == k::kLabelFile || std::get<int32_t>(arguments[0]) == k::kMaskFile) {
      return kLoaderNoRecord;
    }
    return serve(arguments);
  };
  gGameState->settings.rules_switch = 0;
  FrontFxLoad();
  EXPECT_EQ(gFrontFx->label_request, 0u);
  EXPECT_EQ(gFrontFx->mask_request, 0u);
  EXPECT_EQ(FrontFxGetState(), kFrontFxReady) << "a refused last file is not waited for";
  FrontFxStart();
  Frame();
  EXPECT_EQ(gFrontFx->ready, 1);
  FrontFxSpawn(0, 3);
  FxFrame();
  FxFrame();
  const std::vector<DrawnBatch> drawn = FxFrame();
  EXPECT_EQ(AtDepth(drawn, k::kDepth).size(), 2u) << "the panel still wipes";
  EXPECT_EQ(drawn.size(), 2u) << "no label is drawn without the label sheet";
}

TEST_F(FrontFxTest, UnderTheRulesSwitchOnlyLabelsAreMade) {
  Ready(1);
  FrontFxSpawn(0, 3);
  FrontFxSpawn(1, 4);
  FrontFxSpawnSimple(0);
  EXPECT_NE(gFrontFx->slots[0].label_task, 0u);
  EXPECT_EQ(gFrontFx->slots[0].panel_task, 0u);
  EXPECT_EQ(gFrontFx->relay_task[0], 0u);
  EXPECT_EQ(LiveTasksAt(k::kPanelPriority) + LiveTasksAt(k::kRelayPriority), 0);
  FrontFxStop();
  EXPECT_EQ(State(gFrontFx->slots[0].label_task), rex::GuestAddressOfFunction<&FrontFxLabelSlideOut>());
}

TEST_F(FrontFxTest, TheLabelSlidesAlongItsPathHoldsAndCrossFadesToTheNextLabel) {
  Ready(1);
  FrontFxSpawn(0, 3);  // 26 x 13, placed by its left edge
  FrontFxSpawn(1, 3);  // placed by its right edge
  Frame();             // the first state reads the path
  // Frames 0 to 3 slide (p = t / 4), frame 4 holds at the end.
  for (int32_t f = 0; f <= kPathFrames; ++f) {
    SCOPED_TRACE(f);
    const std::vector<DrawnBatch> drawn = FxFrame();
    ASSERT_EQ(drawn.size(), 2u);
    for (int32_t slot = 0; slot < 2; ++slot) {
      const float p = static_cast<float>(std::min(f, kPathFrames)) / static_cast<float>(kPathFrames);
      const float ax = kPathStart[slot].x + (kPathEnd[slot].x - kPathStart[slot].x) * p;
      const float ay = kPathStart[slot].y + (kPathEnd[slot].y - kPathStart[slot].y) * p;
      const float x = slot == 0 ? ax : ax - 26.0f;
      EXPECT_EQ(RectOf(drawn[static_cast<size_t>(slot)]), (Rect{x, ay - 6.5f, x + 26.0f, ay + 6.5f})) << slot;
    }
  }
  // Id 20 has no picture of its own: label 23 (66 x 33) fades in at the end while label 3 fades out above it.
  FrontFxSpawn(0, 20);
  FrontFxSlotReset(1);
  std::vector<DrawnBatch> drawn = FxFrame();
  ASSERT_EQ(drawn.size(), 1u) << "the change draws the old label once, at full strength";
  EXPECT_EQ(AlphaOf(drawn[0]), 0xFFu);
  drawn = FxFrame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].vertices[0].z, kPathEnd[0].z + 1.0f);
  EXPECT_EQ(drawn[0].vertices[0].colour, 0xF2F2F2F2u) << "the old label at 1 - t, t = 0.05";
  EXPECT_EQ(RectOf(drawn[1]), (Rect{200.0f, 90.0f - 16.5f, 266.0f, 90.0f + 16.5f}));
  EXPECT_EQ(AlphaOf(drawn[1]), 0x0Cu) << "t = 0.05 of 255, truncated";
  for (int i = 0; i < 19; ++i) FxFrame();
  EXPECT_EQ(State(gFrontFx->slots[0].label_task), rex::GuestAddressOfFunction<&FrontFxLabelHold>());
}

TEST_F(FrontFxTest, APathWhoseEndKeyHasTimeZeroShowsTheLabelAtItsEnd) {
  SetPath(0);
  Ready(1);
  FrontFxSpawn(0, 3);
  Frame();
  const std::vector<DrawnBatch> drawn = FxFrame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(RectOf(drawn[0]), (Rect{200.0f, 83.5f, 226.0f, 96.5f}));
  EXPECT_EQ(State(gFrontFx->slots[0].label_task), rex::GuestAddressOfFunction<&FrontFxLabelHold>());
}

TEST_F(FrontFxTest, AChangeCrossFadesFromThePathsEndAndASecondChangeWithinTheFadeRestartsIt) {
  Ready(1);
  FrontFxSpawn(0, 3);  // 26 x 13
  Frame();             // the first state reads the path
  FxFrame();
  FxFrame();           // halfway along the slide
  FrontFxSpawn(0, 5);  // 30 x 15
  std::vector<DrawnBatch> drawn = FxFrame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(RectOf(drawn[0]), (Rect{200.0f, 83.5f, 226.0f, 96.5f})) << "the old label at the path's end, not halfway";
  EXPECT_EQ(AlphaOf(drawn[0]), 0xFFu);
  for (int i = 0; i < 5; ++i) drawn = FxFrame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(RectOf(drawn[0]), (Rect{200.0f, 83.5f, 226.0f, 96.5f}));
  EXPECT_EQ(RectOf(drawn[1]), (Rect{200.0f, 82.5f, 230.0f, 97.5f}));
  FrontFxSpawn(0, 7);  // 34 x 17, a quarter into the fade
  drawn = FxFrame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(RectOf(drawn[0]), (Rect{200.0f, 82.5f, 230.0f, 97.5f})) << "the label fading in becomes the old one";
  EXPECT_EQ(AlphaOf(drawn[0]), 0xFFu) << "at full strength";
  drawn = FxFrame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(RectOf(drawn[0]), (Rect{200.0f, 82.5f, 230.0f, 97.5f}));
  EXPECT_EQ(drawn[0].vertices[0].colour, 0xF2F2F2F2u) << "the fade starts again: 1 - t, t = 0.05";
  EXPECT_EQ(RectOf(drawn[1]), (Rect{200.0f, 81.5f, 234.0f, 98.5f}));
  EXPECT_EQ(AlphaOf(drawn[1]), 0x0Cu);
}

// Each frame of the slide-out moves the label a step outwards and pushes the
// menu's element 3 + slot by the same step, the last frame included: the label
// leaving the layout ends its task, draws nothing and removes the element.
TEST_F(FrontFxTest, TheSlideOutPushesTheMenusElementAlongAndEndsOutsideTheLayout) {
  Ready(1);
  const uint32_t group = SpriteGroupCreate(Block(), gFrontMenu->sheet_data, front_menu::kGroupTextureParam,
                                           front_menu::kGroupSlots, front_menu::kGroupPriority);
  SpriteGroupSetCurrent(group);
  const auto pair_x = [&](int32_t slot) {
    const uint32_t element = static_cast<uint32_t>(k::kLabelPushedElement + slot);
    return float{SpriteSlotAt(group + sizeof(SpriteGroup) + element * sizeof(SpriteSlot)).position_x};
  };
  for (int32_t slot = 0; slot < 2; ++slot) SpriteCreate(k::kLabelPushedElement + slot, 10 + 10 * slot, 0, 0);
  FrontFxSpawn(0, 3);  // 26 x 13, placed by its left edge at x 200
  FrontFxSpawn(1, 3);  // placed by its right edge at x 440
  for (int32_t f = 0; f <= kPathFrames + 1; ++f) FxFrame();
  float pushed_from[2];
  for (int32_t slot = 0; slot < 2; ++slot) {
    rex::GuestLocal<Vec4> at;
    SpriteGetFramePos(at.address(), k::kLabelPushedElement + slot, -1);
    pushed_from[slot] = at->x;
  }
  FrontFxStop();
  // Slot 0's label is drawn down to x = -392 (frame 37), slot 1's up to x = 958 (frame 34).
  const int32_t last_drawn[2] = {37, 34};
  for (int32_t n = 0; n <= last_drawn[0] + 2; ++n) {
    SCOPED_TRACE(n);
    const std::vector<DrawnBatch> labels = AtDepth(FxFrame(), kPathEnd[0].z);
    size_t drawn = 0;
    for (int32_t slot = 0; slot < 2; ++slot) {
      const float step = static_cast<float>(slot == 0 ? -n : n) * k::kSlideStep;
      if (n <= last_drawn[slot]) {
        ASSERT_LT(drawn, labels.size()) << slot;
        const float x = (slot == 0 ? 200.0f : 414.0f) + step;
        EXPECT_EQ(RectOf(labels[drawn++]), (Rect{x, 83.5f, x + 26.0f, 96.5f})) << slot;
      }
      if (n > last_drawn[slot] + 1) continue;
      const float pushed = static_cast<float>(slot == 0 ? -1 : 1) * k::kSlideStep;
      EXPECT_EQ(pair_x(slot), pushed_from[slot] + step + pushed) << slot;
      const bool ended = n == last_drawn[slot] + 1;
      EXPECT_EQ(gFrontFx->slots[slot].label_task == 0u, ended) << slot;
      EXPECT_EQ(SpriteGetState(k::kLabelPushedElement + slot) == kSpriteNone, ended) << slot;
    }
    EXPECT_EQ(drawn, labels.size()) << "no label is drawn in the frame it ends, nor after";
  }
  SpriteGroupDestroy(group);
}

TEST_F(FrontFxTest, ThePanelWipesInOverThirtyTwoThresholdsAndANewIdWipesFromTheOldPicture) {
  Ready();
  const FrontFxBlock& fx = *gFrontFx;
  FrontFxSpawn(0, 3);
  FxFrame();  // the wipe starts: 32
  const uint32_t mask = DeviceTexture(fx.mask_texture.object);
  for (int32_t countdown = 31; countdown >= 0; --countdown) {
    SCOPED_TRACE(countdown);
    const std::vector<DrawnBatch> passes = AtDepth(FxFrame(), k::kDepth);
    ASSERT_EQ(passes.size(), 2u) << "the pass into the target, then the panel";
    EXPECT_EQ(passes[0].textures[1], DeviceTexture(fx.blank_texture.object)) << "the first wipe starts from blank";
    EXPECT_EQ(passes[0].textures[2], mask);
    EXPECT_EQ(PixelConstant(15),
              (std::array<float, 4>{k::kWipeStep * static_cast<float>(countdown - 1), 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(RectOf(passes[1]), (Rect{0.0f, 0.0f, k::kPanelWidth, k::kPanelHeight}));
  }
  EXPECT_EQ(State(fx.slots[0].panel_task), rex::GuestAddressOfFunction<&FrontFxPanelIdle>());
  EXPECT_EQ(SystemWorkAt(SystemWorkBlock()).front.texture_stage2, 0u) << "the wipe fields are cleared after a pass";

  // Id 20 has no picture of its own: presence 0, wiping from id 3's picture. The relay waits for parity 0.
  FrontFxSpawn(0, 20);
  for (int f = 0; f < 3 && fx.relay_task[0] != 0; ++f) {
    EXPECT_TRUE(AtDepth(FxFrame(), k::kDepth).size() == 1u) << "only the panel: a settle with no wipe running draws "
                                                               "nothing into the target";
  }
  EXPECT_EQ(fx.relay_task[0], 0u);
  EXPECT_EQ(fx.parity, 0);
  FxFrame();  // the wipe starts
  const std::vector<DrawnBatch> passes = AtDepth(FxFrame(), k::kDepth);
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(PixelConstant(15), (std::array<float, 4>{k::kWipeStep * 30.0f, 0.0f, 1.0f, 0.0f}));
  const uint32_t table = fx.pictures_a + rex::GuestPtr<TextureSetHeader>(fx.pictures_a)->table_offset;
  const uint32_t picture3 = TextureSetEntryFor(SystemWorkBlock(), fx.pictures_a, table, 3);
  EXPECT_EQ(passes[0].textures[1], DeviceTexture(rex::GuestPtr<TextureEntry>(picture3)->texture));
}

TEST_F(FrontFxTest, RelaysSwitchSlotZerosPanelOnEvenAndSlotOnesOnOddFrames) {
  Ready();
  FrontFxSpawn(0, 1);
  FrontFxSpawn(1, 2);
  for (int i = 0; i < 40; ++i) FxFrame();
  for (int32_t start_parity : {0, 1}) {
    SCOPED_TRACE(start_parity);
    while (gFrontFx->parity != start_parity) FxFrame();
    FrontFxSpawn(0, 4);
    FrontFxSpawn(0, 5);  // two changes in one frame leave one relay; the ids shift twice
    FrontFxSpawn(1, 6);
    EXPECT_EQ(gFrontFx->slots[0].previous_id, 4);
    EXPECT_EQ(LiveTasksAt(k::kRelayPriority), 2);
    // A relay ends in the frame in which it switched its panel.
    int32_t switched[2] = {-1, -1};
    for (int f = 0; f < 3; ++f) {
      FxFrame();
      for (int32_t slot = 0; slot < 2; ++slot) {
        if (switched[slot] < 0 && gFrontFx->relay_task[slot] == 0) switched[slot] = gFrontFx->parity;
      }
    }
    EXPECT_EQ(switched[0], 0);
    EXPECT_EQ(switched[1], 1);
    for (int i = 0; i < 40; ++i) FxFrame();
  }
}

TEST_F(FrontFxTest, AConfirmationSnapsThePanelAndSendsTenFadingEchoes) {
  Ready();
  FrontFxSpawnSimple(0);  // no panel yet: the relay makes one that snaps (nothing to complete) and echoes
  FxFrame();              // the relay makes the panel, which snaps in the same pass
  const std::vector<DrawnBatch> first = FxFrame();
  EXPECT_EQ(LiveTasksAt(k::kEchoPriority), 1);
  // The first echo starts at alpha 0.5 and scale 1.0 and was stepped before it drew.
  const std::vector<DrawnBatch> echoes = AtDepth(first, k::kDepth - (1.0f + k::kEchoGrow));
  ASSERT_EQ(echoes.size(), 1u);
  EXPECT_EQ(AlphaOf(echoes[0]), static_cast<uint32_t>((0.5f - k::kFadeStep) * 255.0f));
  const float g = k::kEchoGrow * k::kCentreFactor;
  EXPECT_NEAR(echoes[0].vertices[0].x, -g * k::kPanelWidth, 1e-3);
  EXPECT_NEAR(echoes[0].vertices[5].x, -g * k::kPanelWidth + (1.0f + k::kEchoGrow) * k::kPanelWidth, 1e-3);
  int32_t frames = 2;
  for (; frames < 20 && State(gFrontFx->slots[0].panel_task) != rex::GuestAddressOfFunction<&FrontFxPanelIdle>();
       ++frames) {
    FxFrame();
  }
  EXPECT_EQ(frames, k::kEchoes + 1) << "the relay's frame, then one echo a frame";
  FrontFxSlotReset(0);
  EXPECT_GT(LiveTasksAt(k::kEchoPriority), 0) << "a reset leaves the echoes made";
  for (int i = 0; i < 20; ++i) FxFrame();
  EXPECT_EQ(LiveTasksAt(k::kEchoPriority), 0) << "each echo ends once its alpha is out";
}

TEST_F(FrontFxTest, TheStopSlidesBothPanelsOutSidewaysAndEndsThem) {
  Ready();
  FrontFxSpawn(0, 1);
  FrontFxSpawn(1, 2);
  for (int i = 0; i < 40; ++i) FxFrame();
  FrontFxStop();
  EXPECT_EQ(gFrontFx->control_task, 0u);
  // The panel's width over the step: the 30th frame ends each panel; 29 are drawn.
  const auto ending_frame = static_cast<int32_t>(k::kPanelWidth / k::kSlideStep);
  for (int32_t n = 1; n < ending_frame; ++n) {
    SCOPED_TRACE(n);
    const std::vector<DrawnBatch> panels = AtDepth(FxFrame(), k::kDepth);
    ASSERT_EQ(panels.size(), 2u);
    const float d = static_cast<float>(n) * k::kSlideStep;
    EXPECT_EQ(RectOf(panels[0]).x0, -d);
    EXPECT_EQ(RectOf(panels[1]).x0, k::kPanelWidth + d);
  }
  EXPECT_TRUE(AtDepth(FxFrame(), k::kDepth).empty());
  EXPECT_EQ(gFrontFx->slots[0].panel_task, 0u);
  EXPECT_EQ(gFrontFx->slots[1].panel_task, 0u);
}

TEST_F(FrontFxTest, TheEndReleasesEverythingEchoesIncludedAndASecondEndOrAnEmptyStopDoesNothing) {
  Ready();
  FrontFxStop();  // no slot holds a task yet
  FrontFxSpawn(0, 1);
  FrontFxSpawnSimple(0);
  FrontFxSpawnSimple(1);
  for (int i = 0; i < 4; ++i) FxFrame();
  ASSERT_GT(LiveTasksAt(k::kEchoPriority), 0);
  const uint32_t target = gFrontFx->target_texture[0].object;
  const GuestVector& live =
      *rex::GuestPtr<GuestVector>(SharedRegistryVector(PlatformRegistry(), kRegistryLiveResources));
  FrontFxTerm();
  EXPECT_EQ(LiveTasksAt(k::kEchoPriority), 0) << "echoes draw the released targets";
  for (uint32_t at = live.begin; at < live.end; at += sizeof(SharedRef)) {
    EXPECT_NE(rex::GuestPtr<SharedRef>(at)->object, target) << "the target stays in the live registry";
  }
  const FrontFxBlock& fx = *gFrontFx;
  EXPECT_EQ(fx.relay_task[1], 0u);
  EXPECT_EQ(fx.slots[0].panel_task, 0u);
  EXPECT_EQ(fx.panel_targets, 0u);
  EXPECT_EQ(fx.mask_texture.control, 0u);
  FrontFxTerm();
  Frame();
  EXPECT_EQ(FrontFxGetState(), kFrontFxReady) << "ready stays set";
}

}  // namespace
}  // namespace qvr1::testing
