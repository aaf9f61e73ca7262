// The event pictures: the layout of their corners with and without centring,
// the flags turned into draw flags and batch state words, the image commands
// read inside the texture set (and refused outside it), a set inside a
// package read to the package's end, the one corrected set,
// and the pictures as the device received them through a queued picture
// object: textured or plain, with the two fainter copies of flag bit 7 and
// without depth writes for flag bit 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/texture_set.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work_address.h"
#include "game/render/work/system_work_lists.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event_objects/event_object_delete.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/model_views/constants.h"
#include "game/script/picture/picture_commands.h"
#include "game/script/picture/picture_draw.h"
#include "game/script/picture/picture_records.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/script/command_test_support.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

using Command = uint32_t (*)(uint32_t, uint32_t);

// Runs the picture commands on script context 1 and checks what they leave in the picture record,
// in the thread's result register and in the batches that reach the device. MakeSet builds a
// texture set in pool memory, Load attaches it to a picture, Run passes operand words to a
// command, and Show queues a picture object, runs the object list and takes the drawn batches. The
// commands and the draw share nothing but the picture record and its texture set, so several tests
// write the record directly to reach a case. An image has to be selected after Load, which leaves
// the index at -1.
constexpr float kFactor = 0.5f;      // the test image's placement factor
constexpr float kCopyAlpha = 0.25f;  // and the copies' alpha factor
constexpr uint32_t kLoaderDefaultFlags = 0x40000124;
// Differs from every draw size used in the sets below, so a command that read the texture's size
// instead of the image's draw size would give a wrong number.
constexpr uint32_t kTextureSize = 128;

// The captured messages that contain the text.
int Mentions(const LogCapture& log, std::string_view text) {
  // Counts messages, not occurrences: a message that has the text twice counts once.
  const std::vector<std::string> messages = log.messages();
  return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                        [&](const std::string& m) { return m.find(text) != std::string::npos; }));
}

// The alpha byte the render core packs for an alpha.
uint32_t PackedAlpha(float alpha) {
  // The packer takes a guest address, so the colour must lie in guest memory. Asking the packer
  // itself leaves rounding out of the tests: 0.25 * 255 is 63.75, which could become 63 or 64.
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.0f, 0.0f, 0.0f, alpha};
  return ColorPackArgb(colour.address()) >> 24;
}

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(static_cast<float>(value)); }

// The defaulted comparison is exact for each float, so expected corners must be computed with the
// same operations and rounding as the layout.
struct Corners {
  float x0, y0, x1, y1;
  bool operator==(const Corners&) const = default;
};
Corners CornersOf(const PictureRecord& p) { return {p.corner0.x, p.corner0.y, p.corner1.x, p.corner1.y}; }

// The box around a group of vertices, which lets the tests check a rectangle without relying on
// the order of its triangles' vertices.
struct Extent {
  float left, top, right, bottom;
  bool operator==(const Extent&) const = default;
};
Extent ExtentOf(const std::vector<DrawnVertex>& vertices, size_t first, size_t count) {
  const DrawnVertex& v0 = vertices[first];
  // Starts from the first vertex rather than from zero, which would pull the origin into the box.
  // The vertex at index first must therefore exist, so callers assert the vertex count beforehand.
  Extent e{v0.x, v0.y, v0.x, v0.y};
  for (size_t i = first; i < first + count; ++i) {
    const DrawnVertex& v = vertices[i];
    e = {std::min(e.left, v.x), std::min(e.top, v.y), std::max(e.right, v.x), std::max(e.bottom, v.y)};
  }
  return e;
}

// Keeps a script task in context 1 and the references to the textures made for its sets. Guest
// addresses are held as plain numbers and turned into references where they are used.
class PicturesTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    WriteScriptTestImage();
    // Pool, task system and contexts have to stand before the task is spawned, since the task is
    // created for a context and its work block is found at a fixed offset from the task.
    PoolCreate(64 * 1024);
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    ScriptContextAlloc(-1);
    slot_ = ScriptContextAlloc(-1);  // context 1, so that context 0's records show what must not change
    work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
    // The image's tables name the registered functions.
    ASSERT_EQ(rex::Load<uint32_t>(kPictureObjectMethods + 4 * kEventObjectRun),
              rex::GuestAddressOfFunction<&EventObjPictureDraw>());
    ASSERT_EQ(rex::Load<uint32_t>(kPictureObjectMethods + 4 * kEventObjectDelete),
              rex::GuestAddressOfFunction<&EventObjectDelete>());
    ASSERT_EQ(rex::Load<uint32_t>(kEventObjectBaseMethodsAddress + 4 * kEventObjectDelete),
              rex::GuestAddressOfFunction<&EventObjectDelete>());
  }
  void TearDown() override {
    // MakeSet keeps one control block for each texture it creates; they are released here, ahead
    // of the base fixture's teardown.
    for (uint32_t control : texture_controls_) StdSharedRelease(control);
    BatchTest::TearDown();
  }

  // Runs the command with the words pushed so that the first is word 0.
  void Run(Command command, std::initializer_list<uint32_t> words) {
    ScriptThread& thread = ScriptThreadAt(thread_);
    // Pushed from last to first, so the first word listed ends on top of the stack.
    for (auto word = std::rbegin(words); word != std::rend(words); ++word) ScriptPushWord(thread, *word);
    // Refused commands must return 1 as well, because the refusal tests use this same helper.
    EXPECT_EQ(command(work_, thread_), 1u);
    // The test takes the words off again itself; otherwise each command would leave its operands
    // below those of the next one.
    for (size_t i = 0; i < words.size(); ++i) ScriptPopWord(thread);
  }
  // No range check here: p must be a valid picture number. Tests of bad numbers pass them as
  // command words or through the object slot.
  PictureRecord& Picture(int32_t p) { return (*gPictureRecords)[slot_][p]; }

  // A loaded texture set of images of the given sizes, each with a texture of
  // the renderer and registered as a prepared package is; word +28 of the set
  // is `mark`. The set lies `at` bytes into a pool block that it fills to the
  // end (a set of its own at 0, else a chunk of a package).
  uint32_t MakeSet(const std::vector<std::pair<int16_t, int16_t>>& sizes, uint32_t mark = 0, uint32_t at = 0) {
    const auto count = static_cast<uint32_t>(sizes.size());
    // The set is laid out as header, offset table, then records. With three images the table takes
    // 12 bytes and the first record starts right behind it.
    const uint32_t table = kTextureSetHeaderSize;
    const uint32_t entries = table + 4 * count;
    const uint32_t bytes = entries + count * sizeof(TextureEntry);
    // The block holds the leading bytes and the set, and the returned address is that of the set.
    // The block's start is therefore the set minus the given distance, which the package test
    // relies on.
    const uint32_t set = PoolAlloc(at + bytes, 0, 0, 0) + at;
    std::fill_n(rex::GuestPtr<uint8_t>(set), bytes, uint8_t{0});
    TextureSetHeader& header = *rex::GuestPtr<TextureSetHeader>(set);
    header.count = count;
    header.table_offset = table;
    header.set_mark = mark;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t offset = entries + i * static_cast<uint32_t>(sizeof(TextureEntry));
      // Table entries are offsets from the start of the set, so they stay the same wherever in a
      // block the set lies.
      rex::Store<uint32_t>(set + table + 4 * i, offset);
      TextureEntry& entry = *rex::GuestPtr<TextureEntry>(set + offset);
      entry.width = entry.height = kTextureSize;
      // The cast keeps the bits of a negative size: -2 is stored as 0xFFFE, and the size command
      // is expected to read it back as -2.
      entry.draw_width = static_cast<uint16_t>(sizes[i].first);
      entry.draw_height = static_cast<uint16_t>(sizes[i].second);
      rex::GuestLocal<SharedRef> texture;
      rex::GuestCall(rex::GuestVirtualFunction(renderer_, kRenderSlotCreateTexture), texture.address(), renderer_, 0u,
                     kTextureSize, kTextureSize, 0u, 0u);
      // The entry holds only the object's address. The control block that owns the reference is
      // remembered separately so that the teardown can release it.
      entry.texture = texture->object;
      texture_controls_.push_back(texture->control);
    }
    SystemWorkListAddB(SystemWorkBlock(), set);
    return set;
  }
  // Picture p set up as the loading chain leaves it, with the set loaded.
  void Load(int32_t p, uint32_t set) {
    // Flags, size and corners are left alone, so a test that loads the same picture again has to
    // set those it depends on.
    PictureRecord& picture = Picture(p);
    picture.handle = 0x1000;  // any loaded-data handle: the picture only tests it against 0
    picture.image = set;
    picture.image_index = -1;
    picture.draw_flags = kLoaderDefaultFlags;
    picture.state_b = 0x44;
    picture.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  }
  // A frame in which the thread shows picture p: one picture object queued and run.
  std::vector<DrawnBatch> Show(int32_t p) {
    // The object finds its picture through this slot of the thread's work, so it must be set
    // before the object is created and run. The slot is a signed byte, which still holds 48, the
    // first number past the table.
    ScriptWorkAt(work_).object_slot = static_cast<int8_t>(p);
    EventObjectCreate(work_, thread_, kPictureObjectMethods);
    EventObjectListRun(gEventObjectList.address());
    return TakeDrawnBatches();
  }

  int32_t slot_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
  std::vector<uint32_t> texture_controls_;
};

TEST_F(PicturesTest, LayoutCentresOnTheAnchorOrGrowsFromCornerZero) {
  struct Case {
    uint32_t flags;
    float x, y, width, height;
    Corners expected;
  };
  // With flag bit 0 alone, x is centred and y is not: 100 - 40 * 0.5 = 80 to 120, and 50 to 50 +
  // 10 = 60. The case with 0.1, 0.2, 0.3 and 0.7 uses values without an exact binary form, so its
  // corners are written as the same expressions to get the same rounding.
  const Case cases[] = {
      {0x03,
       320.0f,
       240.0f,
       64.0f,
       32.0f,
       {320.0f - 64 * kFactor, 240.0f - 32 * kFactor, 320.0f + 64 * kFactor, 240.0f + 32 * kFactor}},
      {0x00, 10.0f, 20.0f, 64.0f, 32.0f, {10.0f, 20.0f, 74.0f, 52.0f}},
      {0x01, 100.0f, 50.0f, 40.0f, 10.0f, {80.0f, 50.0f, 120.0f, 60.0f}},
      {0x02, 100.0f, 50.0f, 40.0f, 10.0f, {100.0f, 45.0f, 140.0f, 55.0f}},
      {0x03,
       0.1f,
       0.2f,
       0.3f,
       0.7f,
       {0.1f - 0.3f * kFactor, 0.2f - 0.7f * kFactor, 0.1f + 0.3f * kFactor, 0.2f + 0.7f * kFactor}},
  };
  for (const Case& c : cases) {
    Run(EventCmdPictureSetFlags, {c.flags, 5});
    Run(EventCmdPictureSetSize, {Bits(c.height), Bits(c.width), 5});
    // The words run z, y, x, picture. The depth of 3 has to arrive in both corners.
    Run(EventCmdPictureSetPosition, {Bits(3.0f), Bits(c.y), Bits(c.x), 5});
    EXPECT_EQ(CornersOf(Picture(5)), c.expected) << c.flags;
    EXPECT_EQ(Picture(5).corner0.z, 3.0f);
    EXPECT_EQ(Picture(5).corner1.z, 3.0f);
  }
  EXPECT_EQ((*gPictureRecords)[0][5].width, 0.0f) << "context 0's picture is not touched";

  // Without centring a new size keeps corner 0, and a new position moves the picture whole.
  const Corners centred = CornersOf(Picture(5));
  // Turning centring off does not move the corners by itself: corner 0 is still the one centring
  // gave, 0.1 - 0.3 * 0.5 in x, and the next size grows from there.
  Run(EventCmdPictureSetFlags, {0, 5});
  Run(EventCmdPictureSetSize, {Bits(8.0f), Bits(16.0f), 5});
  EXPECT_EQ(CornersOf(Picture(5)), (Corners{centred.x0, centred.y0, centred.x0 + 16.0f, centred.y0 + 8.0f}));
  Run(EventCmdPictureSetPosition, {0, Bits(-4.0f), Bits(30.0f), 5});
  // The size of 16 x 8 is kept: 30 + 16 = 46 and -4 + 8 = 4.
  EXPECT_EQ(CornersOf(Picture(5)), (Corners{30.0f, -4.0f, 46.0f, 4.0f}));
}

TEST_F(PicturesTest, FlagsSetTheDrawFlagsAndBatchStateWords) {
  struct Case {
    uint32_t flags;
    uint32_t draw_flags;
    uint64_t state_b, state_c;
  };
  // Flag 0x04 adds 0x800 to the draw flags and 0x08 adds 0x1000, while 0x30 changes only the two
  // state words. The zero case follows 0x30 directly, so it also shows that the state words go
  // back to 0x44 and 0.
  const Case cases[] = {
      {0x30, kLoaderDefaultFlags, 0x48, 5},          {0x00, kLoaderDefaultFlags, 0x44, 0},
      {0x04, kLoaderDefaultFlags | 0x800, 0x44, 0},  {0x08, kLoaderDefaultFlags | 0x1000, 0x44, 0},
      {0xFF, kLoaderDefaultFlags | 0x1800, 0x48, 5},
  };
  for (const Case& c : cases) {
    // Both optional bits are set beforehand, so a command that only added bits and never cleared
    // them would fail the cases that do not ask for them.
    Picture(2).draw_flags = kLoaderDefaultFlags | 0x1800;
    Run(EventCmdPictureSetFlags, {c.flags, 2});
    EXPECT_EQ(Picture(2).flags, c.flags);
    EXPECT_EQ(Picture(2).draw_flags, c.draw_flags) << c.flags;
    EXPECT_EQ(Picture(2).state_b, c.state_b) << c.flags;
    EXPECT_EQ(Picture(2).state_c, c.state_c) << c.flags;
  }
}

TEST_F(PicturesTest, ImageCommandsReadTheImageSizeFromTheSet) {
  // The three images differ in size, so a wrong index shows in the result. The second has a
  // negative height to check that sizes are read as signed.
  Load(7, MakeSet({{32, 16}, {100, -2}, {40, 24}}));
  PictureRecord& p = Picture(7);
  Run(EventCmdPictureSetFlags, {0x03, 7});
  Run(EventCmdPictureSetPosition, {0, Bits(200.0f), Bits(100.0f), 7});
  Run(EventCmdPictureSetImage, {0xABCD, 2, 7});
  EXPECT_EQ(p.image_index, 2);
  EXPECT_EQ(p.data_param, 0xABCDu);
  EXPECT_EQ(p.width, 40.0f);
  EXPECT_EQ(p.height, 24.0f);
  EXPECT_EQ(p.tex_corner0.x, 0.0f);
  EXPECT_EQ(p.tex_corner0.w, 1.0f);
  // Only the right edge is pulled in by the factor, 40 - 0.5 = 39.5; the bottom edge stays at the
  // full 24.
  EXPECT_EQ(p.tex_corner1.x, 40.0f - kFactor);
  EXPECT_EQ(p.tex_corner1.y, 24.0f);
  EXPECT_EQ(p.tex_corner1.z, 1.0f);
  EXPECT_EQ(CornersOf(p), (Corners{80.0f, 188.0f, 120.0f, 212.0f})) << "placed with the image's size";

  Run(EventCmdPictureSetScale, {Bits(0.5f), Bits(2.0f), 7});
  // The scale gives 40 * 2 = 80 by 24 * 0.5 = 12. Around the anchor (100, 200) that is 60 to 140
  // and 194 to 206.
  EXPECT_EQ(CornersOf(p), (Corners{60.0f, 194.0f, 140.0f, 206.0f}));

  ScriptThread& thread = ScriptThreadAt(thread_);
  struct SizeCase {
    int32_t image;
    uint32_t selector;
    float expected;
  };
  // Selector 0 asks for the width and the two non-zero selectors, 7 and 1, for the height. The
  // answer arrives in the thread's float register 0.
  for (const SizeCase& c : {SizeCase{2, 0, 40.0f}, SizeCase{2, 7, 24.0f}, SizeCase{1, 1, -2.0f}}) {
    p.image_index = c.image;
    Run(EventCmdPictureGetImageSize, {c.selector, 7});
    EXPECT_EQ(thread.f[0], c.expected) << c.image << " " << c.selector;
  }

  // The words run from the far corner to the near one: y1, x1, y0, x0, then the data word, image
  // and picture. The right edge becomes 64 - 0.5 = 63.5, and the negative y1 is taken as it is.
  Run(EventCmdPictureSetTexRect, {static_cast<uint32_t>(-8), 64, 4, 2, 0x55, 0, 7});
  EXPECT_EQ(p.image_index, 0);
  EXPECT_EQ(p.data_param, 0x55u);
  EXPECT_EQ(p.tex_corner0.x, 2.0f);
  EXPECT_EQ(p.tex_corner0.y, 4.0f);
  EXPECT_EQ(p.tex_corner1.x, 64.0f - kFactor);
  EXPECT_EQ(p.tex_corner1.y, -8.0f);
  EXPECT_EQ(CornersOf(p), (Corners{60.0f, 194.0f, 140.0f, 206.0f}))
      << "the texture rectangle does not move the picture";

  Run(EventCmdPictureSetColor, {Bits(0.25f), Bits(0.5f), Bits(0.75f), Bits(-1.0f), 7});
  // Colour components are stored without clamping, so -1 stays -1.
  EXPECT_EQ(p.colour.x, -1.0f);
  EXPECT_EQ(p.colour.y, 0.75f);
  EXPECT_EQ(p.colour.z, 0.5f);
  EXPECT_EQ(p.colour.w, 0.25f);
}

TEST_F(PicturesTest, OnlyTheMarkedSetOfElevenImagesGivesImageTenForEleven) {
  constexpr uint32_t kMark = 0xFBB71BB4;
  struct Case {
    uint32_t mark;
    int images;
    int32_t asked, expected;
  };
  // The substitution needs the mark, exactly 11 images and a request for 11, which is one past the
  // last index. With 12 images index 11 exists and is used as asked, with the mark or without it.
  const Case cases[] = {
      {kMark, 11, 11, 10}, {kMark, 11, 10, 10}, {kMark + 1, 12, 11, 11}, {kMark, 12, 11, 11}, {kMark, 11, 9, 9},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int16_t, int16_t>> sizes;
    // Image i is 10 + i wide, so the picture's width tells which record was read: 20 means image
    // 10.
    for (int i = 0; i < c.images; ++i) sizes.push_back({static_cast<int16_t>(10 + i), 4});
    // Load puts the index back to -1, so a command that did nothing could not pass on the result
    // of the case before.
    Load(0, MakeSet(sizes, c.mark));
    Run(EventCmdPictureSetImage, {0, static_cast<uint32_t>(c.asked), 0});
    EXPECT_EQ(Picture(0).image_index, c.expected) << c.mark << " " << c.images << " " << c.asked;
    EXPECT_EQ(Picture(0).width, static_cast<float>(10 + c.expected));
  }
}

TEST_F(PicturesTest, ASetInsideAPackageIsReadUpToThePackagesEnd) {
  constexpr uint32_t kChunkAt = 256;
  std::vector<std::pair<int16_t, int16_t>> sizes;
  for (int i = 0; i < 11; ++i) sizes.push_back({static_cast<int16_t>(10 + i), 4});
  const uint32_t set = MakeSet(sizes, 0xFBB71BB4, kChunkAt);
  Load(0, set);
  Run(EventCmdPictureSetImage, {0, 11, 0});
  EXPECT_EQ(Picture(0).image_index, 10) << "the marked set's image 10 stands for 11";
  EXPECT_EQ(Picture(0).width, 20.0f);

  const uint32_t package = set - kChunkAt;
  // The limit for a record is the end of the pool block, not a size kept in the set, so the test
  // goes back to the block's start to find it.
  const uint32_t end = package + PoolBlockSize(package);
  rex::Store<uint32_t>(set + kTextureSetHeaderSize, end - set - 19);  // image 0's record one byte past the package
  LogCapture log;
  Run(EventCmdPictureSetImage, {0, 0, 0});
  EXPECT_EQ(Mentions(log, "holds no image"), 1);
  // A refused image leaves the earlier selection in place.
  EXPECT_EQ(Picture(0).image_index, 10);
}

TEST_F(PicturesTest, PicturesAndImagesOutsideTheirTablesAreRefused) {
  const uint32_t set = MakeSet({{32, 16}});
  Load(3, set);
  Picture(3).image_index = 0;
  Picture(3).width = 32.0f;
  // A full copy of the record, compared byte by byte at the end, catches a change in any field and
  // not just in those the commands are known to write.
  const PictureRecord before = Picture(3);
  ScriptThread& thread = ScriptThreadAt(thread_);
  // A marker value: a refused size query must leave the register as it was.
  thread.f[0] = 9.0f;
  {
    LogCapture log;
    Run(EventCmdPictureSetImage, {0, 1, 3});  // one past the set's images
    Run(EventCmdPictureSetImage, {0, static_cast<uint32_t>(-1), 3});
    Run(EventCmdPictureSetSize, {Bits(1.0f), Bits(1.0f), 48});
    Run(EventCmdPictureSetColor, {0, 0, 0, 0, static_cast<uint32_t>(-1)});
    EXPECT_EQ(Mentions(log, "holds no image"), 2);
    EXPECT_EQ(Mentions(log, "does not exist"), 2);
  }
  // The table entry of image 0 pointing past the set's block, and no set at all.
  rex::Store<uint32_t>(set + kTextureSetHeaderSize, 0x10000);
  // The entry now holds 0x10000, as many bytes as the whole pool has, so the record would lie
  // outside the set's block.
  Run(EventCmdPictureGetImageSize, {0, 3});
  Run(EventCmdPictureSetScale, {Bits(2.0f), Bits(2.0f), 3});
  Picture(3).image = 0;
  Run(EventCmdPictureGetImageSize, {0, 3});
  // Put back before the comparison, since the test's own change to this field would otherwise
  // count as a difference.
  Picture(3).image = set;
  EXPECT_EQ(std::memcmp(&Picture(3), &before, sizeof(PictureRecord)), 0);
  EXPECT_EQ(thread.f[0], 9.0f);
}

TEST_F(PicturesTest, AnUntexturedPictureIsAPlainRectangleInItsColour) {
  struct Case {
    uint32_t handle;
    int32_t image;
    uint32_t flags;
  };
  const uint32_t set = MakeSet({{32, 16}});
  // Either a missing handle or an image index of -1 is enough to draw without texture, even though
  // the set is attached in each case. The last case adds the copies of flag 0x80.
  for (const Case& c : {Case{0, 0, 0}, Case{0x1000, -1, 0}, Case{0, 0, 0x80}}) {
    Load(4, set);
    PictureRecord& p = Picture(4);
    p.handle = c.handle;
    p.image_index = c.image;
    // Reset each time, so that the 0x402 checked below comes from this draw and not from the one
    // before.
    p.draw_flags = kLoaderDefaultFlags;
    p.flags = c.flags;
    p.colour = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
    p.corner0 = Vec4{10.0f, 20.0f, 0.0f, 1.0f};
    p.corner1 = Vec4{50.0f, 40.0f, 0.0f, 1.0f};
    const std::vector<DrawnBatch> drawn = Show(4);
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<DrawnVertex>& v = drawn[0].vertices;
    EXPECT_EQ(drawn[0].stride, 16u) << "no texture coordinates";
    // A rectangle is two triangles, or 6 vertices. The two copies of flag 0x80 follow in the same
    // batch and make it 18.
    ASSERT_EQ(v.size(), (c.flags & 0x80) != 0 ? 18u : 6u);
    EXPECT_EQ(ExtentOf(v, 0, 6), (Extent{10.0f, 20.0f, 50.0f, 40.0f}));
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    EXPECT_EQ(p.draw_flags, kLoaderDefaultFlags | 0x402) << "the draw keeps 0x402 in the draw flags";
    if ((c.flags & 0x80) != 0) {
      // The first copy lies one unit higher and the second one unit lower: 20 becomes 19 and 21. x
      // does not change.
      EXPECT_EQ(ExtentOf(v, 6, 6), (Extent{10.0f, 19.0f, 50.0f, 39.0f}));
      EXPECT_EQ(ExtentOf(v, 12, 6), (Extent{10.0f, 21.0f, 50.0f, 41.0f}));
      EXPECT_EQ(v[6].colour & 0x00FFFFFFu, 0x00FF0000u);
      // The copies keep the red of the picture; only their alpha drops, from 1 to 0.25.
      EXPECT_EQ(v[6].colour >> 24, PackedAlpha(kCopyAlpha));
      EXPECT_EQ(v[12].colour, v[6].colour);
    }
  }
}

TEST_F(PicturesTest, ATexturedPictureDrawsItsImageWithTheCopiesOfBit7AndNoDepthWritesForBit6) {
  const uint32_t set = MakeSet({{32, 16}, {64, 32}});
  Load(9, set);
  Run(EventCmdPictureSetImage, {0, 1, 9});
  Run(EventCmdPictureSetPosition, {0, Bits(100.0f), Bits(200.0f), 9});

  std::vector<DrawnBatch> drawn = Show(9);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].stride, 24u) << "with texture coordinates";
  EXPECT_NE(drawn[0].textures[0], 0u);
  ASSERT_EQ(drawn[0].vertices.size(), 6u);
  // Image 1 is 64 x 32 and the picture is not centred, so it spans 200 to 264 in x and 100 to 132
  // in y.
  EXPECT_EQ(ExtentOf(drawn[0].vertices, 0, 6), (Extent{200.0f, 100.0f, 264.0f, 132.0f}));
  EXPECT_EQ(drawn[0].vertices[0].colour, 0xFFFFFFFFu);

  // Depth writes are on after an ordinary picture, which gives the 0 checked after the next draw
  // its meaning.
  EXPECT_EQ(device().states[sdk::gpu::kStateZWriteEnable], 1u);

  // Flag bit 6 turns depth writes off while the picture is drawn, and only then.
  Run(EventCmdPictureSetFlags, {0xC0, 9});
  drawn = Show(9);
  EXPECT_EQ(device().states[sdk::gpu::kStateZWriteEnable], 0u);
  EXPECT_EQ(*gDrawStateFlag, 0u);
  ASSERT_EQ(drawn.size(), 1u);
  const std::vector<DrawnVertex>& v = drawn[0].vertices;
  ASSERT_EQ(v.size(), 18u);
  EXPECT_EQ(ExtentOf(v, 6, 6), (Extent{200.0f, 99.0f, 264.0f, 131.0f}));
  EXPECT_EQ(ExtentOf(v, 12, 6), (Extent{200.0f, 101.0f, 264.0f, 133.0f}));
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(v[6 + i].u, v[i].u) << "the copies show the same texels";
    EXPECT_EQ(v[12 + i].v, v[i].v);
  }
  // White with the copies' alpha: the lower three bytes stay at FF and the packed alpha fills the
  // top byte.
  EXPECT_EQ(v[6].colour, 0x00FFFFFFu | PackedAlpha(kCopyAlpha) << 24);

  // An image the set does not hold, and a picture number past the table, are not drawn.
  Picture(9).image_index = 2;
  LogCapture log;
  // The index is written directly, because the image command would refuse 2 for a set of two
  // images. The draw has to check it again by itself.
  EXPECT_TRUE(Show(9).empty());
  EXPECT_EQ(Mentions(log, "EventObjPictureDraw: texture set"), 1);
  EXPECT_TRUE(Show(kEventPictures).empty());
  EXPECT_EQ(Mentions(log, "EventObjPictureDraw: picture 48 does not exist"), 1);
}

TEST_F(PicturesTest, DeletingAnEventObjectLeavesItTheBaseTableAndFreesItOnlyWhenAsked) {
  const uint32_t object = EventObjectCreate(work_, thread_, kPictureObjectMethods);
  ASSERT_NE(object, 0u);
  // Creating the object also queued it. The list is emptied first so that it does not keep an
  // object about to be deleted.
  EventObjectListReset(gEventObjectList.address());
  // With 0 as the second argument the object is only taken down and its memory stays allocated;
  // the later call with 1 frees it as well.
  EXPECT_EQ(EventObjectDelete(object, 0), object);
  EXPECT_EQ(rex::GuestPtr<EventObject>(object)->methods, kEventObjectBaseMethodsAddress);
  EXPECT_EQ(MemBlockRequestedSize(object), sizeof(EventObject)) << "still allocated";
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(object, kEventObjectDelete, 1u), object) << "through the base table";
  // A request of the same size is given the same address, which could not happen while the object
  // still held the block.
  EXPECT_EQ(MemAlloc(sizeof(EventObject)), object) << "the block went back to the heap";
}

}  // namespace
}  // namespace qvr1::testing
