#include "game/battle/fighter/model/fighter_draw.h"

#include <algorithm>
#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fog_preset.h"
#include "game/battle/state/stage_answers.h"
#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/data/file_range.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/light/scene_lights.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/state/light_set.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/script/engine/constants.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/ui/view/view_pass.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::fighter::ImageFloat;

// The light groups of a fighter's set: the whole set, and vectors 2 and 6.
constexpr uint32_t kFighterLightGroup = 256;
constexpr uint32_t kFighterLightGroupB = 512;
constexpr uint32_t kFighterLightVectorB = 2;
constexpr uint32_t kFighterLightVectorC = 6;
// The view mode of objects lit by their own light set.
constexpr uint32_t kFighterViewMode = 1;
// A held item's table: its address at +20 of the first model file's data, 32-byte entries.
constexpr uint32_t kItemTableWord = 20;
constexpr uint32_t kItemEntryBytes = 32;
constexpr uint32_t kItemEntryModel = 4;
constexpr uint32_t kItemModelRoot = 8;
// The script cue that keeps a fighter out of the view pass, and its arguments.
constexpr int32_t kViewPassCue = 40;
constexpr int32_t kViewPassCueFirst = 1052;
constexpr int32_t kViewPassCueLast = 1054;
// The data parameter of a motion bank: the id base plus this per bank.
constexpr uint32_t kBankParameterStride = 32;

FighterWork& DrawFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

float DrawAngle(uint32_t word) {
  return static_cast<float>(static_cast<int16_t>(word & 0xFFFFu)) * ImageFloat(qvr1::fighter::kAngleToRadians);
}

// Pushes the fighter's placement (position, facing, pitch) onto the matrix
// stack; false, logged, when the stack is full.
bool PushPlacement(const FighterWork& f) {
  if (MatrixPush(0) == 0) {
    BattleLog().error("battle: no matrix stack level for fighter {}'s placement", int32_t{f.player_index});
    return false;
  }
  MatrixTranslate(rex::GuestAddressOf(&f.position));
  MatrixRotateY(DrawAngle(f.facing));
  MatrixRotateX(DrawAngle(f.tilt_angle));
  return true;
}

// One colour byte moved toward `target` by `share`: single-precision steps, truncated, low 8 bits.
uint8_t Pulled(uint8_t c, float keep, float target, float share) {
  const float value = static_cast<float>(c) * keep + target * share;
  return static_cast<uint8_t>(qvr1::gf::ToInt32Saturating(value) & 0xFF);
}

// The stage fog's colour pulled toward the fighter's flash, then toward the
// focus tint while the fighter is the focused player; byte 0 is kept.
uint32_t FighterFogColour(const BattleWork& work, const FighterWork& f, const uint8_t stage[4]) {
  uint8_t c[4];
  std::memcpy(c, stage, 4);
  const float t = f.flash_level;
  if (t > 0.0f) {
    const uint32_t flash = f.flash_color;
    for (int i = 1; i < 4; ++i) {
      c[i] = Pulled(c[i], 1.0f - t, static_cast<float>((flash >> (8 * (3 - i))) & 0xFFu), t);
    }
  }
  const float s = work.dim_level;
  if (s > 0.0f && work.focus_player == f.player_index) {
    const float w = s * (1.0f - t * ImageFloat(qvr1::fighter::kFocusFlashShare));
    const float k = 1.0f - w;
    c[1] = Pulled(c[1], k, ImageFloat(qvr1::fighter::kFocusTintA), w);
    c[2] = Pulled(c[2], k, ImageFloat(qvr1::fighter::kFocusTintB), w);
    c[3] = Pulled(c[3], k, 0.0f, 0.0f);
  }
  return uint32_t{c[0]} << 24 | uint32_t{c[1]} << 16 | uint32_t{c[2]} << 8 | c[3];
}

// The floor of the fog pair: the focus term for the focused player, raised to the flash term.
float FighterFogFloor(const BattleWork& work, const FighterWork& f) {
  float m = 0.0f;
  const float s = work.dim_level;
  if (work.focus_player == f.player_index) m = ImageFloat(qvr1::fighter::kFocusFogFloor) * s * s;
  const float t = f.flash_level;
  const float flash = ImageFloat(qvr1::fighter::kFlashFogFloor) * t * t;
  if (!(flash < m)) m = flash;
  return m;
}

// Sets the fighter's fog from the stage's preset; a stage without a preset
// leaves the fog as the stage set it.
void FighterApplyFog(const BattleWork& work, const FighterWork& f) {
  CallSceneModule<kModuleEffectFogApplyStage>();
  const uint32_t preset = BattleStageFogPreset();
  if (preset == 0) return;
  const FogPreset& p = *rex::GuestPtr<FogPreset>(preset);
  const float m = FighterFogFloor(work, f);
  const float a = p.near_distance;
  const float b = p.far_distance;
  DrawSetFogAux(a < m ? m : a, b < m ? m : b);
  DrawSwapFogColor(FighterFogColour(work, f, p.colour));
}

void SetFighterSwitches(uint8_t value) {
  DrawSwitches& switches = SystemWorkAt(*gSystemWork).switches;
  switches.light_colour_switch = value;
  switches.region_enable_global = value;
}

// The root node of held item `item` from the item table of the fighter's
// first model file; 0, logged, when the table or the entry lies outside that file.
uint32_t HeldItemRoot(const FighterWork& f, uint32_t item) {
  const uint32_t data = f.model_data[0];
  try {
    const FileRange range(data);
    range.Require(data + kItemTableWord, 4, "the item table's word");
    const uint32_t entry = rex::Load<uint32_t>(data + kItemTableWord) + kItemEntryBytes * item;
    range.Require(entry, kItemEntryBytes, "the item's entry");
    const uint32_t model = rex::Load<uint32_t>(entry + kItemEntryModel);
    range.Require(model + kItemModelRoot, 4, "the item's model");
    return rex::Load<uint32_t>(model + kItemModelRoot);
  } catch (const FileRefused& refused) {
    BattleLog().error("battle: fighter {}'s held item {} is refused: {}", int32_t{f.player_index}, item,
                      refused.what());
    return 0;
  }
}

// Draws the item of `holder` on bone slot `slot` of `owner`; a slot past the
// bone table or a bone the owner's model lacks is refused, logged.
void DrawItemOn(const FighterWork& holder, const FighterWork& owner, int32_t slot) {
  if (slot >= kFighterRefPointCount || owner.model_instance == 0u || owner.bone_source == 0u) {
    BattleLog().error("battle: fighter {}'s held item has no bone slot {} on fighter {}", int32_t{holder.player_index},
                      slot, int32_t{owner.player_index});
    return;
  }
  const ModelInstance& model = InstanceAt(owner.model_instance);
  const int32_t node = rex::Load<int16_t>(owner.bone_source + 2 * static_cast<uint32_t>(slot));
  if (node < 0 || node >= model.node_count) {
    BattleLog().error("battle: bone slot {} of fighter {} names node {}, which its model lacks", slot,
                      int32_t{owner.player_index}, node);
    return;
  }
  const uint32_t root = HeldItemRoot(holder, holder.held_item);
  if (root == 0) return;
  if (!PushPlacement(owner)) return;
  MatrixPreMultiply(model.world.address() + sizeof(Matrix44) * static_cast<uint32_t>(node));
  HierDrawA(root);
  MatrixPop(1);
}

// The fighter's model for drawing; 0, logged, when it has none.
uint32_t DrawnModel(const FighterWork& f) {
  if (f.model_instance == 0u) BattleLog().error("battle: fighter {} has no model to draw", int32_t{f.player_index});
  return f.model_instance;
}

// Whether the script cue keeps player `p` out of the view pass.
bool CueKeepsOut(const BattleWork& work, int32_t p) {
  const int32_t cue = rex::Load<int32_t>(kScriptBattleWordA);
  const int32_t argument = rex::Load<int32_t>(kScriptBattleWordB);
  return cue == kViewPassCue && argument >= kViewPassCueFirst && argument <= kViewPassCueLast &&
         work.sequence_player != p;
}

}  // namespace

void FighterBuildLightSet(uint32_t fighter) {
  FighterWork& f = DrawFighter(fighter);
  rex::GuestLocal<LightTarget> query;
  query->position = f.ref_points[0];
  query->radius = ImageFloat(qvr1::fighter::kLightQueryRadius);
  query->spread = ImageFloat(qvr1::fighter::kLightQuerySecond);
  rex::GuestLocal<SceneLightSet> a;
  rex::GuestLocal<SceneLightSet> b;
  SceneLightsEvaluate(a.address(), query.address(), kFighterLightGroup);
  SceneLightsEvaluate(b.address(), query.address(), kFighterLightGroupB);
  std::memcpy(f.light_set, &*a, sizeof(f.light_set));
  for (uint32_t v : {kFighterLightVectorB, kFighterLightVectorC}) {
    std::memcpy(f.light_set + sizeof(Vec4) * v, reinterpret_cast<const uint8_t*>(&*b) + sizeof(Vec4) * v, sizeof(Vec4));
  }
}

void FighterDrawTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  QVR1_STEP(LightSetApply, rex::GuestAddressOf(&work->light_desc[0]), qvr1::core::ImageZero(), qvr1::core::ImageZero());
  QVR1_STEP(ViewSetMatrix, rex::GuestAddressOf(&work->view_matrix));
  if (work->shown_camera != 0u && work->scene_light1 != 0u) {
    Vec4 eye = *rex::GuestPtr<Vec4>(work->shown_camera);
    eye.y = static_cast<float>(eye.y) + ImageFloat(qvr1::fighter::kBattleLightLift);
    rex::GuestPtr<SceneLight>(work->scene_light1)->position = eye;
  } else {
    BattleLog().error("battle: the battle light or its camera is missing; the light stays");
  }
  for (FighterWork& f : work->fighters) FighterBuildLightSet(rex::GuestAddressOf(&f));
  for (FighterWork& f : work->fighters) FighterDraw(rex::GuestAddressOf(&f));
}

void FighterDraw(uint32_t fighter) {
  const BattleWork* work = BattleWorkGet();
  const FighterWork& f = DrawFighter(fighter);
  if (work == nullptr || f.hide_byte != 0) return;
  const uint32_t model = DrawnModel(f);
  if (model == 0u) return;
  LightSelectMode(kFighterViewMode);
  SceneApplyCameraSet(rex::GuestAddressOf(&f.light_set[0]));
  gRenderStateParams->word = 0u;
  HierUpdateAttachments(model);
  FighterApplyFog(*work, f);
  SetFighterSwitches(1);
  DrawSetFogEnable(1u);
  if (PushPlacement(f)) {
    TaskSetCurrentData(f.motion_bank, f.id_base + kBankParameterStride * static_cast<uint32_t>(int32_t{f.model_set}));
    HierDrawC(model);
    MatrixPop(1);
  }
  FighterDrawHeldItem(fighter);
  DrawSetFogEnable(0u);
  SetFighterSwitches(0);
}

void FighterDrawHeldItem(uint32_t fighter) {
  const FighterWork& f = DrawFighter(fighter);
  if (f.held_item == 0) return;
  const FighterWork& opponent = DrawFighter(f.opponent);
  if (const int32_t k = f.held_item_slot; k >= 1) DrawItemOn(f, f, k - 1);
  if (const int32_t k = opponent.held_item_slot; k <= -1) DrawItemOn(f, opponent, -k - 1);
}

uint32_t FighterMakeViewBlock(uint32_t fighter) {
  const FighterWork& f = DrawFighter(fighter);
  if (f.hide_byte != 0) return 0;
  const uint32_t record = SceneGetSelectedRecord();
  if (record == 0) {
    BattleLog().error("battle: no scene record for the stage; fighter {} has no view block", int32_t{f.player_index});
    return 0;
  }
  if (!PushPlacement(f)) return 0;
  rex::GuestLocal<Vec4> direction;
  *direction = *rex::GuestPtr<Vec4>(record + 16);
  direction->y = ImageFloat(qvr1::fighter::kViewDirectionUp);
  VecNormalize(direction.address());
  const uint32_t block = ViewParamBlockCreate(f.model_instance, direction.address());
  MatrixPop(1);
  return block;
}

void FighterViewPassTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  ViewSetTarget(rex::GuestAddressOf(&work->light_desc[0]), rex::GuestAddressOf(&work->view_matrix));
  ViewTargetReset();
  for (const FighterWork& f : work->fighters) {
    if (const uint32_t model = DrawnModel(f); model != 0u) HierUpdateAttachments(model);
  }
  rex::GuestLocal<rex::be<uint32_t>[2]> blocks;
  int32_t n = 0;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    if (CueKeepsOut(*work, p)) continue;
    if (const uint32_t block = FighterMakeViewBlock(rex::GuestAddressOf(&work->fighters[p])); block != 0u) {
      (*blocks)[n++] = block;
    }
  }
  if (n == 0) return;
  gRenderStateParams->a = ImageFloat(qvr1::fighter::kViewPassParamA);
  gRenderStateParams->b = ImageFloat(qvr1::fighter::kViewPassParamB);
  ViewRender3D(blocks.address(), n);
  gRenderStateParams->a = 0.0f;
  gRenderStateParams->b = 0.0f;
}

void FighterUpdateViewPosition(uint32_t fighter) {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FighterWork& f = DrawFighter(fighter);
  rex::GuestLocal<Vec4> point;
  *point = f.ref_points[0];
  point->w = 1.0f;
  MatrixSaveCurrent(rex::GuestAddressOf(&work->view_matrix));
  MatrixTransformPoint(point.address(), point.address());
  MatrixRestoreSaved();
  const float x = point->x;
  const float y = point->y;
  const float z = point->z;
  f.command.view_x = x;
  f.command.view_y = y;
  if (z < 0.0f) {
    const float r = 1.0f / z;
    f.command.view_y = y * r;
    f.command.view_x = -(x * r);
  }
}

REX_FUNC_AT(FighterViewPassTask, 0x820E6A80);
REX_FUNC_AT(FighterDrawTask, 0x820E9EB0);
REX_FUNC(FighterUpdateViewPosition);
REX_FUNC(FighterDraw);
REX_FUNC(FighterDrawHeldItem);
REX_FUNC(FighterMakeViewBlock);
REX_FUNC(FighterBuildLightSet);
