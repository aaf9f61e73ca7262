// The effect files and the places effects take from them: preparation into
// the chunk, handle and model tables with one file reference per chunk, the
// files left out (too many chunks, a table or chunk outside the file), their
// release, the lookups, the effect-skill flags, the reference points, the aim
// direction and the random tilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/platform/system/guest_vector.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/relocators.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::GuestFile;
using qvr1::testing::LoaderPools;

// An effect file's chunks: each at its offset with its kind.
struct EffectChunkPlan {
  // Goes into the chunk's table entry at kFxChunkKindAt, beside the chunk's offset.
  uint32_t kind = 0;
  bool inside = true;                                // false: the chunk's offset points past the file
  const qvr1::testing::FileBytes* stored = nullptr;  // a chunk as the archive holds it; otherwise prepared already
};

// The fixture builds small effect files in guest memory and hands them over as finished loader
// requests, so preparation can be tested without loading anything. It holds one file at a time.
class EffectFilesTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // Preparation adds each file's data to this list, so it has to be a valid empty vector before
    // a test runs; TearDown frees it again.
    GuestVectorInit(ListC());
  }
  void TearDown() override {
    GuestVectorFree(ListC());
    file_.reset();
    EffectTest::TearDown();
  }

  // The system work's list C, which the effect files join.
  static uint32_t ListC() { return rex::GuestAddressOf(&SystemWorkAt(SystemWorkBlock()).lists.c); }
  static bool ListCHolds(uint32_t value) {
    // The vector holds guest words of four bytes, with end just past the last one, so an empty
    // list ends the walk at once.
    const GuestVector& list = *rex::GuestPtr<GuestVector>(ListC());
    for (uint32_t at = list.begin; at < list.end; at += 4) {
      if (rex::Load<uint32_t>(at) == value) return true;
    }
    return false;
  }

  // A loaded effect file and a finished request of it in `word`; returns the file's data.
  uint32_t EffectFile(rex::be<uint32_t>& word, const std::vector<EffectChunkPlan>& chunks, int32_t count = -1,
                      uint32_t table_at = 32) {
    // This replaces the file of an earlier call, so a test that loops over cases must finish with
    // one file's data before it asks for the next.
    file_.emplace(1024);
    const uint32_t data = file_->Take(1024);
    const int32_t n = static_cast<int32_t>(chunks.size());
    // A negative count stands for the real number of chunks. An explicit one lets the header claim
    // more than the table holds, as the case with 33 does.
    rex::Store<int32_t>(data + kFxFileChunkCountAt, count < 0 ? n : count);
    rex::Store<uint32_t>(data + kFxFileChunkTableAt, table_at);
    for (int32_t k = 0; k < n && table_at < 1024; ++k) {
      // Chunks lie 64 bytes apart from 512 on, so chunk 2 is at 640. An outside chunk starts at
      // 1022, two bytes before the end of the 1024.
      const uint32_t offset = chunks[k].inside ? 512u + 64u * static_cast<uint32_t>(k) : 1022u;
      rex::Store<uint32_t>(data + table_at + 16u * k, offset);
      rex::Store<uint32_t>(data + table_at + 16u * k + kFxChunkKindAt, chunks[k].kind);
      if (chunks[k].stored != nullptr) {
        // A stored chunk is copied in raw and not recorded as prepared, so the run-once step still
        // has its work to do on it.
        const std::vector<uint8_t>& bytes = chunks[k].stored->bytes();
        std::copy(bytes.begin(), bytes.end(), rex::GuestPtr<uint8_t>(data + offset));
        continue;
      }
      // A chunk this run prepared already, so the run-once step passes it quietly.
      rex::Store<uint8_t>(data + offset, '!');
      if (chunks[k].inside) PreparedBlockRecord(data + offset);
    }
    // The handle of a finished request brings one reference with it, the one the tests count from.
    word = LoaderPools::Finished(data);
    return data;
  }
  static int32_t References(uint32_t data) { return LoadedDataAt(LoaderPools::Handle(0, data)).count; }

  std::optional<GuestFile> file_;
};

// Each chunk's slot holds a reference to the whole file. The request's own serves the first chunk,
// so three chunks add two: a count of 1 becomes 3, and the release takes it to 0, one below the
// start.
TEST_F(EffectFilesTest, APreparedFileFillsTheTablesAndHoldsAReferencePerChunk) {
  FxSpawnContext& context = *gFxSpawnContext;
  const uint32_t data = EffectFile(context.common.file, {{0}, {1}, {0}});
  const int32_t before = References(data);
  EXPECT_EQ(FxPrepareEffectFiles(0), 1);
  EXPECT_EQ(context.common.data, data);
  EXPECT_NE(context.common.file, 0u);
  EXPECT_EQ(References(data), before + 2) << "the request's reference, then two more";
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(FxGetResource(k, kFxCommonRow), data + 512u + 64u * static_cast<uint32_t>(k));
    // All three slots carry the same handle, since the chunks share one file; that is why the
    // release must give back one reference per slot.
    EXPECT_EQ(context.common.handles[k], context.common.file);
  }
  // The slot after the last chunk stays empty and reads as 0.
  EXPECT_EQ(FxGetResource(3, kFxCommonRow), 0u);
  EXPECT_TRUE(ListCHolds(data)) << "the file's data joins work list C";
  FxReleaseResources();
  EXPECT_EQ(References(data), before - 1) << "every reference given back";
  EXPECT_EQ(FxGetResource(0, kFxCommonRow), 0u);
}

TEST_F(EffectFilesTest, AStoredChunkIsPreparedInPlaceInsideItsFile) {
  RunOnceTable& table = *gRunOnceTable;
  // The table is cut down to a single entry, which ties the tag ENT to RelocEntryOffsets, so no
  // other function can have prepared the chunk.
  table = RunOnceTable{};
  table.count = -1;
  table.entries[0].function = rex::GuestAddressOfFunction<&RelocEntryOffsets>();
  std::copy_n("ENT", 3, table.entries[0].tag);
  const qvr1::testing::FileBytes entries = qvr1::testing::EntryFile();
  qvr1::testing::LogCapture log;
  // Chunk 0 counts as prepared and chunk 1 is raw, so one pass covers both ways through the
  // run-once step.
  const uint32_t data = EffectFile(gFxSpawnContext->common.file, {{0}, {0, true, &entries}});
  FxPrepareEffectFiles(0);
  const uint32_t chunk = FxGetResource(1, kFxCommonRow);
  ASSERT_EQ(chunk, data + 512u + 64u);
  EXPECT_TRUE(PreparedBlockKnown(chunk));
  // Relocation turns an offset within the chunk into a guest address, here 0x40 past the chunk's
  // own start.
  EXPECT_EQ(rex::Load<uint32_t>(chunk + 20), chunk + 0x40) << "the chunk's entry table is an address";
  // The message after the check is evaluated only when it fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.messages().empty()) << log.messages().front();
}

// A single bad value refuses the whole file: in the last case chunk 0 is fine, yet its lookup
// gives 0 as well. The file's handle is cleared and its reference returned, so nothing later can
// use or release it again.
TEST_F(EffectFilesTest, AFileWhoseTablesLeaveItIsLeftOut) {
  const struct {
    const char* what;
    std::vector<EffectChunkPlan> chunks;
    int32_t count;
    uint32_t table_at;
  } cases[] = {
      {"33 chunks", {{0}}, 33, 32},
      {"a table past the end", {{0}}, -1, 1020},
      {"a chunk outside", {{0}, {0, false}}, -1, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops what the case before left in the player records, so a lookup of 0 belongs to this
    // file.
    FxContextClear();
    qvr1::testing::LogCapture log;
    // Player 1's own file is used here instead of the common one, so the lookup below goes to row
    // 1.
    const uint32_t data = EffectFile(FxPlayerRecordOf(1).file.file, c.chunks, c.count, c.table_at);
    const int32_t before = References(data);
    FxPrepareEffectFiles(0);
    EXPECT_EQ(FxGetResource(0, 1), 0u);
    EXPECT_EQ(FxPlayerRecordOf(1).file.file, 0u);
    EXPECT_EQ(References(data), before - 1) << "the file is let go";
    EXPECT_TRUE(log.ContainsPrefix("effects: "));
  }
}

TEST_F(EffectFilesTest, LookupsOutsideTheTablesGiveNothing) {
  qvr1::testing::LogCapture log;
  EXPECT_EQ(FxGetResource(32, 0), 0u);
  EXPECT_EQ(FxGetModelHandle(0, 2), 0u);
  EXPECT_EQ(FxGetResource(-1, -2), 0u);
  // One message per call, even for the last one, where both the index and the row are out of
  // range.
  EXPECT_EQ(log.messages().size(), 3u);
}

// Preparation also scans a fighter's skill list and sets effect_skill. Skills 205, 210 and 227 set
// it and 204 does not; characters 22 and 23 stay at 0 with the very skills that flag character 3.
TEST_F(EffectFilesTest, TheEffectSkillsFlagTheirOwnersButNotCharacters22And23) {
  const struct {
    int16_t character;
    int16_t skill;
    int16_t flag;
  } cases[] = {{3, 210, 1}, {3, 227, 1}, {3, 204, 0}, {22, 210, 0}, {23, 227, 0}, {24, 205, 1}};
  for (const auto& c : cases) {
    FxContextClear();
    Fighter(0).character = c.character;
    FighterParams& params = Work().params.fighter_params[0];
    params.skill_count = 2;
    // An ordinary skill comes first, so the scan has to go on to the second entry to find the one
    // that counts.
    params.skill_ids[0] = 7;
    params.skill_ids[1] = c.skill;
    FxPrepareEffectFiles(0);
    EXPECT_EQ(FxPlayerRecordOf(0).effect_skill, c.flag) << c.character << " " << c.skill;
  }
}

TEST_F(EffectFilesTest, TheBlendedReferencePointsMixTheirTwoPoints) {
  rex::Store<float>(qvr1::fx::kRefPointBlend, 0.5f);
  FighterWork& f = Fighter(0);
  f.ref_points[15] = Vec4{2.0f, 4.0f, 6.0f, 7.0f};
  f.ref_points[14] = Vec4{4.0f, 8.0f, 10.0f, 1.0f};
  f.ref_points[3] = Vec4{9.0f, 9.0f, 9.0f, 1.0f};
  rex::GuestLocal<Vec4> out;
  // Index 20 is a blend of points 15 and 14. At one half, x is (2 + 4) / 2 = 3, y is 6 and z is 8,
  // but w is not mixed: it stays 7, where a mean would give 4.
  FighterGetRefPoint(out.address(), FighterAt(0), 20);
  EXPECT_EQ(out->x, 3.0f);
  EXPECT_EQ(out->y, 6.0f);
  EXPECT_EQ(out->z, 8.0f);
  EXPECT_EQ(out->w, 7.0f) << "the w of point 15";
  // Index 3 is a plain point and is copied as it stands, without the blend.
  FighterGetRefPoint(out.address(), FighterAt(0), 3);
  EXPECT_EQ(out->x, 9.0f);
}

TEST_F(EffectFilesTest, TheAimIsKeptForTheActionAndHeldToItsLimit) {
  // Units of the limit are degrees; the facing angle of fighter 0 is 0 (along +z).
  const float degree = static_cast<float>(M_PI / 180.0);
  rex::Store<float>(qvr1::fx::kAimRadiansToLimit, 1.0f / degree);
  rex::Store<float>(qvr1::fx::kAimLimitUp, degree);
  rex::Store<float>(qvr1::fx::kAimLimitDown, -degree);
  Fighter(0).facing = 0u;
  // Seen from the origin the point is 100 up and 100 ahead, an angle of 45 degrees, so the unit
  // direction has a y of sqrt(0.5) in size.
  Fighter(1).ref_points[1] = Vec4{0.0f, 100.0f, 100.0f, 1.0f};
  rex::GuestLocal<Vec4> origin;
  rex::GuestLocal<Vec4> aim;
  *origin = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  // The limit of 90 degrees lies well above the 45 needed, so this first aim is not cut.
  FxGetPlayerAnchor(aim.address(), origin.address(), FighterAt(0), 90.0f);
  const float y = aim->y;
  EXPECT_NEAR(std::fabs(y), std::sqrt(0.5f), 1e-5f) << "45 degrees toward the opponent's height";
  *origin = Vec4{0.0f, 100.0f, 0.0f, 1.0f};
  // The origin is now level with the opponent, so a newly worked out aim would have a y of 0. The
  // old y shows that the stored direction is used while aim_valid is set.
  FxGetPlayerAnchor(aim.address(), origin.address(), FighterAt(0), 90.0f);
  EXPECT_EQ(aim->y, y) << "the same direction for the rest of the action";
  FxPlayerRecordOf(0).aim_valid = 0;         // as the manager clears it when the action changes
  *origin = Vec4{0.0f, 0.0f, 100.0f, 1.0f};  // the opponent straight above: a quarter turn
  // The direction needs 90 degrees but may turn only 30, and the sine of 30 degrees is 0.5.
  FxGetPlayerAnchor(aim.address(), origin.address(), FighterAt(0), 30.0f);
  EXPECT_NEAR(std::fabs(aim->y), 0.5f, 1e-5f) << "held to the 30 degree limit";
}

// Whether the tilt used the random generator is read from its sequence: a draw nobody expects
// would shift every later random value of the battle.
TEST_F(EffectFilesTest, ATiltWithoutAWholeSpreadDrawsNothing) {
  rex::Store<float>(qvr1::fx::kTiltSpreadToRadians, static_cast<float>(M_PI / 180.0));
  rex::GuestLocal<Vec4> direction;
  rex::GuestLocal<Vec4> out;
  *direction = Vec4{0.0f, 1.0f, 0.0f, 1.0f};
  // A spread of 0.5 has no whole part and behaves like 0: the direction comes out unchanged.
  for (float spread : {0.0f, 0.5f}) {
    sdk::crt::srand(7);
    FxRandomTilt(out.address(), direction.address(), spread);
    EXPECT_EQ(out->x, 0.0f);
    EXPECT_EQ(out->y, 1.0f);
    EXPECT_EQ(out->z, 0.0f);
    const int32_t next = sdk::crt::rand();
    sdk::crt::srand(7);
    // After seeding with 7 again, the first value equals the one read after the call, so the call
    // itself took none.
    EXPECT_EQ(next, sdk::crt::rand()) << "no draw for spread " << spread;
  }
  sdk::crt::srand(7);
  // A direction address of 0 is accepted too, and the result still has unit length.
  FxRandomTilt(out.address(), 0u, 30.0f);
  int32_t draws = 0;
  // This is the first value the tilt did not use. Replaying the seed and counting the values
  // before it gives the number of draws; the bound of 10 ends the search if it does not turn up.
  const int32_t after = sdk::crt::rand();
  sdk::crt::srand(7);
  while (sdk::crt::rand() != after && draws < 10) ++draws;
  EXPECT_EQ(draws, 6) << "six draws for a whole spread";
  EXPECT_NEAR(out->x * out->x + out->y * out->y + out->z * out->z, 1.0f, 1e-5f);
}

}  // namespace
