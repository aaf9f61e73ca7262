/*
 * Constructs and tears down the block that holds the shared render, sound, message and switch
 * state. SystemWorkInit turns raw memory into a usable block, partly by plain stores and partly
 * through the start routines of the parts inside it. SystemWorkDestroy releases what those parts
 * own. It does not shut the sound driver down: SystemWorkStopSound does, and has to be called
 * while the block is still whole.
 */
#include "game/framework/system_work_block.h"

#include <algorithm>
#include <initializer_list>

#include "game/core/math/math_types.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/framework/global_initialisers.h"
#include "game/model/message/message_window.h"
#include "game/platform/system/guest_vector.h"
#include "game/render/effect/prim_group.h"
#include "game/render/state/render_state_block.h"
#include "game/render/work/region_target.h"
#include "game/render/work/system_work.h"
#include "game/sound/sound_driver.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

void Zero(uint32_t address, uint32_t size) { std::fill_n(rex::GuestPtr(address), size, uint8_t{0}); }

uint32_t AddressOf(const void* field) { return rex::GuestAddressOf(field); }

void SetColour(Vec4& colour, float r, float g, float b, float a) { colour = {r, g, b, a}; }

// Releases a shared reference and empties it, so that nothing is released twice.
void ReleaseRef(SharedRef& ref) {
  // The control word is saved because the next line wipes it. By the time the release runs, and
  // possibly disposes of the object, the field already reads empty.
  const uint32_t control = ref.control;
  ref = SharedRef{};
  StdSharedRelease(control);
}

// Plain stores only: the target references are overwritten without a release, so this must not run
// on a block that still holds them.
void ClearPrimitiveState(SystemWork& w) {
  // The description's first byte, its width and height, its words +8, +12,
  // +20 and +24 and its byte +16, then the texture-set entry.
  TextureDescription& description = w.texture.description;
  description.byte = 0;
  description.width = 0;
  description.height = 0;
  description.word_a = 0;
  description.word_b = 0;
  description.word_c = 0;
  description.word_d = 0;
  description.flag = 0;
  w.texture.entry = 0;
  w.batch.texture_mode = 0;
  w.batch.argument = 0;
  w.batch.vertex_format = 0;
  w.batch.vertex_count = 0;
  w.screen = {0.0f, 0.0f, 1.0f, 1.0f};
  w.stage1_texture_index = -1;
  // The three start-up targets.
  w.target_display = SharedRef{};
  w.target_640x360 = SharedRef{};
  w.target_display_k3f7 = SharedRef{};
}

void ClearModelAndScreenFields(DrawSwitches& s) {
  s.override_colour3 = 1.0f;
  s.side_bar_width = 1.0f;
  for (uint8_t* byte :
       {&s.view_pass_active, &s.region_enable_draw, &s.region_enable_global, &s.pixel_override, &s.override_program,
        &s.stencil_switch, &s.side_bar_mode, &s.side_bar_request, &s.side_bar_textured, &s.cull_override,
        &s.aux_texture_switch, &s.light_colour_switch, &s.battle_flag, &s.program_override_b}) {
    *byte = 0;
  }
  s.cull_mode = 1;
  // Has to start at zero, since SystemWorkDestroy frees any other value as a heap block.
  s.side_bar_package = 0;
  s.side_bar_texture = 0;
  s.model_draw_value = -1;
}

}  // namespace

uint32_t SystemWorkInit(uint32_t work) {
  SystemWork& w = SystemWorkAt(work);
  RenderStateBuild(AddressOf(&w.render_state), 0, 0, 0, 0, 0);
  PrimGroupInit(AddressOf(&w.prim_group));
  ClearPrimitiveState(w);
  SystemWorkResetBatch(AddressOf(&w.region));
  w.target_bind_kind2 = SharedRef{};
  w.target_640x480 = SharedRef{};
  w.target_320x720 = SharedRef{};
  w.shared_stage_effect = SharedRef{};
  ClearModelAndScreenFields(w.switches);
  for (GuestVector* list : {&w.lists.a, &w.lists.b, &w.lists.c, &w.lists.d}) GuestVectorInit(AddressOf(list));
  GuestVectorInit(AddressOf(&w.lists.e));
  w.lists.bound_package = 0;
  SoundDriverReset(AddressOf(&SystemWorkSoundDriver(work)));
  ScreenMessageInit(AddressOf(&SystemWorkMessageWindow(work)));
  // The record starts empty; PublishDataRoot fills it later in the start-up.
  w.data_root.present = 0;
  Zero(AddressOf(w.data_root.root), kDataRootCapacity);
  w.front = FrontEffectState{};
  for (rex::be<float>& component : w.uv_transform) component = 0.0f;
  // This gives 0.25, 0.5, 0.25 for the first colour and 0.375, 0.375, 0.5 for the second, both
  // with a fourth component of 1.
  SetColour(w.light_colour_a, kLightLevelLow, kLightLevelHigh, kLightLevelLow, 1.0f);
  SetColour(w.light_colour_b, kLightLevelMid, kLightLevelMid, kLightLevelHigh, 1.0f);
  // override_colour3 was set in ClearModelAndScreenFields, so all three override colours start at
  // 1.
  w.switches.override_colour1 = kWorkOverrideColourStart;
  w.switches.override_colour2 = kWorkOverrideColourStart;
  return work;
}

void SystemWorkDestroy(uint32_t work) {
  SystemWork& w = SystemWorkAt(work);
  if (const uint32_t package = w.switches.side_bar_package; package != 0) {
    MemHeapFree(package);
    // Emptied after the free so that the package cannot be freed a second time.
    w.switches.side_bar_package = 0;
  }
  PrimOwnerRelease(AddressOf(&w.prim_group));
  StubNoOp();  // the message window's destructor
  const GuestVector& list_e = w.lists.e;
  // Releases the references before the storage that holds them is freed. The end address is
  // exclusive: with two-word references, begin 0x100 and end 0x118 release those at 0x100, 0x108
  // and 0x110, and equal addresses release nothing.
  for (uint32_t at = list_e.begin; at < list_e.end; at += sizeof(SharedRef)) ReleaseRef(*rex::GuestPtr<SharedRef>(at));
  GuestVectorFree(AddressOf(&w.lists.e));
  // These four lists lose only their storage. No loop visits their elements, so a counted
  // reference kept in one of them would not be released here.
  for (GuestVector* list : {&w.lists.d, &w.lists.c, &w.lists.b, &w.lists.a}) GuestVectorFree(AddressOf(list));
  // Runs opposite to the order in which SystemWorkInit empties the references. A shared reference
  // added to the block needs a place in both functions.
  for (SharedRef* ref : {&w.shared_stage_effect, &w.target_320x720, &w.target_640x480, &w.target_bind_kind2,
                         &w.region.target, &w.target_display_k3f7, &w.target_640x360, &w.target_display}) {
    ReleaseRef(*ref);
  }
  PrimGroupDestroy(AddressOf(&w.prim_group));
}

void SystemWorkStopSound(uint32_t work) {
  StubNoOp();
  SoundDriverShutdown(AddressOf(&SystemWorkSoundDriver(work)));
}

void ScreenMessageFrame(uint32_t work) { ScreenMessageDraw(AddressOf(&SystemWorkMessageWindow(work))); }

REX_FUNC(SystemWorkInit);
REX_FUNC(SystemWorkDestroy);
REX_FUNC(SystemWorkStopSound);
REX_FUNC(ScreenMessageFrame);
