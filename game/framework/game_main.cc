/*
 * Brings the game up in dependency order, loops over frames and then tears everything down.
 * GameMain creates the heap first, then the platform object inside it, then the work block and the
 * game systems. Each turn of the loop polls notifications, asks whether to stop and calls
 * GameFrame, which runs the services and tasks, then FrameSync, then the present step. The
 * frame-control words are shared by start-up, FrameSync and the check for late requests.
 */
#include "game/framework/game_main.h"

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/framework/frame_control.h"
#include "game/framework/game_systems.h"
#include "game/framework/global_initialisers.h"
#include "game/framework/screen_views.h"
#include "game/framework/system_shared.h"
#include "game/framework/system_work_block.h"
#include "game/framework/system_work_lifetime.h"
#include "game/frontend/menu/front_fx.h"
#include "game/platform/startup/system_entry.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/helpers/debug_text.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/state/draw_setup.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/input/pads.h"
#include "game/services/input/vibration.h"
#include "game/services/loader/loader_services.h"
#include "game/services/save/save_services.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_driver.h"
#include "game/sound/stream_channels.h"
#include "media/server/media_server.h"
#include "rex/base/fatal.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(BuiltInResourcePackage, gBuiltInResourcePackage);
REX_GLOBAL(uint8_t, gFrameReady);
REX_GLOBAL(uint8_t, gFramePending);
REX_GLOBAL_AT(rex::be<uint32_t>, gStageFieldFlag, 0x82320614);
REX_GLOBAL_AT(rex::be<uint32_t>, gPlatformStatus, 0x8232C310);
REX_GLOBAL_AT(rex::be<uint32_t>, gFrameParity, 0x82320740);

namespace {

// A status word of 0x2000 gives 1 and 0x1FFF gives 0.
uint32_t StageFieldBit() { return (*gPlatformStatus >> kPlatformStatusStageFieldBit) & 1; }

// A frame-sync request found after the sync step is taken here.
void TakeLateFrameSyncRequest() {
  // FrameSync has just cleared earlier requests, so this sees only one raised since then. Each
  // request taken flips the parity between 0 and 1.
  if (*gFramePending == 0) return;
  *gFramePending = 0;
  *gFrameParity = *gFrameParity ^ 1;
  *gStageFieldFlag = StageFieldBit();
}

uint32_t NotificationListener() { return rex::Load<uint32_t>(SystemComponentRef(gSystem.address(), kSystemListener)); }

}  // namespace

void FrameSync() {
  *gFrameReady = 1;
  // The flag is tested again after each clearing, so a request raised in the meantime is cleared
  // here too.
  while (*gFramePending != 0) {
    *gFramePending = 0;
    *gFrameReady = 1;
  }
}

void GameFrame(uint32_t system) {
  const uint32_t work = SystemWorkBlock();
  QVR1_STEP(SystemUpdate, system);
  RenderUpdateScreenOffset(work);
  QVR1_STEP(StreamChannelsUpdate);
  DebugTextClear();
  QVR1_STEP(SaveStep);
  QVR1_STEP(PortUpdate);
  QVR1_STEP(PadUpdate);
  QVR1_STEP(DrawFrameReset);
  // Tasks killed before or during this step are off the list when it returns, so PeriodicUpdate
  // and the later steps no longer find them there.
  QVR1_STEP(TaskRunAll);
  QVR1_STEP(PeriodicUpdate);
  QVR1_STEP(SoundDriverTick);
  RandomBits(32);
  QVR1_STEP(MediaServerExec);
  QVR1_STEP(LoaderService);
  FrameSync();
  TakeLateFrameSyncRequest();
  QVR1_STEP(ScreenMessageFrame, work);
  QVR1_STEP(SystemPresent, system);
}

int32_t GameMain(int32_t argc, uint32_t argv) {
  LoaderSetCompressedMode(1);
  const uint32_t heap_block = sdk::crt::malloc(kSystemHeapSize);
  if (heap_block == 0) rex::Fatal("the system heap's block ({} bytes) cannot be allocated", kSystemHeapSize);
  QVR1_STEP(MemGlobalHeapCreate, heap_block, kSystemHeapSize, 0);
  // Comes from the heap created just above, so MemGlobalHeapCreate must run first.
  const uint32_t object = MemAlloc(sizeof(SystemObject));
  if (object == 0) rex::Fatal("the platform object cannot be allocated from the system heap");
  SystemObjectClear(object);
  // This holder is a local on the guest stack; GameMain gives up its reference by hand during the
  // teardown.
  rex::GuestLocal<SharedRef> system;
  SystemObjectMakeShared(system.address(), object);
  QVR1_STEP(SystemInit, object);
  QVR1_STEP(SystemWorkCreate, gSystem->renderer.object);
  QVR1_STEP(ResourcePackBind, SystemWorkBlock(), gBuiltInResourcePackage.address());
  *gFramePending = 0;
  *gFrameReady = 0;
  QVR1_STEP(GameSystemsStart, argc, argv);
  *gFrameReady = 1;
  ScreenViewParamsWrite();
  *gStageFieldFlag = StageFieldBit();
  QVR1_STEP(MainPlatformCall);
  QVR1_STEP(PeriodicInit, 0);
  rex::log::Cpu().info("game start-up complete; entering the frame loop");

  for (;;) {
    QVR1_STEP(NotifyListenerPoll, NotificationListener());
    // The one way out of the loop: a nonzero result leads to the teardown below.
    if (QVR1_STEP(StubReturnZero) != 0) break;
    GameFrame(object);
  }

  QVR1_STEP(FrontFxTerm);
  QVR1_STEP(SystemShutdown, object);
  // The control address is saved and both fields are cleared before the release, so the holder no
  // longer refers to the object by the time the release may destroy it.
  const uint32_t control = system->control;
  system->object = 0;
  system->control = 0;
  StdSharedRelease(control);
  QVR1_STEP(SystemWorkRelease);
  SystemGlobalClear();
  QVR1_STEP(StreamChannelsShutdown);
  QVR1_STEP(LoaderShutdown);
  // The heap lives in heap_block, so it is shut down before the block goes back to the C
  // allocator.
  QVR1_STEP(MemGlobalHeapShutdown);
  sdk::crt::free(heap_block);
  return 0;
}

REX_FUNC(GameMain);
REX_FUNC(GameFrame);
REX_FUNC(FrameSync);
