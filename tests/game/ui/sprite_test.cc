// The 2D element interface without a renderer: groups and sheet lookups,
// element creation and removal, playback modes, the override arithmetic and
// what elements post to the draw list, and the refusals of empty slots,
// slots a group lacks, elements of the other kind and missing next images.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/sprite/constants.h"
#include "game/ui/sprite/sprite_draw.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/ui/sprite_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::LogCapture;
using qvr1::testing::SpriteTest;

// An array lets EXPECT_EQ compare and print the four components in one go.
std::array<float, 4> Floats(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

TEST_F(SpriteTest, GroupsKeepTheLow16BitsAndDestroyingEndsElementsAndTheCurrentGroup) {
  // Both numbers are wider than 16 bits: 0x10002 is cut to 2 slots and 0x12345 to priority 0x2345.
  const uint32_t other = SpriteGroupCreate(1, sheet(), 2, 0x10002, 0x12345);
  ASSERT_NE(other, 0u);
  const SpriteGroup& header = *rex::GuestPtr<SpriteGroup>(other);
  EXPECT_EQ(header.slot_count, 2);
  EXPECT_EQ(header.base_priority, 0x2345);
  // The uncut count would ask for 65538 slots of 272 bytes, nearly 18 MB, from a pool of 256 KB.
  // Equal block sizes show that the cut comes before the size is worked out.
  EXPECT_EQ(PoolBlockSize(other), PoolBlockSize(SpriteGroupCreate(1, sheet(), 2, 2, 0)))
      << "the size follows the cut count";
  EXPECT_EQ(*gSpriteGroupCurrent, group()) << "creating does not select";

  SpriteCreateIn(other, 1, 0, 0, 0);
  // Slot 1 lies behind the 16-byte group header and the 272 bytes of slot 0. Its task is read
  // before the group is destroyed, because the slots are part of the group's block.
  const uint32_t element = rex::GuestPtr<SpriteSlot>(other + 16 + 272)->task;
  SpriteGroupDestroy(other);
  // The task record is not in the group's block, so it can still be read here to see that the
  // element was ended.
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(element)->update, kTaskDead);
  EXPECT_EQ(*gSpriteGroupCurrent, group()) << "destroying another group leaves the current one";

  // A group of no slots is valid: it gets a block and can be selected like another. Only a result
  // of 0 means that creation was refused.
  const uint32_t empty = SpriteGroupCreate(1, sheet(), 2, 0, 0);
  ASSERT_NE(empty, 0u);
  EXPECT_EQ(SpriteGroupSetCurrent(empty), empty);
  SpriteGroupDestroy(empty);
  EXPECT_EQ(*gSpriteGroupCurrent, 0u);
}

TEST_F(SpriteTest, AGroupThePoolCannotHoldIsRefusedWithoutWriting) {
  LogCapture log;
  // 0xFFFF slots of 272 bytes plus the header come to 17825536 bytes, and the pool holds 262144.
  EXPECT_EQ(SpriteGroupCreate(1, sheet(), 2, 0xFFFF, 0), 0u);
  EXPECT_TRUE(log.ContainsPrefix("SpriteGroupCreate: the memory pool has no block"));
  // Selecting 0 leaves no current group. Creation then logs and does nothing, the setter returns
  // without harm, and the state reads as that of an empty slot.
  SpriteGroupSetCurrent(0);
  SpriteCreate(0, 0, 0, 0);
  SpriteSetValueA(0, 1.0f, 2.0f);
  EXPECT_EQ(SpriteGetState(0), kSpriteNone);
  EXPECT_TRUE(log.ContainsPrefix("SpriteCreate: there is no element group"));
}

// A relocated sheet of two images filling a pool block of its own: the image
// offset table at 32 names records at 64 and 84, the image table at 128 holds
// two entries whose frame keys lie at 288 and part keys at 352, to the end.
class SheetReadTest : public SpriteTest {
 protected:
  // 7 x 64 = 448, which the pool hands out without rounding up. The second part key ends there
  // too, at 352 + 2 x 48, so an access one byte too far already leaves the block.
  static constexpr uint32_t kBytes = 448;  // a whole number of the pool's 64-byte steps
  static constexpr uint32_t kOffsets = 32;
  static constexpr uint32_t kRecords = 64;
  static constexpr uint32_t kTable = 128;
  static constexpr uint32_t kFrameKeys = 288;
  static constexpr uint32_t kPartKeys = 352;

  // Writes a sheet that is already in its relocated form: the image table and the key tables are
  // addresses, while the image offset table and the records it names stay relative to the sheet.
  // Both key counts of each entry are left at zero.
  uint32_t MakeSheet() {
    const uint32_t sheet = PoolAlloc(kBytes, 0, 0, 0);
    std::fill_n(rex::GuestPtr<uint8_t>(sheet), kBytes, uint8_t{0});
    SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet);
    header.marker = kSpriteSheetRelocated;
    header.image_count = 2;
    header.image_table = sheet + kTable;
    header.image_offset_count = 2;
    header.image_offsets = kOffsets;
    for (uint32_t i = 0; i < 2; ++i) {
      rex::Store<uint32_t>(sheet + kOffsets + 4 * i, kRecords + 20 * i);
      SpriteImageRecord& record = *rex::GuestPtr<SpriteImageRecord>(sheet + kRecords + 20 * i);
      // The sizes are signed half words. Image 1 gets -3 x 301, so a width read as unsigned would
      // come out as 65533, and a height read as one byte as 45.
      record.width = static_cast<int16_t>(-2 - static_cast<int32_t>(i));
      record.height = static_cast<int16_t>(300 + i);
      ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(sheet + kTable + 64 * i);
      entry.frame_keys = sheet + kFrameKeys + 32 * i;
      entry.part_keys = sheet + kPartKeys + 48 * i;
    }
    // Stands in for SpriteSheetRelocate, which is not called here. Frame and part lookups need
    // this record besides the marker; the last case below removes it and they find nothing.
    PreparedBlockRecord(sheet);
    // The cases count on this size: with a larger block, the ones that reach just past 448 would
    // still be inside.
    EXPECT_EQ(PoolBlockSize(sheet), kBytes);
    return sheet;
  }
};

TEST_F(SheetReadTest, FramesPartsAndSizesAreReadOnlyInsideTheSheet) {
  struct Case {
    const char* what;
    std::function<void(uint32_t sheet)> damage;
    int32_t image;
    // The three lookups are judged apart, since they take different paths: frames and parts go
    // through the image table, sizes through the image offset table. Damage to one path must not
    // stop the other.
    bool frame, part, size;  // found
  };
  const auto entry_of = [](uint32_t sheet) -> ShapeEntry& { return *rex::GuestPtr<ShapeEntry>(sheet + kTable + 64); };
  // Most damage oversteps the end by a byte or two. A frame key at 448 - 31 ends at 449, a 20-byte
  // record at 448 - 19 ends at 449, a table of two entries at 448 - 127 ends at 449, and two
  // offsets at 448 - 6 end at 450. The part key is put wholly before the sheet, which a check of
  // the end alone would let through.
  const Case cases[] = {
      {"a held image, its keys ending at the block's end", [](uint32_t) {}, 1, true, true, true},
      {"an image past both counts", [](uint32_t) {}, 2, false, false, false},
      {"a negative image", [](uint32_t) {}, -1, false, false, false},
      {"an offset table past the block",
       [](uint32_t sheet) { rex::GuestPtr<SpriteSheet>(sheet)->image_offsets = kBytes - 6; }, 1, true, true, false},
      {"a record past the block", [](uint32_t sheet) { rex::Store<uint32_t>(sheet + kOffsets + 4, kBytes - 19); }, 1,
       true, true, false},
      {"an image table past the block",
       [](uint32_t sheet) { rex::GuestPtr<SpriteSheet>(sheet)->image_table = sheet + kBytes - 127; }, 1, false, false,
       true},
      {"a frame key past the block", [&](uint32_t sheet) { entry_of(sheet).frame_keys = sheet + kBytes - 31; }, 1,
       false, true, true},
      {"a part key before the sheet", [&](uint32_t sheet) { entry_of(sheet).part_keys = sheet - 48; }, 1, true, false,
       true},
      {"a sheet this run did not relocate", [](uint32_t sheet) { PreparedBlocksForget(sheet, 1); }, 1, false, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t sheet = MakeSheet();
    c.damage(sheet);
    // Found by its fixed place in the sheet, not through image_table, so it stays readable in the
    // case that damages that field. It is image 1's entry, the image used in each case that
    // expects a find.
    const ShapeEntry& entry = entry_of(sheet);
    EXPECT_EQ(SpriteSheetGetFrame(sheet, c.image, 0), c.frame ? entry.frame_keys.Get() : 0u);
    EXPECT_EQ(SpriteSheetGetPart(sheet, c.image, 0), c.part ? entry.part_keys.Get() : 0u);
    // Filled with sevens first, so a failed lookup has to write the zeros itself and cannot pass
    // by leaving the vector alone.
    rex::GuestLocal<std::array<rex::be<float>, 2>> size;
    *size = {7.0f, 7.0f};
    SpriteSheetGetImageSize(size.address(), sheet, c.image);
    const std::array<float, 2> expected = c.size ? std::array<float, 2>{-3.0f, 301.0f} : std::array<float, 2>{};
    EXPECT_EQ((std::array<float, 2>{(*size)[0], (*size)[1]}), expected) << "the half words as floats, or 0 x 0";
    EXPECT_EQ(SpriteSheetImageSizeOf(sheet, c.image).has_value(), c.size);
    PoolFree(sheet);
  }
  const uint32_t sheet = MakeSheet();
  // Image 0's frame key count is zero and key 1 is still found: the lookup is limited by the
  // block, not by the entry's count. The address, 288 + 32, is also where image 1's keys begin.
  EXPECT_EQ(SpriteSheetGetFrame(sheet, 0, 1), sheet + kFrameKeys + 32) << "key 1 of image 0";
  EXPECT_EQ(SpriteSheetGetPart(sheet, 0, -1), 0u) << "a negative key";
}

TEST_F(SpriteTest, CreationFillsTheElementAndShowsTheFirstFrameAtOnce) {
  // Written before creation to show that creation does not reset the slot's depth, although image
  // 2 has a z of 7 of its own.
  Slot(1).depth = 9.0f;
  SpriteCreate(1, 2, 3, 0x40000);
  const SpriteSlot& slot = Slot(1);
  const SpriteTask& work = Work(1);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(slot.task)->priority, kBase + 1);
  EXPECT_EQ(slot.state, kSpritePlaying);
  EXPECT_EQ(work.group, group());
  EXPECT_EQ(work.mode, 3);
  EXPECT_EQ(work.flags, 0x40000u);
  EXPECT_EQ(work.next_image, -1);
  EXPECT_EQ(work.texture_param, 1u) << "the slot number";
  EXPECT_EQ(work.time, 0.0f);
  // No frame has run yet. Creation itself evaluates image 2 at time 0, which gives x 0, y 20 + 2
  // and z 5 + 2.
  EXPECT_EQ(Floats(slot.object.position), (std::array<float, 4>{0.0f, 22.0f, 7.0f, 1.0f}));
  EXPECT_EQ(Floats(slot.object.colour), (std::array<float, 4>{0.5f, 0.25f, 1.0f, 0.5f}));
  EXPECT_EQ(slot.object.kind, 1);
  EXPECT_EQ(slot.object.texture_index, 3);
  EXPECT_EQ(slot.depth, 9.0f) << "the depth is kept";
  EXPECT_EQ(slot.colour[2], 1.0f);

  rex::GuestLocal<std::array<rex::be<float>, 4>> pos;
  SpriteGetFramePos(pos.address(), 1, -1);
  EXPECT_EQ((*pos)[1], 22.0f) << "key -1: the position as last evaluated";
  SpriteGetFramePos(pos.address(), 1, 1);
  EXPECT_EQ((*pos)[0], 100.0f) << "key 1 of the first channel";

  const uint32_t old = slot.task;
  // Running a frame moves the old element off time 0, so the zero checked below belongs to the new
  // element.
  Frame();
  SpriteCreate(1, 0, 1, 0);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(old)->update, kTaskDead);
  EXPECT_EQ(Slot(1).state, kSpritePlaying);
  EXPECT_EQ(Work(1).time, 0.0f);

  LogCapture log;
  // The first values out of range: images are 0 to 2 and slots 0 to 3. Both calls ask for mode 0,
  // so the mode of 1 found afterwards is still that of the earlier element.
  SpriteCreate(1, kImages, 0, 0);
  EXPECT_TRUE(log.ContainsPrefix("SpriteCreate: the group's sheet has no image 3"));
  SpriteCreate(kSlots, 0, 0, 0);
  EXPECT_TRUE(log.ContainsPrefix("SpriteCreate: the group at"));
  EXPECT_EQ(Work(1).mode, 1) << "a refused creation leaves the slot's element";
}

// A hostile sheet: the elements read its image entries and keys only inside
// its pool block, and only once this run relocated it.
TEST_F(SpriteTest, ElementsOfAHostileSheetReadNothingOutsideIt) {
  struct Case {
    const char* what;
    std::function<void(SpriteSheet&)> damage;
    int32_t image;
  };
  // In the second case the image is below the damaged count, so the count alone would admit it.
  // Its entry would lie 0x80000 x 64 bytes, or 32 MB, into a sheet of 4 KB, and only the block's
  // size rules it out.
  const Case cases[] = {
      {"an image past the count", [](SpriteSheet&) {}, kImages},
      {"a count past the block", [](SpriteSheet& header) { header.image_count = 0x100000; }, 0x80000},
      {"an image table past the block", [](SpriteSheet& header) { header.image_table = header.image_table + 0x100000; },
       0},
      {"a sheet this run did not relocate", [this](SpriteSheet&) { PreparedBlocksForget(sheet(), 1); }, 0},
  };
  SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet());
  const SpriteSheet intact = header;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage(header);
    LogCapture log;
    SpriteCreate(0, c.image, 1, 0);
    EXPECT_EQ(Slot(0).task, 0u) << "no element";
    EXPECT_TRUE(log.ContainsPrefix("SpriteCreate: the group's sheet has no image"));
    // Undoes the damage before the next case. The header copy does not cover the record of
    // relocated sheets, which the last case removes, so the sheet is recorded again as well.
    header = intact;
    PreparedBlockRecord(sheet());
  }

  SpriteCreate(0, 1, 1, 0);
  rex::GuestLocal<std::array<rex::be<float>, 4>> pos;
  *pos = {7.0f, 7.0f, 7.0f, 7.0f};
  LogCapture log;
  // Key -1 has a meaning of its own, the position as last evaluated, so -2 is the first negative
  // key to be refused.
  for (const int32_t key : {0x100000, -2}) {
    SCOPED_TRACE(key);
    SpriteGetFramePos(pos.address(), 0, key);
    EXPECT_EQ((*pos)[0], 7.0f) << "a key outside the sheet leaves the vector as it was";
  }
  EXPECT_TRUE(log.ContainsPrefix("SpriteGetFramePos: slot 0's image has no frame key 1048576"));
  Frame();
  EXPECT_EQ(Slot(0).object.position.y, 21.0f) << "the element itself plays on";
}

TEST_F(SpriteTest, RemovalEmptiesTheSlotAndStateQueriesReportEight) {
  EXPECT_EQ(SpriteGetState(0), kSpriteNone);
  // With one frame in each channel, the first run already reaches the end, and mode 0 then holds.
  Lengths(0, 1, 1);
  SpriteCreate(0, 0, 0, 0);
  Frame();
  EXPECT_EQ(SpriteGetState(0), kSpriteHolding);
  const uint32_t task = Slot(0).task;
  SpriteRemove(0);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead);
  EXPECT_EQ(Slot(0).task, 0u);
  // Removal clears the slot's task but not its state, which still reads as holding. The query
  // below must therefore look at the task first, and code that reads the state field directly
  // cannot tell that the slot is empty.
  EXPECT_EQ(Slot(0).state, kSpriteHolding);
  EXPECT_EQ(SpriteGetStateIn(group(), 0), kSpriteNone);
  SpriteRemove(0);

  LogCapture log;
  SpriteRemoveNow(0);
  EXPECT_TRUE(log.ContainsPrefix("SpriteRemoveNow: slot 0 holds no element"));
}

// Playback: the time each frame's run starts with (and evaluates at), the state, mode and time after the runs.
TEST_F(SpriteTest, PlaybackModesStepCompareAndSwitchAsSpecified) {
  struct Case {
    const char* what;
    int32_t mode, a, b, frames;
    std::vector<float> times;
    int32_t state, mode_after;
    float time_after;
  };
  // An element ends its run when t + 1 reaches the longer of its two lengths. With lengths 2 and 3
  // the loop evaluates 0, 1, 2 and then, as 2 + 1 reaches 3, starts again at 0. The next-image
  // modes restart at time 0 in the new image and take on the mode that follows: 2 turns into 0 and
  // 3 into 1. Looping leaves the state alone, so the last case still reports the switch after
  // image 1 has wrapped.
  const Case cases[] = {
      {"loop wraps when t + 1 reaches the longer length", 1, 10, 4, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}, 0, 1, 2},
      {"loop of the longer second channel", 1, 2, 3, 4, {0, 1, 2, 0}, 0, 1, 1},
      {"hold stops at the last frame", 0, 10, 4, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}, kSpriteHolding, 0, 9},
      {"hold of the longer second channel", 0, 2, 3, 4, {0, 1, 2, 2}, kSpriteHolding, 0, 2},
      {"an unknown mode keeps its time", 7, 10, 4, 3, {0, 0, 0}, 0, 7, 0},
      {"next image, then hold", 2, 2, 2, 3, {0, 1, 0}, kSpriteSwitched, 0, 1},
      {"next image, then hold, held", 2, 2, 2, 4, {0, 1, 0, 1}, kSpriteHolding, 0, 1},
      {"next image, then loop", 3, 2, 2, 5, {0, 1, 0, 1, 0}, kSpriteSwitched, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lengths(0, c.a, c.b);
    // Image 1 is the one the next-image modes switch to, so it needs the same lengths for the
    // expected times to hold.
    Lengths(1, c.a, c.b);
    SpriteCreate(0, 0, c.mode, 0);
    // Names image 1 as the next image. The modes that do not switch ignore it.
    SpriteSetFrame(0, 1);
    std::vector<float> times;
    for (int32_t f = 0; f < c.frames; ++f) {
      times.push_back(Work(0).time);
      Frame();
      // No draw-list task runs in these tests, so the posted entries would otherwise pile up from
      // frame to frame.
      DrawListClear();
    }
    EXPECT_EQ(times, c.times);
    EXPECT_EQ(Slot(0).state, c.state);
    EXPECT_EQ(Work(0).mode, c.mode_after);
    EXPECT_EQ(Work(0).time, c.time_after);
    if (c.mode >= kSpriteNextThenHold && c.mode <= kSpriteNextThenRemove) {
      EXPECT_EQ(Slot(0).object.position.y, 21.0f) << "image 1 after the switch";
    }
  }
}

TEST_F(SpriteTest, APlayOnceElementIsPostedThenEndsItselfAndAMissingNextImageIsRefused) {
  Lengths(0, 1, 1);
  SpriteCreate(2, 0, -1, 0);
  const uint32_t element = Slot(2).task;
  Frame();
  EXPECT_EQ(Slot(2).task, 0u);
  EXPECT_EQ(Slot(2).state, kSpriteNone);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(element)->update, kTaskDead);
  // The time moved on from 0 to 1 in the run that ended the element. The ended task's memory is
  // still readable at this point.
  EXPECT_EQ(rex::GuestPtr<SpriteTask>(element)->time, 1.0f);
  ASSERT_EQ(gDrawList->count, 1) << "its entry of the frame stays on the list";
  // The entry points 48 bytes into the ended element's task, so that memory has to stay intact
  // until the list is drawn.
  EXPECT_EQ(gDrawList->entries[0].arg_a, element + 48);
  DrawListClear();

  LogCapture log;
  Lengths(1, 1, 1);
  // Mode 4 with no next image named, so next_image is still the -1 set at creation. The switch
  // logs the refusal, yet it still changes the state and turns the mode into -1, play once.
  SpriteCreate(3, 1, 4, 0);
  Frame();
  EXPECT_EQ(Slot(3).state, kSpriteSwitched);
  EXPECT_TRUE(log.ContainsPrefix("an element's switch to its next image: the group's sheet has no image -1"));
  EXPECT_EQ(Work(3).mode, -1);
  Frame();
  EXPECT_EQ(Slot(3).object.position.y, 21.0f) << "without a next image the element keeps its image";
}

TEST_F(SpriteTest, ElementsPostTheirWorkAtTheirDepthWithTheCallbackOfTheirClipFlag) {
  SpriteCreate(0, 0, 1, 0);
  SpriteCreate(1, 1, 1, kSpriteClipped);
  // Replaces the z of 6 that image 1 would give. The key is the depth times 1024, so 2.5 becomes
  // 2560 and slot 0's own depth of 5 becomes 5120.
  SpriteSetDepth(1, 2.5f);
  Frame();
  ASSERT_EQ(gDrawList->count, 2);
  const DrawListEntry& first = gDrawList->entries[0];
  const DrawListEntry& second = gDrawList->entries[1];
  EXPECT_EQ(first.callback, rex::GuestAddressOfFunction<&SpriteDrawCallback>());
  EXPECT_EQ(first.arg_a, Slot(0).task + 48);
  EXPECT_EQ(first.arg_b, 0u);
  EXPECT_EQ(first.key, 5 * 1024);
  EXPECT_EQ(second.callback, rex::GuestAddressOfFunction<&SpriteDrawCallbackClipped>());
  EXPECT_EQ(second.key, static_cast<int32_t>(2.5f * 1024));
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(Slot(1).task)->priority, kBase + 1);
}

// The object after one run at time 0 with the given setters (on slot 0, image 0) and creation flags.
TEST_F(SpriteTest, OverridesActOnTheFreshlyEvaluatedObjectEveryFrame) {
  struct Case {
    const char* what;
    uint32_t flags;
    void (*set)();
    std::array<float, 4> position;  // x, y, z after the second frame (time 1)
    std::array<float, 4> corners;   // x0, y0, x1, y1
    std::array<float, 4> tex;       // u0, v0, u1, v1
    std::array<float, 4> colour;
    uint32_t flag_word;
  };
  // The inset moves each edge of the texture rectangle inwards: it is added to u0 and v0 and taken
  // from u1 and v1. It applies to rectangles set by hand or by size as well.
  constexpr float C = kSpriteTextureInset;
  const std::array<float, 4> plain_corners{-8, -4, 8, 4};
  const std::array<float, 4> plain_tex{C, C, 16 - C, 8 - C};
  const std::array<float, 4> plain_colour{0.5f, 0.25f, 1.0f, 0.5f};
  // At time 1 the untouched object is at (1, 20, 5), and each row changes that. The offset gives 1
  // + 3 and 20 + 4. Scaling the position too gives 1 x 2 and 20 x 3. A size of 64 x 32 runs from 0
  // to 64 across but is centred from -16 to 16 in height, and it also becomes the texture
  // rectangle.
  const Case cases[] = {
      {"nothing: the inset alone", 0, [] {}, {1, 20, 5}, plain_corners, plain_tex, plain_colour, 0},
      {"absolute position",
       0,
       [] { SpriteSetValueA(0, 10, 30); },
       {10, 30, 5},
       plain_corners,
       plain_tex,
       plain_colour,
       kSpritePosition},
      {"offset, not cumulative",
       0,
       [] { SpriteSetValueB(0, 3, 4); },
       {4, 24, 5},
       plain_corners,
       plain_tex,
       plain_colour,
       kSpriteOffset},
      {"absolute wins over offset",
       0,
       [] {
         // Both setters write the same pair of values, so the second call replaces 10 and 30 with
         // 3 and 4. Both flags are then set, and the absolute one decides: the element stands at
         // (3, 4), not at an offset from its image's position.
         SpriteSetValueA(0, 10, 30);
         SpriteSetValueB(0, 3, 4);
       },
       {3, 4, 5},
       plain_corners,
       plain_tex,
       plain_colour,
       kSpritePosition | kSpriteOffset},
      {"depth",
       0,
       [] { SpriteSetDepth(0, 0.75f); },
       {1, 20, 0.75f},
       plain_corners,
       plain_tex,
       plain_colour,
       kSpriteDepth},
      {"colour then factors on one quad",
       0,
       [] {
         // The colour replaces the image's own and the factors then multiply it: 0.5 x 0.5, 2 x 2,
         // 1 x 1 and 0.25 x 0.25. Values above 1 are not clamped.
         SpriteSetRgba(0, 0.5f, 2, 1, 0.25f);
         SpriteSetVec3A(0, 0.5f, 2, 1, 0.25f);
       },
       {1, 20, 5},
       plain_corners,
       plain_tex,
       {0.25f, 4, 1, 0.0625f},
       kSpriteColour | kSpriteTint},
      {"factors alone",
       0,
       [] { SpriteSetVec3AIn(*gSpriteGroupCurrent, 0, 2, 2, 0.5f, 1); },
       {1, 20, 5},
       plain_corners,
       plain_tex,
       {1, 0.5f, 0.5f, 0.5f},
       kSpriteTint},
      {"scale keeps the position",
       0,
       [] { SpriteSetScale(0, 2, 3); },
       {1, 20, 5},
       {-16, -12, 16, 12},
       plain_tex,
       plain_colour,
       kSpriteScale},
      {"scale with the position",
       kSpriteScalePosition,
       [] { SpriteSetScale(0, 2, 3); },
       {2, 60, 5},
       {-16, -12, 16, 12},
       plain_tex,
       plain_colour,
       kSpriteScale | kSpriteScalePosition},
      {"size",
       0,
       [] { SpriteSetSizeB(0, 64, 32); },
       {1, 20, 5},
       {0, -16, 64, 16},
       {C, C, 64 - C, 32 - C},
       plain_colour,
       kSpriteSized},
      {"size, then scale",
       0,
       [] {
         // The size sets the corners to (0, -16) and (64, 16), and the scale then multiplies them
         // by 0.5 and 2. The texture rectangle keeps the unscaled 64 x 32.
         SpriteSetSizeB(0, 64, 32);
         SpriteSetScale(0, 0.5f, 2);
       },
       {1, 20, 5},
       {0, -32, 32, 32},
       {C, C, 64 - C, 32 - C},
       plain_colour,
       kSpriteSized | kSpriteScale},
      {"texture rectangle",
       0,
       [] { SpriteSetVec3B(0, 1, 2, 3, 4); },
       {1, 20, 5},
       plain_corners,
       {1 + C, 2 + C, 3 - C, 4 - C},
       plain_colour,
       kSpriteTexRect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Creating the element anew drops the overrides of the case before, which the exact comparison
    // of the flags at the end depends on.
    SpriteCreate(0, 0, 1, c.flags);
    c.set();
    // Two runs, at times 0 and 1, show that overrides do not build up. A scale of 2 applied to the
    // previous result would give -32 as the left corner after the second run instead of -16.
    Frame();
    Frame();
    DrawListClear();
    const ShapeElement& o = Slot(0).object;
    EXPECT_EQ((std::array<float, 3>{o.position.x, o.position.y, o.position.z}),
              (std::array<float, 3>{c.position[0], c.position[1], c.position[2]}));
    EXPECT_EQ((std::array<float, 4>{o.corner0.x, o.corner0.y, o.corner1.x, o.corner1.y}), c.corners);
    EXPECT_EQ((std::array<float, 4>{o.tex_coord0.x, o.tex_coord0.y, o.tex_coord1.x, o.tex_coord1.y}), c.tex);
    EXPECT_EQ(Floats(o.colour), c.colour);
    EXPECT_EQ(Work(0).flags, c.flags | c.flag_word);
  }
}

TEST_F(SpriteTest, TextureIndexAndOwnTextureSetAreTheElementsOwn) {
  SpriteCreate(0, 0, 1, 0);
  // The image's part key names texture 3 and is evaluated again in each run, so the 9 has to be
  // put back over it every frame.
  SpriteSetTexture(0, 9);
  Frame();
  EXPECT_EQ(Slot(0).object.texture_index, 9);
  EXPECT_EQ(Work(0).flags, kSpriteTexture);
}

TEST_F(SpriteTest, SettersOnEmptySlotsAndOnTheOtherKindChangeNothing) {
  LogCapture log;
  SpriteSetValueA(0, 1, 2);
  SpriteSetScale(0, 1, 2);
  SpriteSetVec3B(0, 1, 2, 3, 4);
  EXPECT_TRUE(log.messages().empty()) << "the testing setters pass an empty slot by quietly";
  SpriteSetTexture(0, 1);
  SpriteSetColor(0, 1, 1, 1, 1);
  SpriteSetLinePoints(0, 1, 1, 1, 1);
  SpriteSetFrame(0, 1);
  // One message from each of the four setters above; the quiet ones before them added none.
  EXPECT_EQ(log.messages().size(), 4u);
  EXPECT_TRUE(log.ContainsPrefix("SpriteSetTexture: slot 0 holds no element"));

  SpriteCreate(0, 0, 1, 0);
  // A copy, not a reference, so it keeps the values from before the calls below.
  const SpriteTask before = Work(0);
  // Sprite and line elements lay different fields over the same task memory. A line setter that
  // went ahead here would write its colour or points over the sprite's own fields, so the kind is
  // checked first.
  SpriteSetColor(0, 1, 2, 3, 4);
  SpriteSetLinePoints(0, 1, 2, 3, 4);
  EXPECT_TRUE(log.ContainsPrefix("SpriteSetColor: slot 0 holds a sprite element, not a line element; refused"));
  EXPECT_EQ(Work(0).mode, before.mode);
  EXPECT_EQ(Work(0).flags, before.flags);
  EXPECT_EQ(Work(0).texture_index, before.texture_index);
  EXPECT_EQ(Work(0).width, before.width);
}

TEST_F(SpriteTest, LineElementsPostAtTheirFirstPointsDepthAndTheirSettersKeepTheDepth) {
  rex::GuestLocal<std::array<Vec4, 3>> v;
  (*v)[0] = Vec4{1, 2, 6, 1};
  (*v)[1] = Vec4{3, 4, 9, 1};
  (*v)[2] = Vec4{1, 0, 0, 1};
  const uint32_t first = v.address();
  // The arguments are guest addresses of three vectors, 16 bytes apart: first point, second point
  // and colour.
  SpriteCreateLine(1, first, first + 16, first + 32, kSpriteLineClipped);
  const SpriteLineTask& line = *rex::GuestPtr<SpriteLineTask>(Slot(1).task);
  EXPECT_EQ(Slot(1).state, kSpritePlaying);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(Slot(1).task)->priority, kBase + 1);
  SpriteSetLinePoints(1, 10, 20, 30, 40);
  SpriteSetColor(1, 0.5f, 0.5f, 0.5f, 1);
  // The setter takes only x and y for each point, so z stays at the 6 and 9 given at creation.
  EXPECT_EQ(Floats(line.first), (std::array<float, 4>{10, 20, 6, 1}));
  EXPECT_EQ(Floats(line.second), (std::array<float, 4>{30, 40, 9, 1}));
  EXPECT_EQ(Floats(line.colour), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));

  LogCapture log;
  SpriteSetValueA(1, 5, 5);
  SpriteSetFrame(1, 0);
  EXPECT_EQ(log.messages().size(), 2u) << "image setters refuse a line";
  Frame();
  ASSERT_EQ(gDrawList->count, 1);
  EXPECT_EQ(gDrawList->entries[0].callback, rex::GuestAddressOfFunction<&SpriteLineDrawCallbackClipped>());
  // Only the first point's z counts for the order: 6 x 1024, whatever the second point's 9 says.
  EXPECT_EQ(gDrawList->entries[0].key, 6 * 1024);
  EXPECT_EQ(SpriteGetState(1), kSpritePlaying) << "lines never end by themselves";
}

TEST_F(SpriteTest, TheDrawListTaskRunsAfterTheGroupsElements) {
  const uint32_t task = SpriteDrawListTaskCreate(kBase | 0x12);
  ASSERT_NE(task, 0u);
  // The low byte is raised to 0xFF, so 0x6F12 becomes 0x6FFF. Elements have the base priority plus
  // their slot number and so run earlier, which means their entries are on the list when it is
  // drawn.
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->priority, kBase | 0xFF);
  rex::GuestLocal<std::array<rex::be<float>, 4>> rect;
  *rect = {1, 2, 3, 4};
  SpriteSetViewRect(rect.address());
  EXPECT_EQ(gSpriteViewRect->values[3], 4.0f);
}

}  // namespace
