/*
 * Gives the stage effects their common tools: matrices turned to the camera, random directions,
 * screen positions, sounds chosen by effect id and access to a model's node entries. The matrix
 * functions build on one another, from EffectCameraMatrix through EffectMatrixSetup to
 * EffectFacingMatrixPush. Several borrow the current matrix as a workspace and put the caller's
 * back; EffectMatrixSetup with an `out` of 0 and EffectFacingMatrixPush instead leave their result
 * current. The two scope classes keep and restore draw state in the same way over a C++ scope.
 */
#include "game/stage/objects/effect_helpers.h"

#include <array>

#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/services/effects/effect_tasks.h"
#include "game/sound/sound_commands.h"
#include "game/stage/objects/effect_id_spawn.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kEffectSoundBank = 1;
constexpr uint32_t kEffectSoundVolume = 1;  // the effect sounds' volume among the settings
constexpr uint32_t kEffectTextureData = 0xA0000000;
constexpr int32_t kRandomHalf = 0x3FFF;
// Element e is row e / 4, component e % 4: 9 is row 2, component 1. The list therefore holds
// components 1 and 2 of all four rows.
constexpr uint32_t kFlippedElements[] = {1, 2, 5, 6, 9, 10, 13, 14};
constexpr uint32_t kDrawModeBlendField = 0x60000;
constexpr uint32_t kDrawModeBlendOne = 0x20000;
constexpr uint32_t kFacingAllAxes = 7;
// Indexed by an effect id minus the base of its point: with base 32, id 34 gives entry 2, sound
// 10.
constexpr std::array<int32_t, 5> kSlotSounds = {3, 4, 10, 14, 18};

void SlotSound(int32_t difference) {
  // The cast turns a negative difference into a huge value, so one test drops both ends: -1
  // becomes 0xFFFFFFFF and stays silent.
  const auto d = static_cast<uint32_t>(difference);
  if (d < kSlotSounds.size()) EffectSoundPlay(kSlotSounds[d]);
}

}  // namespace

void EffectCameraMatrix(uint32_t out, uint32_t view) {
  MatrixCopy(out, view != 0 ? view : gViewMatrix.address());
  Matrix44& m = *rex::GuestPtr<Matrix44>(out);
  // Changes the copy, so the view matrix stays as it is. It has to come before the inversion;
  // negating the same elements afterwards would give a different matrix.
  for (const uint32_t e : kFlippedElements) m.m[e] = -static_cast<float>(m.m[e]);
  MatrixInvertOrtho(out);
}

void EffectMatrixSetup(uint32_t out, uint32_t view, uint32_t position, uint32_t axes) {
  rex::GuestLocal<Matrix44> camera;
  EffectCameraMatrix(camera.address(), view);
  rex::GuestLocal<Matrix44> rotation;
  // Starting from the identity leaves the elements that no axis bit selects unturned; an `axes` of
  // 0 gives a plain translation.
  MatrixCopy(rotation.address(), gMatrixIdentity.address());
  const auto take = [&](std::initializer_list<uint32_t> elements) {
    for (const uint32_t e : elements) rotation->m[e] = static_cast<float>(camera->m[e]);
  };
  // Each bit takes the four elements of one plane: 1 for y-z, 2 for x-z, 4 for x-y. Together (7)
  // they cover the whole 3 x 3 part. Shared diagonal elements come from the same camera matrix, so
  // the order does not matter. The camera's own translation is not taken.
  if ((axes & 1) != 0) take({5, 6, 9, 10});
  if ((axes & 2) != 0) take({0, 2, 8, 10});
  if ((axes & 4) != 0) take({0, 1, 4, 5});
  // Here the result replaces the current matrix and nothing is saved, so a caller that still needs
  // the old one must push first.
  if (out == 0) {
    MatrixSetCurrent(rotation.address());
    MatrixSetTranslation(position);
    return;
  }
  // Builds the result in the current matrix, reads it out to `out` and then puts the caller's
  // matrix back.
  MatrixSaveCurrent(out);
  MatrixSetCurrent(rotation.address());
  MatrixSetTranslation(position);
  MatrixGetCurrent(out);
  MatrixRestoreSaved();
}

void EffectRandomVector(uint32_t out, int32_t count, uint32_t bounds, uint32_t base) {
  rex::GuestLocal<Vec4> plus_z;
  if (base == 0) {
    *plus_z = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    base = plus_z.address();
  }
  float sign = 1.0f;
  rex::GuestLocal<Vec4> q;
  // `base` is read again for each vector, so an output vector laid over it would change the ones
  // after it.
  for (int32_t i = 0; i < count; ++i) {
    float angles[3];
    for (uint32_t c = 0; c < 3; ++c) {
      // Drawn even for a bound of 0.0, so a component uses one draw, or two with a nonzero bound.
      // The sign is not reset between components or vectors, so skipping a draw would shift all
      // later results.
      if (sdk::crt::rand() > kRandomHalf) sign = sign * st::ImageFloat(st::kMinusOne);
      const float bound = rex::GuestPtr<rex::be<float>>(bounds)[c];
      angles[c] = 0.0f;
      if (bound == 0.0f) continue;
      const int32_t n = qvr1::gf::ToInt32Saturating(bound);
      const int32_t r = sdk::crt::rand();
      // A bound whose integer part is 0 gives angle 0 after its two draws.
      if (n == 0) continue;
      // A bound of 30 gives 0 to 29 steps, never 30.
      const int32_t m = r % n;
      angles[c] = (static_cast<float>(m) * sign) * st::ImageFloat(st::kRandomAngleScale);
    }
    QuatFromEuler(q.address(), angles[0], angles[1], angles[2]);
    QuatRotateVec(out + 16u * static_cast<uint32_t>(i), base, q.address(), 0);
  }
}

void ScreenProjectPoint(uint32_t out, uint32_t in, uint32_t view) {
  MatrixSaveCurrent(view != 0 ? view : gViewMatrix.address());
  MatrixTransformPoint(out, in);
  MatrixRestoreSaved();
  Vec4& p = *rex::GuestPtr<Vec4>(out);
  p.y = -static_cast<float>(p.y);
  MatrixPush(gProjMatrix.address());
  MatrixTransformPoint(out, out);
  MatrixPop(1);
  // Only x and y become screen positions; z and w keep the projection's undivided values.
  const float iw = 1.0f / static_cast<float>(p.w);
  const float c = st::ImageFloat(st::kHalf);
  const auto ix = static_cast<float>(static_cast<int32_t>(*gScreenWidthCurrent));
  const auto iy = static_cast<float>(static_cast<int32_t>(*gScreenHeightCurrent));
  const float wf = *gFrameWidth;
  const float hf = *gFrameHeight;
  // Apart from rounding the screen size cancels out, leaving width x 0.5 x (1 + x / w). A frame
  // width of 1280 and an x / w of 0.5 give 640 + 320 = 960.
  p.x = qvr1::gf::Fma(wf, c, (((ix * c) * static_cast<float>(p.x)) * iw * wf) / ix);
  p.y = qvr1::gf::Fma(hf, c, (((iy * c) * static_cast<float>(p.y)) * iw * hf) / iy);
}

void EffectSoundPlay(int32_t id) {
  // Needed before each sound, since EffectCycleStep leaves this bank at a volume scaled by its
  // intensity.
  SoundCommandSetBankVolume(static_cast<int32_t>(kEffectSoundBank),
                            static_cast<float>(gGameState->settings.volumes[kEffectSoundVolume]));
  SoundCommandPlay(static_cast<int32_t>(kEffectSoundBank), 0, id, 0);
}

// 0 is a valid base, so a caller has to test for a negative result and not for zero.
int32_t EffectIdBase(int32_t point) {
  switch (point) {
    case 0:
      return 0;
    case 12:
      return 32;
    case 13:
      return 16;
    case 14:
      return 64;
    case 15:
      return 48;
    default:
      return -1;
  }
}

void EffectSelectStageTexture() {
  const uint32_t file_a = gEffectWork->installed.files[0];
  const uint32_t texture = file_a != 0 ? rex::Load<uint32_t>(file_a + st::kDataTexture) : 0u;
  if (texture == 0) return;
  gRenderStateParams->word = 1;  // parts queued from here on carry the texture set
  TaskSetCurrentData(texture, kEffectTextureData);
}

void EffectFighterSlotSounds(uint32_t record) {
  if (gEffectWork->no_manager_tasks != 0) return;
  const auto& spawn = *rex::GuestPtr<EffectIdSpawnRecord>(record);
  const int32_t base = EffectIdBase(spawn.point);
  if (base < 0) return;
  if (const std::optional<uint32_t> player = EffectFighterPlayer(spawn.fighter, "EffectFighterSlotSounds")) {
    const int16_t count = gEffectWork->fighter_effect_count[*player];
    // Bounded by the stored count and by the size of the list. An id of another point falls
    // outside the sound table and stays silent: with base 16, id 33 gives 17.
    for (int16_t j = 0; j < count && j < kFighterEffectIds; ++j) {
      SlotSound(gEffectWork->fighter_effect_ids[*player][j] - base);
    }
  }
  SlotSound(spawn.own_id - base);
}

std::optional<uint32_t> EffectFighterPlayer(uint32_t fighter, const char* caller) {
  const int32_t player = rex::GuestPtr<FighterWork>(fighter)->player_index;
  if (player >= 0 && player < kEffectPlayers) return static_cast<uint32_t>(player);
  rex::log::Get("stage").error(
      "{}: the fighter at 0x{:08X} has player index {}, not 0 or 1; its effect ids are skipped", caller, fighter,
      player);
  return std::nullopt;
}

uint32_t EffectNodeTableModel(uint32_t table) {
  return ModelFileData(*rex::GuestPtr<ModelFile>(rex::GuestPtr<NodeStateHeader>(table)->model));
}

void EffectNodeSlotSet(uint32_t table, uint32_t name, uint32_t value) {
  const int32_t index = ModelFindNode(EffectNodeTableModel(table), name);
  // A name the model does not have changes nothing and is not reported.
  if (index >= 0) rex::Store<uint32_t>(NodeStateMeshIndexAt(table, static_cast<uint32_t>(index)), value);
}

int32_t EffectNodeSlotGet(uint32_t table, uint32_t name) {
  const int32_t index = ModelFindNode(EffectNodeTableModel(table), name);
  // A stored word of 0xFFFFFFFF also reads as -1, so the result alone does not tell the two cases
  // apart.
  if (index < 0) return -1;
  return rex::Load<int32_t>(NodeStateMeshIndexAt(table, static_cast<uint32_t>(index)));
}

void EffectCameraPosition(uint32_t out) {
  MatrixSaveCurrent(gViewMatrix.address());
  // Inverts in the current matrix's place, which leaves gViewMatrix itself unchanged.
  MatrixInvertOrtho(0);
  MatrixGetTranslation(out);
  MatrixRestoreSaved();
}

void EffectViewAxisPoint(uint32_t out, float distance) {
  rex::GuestLocal<Matrix44> camera;
  EffectCameraMatrix(camera.address(), 0);
  MatrixSaveCurrent(camera.address());
  *rex::GuestPtr<Vec4>(out) = Vec4{0.0f, 0.0f, distance, 1.0f};
  MatrixTransformPoint(out, out);
  MatrixRestoreSaved();
}

void EffectFacingMatrixPush(uint32_t point) {
  // The push must come first, because EffectMatrixSetup with an `out` of 0 overwrites the current
  // matrix. The point is placed through the matrix that was current, but only the resulting
  // translation is kept; the rotation is replaced.
  MatrixPush(0);
  MatrixTranslate(point);
  rex::GuestLocal<Vec4> at;
  MatrixGetTranslation(at.address());
  EffectMatrixSetup(0, 0, at.address(), kFacingAllAxes);
}

// Both words are read before the body changes them. Only the blend field is rewritten: 0x60005
// becomes 0x20005.
EffectDrawModeScope::EffectDrawModeScope() : words_{gDrawModeWords->word[0], gDrawModeWords->word[1]} {
  for (auto& word : gDrawModeWords->word) word = (word & ~kDrawModeBlendField) | kDrawModeBlendOne;
}

// Writes whole words back, so changes to other bits made inside the scope are undone as well.
EffectDrawModeScope::~EffectDrawModeScope() {
  gDrawModeWords->word[0] = words_[0];
  gDrawModeWords->word[1] = words_[1];
}

// The initialiser list reads both words before DrawModifyFlags runs; read afterwards, they would
// already hold the override.
EffectDrawFlagsScope::EffectDrawFlagsScope(uint32_t mask, uint32_t bits)
    : values_(*gDrawFlagValues), mask_(*gDrawFlagMask) {
  DrawModifyFlags(mask, 0, 0, bits, 0);
}

EffectDrawFlagsScope::~EffectDrawFlagsScope() {
  *gDrawFlagValues = values_;
  *gDrawFlagMask = mask_;
}

REX_FUNC(EffectMatrixSetup);
REX_FUNC(EffectRandomVector);
REX_FUNC(ScreenProjectPoint);
REX_FUNC(EffectSoundPlay);
REX_FUNC(EffectFighterSlotSounds);
REX_FUNC(EffectNodeSlotSet);
REX_FUNC(EffectNodeSlotGet);
