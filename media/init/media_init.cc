/*
 * Brings the media library up and down in two layers. MediaInit sets up devices, the lock and the
 * file layer behind a one-time flag; MediaStreamInit then builds the stream, player and transfer
 * tables and registers the periodic servers, and is counted. The use counts and flags share one
 * guest-memory state record, through which MediaFinish and the audio teardown refuse to run while
 * the stream layer is up. So the order is MediaInit, MediaStreamInit, MediaStreamFinish,
 * MediaFinish.
 */
#include "media/init/media_init.h"

#include <cstring>

#include "media/base/media_error.h"
#include "media/base/media_player_errors.h"
#include "media/buffer/chunk_list.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/device/fs_device.h"
#include "media/file_handle/fs_tables.h"
#include "media/memfs/mem_device.h"
#include "media/os/player_lock.h"
#include "media/os/server_registry.h"
#include "media/output/sound_output.h"
#include "media/paths/dir_scan.h"
#include "media/platform_fs/copy_requests.h"
#include "media/platform_fs/platform_device.h"
#include "media/player/decode_slot.h"
#include "media/player/player_handle.h"
#include "media/player/player_tables.h"
#include "media/read_stream/media_stream.h"
#include "media/read_stream/server_run.h"
#include "media/read_stream/transfer.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"

REX_GLOBAL(MediaStartupState, gMediaStartup);

namespace {

constexpr int32_t kPlayerLockDrainPairs = 1024;
constexpr int32_t kServerPassesPerSecond = 60;
constexpr const char* kServerNames[3] = {"stream level 2", "stream level 4", "stream level 5"};

// The atomic operations work on guest addresses, so a field is named by its offset in the state
// record.
uint32_t WordAddress(size_t offset) { return gMediaStartup.address() + static_cast<uint32_t>(offset); }

// A device name on the guest stack (registration upper-cases it in place).
class DeviceName : public rex::GuestStackAllocation {
 public:
  explicit DeviceName(const char* name) : GuestStackAllocation(16) { rex::WriteGuestString(address(), name, 16); }
};

// Registration takes a guest address, so the host literal is copied into the state record, which
// outlives the call. The copy includes the terminator: "stream level 2" takes 14 + 1 = 15 bytes.
uint32_t ServerName(int32_t index) {
  std::memcpy(gMediaStartup->names[index], kServerNames[index], std::strlen(kServerNames[index]) + 1);
  return rex::GuestAddressOf(gMediaStartup->names[index]);
}

}  // namespace

void MediaSysModuleAcquire() {
  // The add yields the new count, so 1 marks the first user here and 0 the last one in
  // MediaSysModuleRelease.
  if (rex::GuestAtomicAdd(WordAddress(offsetof(MediaStartupState, sys_module_use_count)), 1) == 1) MediaSysModuleInit();
}

void MediaSysModuleRelease() {
  if (rex::GuestAtomicAdd(WordAddress(offsetof(MediaStartupState, sys_module_use_count)), -1) == 0) {
    MediaSysModuleFinish();
  }
}

void MediaDecoderTableInit() {
  if (gMediaStartup->decoder_table_use_count == 0) MediaDecoderSetup();
  gMediaStartup->decoder_table_use_count = gMediaStartup->decoder_table_use_count + 1;
}

// Each call must match an earlier init; the slots are cleared only when the last user leaves.
void MediaDecoderTableFinish() {
  gMediaStartup->decoder_table_use_count = gMediaStartup->decoder_table_use_count - 1;
  if (gMediaStartup->decoder_table_use_count == 0) MediaDecodeSlotTableClear();
}

void MediaInit(uint32_t configuration) {
  // The exchange sets the flag and reads its old value in one step, so of two callers only one
  // goes on.
  if (rex::GuestAtomicExchange(WordAddress(offsetof(MediaStartupState, library_initialised)), 1) != 0) {
    return media::NotifyError("media library: already initialised");
  }
  MediaFsDevInit();
  // The hook is installed before the first device is added, so errors from the steps below can
  // already reach the relay.
  MediaFsSetErrorHook(rex::GuestAddressOfFunction<&MediaFsErrorRelay>(), 0);
  {
    DeviceName name(kMediaMemDeviceName);
    MediaFsAddDevice(name.address(), rex::GuestAddressOfFunction<&MediaMemFsGetInterface>());
  }
  MediaPlatformDevStart();
  {
    DeviceName name(kMediaPlatformDeviceName);
    MediaFsAddDevice(name.address(), rex::GuestAddressOfFunction<&MediaPlatformDevGetInterface>());
    // Uses the same buffer after registration, when it holds the name in upper case.
    MediaFsDevSetDefault(name.address());
  }
  // MediaStreamInit makes this call too, and each has its own finish call, so the two must stay
  // paired.
  MediaPlayerLockInit();
  MediaSysModuleAcquire();
  MediaFsLayerStart();
  // The root path is the second word of the configuration; a null configuration passes 0.
  MediaPlatformDevSetRoot(configuration == 0 ? 0u : rex::Load<uint32_t>(configuration + 4));
}

void MediaFinish() {
  // Tested before the flag is cleared, so a refused finish leaves the library initialised and can
  // be repeated once the streams are finished.
  if (MediaStreamLayerActive() != 0) return media::NotifyError("media library: finish while the stream layer runs");
  if (rex::GuestAtomicExchange(WordAddress(offsetof(MediaStartupState, library_initialised)), 0) == 0) {
    return media::NotifyError("media library: finish without init");
  }
  // The file layer, the system module and the lock go in the reverse of their start order, before
  // the devices beneath them.
  MediaFsLayerFinish();
  MediaSysModuleRelease();
  MediaPlayerLockFinish();
  MediaFsDevFinish();
  MediaPlatformDevFinish();
}

uint32_t MediaDirScanInit(uint32_t path, uint32_t depth, uint32_t buffer, uint32_t size) {
  // The count is above zero only between an acquire and its release, and MediaInit does the first
  // acquire.
  if (gMediaStartup->sys_module_use_count <= 0) {
    media::NotifyError("media library: directory scan before init");
    return 0;
  }
  // The create call returns its scan through a guest address, so a 4-byte cell on the guest stack
  // receives it.
  rex::GuestStackAllocation result(4);
  MediaDirScanCreate(path, static_cast<int32_t>(depth), buffer, size, result.address());
  return rex::Load<uint32_t>(result.address());
}

void MediaDirScanFinish(uint32_t scan) { MediaDirScanDestroy(scan); }

int32_t MediaAudioOutSetup(uint32_t engine, uint32_t voice) {
  if (rex::GuestAtomicExchange(WordAddress(offsetof(MediaStartupState, audio_out_set_up)), 1) != 0) {
    media::NotifyError("media library: audio output already set up");
    return -1;
  }
  // Engine and voice are handed over before the output is initialised; the teardown finishes the
  // output first and then sets both back to 0.
  MediaSoundOutSetOption(engine);
  MediaSoundOutAttachMasterVoice(voice);
  return MediaSoundOutInit();
}

int32_t MediaAudioOutTeardown() {
  if (MediaStreamLayerActive() != 0) {
    media::NotifyError("media library: audio output teardown while the stream layer runs");
    return -1;
  }
  if (rex::GuestAtomicExchange(WordAddress(offsetof(MediaStartupState, audio_out_set_up)), 0) == 0) {
    media::NotifyError("media library: audio output teardown without set-up");
    return -1;
  }
  MediaSoundOutFinish();
  MediaSoundOutSetOption(0);
  MediaSoundOutAttachMasterVoice(0);
  return 0;
}

// Runs at level 2 and drives the player and then the file transfers; the read server has its own
// pass at level 4.
uint32_t MediaStreamLevel2Server(uint32_t /*user_word*/) {
  MediaPlayerExecServer();
  MediaTransferServer();
  return 0;
}

uint32_t MediaStreamLevel4Server(uint32_t /*user_word*/) {
  MediaServerRun();
  return 0;
}

// Does no work, yet it is registered and holds a slot that MediaStreamFinish gives back.
uint32_t MediaStreamLevel5Server(uint32_t /*user_word*/) { return 0; }

void MediaStreamInit() {
  MediaStartupState& state = *gMediaStartup;
  // Only the first user builds the layer. The count is raised after the set-up, so
  // MediaStreamLayerActive still gives 0 while it runs.
  if (state.stream_layer_use_count == 0) {
    MediaPlayerLockInit();
    MediaChunkListTableInit();
    MediaSbufTableInit();
    MediaMemBufTableInit();
    MediaErrorReset();
    MediaStreamTableInit();
    MediaDecoderTableInit();
    MediaFsTablesInit();
    MediaPlayerTableInit();
    MediaTransferTableInit();
    MediaRegistryInit();
    MediaTransferSetReportHook(rex::GuestAddressOfFunction<&MediaTransferReportRelay>(), 0);
    MediaPlayerPoolClear();
    // Level 2 uses the fixed slot 1, which the finish repeats as a constant. The slots for levels
    // 4 and 5 come from the registration and must be kept for unregistering.
    MediaServerRegisterAt(2, 1, rex::GuestAddressOfFunction<&MediaStreamLevel2Server>(), 0, ServerName(0));
    state.level4_slot =
        MediaServerRegister(4, rex::GuestAddressOfFunction<&MediaStreamLevel4Server>(), 0, ServerName(1));
    state.level5_slot =
        MediaServerRegister(5, rex::GuestAddressOfFunction<&MediaStreamLevel5Server>(), 0, ServerName(2));
    MediaPlayerSettingsClear();
    MediaPlayerSetTickRate(kServerPassesPerSecond);
  }
  state.stream_layer_use_count = state.stream_layer_use_count + 1;
}

void MediaStreamFinish() {
  MediaStartupState& state = *gMediaStartup;
  if (state.stream_layer_use_count <= 0) return media::ReportError("media library: stream finish without init");
  // The count drops before the teardown, so an earlier user's finish returns here with everything
  // still running: from 2 to 1 nothing is torn down.
  state.stream_layer_use_count = state.stream_layer_use_count - 1;
  if (state.stream_layer_use_count != 0) return;
  // Players the game left are reported and destroyed first, while their
  // tables, streams and the player lock still exist.
  for (MediaPlayerHandle& player : gMediaPlayerTable->players) {
    if (player.in_use == 0) continue;
    media::ReportError("media library: a player was not destroyed");
    MediaPlayerDestroy(rex::GuestAddressOf(&player));
  }
  MediaPlayerTableFinish();
  // Has to come before the stream table is finished, since closing the remaining handles closes
  // and destroys their streams. It also takes the player lock, which therefore goes last.
  MediaFsTablesFinish();
  MediaStreamTableFinish();
  MediaTransferTableFinish();
  MediaServerUnregister(2, 1);
  MediaServerUnregister(4, state.level4_slot);
  MediaServerUnregister(5, state.level5_slot);
  MediaRegistryFinish();
  MediaDecoderTableFinish();
  MediaErrorReset();
  MediaMemBufTableFinish();
  MediaSbufTableFinish();
  MediaChunkListTableFinish();
  // Each pair completes only when no other thread holds the lock, so threads still inside get to
  // leave before it is finished.
  for (int32_t pair = 0; pair < kPlayerLockDrainPairs; ++pair) {
    MediaPlayerLock();
    MediaPlayerUnlock();
  }
  MediaPlayerLockFinish();
}

// Reduces the count to 1 or 0, so two users still read as 1.
int32_t MediaStreamLayerActive() { return gMediaStartup->stream_layer_use_count != 0 ? 1 : 0; }

REX_FUNC(MediaInit);
REX_FUNC(MediaFinish);
REX_FUNC(MediaDirScanInit);
REX_FUNC(MediaDirScanFinish);
REX_FUNC(MediaAudioOutSetup);
REX_FUNC(MediaAudioOutTeardown);
REX_FUNC(MediaStreamInit);
REX_FUNC(MediaStreamFinish);
REX_FUNC(MediaStreamLayerActive);
REX_FUNC(MediaSysModuleAcquire);
REX_FUNC(MediaSysModuleRelease);
REX_FUNC(MediaDecoderTableInit);
REX_FUNC(MediaDecoderTableFinish);
REX_FUNC(MediaStreamLevel2Server);
REX_FUNC(MediaStreamLevel4Server);
REX_FUNC(MediaStreamLevel5Server);
