/*
 * Brings the game's systems up in one fixed sequence. GameSystemsStart lowers the frame-ready
 * flag, joins the scene-flow areas and fills the run-once table, then calls GameSystemsInit and
 * finally writes the scene hooks into the draw hook table. The helpers that need a parameter
 * record build it as a guest-stack local and pass its guest address on, so such a record lasts
 * only as long as its helper. gDataRoot is the exception: it is global, and it has to be filled
 * before the loader is given the address of its text.
 */
#include "game/framework/game_systems.h"

#include <algorithm>

#include "game/core/math/matrix_stack.h"
#include "game/core/resources/shared_ref.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/framework/constants.h"
#include "game/framework/frame_control.h"
#include "game/framework/global_initialisers.h"
#include "game/framework/scene_flow_join.h"
#include "game/framework/startup_records.h"
#include "game/model/light/scene_lights.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/view/display_config.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_params.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow/services/draw_hooks.h"
#include "game/scene/flow_control/flow_init.h"
#include "game/services/input/pads.h"
#include "game/services/input/vibration.h"
#include "game/services/loader/loader_services.h"
#include "game/services/save/save_services.h"
#include "game/sound/stream_channels.h"
#include "media/server/media_server.h"
#include "rex/base/fatal.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/memory.h"

REX_GLOBAL(DataRootRecord, gDataRoot);

namespace {

constexpr uint32_t kLoaderMode = 1;
constexpr uint32_t kLoadRequestCount = 128;
constexpr uint32_t kLoadedDataCount = 128;
constexpr uint32_t kArchiveSlotCount = 3;
// Needs one limit per archive slot: a slot added to kArchiveSlotCount without a number here would
// get 0.
constexpr uint32_t kArchiveEntryLimits[kArchiveSlotCount] = {3000, 2048, 3000};

// Sizes the format array and is also passed beside it, so the array and the count handed to
// StreamChannelsInit agree.
constexpr uint32_t kStreamChannelCount = 4;
constexpr uint32_t kStreamBufferCount = 4;
constexpr StreamChannelFormat kStreamChannelFormat{2, 48000};

// Large pages, committed, read-write.
constexpr uint32_t kScratchAllocationType = 0x20001000;
constexpr uint32_t kScratchProtection = 4;

// Two corners in virtual units.
struct Viewport {
  // Big-endian floats, because ViewSetViewport receives this record by guest address.
  rex::be<float> x0, y0, x1, y1;
};

// The display size as the renderer reports it, through a counted reference to it.
struct DisplaySize {
  int32_t width;
  int32_t height;
};
// Asks the renderer again at each call; no size is kept between calls.
DisplaySize QueryDisplaySize(uint32_t renderer) {
  return {rex::GuestVirtualCall<int32_t>(renderer, kRenderSlotGetDisplayWidth),
          rex::GuestVirtualCall<int32_t>(renderer, kRenderSlotGetDisplayHeight)};
}

// Holds a counted reference to the renderer from the assignment until the explicit release at the
// end; renderer->object is used only between those two points.
void ApplyDrawConfig() {
  rex::GuestLocal<SharedRef> renderer;
  SharedPtrAssign(renderer.address(), SystemComponentRef(gSystem.address(), kSystemRenderer));
  rex::GuestLocal<DisplayConfig> config;
  const DisplaySize size = QueryDisplaySize(renderer->object);
  DrawConfigBuild(config.address(), size.width, size.height);
  // DrawConfigBuild has already stored the first answer both in config.settings and in the outer
  // width and height. This second answer replaces the outer pair alone.
  const DisplaySize second = QueryDisplaySize(renderer->object);
  config->width = static_cast<int16_t>(second.width);
  config->height = static_cast<int16_t>(second.height);
  QVR1_STEP(DrawConfigInit, config.address());
  StdSharedRelease(renderer->control);
}

void PublishDataRoot() {
  gDataRoot->present = 1;
  // Clearing the whole array first leaves zeros behind the copied path, so the text is terminated
  // as long as kDataRoot is shorter than the array.
  std::fill(std::begin(gDataRoot->root), std::end(gDataRoot->root), '\0');
  std::copy(kDataRoot.begin(), kDataRoot.end(), gDataRoot->root);
  // The block gets its own copy of the record. SystemWorkInit empties that record, so this must
  // run after the block has been constructed.
  SystemWorkAt(SystemWorkBlock()).data_root = *gDataRoot;
}

void StartLoader(int32_t argc, uint32_t argv) {
  // The host-order limits are copied into a big-endian guest array, since the loader reads them
  // through a guest address.
  rex::GuestLocal<rex::be<uint32_t>[kArchiveSlotCount]> limits;
  std::copy(std::begin(kArchiveEntryLimits), std::end(kArchiveEntryLimits), *limits);
  // offsetof skips to the path text, so the loader gets the string and not the start of the
  // record.
  QVR1_STEP(LoaderInit, argc, argv, kLoaderMode, gDataRoot.address() + offsetof(DataRootRecord, root),
            kLoadRequestCount, kLoadedDataCount, kArchiveSlotCount, limits.address());
}

void StartStreamChannels() {
  rex::GuestLocal<StreamChannelFormat[kStreamChannelCount]> formats;
  std::fill(std::begin(*formats), std::end(*formats), kStreamChannelFormat);
  QVR1_STEP(StreamChannelsInit, kStreamChannelCount, kStreamBufferCount, formats.address());
}

void StartDrawScratch() {
  const uint32_t scratch =
      QVR1_STEP(sdk::sys::SysVirtualAlloc, 0, kDrawScratchBytes, kScratchAllocationType, kScratchProtection);
  // DrawInit is handed this address next, so a zero result ends the program here instead of
  // reaching it.
  if (scratch == 0) rex::Fatal("the draw scratch block ({} bytes) cannot be committed", kDrawScratchBytes);
  QVR1_STEP(DrawInit, scratch, 0);
}

void StartView() {
  rex::GuestLocal<ViewParams> view;
  // Fills the record before ViewSetProjection takes it; the frame settings it reads must already
  // hold their values.
  StartViewParamsBuild(view.address());
  ViewSetProjection(view.address(), 0.0f, 0.0f);
  ViewSetMatrix(0);
  // The rectangle runs from the origin to gFrameWidth by gFrameHeight, so the start-up view covers
  // the full frame.
  rex::GuestLocal<Viewport> viewport;
  *viewport = {0.0f, 0.0f, *gFrameWidth, *gFrameHeight};
  ViewSetViewport(viewport.address(), 0);
}

}  // namespace

void GameSystemsStart(int32_t argc, uint32_t argv) {
  *gFrameReady = 0;
  // Must precede GameSystemsInit, whose last step starts the scene flow that uses the joined
  // entries.
  SceneFlowJoin();
  RunOnceTableFill();
  GameSystemsInit(argc, argv);
  // The four hooks take consecutive operation numbers from kSceneHookFirstSlot, in the order save,
  // restore, copy out, copy in.
  rex::WriteOperationSlots(gDrawHookTable->hooks, {rex::Operation<&SceneHookSave>(kSceneHookFirstSlot),
                                                   rex::Operation<&SceneHookRestore>(kSceneHookFirstSlot + 1),
                                                   rex::Operation<&SceneHookCopyOut>(kSceneHookFirstSlot + 2),
                                                   rex::Operation<&SceneHookCopyIn>(kSceneHookFirstSlot + 3)});
}

void GameSystemsInit(int32_t argc, uint32_t argv) {
  ApplyDrawConfig();
  QVR1_STEP(PoolCreate, kGamePoolSize);
  RenderSetPlatformPair(0, 0);
  // Stands ahead of StartLoader, which passes on the text stored here.
  PublishDataRoot();
  StartLoader(argc, argv);
  StartStreamChannels();
  QVR1_STEP(SaveInit);
  QVR1_STEP(PortInit);
  QVR1_STEP(PadInit);
  StartDrawScratch();
  // The matrix stack is set up before MatrixIdentity and StartView write matrices.
  QVR1_STEP(MatrixStackInit);
  MatrixIdentity(0);
  DrawSetFogEnable(0);
  StartView();
  LightSelectMode(1);
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, 1.0f);
  QVR1_STEP(MediaServerSetParams, 0);
  QVR1_STEP(SceneLightPoolInit);
  QVR1_STEP(TaskSystemInit, kTaskCapacity, kTaskUserSize);
  QVR1_STEP(FlowInit);
}

REX_FUNC(GameSystemsStart);
REX_FUNC(GameSystemsInit);
