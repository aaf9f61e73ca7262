#include "game/frontend/menu/front_fx.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "game/core/data/run_once.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/system_work_textures.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(FrontFxBlock, gFrontFx);

namespace {

constexpr std::string_view kFrontFxFileOwner = "front-end effects";

// The rules switch of the stored settings: 0 gives the slots their panels.
bool FrontFxWithPanels() { return gGameState->settings.rules_switch == 0; }

// Takes the finished file in `request` over into `data`, prepared by its run-once entry.
void FrontFxTakePrepared(rex::be<uint32_t>& request, rex::be<uint32_t>& data, int32_t file) {
  data = FileWordTakeData(request, kFrontFxFileOwner);
  if (data != 0) RunOnce(data);
  FrontMenuDropUnprepared(data, file);
}

// A texture of the renderer's factory (kind, square size, no flags) into `out`.
void FrontFxCreateTexture(SharedRef& out, uint32_t kind, uint32_t size) {
  const uint32_t renderer = PlatformRenderer();
  rex::GuestCall(rex::GuestVirtualFunction(renderer, kRenderSlotCreateTexture), rex::GuestAddressOf(&out), renderer,
                 kind, size, size, 0u, 0u);
}

// The mask texture, filled once from file 901's rows; a file shorter than its 385 rows is refused.
void FrontFxMaskBuild(FrontFxBlock& fx, uint32_t mask_bytes) {
  namespace k = front_fx;
  FrontFxCreateTexture(fx.mask_texture, k::kMaskTextureKind, k::kMaskTextureSize);
  const uint32_t texture = fx.mask_texture.object;
  if (texture == 0 || fx.mask_image == 0) return;
  if (mask_bytes < k::kMaskRows * k::kMaskRowBytes) {
    rex::log::Get("frontend")
        .error(
            "front-end effects: file {} holds {} bytes, less than {} rows of {}; the wipe mask "
            "stays empty",
            k::kMaskFile, mask_bytes, k::kMaskRows, k::kMaskRowBytes);
    return;
  }
  const uint32_t texels = rex::GuestVirtualCall<uint32_t>(texture, kTextureLockTexels);
  for (uint32_t row = 0; row < k::kMaskRows; ++row) {
    std::memcpy(rex::GuestPtr(texels + k::kMaskTextureSize * row),
                rex::GuestPtr(fx.mask_image + k::kMaskRowBytes * row), k::kMaskUsedBytes);
  }
  rex::GuestVirtualCall(texture, kTextureUnlockTexels);
}

// The two render targets, entries 0 and 1 of the panels' texture set, each co-owned by the block.
void FrontFxTargetsBuild(FrontFxBlock& fx) {
  namespace k = front_fx;
  fx.panel_targets = TextureSetCreate(0, 2);
  for (uint32_t slot = 0; slot < 2; ++slot) {
    // A target's pixels live in the device: its entry is a pool block of the entry alone.
    const uint32_t block = PoolAlloc(sizeof(TextureEntry), 0, 0, 0);
    if (block == 0) {
      rex::log::Get("frontend").error("front-end effects: no room in the game pool for render target {}", slot);
      continue;
    }
    const uint32_t header = TextureEntryCreate(block, slot, k::kTargetFormat, k::kTargetWidth, k::kTargetHeight);
    fx.target_header[slot] = header;
    TextureEntry& entry = *rex::GuestPtr<TextureEntry>(header);
    entry.draw_width = k::kTargetUsedWidth;
    entry.draw_height = k::kTargetUsedHeight;
    FrontFxFindSharedTexture(rex::GuestAddressOf(&fx.target_texture[slot]),
                             SharedRegistryVector(PlatformRegistry(), kRegistryLiveResources), entry.texture);
    if (fx.panel_targets != 0) TextureSetPut(fx.panel_targets, slot, header);
  }
}

// Lets go of a reference: both words become 0 and the former control block loses a use.
void FrontFxReleaseRef(SharedRef& ref) {
  const uint32_t control = ref.control;
  ref = SharedRef{};
  StdSharedRelease(control);
}

void FrontFxDropWord(rex::be<uint32_t>& request) { FileWordDrop(request, kFrontFxFileOwner); }

// A relay for `slot` in `state`: the slot's relay is switched, or made when there is none.
void FrontFxRelay(int32_t slot, uint32_t state) {
  rex::be<uint32_t>& relay = gFrontFx->relay_task[slot];
  if (relay == 0) {
    relay = FrontFxTaskCreate(state, front_fx::kRelayPriority, slot, front_fx::kRelayTaskName);
  } else {
    FrontMenuInstall(relay, state);
  }
}

// The relay's work: once `parity` equals the slot, the slot's panel is switched to `state`; a slot without a
// panel gets one in `created` at once. The relay then ends.
void FrontFxRelayRun(uint32_t task, uint32_t state, uint32_t created) {
  FrontFxBlock& fx = *gFrontFx;
  const int32_t slot = static_cast<int32_t>(rex::GuestPtr<TaskRecord>(task)->work[0]) & 1;
  rex::be<uint32_t>& panel = fx.slots[slot].panel_task;
  if (panel == 0) {
    panel = FrontFxTaskCreate(created, front_fx::kPanelPriority, slot, front_fx::kPanelTaskName);
  } else {
    if (fx.parity != slot) return;
    FrontMenuInstall(panel, state);
  }
  TaskKill(task);
  fx.relay_task[slot] = 0u;
}

// Ends every echo: they draw the render targets the module is about to let go of.
void FrontFxEchoesEnd() {
  TaskKillPriorityRange(front_fx::kEchoPriority, front_fx::kEchoPriority, front_fx::kGroupBits);
}

bool FrontFxSlotValid(int32_t slot, const char* operation) {
  if (slot == 0 || slot == 1) return true;
  rex::log::Get("frontend").error("front-end effects: {} for slot {}, which does not exist", operation, slot);
  return false;
}

}  // namespace

FrontFxLabelWork& FrontFxLabelWorkOf(uint32_t task) {
  return *rex::GuestPtr<FrontFxLabelWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}
FrontFxPanelWork& FrontFxPanelWorkOf(uint32_t task) {
  return *rex::GuestPtr<FrontFxPanelWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}
FrontFxEchoWork& FrontFxEchoWorkOf(uint32_t task) {
  return *rex::GuestPtr<FrontFxEchoWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

bool FrontFxHasOwnPicture(int32_t id) {
  if (id == front_fx::kAlwaysOwnPicture) return true;
  return id >= 0 && id < 32 && (gFrontMenu->unlock_mask >> id & 1u) != 0;
}

uint32_t FrontFxTaskCreate(uint32_t state, uint32_t priority, int32_t slot, const char* name) {
  const uint32_t task = TaskCreateNamed(state, 0, priority, front_fx::kGroupBits, front_fx::kClassBits, name);
  if (task == 0) return 0;
  // A task record comes back from the ring as its last owner left it past the first 16 bytes.
  std::memset(rex::GuestPtr(task + static_cast<uint32_t>(offsetof(TaskRecord, work))), 0, sizeof(FrontFxLabelWork));
  rex::GuestPtr<TaskRecord>(task)->work[0] = static_cast<uint32_t>(slot);
  return task;
}

void FrontFxLoad() {
  FrontFxBlock& fx = *gFrontFx;
  fx = FrontFxBlock{};
  for (FrontFxSlot& slot : fx.slots) slot.previous_id = slot.current_id = -1;
  fx.label_request = FileWordRequest(front_fx::kLabelFile, 0, kFrontFxFileOwner);
  if (!FrontFxWithPanels()) return;
  fx.pictures_request_a = FileWordRequest(front_fx::kPicturesAFile, 0, kFrontFxFileOwner);
  fx.pictures_request_b = FileWordRequest(front_fx::kPicturesBFile, 0, kFrontFxFileOwner);
  fx.mask_request = FileWordRequest(front_fx::kMaskFile, 0, kFrontFxFileOwner);
}

void FrontFxStart() {
  FrontFxBlock& fx = *gFrontFx;
  if (fx.ready != 0 || fx.control_task != 0) return;
  fx.control_task = FrontFxTaskCreate(rex::GuestAddressOfFunction<&FrontFxControlTask>(), front_fx::kControlPriority, 0,
                                      front_fx::kControlTaskName);
}

int32_t FrontFxGetState() {
  const FrontFxBlock& fx = *gFrontFx;
  if (fx.ready != 0) return kFrontFxReady;
  const uint32_t last = FrontFxWithPanels() ? fx.mask_request : fx.label_request;
  if (!FileWordLoading(last)) return kFrontFxReady;
  return static_cast<int16_t>(rex::GuestPtr<LoadRequest>(last)->state.Get());
}

void FrontFxControlTask(uint32_t task) {
  namespace k = front_fx;
  if (FrontFxGetState() != kFrontFxReady) return;
  FrontFxBlock& fx = *gFrontFx;
  FrontFxTakePrepared(fx.label_request, fx.label_sheet, k::kLabelFile);
  fx.ready = 1;
  rex::log::Get("frontend").info("front-end effects: ready {} the panels", FrontFxWithPanels() ? "with" : "without");
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxControlIdle>());
  if (!FrontFxWithPanels()) return;
  FrontFxTakePrepared(fx.pictures_request_a, fx.pictures_a, k::kPicturesAFile);
  FrontFxTakePrepared(fx.pictures_request_b, fx.pictures_b, k::kPicturesBFile);
  rex::be<uint32_t> mask_bytes = 0u;
  fx.mask_image = FileWordTakeData(fx.mask_request, kFrontFxFileOwner, &mask_bytes);
  FrontFxTargetsBuild(fx);
  FrontFxMaskBuild(fx, mask_bytes);
  FrontFxCreateTexture(fx.blank_texture, k::kBlankTextureKind, k::kBlankTextureSize);
  if (fx.blank_texture.object != 0) RenderTextureFill(fx.blank_texture.object, 0);
}

void FrontFxControlIdle(uint32_t /*task*/) {
  FrontFxBlock& fx = *gFrontFx;
  fx.parity = static_cast<int16_t>(1 - fx.parity);
}

void FrontFxFindSharedTexture(uint32_t out, uint32_t vector, uint32_t object) {
  const GuestVector& refs = *rex::GuestPtr<GuestVector>(vector);
  *rex::GuestPtr<SharedRef>(out) = SharedRef{};
  for (uint32_t at = refs.begin; at < refs.end; at += sizeof(SharedRef)) {
    if (rex::GuestPtr<SharedRef>(at)->object != object) continue;
    SharedPtrAssign(out, at);
    return;
  }
}

void FrontFxSpawn(int32_t slot, int32_t id) {
  if (!FrontFxSlotValid(slot, "a spawn")) return;
  FrontFxBlock& fx = *gFrontFx;
  FrontFxSlot& s = fx.slots[slot];
  if (s.label_task == 0) {
    s.label_task = FrontFxTaskCreate(rex::GuestAddressOfFunction<&FrontFxLabelInit>(), front_fx::kLabelPriority, slot,
                                     front_fx::kLabelTaskName);
    s.previous_id = s.current_id = static_cast<int16_t>(id);
  } else {
    FrontMenuInstall(s.label_task, rex::GuestAddressOfFunction<&FrontFxLabelChange>());
    s.previous_id = s.current_id;
    s.current_id = static_cast<int16_t>(id);
  }
  if (!FrontFxWithPanels()) return;
  if (s.panel_task == 0) {
    s.panel_task = FrontFxTaskCreate(rex::GuestAddressOfFunction<&FrontFxPanelWipeStart>(), front_fx::kPanelPriority,
                                     slot, front_fx::kPanelTaskName);
  } else {
    FrontFxRelay(slot, rex::GuestAddressOfFunction<&FrontFxRelayWipe>());
  }
}

void FrontFxSpawnSimple(int32_t slot) {
  if (!FrontFxSlotValid(slot, "a confirmation") || !FrontFxWithPanels()) return;
  const bool pending = gFrontFx->relay_task[slot] != 0;
  FrontFxRelay(slot, pending ? rex::GuestAddressOfFunction<&FrontFxRelayWipe>()
                             : rex::GuestAddressOfFunction<&FrontFxRelaySnap>());
}

void FrontFxRelayWipe(uint32_t task) {
  const uint32_t wipe = rex::GuestAddressOfFunction<&FrontFxPanelWipeStart>();
  FrontFxRelayRun(task, rex::GuestAddressOfFunction<&FrontFxPanelSettle>(), wipe);
}

void FrontFxRelaySnap(uint32_t task) {
  const uint32_t snap = rex::GuestAddressOfFunction<&FrontFxPanelSnap>();
  FrontFxRelayRun(task, snap, snap);
}

void FrontFxSlotReset(int32_t slot) {
  if (!FrontFxSlotValid(slot, "a reset")) return;
  FrontFxSlot& s = gFrontFx->slots[slot];
  TaskKillWord(s.panel_task);
  TaskKillWord(s.label_task);
  s.previous_id = s.current_id = -1;
}

void FrontFxStop() {
  FrontFxBlock& fx = *gFrontFx;
  TaskKillWord(fx.control_task);
  for (FrontFxSlot& s : fx.slots) {
    FrontMenuInstall(s.label_task, rex::GuestAddressOfFunction<&FrontFxLabelSlideOut>());
    if (FrontFxWithPanels()) FrontMenuInstall(s.panel_task, rex::GuestAddressOfFunction<&FrontFxPanelSlideOut>());
  }
}

void FrontFxTerm() {
  FrontFxBlock& fx = *gFrontFx;
  rex::log::Get("frontend").info("front-end effects: ended");
  FrontFxDropWord(fx.label_request);
  FrontFxDropWord(fx.pictures_request_a);
  FrontFxDropWord(fx.pictures_request_b);
  FrontFxDropWord(fx.mask_request);
  PoolFreeWord(fx.label_sheet);
  PoolFreeWord(fx.pictures_a);
  PoolFreeWord(fx.pictures_b);
  PoolFreeWord(fx.mask_image);
  TaskKillWord(fx.control_task);
  for (rex::be<uint32_t>& relay : fx.relay_task) TaskKillWord(relay);
  for (FrontFxSlot& s : fx.slots) {
    TaskKillWord(s.label_task);
    TaskKillWord(s.panel_task);
  }
  // Echoes exist only beside the panels' targets.
  if (fx.panel_targets != 0) FrontFxEchoesEnd();
  PoolFreeWord(fx.panel_targets);
  // The registry's own use of each target is retired with it, so the targets' device memory goes at the next
  // frame's retire pass instead of staying with the registry after every showing of the menu.
  for (uint32_t slot = 0; slot < 2; ++slot) {
    if (fx.target_header[slot] != 0) {
      ResourceMapFind(PlatformRegistry(), PlatformRenderer(),
                      rex::GuestPtr<TextureEntry>(fx.target_header[slot])->texture);
    }
    PoolFreeWord(fx.target_header[slot]);
  }
  FrontFxReleaseRef(fx.target_texture[0]);
  FrontFxReleaseRef(fx.target_texture[1]);
  FrontFxReleaseRef(fx.mask_texture);
  FrontFxReleaseRef(fx.blank_texture);
}

REX_FUNC(FrontFxLoad);
REX_FUNC(FrontFxStart);
REX_FUNC(FrontFxGetState);
REX_FUNC(FrontFxSpawn);
REX_FUNC(FrontFxSpawnSimple);
REX_FUNC(FrontFxSlotReset);
REX_FUNC(FrontFxStop);
REX_FUNC(FrontFxTerm);
REX_FUNC(FrontFxFindSharedTexture);
REX_FUNC(FrontFxControlTask);
REX_FUNC(FrontFxControlIdle);
REX_FUNC(FrontFxRelayWipe);
REX_FUNC(FrontFxRelaySnap);
