/*
 * Turns script argument words into effects: a command fills a parameter block in guest stack
 * memory, redraws the random fields for each effect and passes the block's guest address to the
 * kind's spawner. The series helpers ask EffectSpawnRoom for the count before they loop, so a
 * request too large for the effect list is cut short instead of refused. The commands share the
 * state of the C runtime's rand and the list's live count. The order of the draws is part of the
 * result: a draw added, dropped or moved changes the values that later draws get.
 */
#include "game/stage/control/stage_spawn_commands.h"

#include <algorithm>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_param_blocks.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_hits.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

namespace st = qvr1::stage;

// Stride of the image's template table: template 5 starts 5 x 64 = 320 bytes after
// kEffectParamTemplateA.
constexpr uint32_t kSpawnTemplateBytes = 64;
constexpr int32_t kSpawnTemplatesPerSeries = 4;
constexpr int32_t kSpawnSecondSeries = 4;
// Added to the script's mesh word for D: a word of 3 selects mesh 19.
constexpr int32_t kSpawnMeshBaseD = 16;
constexpr int32_t kSpawnSizeClassBaseB = 4;
constexpr int32_t kSprayCount = 130;

// rand() x C2 - 1 rounded once: a value in about -1..1.
float SpawnUnitDraw() {
  return qvr1::gf::Fms(static_cast<float>(sdk::crt::rand()), st::ImageFloat(st::kCmdUnitDrawScale), 1.0f);
}
// The same draw moved up by 1: a factor in about 0..2.
float SpawnFactorDraw() { return SpawnUnitDraw() + 1.0f; }

// A point within the cube of half-size `half` (three draws: x, y, z).
Vec4 SpawnScatter(float half) {
  // Three separate statements fix the order x, y, z, and each point uses up three rand values even
  // when `half` is 0.
  const float x = SpawnUnitDraw() * half;
  const float y = SpawnUnitDraw() * half;
  const float z = SpawnUnitDraw() * half;
  return Vec4{x, y, z, 1.0f};
}

// Adds x, y and z only and keeps the w of `a`; the points passed in here have w = 1 on both sides,
// so the sum stays a point.
Vec4 SpawnPlus(const Vec4& a, const Vec4& b) { return Vec4{a.x + b.x, a.y + b.y, a.z + b.z, a.w}; }

// The word triple (a, b, c) of the thread's stack as a point, w = 1.
Vec4 SpawnWordPoint(uint32_t thread, uint32_t a, uint32_t b, uint32_t c) {
  // The word numbers fall from x to z because word 0 is pushed last: a script that pushes x, y, z
  // leaves x under the highest number.
  return Vec4{CommandFloat(thread, a), CommandFloat(thread, b), CommandFloat(thread, c), 1.0f};
}

// The fields A and D take alike from the words.
template <typename Block>
void SpawnFillScriptBlock(Block& block, uint32_t thread) {
  block.velocity = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  block.colour =
      Vec4{CommandFloat(thread, 10), CommandFloat(thread, 9), CommandFloat(thread, 8), CommandFloat(thread, 7)};
  // Only the fourth colour component gets a rate from the script; red, green and blue hold still.
  // Words 3 and 2 are left to the caller, since A and D read them differently.
  block.colour_rate = Vec4{0.0f, 0.0f, 0.0f, CommandFloat(thread, 6)};
  block.scale = CommandFloat(thread, 5);
  block.scale_rate = CommandFloat(thread, 4);
}

// w0 effects of the block, each at its own point around (w13, w12, w11) scattered by w1.
template <typename Block, typename Spawn>
void SpawnScatteredSeries(rex::GuestLocal<Block>& block, uint32_t thread, const char* command, Spawn&& spawn) {
  // Fixed once before the loop. A count of 0 skips the loop, so no rand value is used either.
  const int32_t count = EffectSpawnRoom(CommandWord(thread, 0), command);
  const float half = CommandFloat(thread, 1) * st::ImageFloat(st::kCmdScatterScale);
  for (int32_t i = 0; i < count; ++i) {
    // One block serves the whole series and only `start` is rewritten, so the caller must have
    // filled all other fields before this helper runs.
    block->start = SpawnPlus(SpawnWordPoint(thread, 13, 12, 11), SpawnScatter(half));
    spawn(block.address());
  }
}

uint32_t SpawnSeriesA(uint32_t thread, int32_t mesh_kind, const char* command) {
  rex::GuestLocal<EffectParamBlockA> block;
  *block = EffectParamBlockA{};
  SpawnFillScriptBlock(*block, thread);
  // A reads word 3 as spin and word 2 as lifetime, where D reads word 3 as lifetime and word 2 as
  // mesh.
  block->spin_speed = CommandFloat(thread, 3);
  block->lifetime = CommandFloat(thread, 2);
  block->mesh_kind = mesh_kind;
  SpawnScatteredSeries(block, thread, command, EffectSpawnParamA);
  return kScriptContinue;
}

uint32_t SpawnBurstTemplates(uint32_t thread, int32_t first, const char* command) {
  const int32_t count = EffectSpawnRoom(CommandWord(thread, 0), command);
  const float half = CommandFloat(thread, 1) * st::ImageFloat(st::kCmdScatterScale);
  const Vec4 centre = SpawnWordPoint(thread, 4, 3, 2);
  rex::GuestLocal<Vec4> point;
  for (int32_t i = 0; i < count; ++i) {
    *point = SpawnPlus(SpawnScatter(half), centre);
    // Cycles through four neighbouring templates: with first = 4, effects 0 to 5 use templates 4,
    // 5, 6, 7, 4, 5.
    const auto t = static_cast<uint32_t>(first + i % kSpawnTemplatesPerSeries);
    EffectSpawnDefaultA(st::kEffectParamTemplateA + kSpawnTemplateBytes * t, point.address());
  }
  return kScriptContinue;
}

// B from the words: w2 effects thrown along random turns of the base direction.
uint32_t SpawnSeriesB(uint32_t thread, bool spread, const char* command) {
  rex::GuestLocal<EffectParamBlockB> block;
  *block = EffectParamBlockB{};
  block->acceleration = Vec4{0.0f, st::ImageFloat(st::kCmdFallB), 0.0f, 0.0f};
  block->lifetime = CommandFloat(thread, 1);
  // The script counts size classes from 0, the block from 4: word 0 = 2 gives class 6.
  block->size_class = CommandWord(thread, 0) + kSpawnSizeClassBaseB;
  rex::GuestLocal<Vec4> base;
  rex::GuestLocal<Vec4> bounds;
  rex::GuestLocal<Vec4> direction;
  *base = SpawnWordPoint(thread, 9, 8, 7);
  // Normalised in place once, so the length of the script's direction has no effect on the speed;
  // that comes from word 3 alone.
  VecNormalize(base.address());
  *bounds = SpawnWordPoint(thread, 6, 5, 4);
  // Word 3 does two jobs: it scales the start velocity and sets how widely the spin varies.
  const float s = CommandFloat(thread, 3);
  const float k1 = st::ImageFloat(st::kCmdScatterScale);
  // Without spread, words 12 to 10 are the position itself, shared by the whole series. With
  // spread they are the half extents of a box around words 15 to 13, and each effect draws its own
  // place in it.
  if (!spread) {
    block->position.x = CommandFloat(thread, 12);
    block->position.y = CommandFloat(thread, 11);
    block->position.z = CommandFloat(thread, 10);
  }
  const int32_t count = EffectSpawnRoom(CommandWord(thread, 2), command);
  for (int32_t i = 0; i < count; ++i) {
    if (spread) {
      // These three draws come before the direction's and happen only with spread, so the two B
      // commands use different numbers of rand values per effect.
      const float x = SpawnUnitDraw() * CommandFloat(thread, 12);
      const float y = SpawnUnitDraw() * CommandFloat(thread, 11);
      const float z = SpawnUnitDraw() * CommandFloat(thread, 10);
      const Vec4 centre = SpawnWordPoint(thread, 15, 14, 13);
      block->position = Vec4{centre.x + x, centre.y + y, centre.z + z, float{block->position.w}};
    }
    EffectRandomVector(direction.address(), 1, bounds.address(), base.address());
    // The factor runs from about 0 to 2, so with s = 3 the direction is scaled by anything from
    // about 0 to 6.
    const float v = SpawnFactorDraw();
    VecScaleTo(rex::GuestAddressOf(&block->start_velocity), direction.address(), v * s);
    // The spin centres on k1 and varies by s around it: with s = 0.5 each component lies between
    // about 0.5 x k1 and 1.5 x k1.
    const float sx = qvr1::gf::Fma(SpawnUnitDraw(), s, 1.0f) * k1;
    const float sy = qvr1::gf::Fma(SpawnUnitDraw(), s, 1.0f) * k1;
    const float sz = qvr1::gf::Fma(SpawnUnitDraw(), s, 1.0f) * k1;
    block->spin = Vec4{sx, sy, sz, 1.0f};
    EffectSpawnParamB(block.address());
  }
  return kScriptContinue;
}

}  // namespace

int32_t EffectSpawnRoom(int32_t wanted, const char* command) {
  // Nothing asked for is not an error: it returns 0 before the list is looked at and logs nothing.
  if (wanted <= 0) return 0;
  // The live count is capped at the capacity before the unsigned subtraction; a larger count would
  // otherwise wrap to a huge number instead of giving room 0.
  const auto room =
      static_cast<int32_t>(kEffectTaskCapacity - std::min<uint32_t>(gEffectTaskList->live_count, kEffectTaskCapacity));
  // With 3 places left, a request for 3 passes silently, while a request for 5 is logged and
  // returns 3.
  if (wanted <= room) return wanted;
  rex::log::Get("stage").error("{}: the effect list has room for {} of the {} effects asked for; the rest are left out",
                               command, room, wanted);
  return room;
}

uint32_t EffectCmdBurstTemplatesA(uint32_t /*work*/, uint32_t thread) {
  return SpawnBurstTemplates(thread, 0, "EffectCmdBurstTemplatesA");
}

uint32_t EffectCmdBurstTemplatesB(uint32_t /*work*/, uint32_t thread) {
  // Same words as the first burst command, but the cycle starts at template 4, so the two commands
  // share no template.
  return SpawnBurstTemplates(thread, kSpawnSecondSeries, "EffectCmdBurstTemplatesB");
}

uint32_t EffectCmdSpawnA(uint32_t /*work*/, uint32_t thread) { return SpawnSeriesA(thread, 0, "EffectCmdSpawnA"); }

uint32_t EffectCmdSpawnAAltMesh(uint32_t /*work*/, uint32_t thread) {
  return SpawnSeriesA(thread, 1, "EffectCmdSpawnAAltMesh");
}

uint32_t EffectCmdSpawnD(uint32_t /*work*/, uint32_t thread) {
  rex::GuestLocal<EffectParamBlockD> block;
  *block = EffectParamBlockD{};
  SpawnFillScriptBlock(*block, thread);
  block->lifetime = CommandFloat(thread, 3);
  // The generic series helper reads words 13 to 11, 1 and 0 itself, so only D's own words 3 and 2
  // are handled here.
  block->mesh = CommandWord(thread, 2) + kSpawnMeshBaseD;
  SpawnScatteredSeries(block, thread, "EffectCmdSpawnD", EffectSpawnParamD);
  return kScriptContinue;
}

uint32_t EffectCmdSpawnAFromPoint(uint32_t /*work*/, uint32_t thread) {
  // Spawns exactly one effect with no scatter and no draw in this function; a full list is logged
  // and the script simply goes on.
  if (EffectSpawnRoom(1, "EffectCmdSpawnAFromPoint") == 0) return kScriptContinue;
  rex::GuestLocal<EffectPointSpawnRecord> record;
  *record = EffectPointSpawnRecord{};
  record->start = SpawnWordPoint(thread, 8, 7, 6);
  record->alpha = CommandFloat(thread, 5);
  record->alpha_rate = CommandFloat(thread, 4);
  record->scale = CommandFloat(thread, 3);
  record->scale_rate = CommandFloat(thread, 2);
  record->spin_speed = CommandFloat(thread, 1);
  record->lifetime = CommandFloat(thread, 0);
  EffectSpawnFromPoint(record.address());
  return kScriptContinue;
}

uint32_t EffectCmdSpawnB(uint32_t /*work*/, uint32_t thread) { return SpawnSeriesB(thread, false, "EffectCmdSpawnB"); }

uint32_t EffectCmdSpawnBSpread(uint32_t /*work*/, uint32_t thread) {
  return SpawnSeriesB(thread, true, "EffectCmdSpawnBSpread");
}

uint32_t EffectCmdSprayCAtHit(uint32_t /*work*/, uint32_t /*thread*/) {
  const uint32_t event = rex::GuestAddressOf(&gEffectWork->last_hit_event[0]);
  const uint32_t aim_record = StageLastHitEvent().source;
  // Two steps lead to the aim: the event's source is the address of a record whose first word is
  // the address of the vector. A zero at either step ends the command before the first draw.
  const uint32_t aim_vector = aim_record == 0 ? 0u : rex::Load<uint32_t>(aim_record);
  if (aim_vector == 0) {
    rex::log::Get("stage").error("EffectCmdSprayCAtHit: the last stage hit has no aim record; nothing is sprayed");
    return kScriptContinue;
  }
  rex::GuestLocal<EffectParamBlockC> block;
  rex::GuestLocal<Vec4> aim;
  rex::GuestLocal<Vec4> bounds;
  rex::GuestLocal<Vec4> direction;
  *block = EffectParamBlockC{};
  // Works on a copy, because normalising in place would otherwise change the vector the hit record
  // points to.
  VecCopy(aim.address(), aim_vector);
  VecNormalize(aim.address());
  const float bound = st::ImageFloat(st::kCmdSprayBound);
  *bounds = Vec4{bound, bound, bound, 1.0f};
  block->lifetime = st::ImageFloat(st::kCmdSprayLife);
  block->acceleration = Vec4{0.0f, st::ImageFloat(st::kCmdSprayFall), 0.0f, 0.0f};
  // The event's first words are read as the hit position, and all effects of the spray start at
  // that same point.
  VecCopy(rex::GuestAddressOf(&block->start), event);
  const float speed = st::ImageFloat(st::kCmdSpraySpeed);
  const float spin_spread = st::ImageFloat(st::kCmdSpraySpinSpread);
  const float spin_base = st::ImageFloat(st::kCmdScatterScale);
  const float colour_spread = st::ImageFloat(st::kCmdSprayColourSpread);
  const float colour_base = st::ImageFloat(st::kCmdSprayColourBase);
  const float fade = st::ImageFloat(st::kCmdSprayFade);
  // A nearly full list shortens the spray: with 50 places free, 50 of the 130 effects appear.
  const int32_t count = EffectSpawnRoom(kSprayCount, "EffectCmdSprayCAtHit");
  for (int32_t i = 0; i < count; ++i) {
    EffectRandomVector(direction.address(), 1, bounds.address(), aim.address());
    // From here each effect makes eleven draws in a fixed order: velocity 1, spin 3, colour 3,
    // colour fall 3, size 1.
    const float v = SpawnFactorDraw();
    VecScaleTo(rex::GuestAddressOf(&block->velocity), direction.address(), v * speed);
    // Each component is base plus or minus spread, multiplied and added with a single rounding.
    const float sx = qvr1::gf::Fma(SpawnUnitDraw(), spin_spread, spin_base);
    const float sy = qvr1::gf::Fma(SpawnUnitDraw(), spin_spread, spin_base);
    const float sz = qvr1::gf::Fma(SpawnUnitDraw(), spin_spread, spin_base);
    block->spin = Vec4{sx, sy, sz, 1.0f};
    const float r = qvr1::gf::Fma(SpawnUnitDraw(), colour_spread, colour_base);
    const float g = qvr1::gf::Fma(SpawnUnitDraw(), colour_spread, colour_base);
    const float b = qvr1::gf::Fma(SpawnUnitDraw(), colour_spread, colour_base);
    block->colour = Vec4{r, g, b, st::ImageFloat(st::kCmdSprayAlpha)};
    // Each colour channel fades at its own rate, from about 0 to twice `fade`, so the tint shifts
    // as an effect ages; the alpha rate is the same for all.
    const float fr = SpawnFactorDraw() * fade;
    const float fg = SpawnFactorDraw() * fade;
    const float fb = SpawnFactorDraw() * fade;
    block->colour_fall = Vec4{fr, fg, fb, st::ImageFloat(st::kCmdSprayAlphaFade)};
    // The velocity's speed constant also scales the size, so changing it alters both.
    block->size = SpawnFactorDraw() * speed;
    EffectSpawnParamC(block.address());
  }
  return kScriptContinue;
}

// Ties each command to its guest address; the list runs in rising address order, which is why D
// stands last.
REX_FUNC_AT(EffectCmdBurstTemplatesA, 0x820C0C50);
REX_FUNC_AT(EffectCmdBurstTemplatesB, 0x820C0D80);
REX_FUNC_AT(EffectCmdSpawnA, 0x820C0EB0);
REX_FUNC_AT(EffectCmdSpawnAAltMesh, 0x820C1040);
REX_FUNC_AT(EffectCmdSpawnAFromPoint, 0x820C11D8);
REX_FUNC_AT(EffectCmdSpawnB, 0x820C1298);
REX_FUNC_AT(EffectCmdSpawnBSpread, 0x820C1470);
REX_FUNC_AT(EffectCmdSprayCAtHit, 0x820C16F0);
REX_FUNC_AT(EffectCmdSpawnD, 0x820C1A08);
