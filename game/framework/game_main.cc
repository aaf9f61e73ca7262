#include "game/framework/game_main.h"

#include "game/core/memory/mem_heap.h"
#include "game/platform/system/system_object.h"
#include "game/render/work/system_work.h"
#include "game/render/resources/resource_lists.h"
#include "game/core/resources/shared_ref.h"
#include "game/framework/frame_control.h"
#include "game/framework/game_systems.h"
#include "game/framework/global_initialisers.h"
#include "game/services/loader/loader_services.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/framework/screen_views.h"
#include "game/framework/system_shared.h"
#include "game/framework/system_work_lifetime.h"
#include "game/core/tasks/task_manager.h"
#include "game/services/input/vibration.h"
#include "game/frontend/front_fx.h"
#include "game/render/state/draw_setup.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/system_entry.h"
#include "game/platform/system/system_object.h"
#include "game/render/helpers/debug_text.h"
#include "game/render/batch/screen_offset.h"
#include "game/framework/system_work_block.h"
#include "game/scene/flow.h"
#include "game/scene/periodic.h"
#include "game/scene/random_bits.h"
#include "game/sound/sound_driver.h"
#include "game/sound/stream_channels.h"
#include "media/server/media_server.h"
#include "rex/base/fatal.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(BuiltInResourcePackage, gBuiltInResourcePackage);
REX_GLOBAL(uint8_t, gFrameReady);
REX_GLOBAL(uint8_t, gFramePending);
REX_GLOBAL(rex::be<uint32_t>, gStageFieldFlag);
REX_GLOBAL(rex::be<uint32_t>, gPlatformStatus);
REX_GLOBAL(rex::be<uint32_t>, gFrameParity);

namespace {

uint32_t StageFieldBit() { return (*gPlatformStatus >> kPlatformStatusStageFieldBit) & 1; }

// A frame-sync request found after the sync step is taken here.
void TakeLateFrameSyncRequest() {
  if (*gFramePending == 0) return;
  StubNoOp();
  *gFramePending = 0;
  *gFrameParity = *gFrameParity ^ 1;
  *gStageFieldFlag = StageFieldBit();
}

uint32_t NotificationListener() {
  return rex::Load<uint32_t>(SystemComponentRef(gSystem.address(), kSystemListener));
}

}  // namespace

void FrameSync() {
  *gFrameReady = 1;
  while (*gFramePending != 0) {
    *gFramePending = 0;
    *gFrameReady = 1;
  }
}

void GameFrame(uint32_t system) {
  const uint32_t work = SystemWorkBlock();
  SystemUpdate(system);
  RenderUpdateScreenOffset(work);
  StreamChannelsUpdate();
  StubNoOp();
  DebugTextClear();
  SaveStep();
  PortUpdate();
  PadUpdate();
  DrawFrameReset();
  TaskRunAll();
  PeriodicUpdate();
  SoundDriverTick();
  RandomBits(32);
  MediaServerExec();
  StubNoOp();
  LoaderService();
  FrameSync();
  StubNoOp();
  StubNoOp();
  TakeLateFrameSyncRequest();
  ScreenMessageFrame(work);
  SystemPresent(system);
}

int32_t GameMain(int32_t argc, uint32_t argv) {
  LoaderSetCompressedMode(1);
  const uint32_t heap_block = sdk::crt::malloc(kSystemHeapSize);
  if (heap_block == 0) rex::Fatal("the system heap's block ({} bytes) cannot be allocated", kSystemHeapSize);
  MemGlobalHeapCreate(heap_block, kSystemHeapSize, 0);
  const uint32_t object = MemAlloc(sizeof(SystemObject));
  if (object == 0) rex::Fatal("the platform object cannot be allocated from the system heap");
  SystemObjectClear(object);
  rex::GuestLocal<SharedRef> system;
  SystemObjectMakeShared(system.address(), object);
  SystemInit(object);
  SystemWorkCreate(gSystem->renderer.object);
  ResourcePackBind(SystemWorkBlock(), gBuiltInResourcePackage.address());
  *gFramePending = 0;
  *gFrameReady = 0;
  GameSystemsStart(argc, argv);
  *gFrameReady = 1;
  ScreenViewParamsWrite();
  *gStageFieldFlag = StageFieldBit();
  MainPlatformCall();
  PeriodicInit(0);
  rex::log::Cpu().info("game start-up complete; entering the frame loop");

  for (;;) {
    NotifyListenerPoll(NotificationListener());
    if (StubReturnZero() != 0) break;
    GameFrame(object);
  }

  FrontFxTerm();
  SystemShutdown(object);
  const uint32_t control = system->control;
  system->object = 0;
  system->control = 0;
  StdSharedRelease(control);
  SystemWorkRelease();
  SystemGlobalClear();
  StreamChannelsShutdown();
  LoaderShutdown();
  MemGlobalHeapShutdown();
  sdk::crt::free(heap_block);
  return 0;
}

REX_FUNC(GameMain);
REX_FUNC(GameFrame);
REX_FUNC(FrameSync);
