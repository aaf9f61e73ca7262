#include "game/framework/system_work_block.h"

#include <algorithm>
#include <initializer_list>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/framework/global_initialisers.h"
#include "game/render/work/prim_group.h"
#include "game/render/work/region_target.h"
#include "game/model/screen_message.h"
#include "game/platform/system/guest_vector.h"
#include "game/render/state/render_state_block.h"
#include "game/render/work/system_work.h"
#include "game/sound/sound_driver.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"


namespace {

using rex::Store;

constexpr uint32_t kRegistryLists[] = {kWorkListA, kWorkListB, kWorkListC, kWorkListD};

void Zero(uint32_t address, uint32_t size) { std::fill_n(rex::GuestPtr(address), size, uint8_t{0}); }

void StoreColour(uint32_t address, float r, float g, float b, float a) {
  for (float component : {r, g, b, a}) {
    Store<float>(address, component);
    address += 4;
  }
}

// Releases a shared reference and empties it, so that nothing is released twice.
void ReleaseRef(uint32_t ref) {
  const uint32_t control = rex::Load<uint32_t>(ref + 4);
  Store<uint32_t>(ref, 0);
  Store<uint32_t>(ref + 4, 0);
  StdSharedRelease(control);
}

void ClearPrimitiveState(uint32_t work) {
  // The description's first byte, its width and height, its words +8, +12,
  // +20 and +24 and its byte +16, then the texture-set entry.
  Store<uint8_t>(work + kWorkTextureDesc, 0);
  Store<uint16_t>(work + kWorkTextureWidth, 0);
  Store<uint16_t>(work + kWorkTextureHeight, 0);
  for (uint32_t word : {8u, 12u, 20u, 24u}) Store<uint32_t>(work + kWorkTextureDesc + word, 0);
  Store<uint8_t>(work + kWorkTextureDesc + 16, 0);
  Store<uint32_t>(work + kWorkTextureEntry, 0);
  for (uint32_t field : {kWorkBatchTextureMode, kWorkBatchArgument, kWorkBatchVertexFormat, kWorkBatchVertexCount}) {
    Store<uint32_t>(work + field, 0);
  }
  Store<float>(work + kWorkScreenOffsetX, 0.0f);
  Store<float>(work + kWorkScreenOffsetY, 0.0f);
  Store<float>(work + kWorkScreenScaleX, 1.0f);
  Store<float>(work + kWorkScreenScaleY, 1.0f);
  Store<int32_t>(work + kWorkStage1TextureIndex, -1);
  Zero(work + kWorkTargetDisplay, 3 * sizeof(SharedRef));  // the three start-up targets
}

void ClearModelAndScreenFields(uint32_t work) {
  Store<float>(work + kWorkOverrideColour3, 1.0f);
  Store<float>(work + kWorkSideBarWidth, 1.0f);
  for (uint32_t byte :
       {kWorkViewPassActive, kWorkRegionEnableDraw, kWorkRegionEnableGlobal, kWorkPixelOverride, kWorkOverrideProgram,
        kWorkStencilSwitch, kWorkSideBarMode, kWorkSideBarRequest, kWorkSideBarTextured, kWorkCullOverride,
        kWorkAuxTextureSwitch, kWorkLightColourSwitch, kWorkBattleFlag, kWorkProgramOverrideB}) {
    Store<uint8_t>(work + byte, 0);
  }
  Store<int32_t>(work + kWorkCullMode, 1);
  Store<uint32_t>(work + kWorkSideBarPackage, 0);
  Store<int32_t>(work + kWorkSideBarTexture, 0);
  Store<int32_t>(work + kWorkModelDrawValue, -1);
}

}  // namespace

uint32_t SystemWorkInit(uint32_t work) {
  RenderStateBuild(work + kWorkRenderState, 0, 0, 0, 0, 0);
  PrimGroupInit(work + kWorkPrimGroup);
  ClearPrimitiveState(work);
  SystemWorkResetBatch(work + kWorkRegionRecord);
  Zero(work + kWorkTargetBindKind2, 8);
  Zero(work + kWorkTarget640x480, kWorkCullPlanes - kWorkTarget640x480);
  ClearModelAndScreenFields(work);
  for (uint32_t list : kRegistryLists) GuestVectorInit(work + list);
  GuestVectorInit(work + kWorkListE);
  Store<uint32_t>(work + kWorkBoundPackage, 0);
  SoundDriverReset(work + kWorkSoundDriver);
  ScreenMessageInit(work + kWorkMessageWindow);
  Store<uint32_t>(work + kWorkDataRootWord, 0);
  Zero(work + kWorkDataRoot, kDataRootCapacity);
  Zero(work + kWorkFrontTextureStage2, kWorkTarget640x480 - kWorkFrontTextureStage2);
  Zero(work + kWorkUvTransform, 16);
  StoreColour(work + kWorkLightColourA, kLightLevelLow, kLightLevelHigh, kLightLevelLow, 1.0f);
  StoreColour(work + kWorkLightColourB, kLightLevelMid, kLightLevelMid, kLightLevelHigh, 1.0f);
  Store<float>(work + kWorkOverrideColour1, kWorkOverrideColourStart);
  Store<float>(work + kWorkOverrideColour2, kWorkOverrideColourStart);
  return work;
}

void SystemWorkDestroy(uint32_t work) {
  if (const uint32_t package = rex::Load<uint32_t>(work + kWorkSideBarPackage); package != 0) {
    MemHeapFree(package);
    Store<uint32_t>(work + kWorkSideBarPackage, 0);
  }
  PrimOwnerRelease(work + kWorkPrimGroup);
  StubNoOp();  // the message window's destructor
  const auto& list_e = *rex::GuestPtr<SharedRefVector>(work + kWorkListE);
  for (uint32_t at = list_e.begin; at < list_e.end; at += 8) ReleaseRef(at);
  GuestVectorFree(work + kWorkListE);
  for (uint32_t list : {kWorkListD, kWorkListC, kWorkListB, kWorkListA}) GuestVectorFree(work + list);
  for (uint32_t ref : {kWorkSharedStageEffect, kWorkTarget320x720, kWorkTarget640x480, kWorkTargetBindKind2,
                       kWorkRegionRecord, kWorkTargetDisplayK3F7, kWorkTarget640x360, kWorkTargetDisplay}) {
    ReleaseRef(work + ref);
  }
  PrimGroupDestroy(work + kWorkPrimGroup);
}

void SystemWorkStopSound(uint32_t work) {
  StubNoOp();
  SoundDriverShutdown(work + kWorkSoundDriver);
}

void ScreenMessageFrame(uint32_t work) { ScreenMessageDraw(work + kWorkMessageWindow); }

REX_FUNC(SystemWorkInit);
REX_FUNC(SystemWorkDestroy);
REX_FUNC(SystemWorkStopSound);
REX_FUNC(ScreenMessageFrame);
