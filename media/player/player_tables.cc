#include "media/player/player_tables.h"

#include "media/base/guest_record.h"
#include "media/device/fs_device.h"
#include "media/player/player_lock.h"
#include "media/player/sound_output.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaPlayerLayer, gMediaPlayerLayer);

namespace {

void ClearPlayers() {
  for (MediaPlayerHandle& player : gMediaPlayerLayer->players) media::ClearRecord(player);
}

}  // namespace

void MediaPlayerTableInit() {
  MediaPlayerLayer& layer = *gMediaPlayerLayer;
  layer.playerTableUseCount = layer.playerTableUseCount + 1;
  if (layer.playerTableUseCount != 1) return;
  MediaSoundOutInit();
  ClearPlayers();
}

void MediaPlayerTableFinish() {
  MediaPlayerLayer& layer = *gMediaPlayerLayer;
  if (layer.playerTableUseCount <= 0 || --layer.playerTableUseCount != 0) return;
  for (MediaPlayerHandle& player : layer.players) {
    if (player.inUse != 0) MediaPlayerDestroy(rex::GuestAddressOf(&player));
  }
  MediaSoundOutFinish();
  ClearPlayers();
}

void MediaHandleTable2Init() {
  MediaPlayerLayer& layer = *gMediaPlayerLayer;
  layer.handle2UseCount = layer.handle2UseCount + 1;
  if (layer.handle2UseCount != 1) return;
  MediaPlayerLockInit();
  for (MediaHandle2& handle : layer.handles2) media::ClearRecord(handle);
  MediaSoundOutSetErrorCallback(0, 0);
}

void MediaHandleTable2Finish() {
  MediaPlayerLayer& layer = *gMediaPlayerLayer;
  if (layer.handle2UseCount <= 0 || --layer.handle2UseCount != 0) return;
  for (MediaHandle2& handle : layer.handles2) media::ClearRecord(handle);
  MediaPlayerLockFinish();
}

void MediaHandleTable2Service() {}

void MediaDecoderSetup() {}

void MediaPlayerSetServerFrequency(int32_t passes_per_second) {
  media::PlayerLockScope hold;
  gMediaPlayerLayer->serverFrequency = passes_per_second;
}

void MediaPlayerStopAll() {
  // Playing handles stop here once the media audio code provides playback.
  media::PlayerLockScope hold;
}

void MediaPlayerDestroy(uint32_t player) {
  media::PlayerLockScope hold;
  if (player != 0) media::ClearRecord(*rex::GuestPtr<MediaPlayerHandle>(player));
}

void MediaPlayerPoolClear() { ClearPlayers(); }

void MediaPlayerSettingsClear() {
  gMediaPlayerLayer->settings[0] = 0;
  gMediaPlayerLayer->settings[1] = 0;
}

void MediaPlayerExecServer() {
  // Every active player advances here once the media audio code provides players.
  media::PlayerLockScope hold;
}

void MediaDeviceServerPass() {
  media::PlayerLockScope hold;
  MediaFsDevServeAll();
}

void MediaFsServicePass() {
  MediaFsPlatformService();
  MediaFsDevIdleAll();
}

REX_FUNC(MediaPlayerTableInit);
REX_FUNC(MediaPlayerTableFinish);
REX_FUNC(MediaHandleTable2Init);
REX_FUNC(MediaHandleTable2Finish);
REX_FUNC(MediaHandleTable2Service);
REX_FUNC(MediaDecoderSetup);
REX_FUNC(MediaPlayerSetServerFrequency);
REX_FUNC(MediaPlayerStopAll);
REX_FUNC(MediaPlayerDestroy);
REX_FUNC(MediaPlayerPoolClear);
REX_FUNC(MediaPlayerSettingsClear);
REX_FUNC(MediaPlayerExecServer);
REX_FUNC(MediaDeviceServerPass);
REX_FUNC(MediaFsServicePass);
