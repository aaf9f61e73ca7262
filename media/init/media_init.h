// Start-up and shutdown of the media library, in the resource loader's order:
// MediaInit, MediaDirScanInit, MediaServerInit (mode 0), MediaAudioOutSetup,
// MediaStreamInit; and MediaStreamFinish, MediaAudioOutTeardown,
// MediaDirScanFinish, MediaServerFinish, MediaFinish. Each guards itself
// against a second call (a flag word or a use count) and reports misuse.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct MediaStartupState {
  rex::be<uint32_t> library_initialised;
  rex::be<int32_t> sys_module_use_count;
  rex::be<uint32_t> audio_out_set_up;
  rex::be<int32_t> stream_layer_use_count;
  rex::be<int32_t> level4_slot;
  rex::be<int32_t> level5_slot;
  rex::be<int32_t> decoder_table_use_count;
  char names[3][16];
};
REX_DECLARE_GLOBAL(MediaStartupState, gMediaStartup);

void MediaInit(uint32_t configuration);
void MediaFinish();
// The directory-scan object of `path` to `depth`, in `buffer` (0: from the heap), or 0.
uint32_t MediaDirScanInit(uint32_t path, uint32_t depth, uint32_t buffer, uint32_t size);
void MediaDirScanFinish(uint32_t scan);
int32_t MediaAudioOutSetup(uint32_t engine, uint32_t voice);
int32_t MediaAudioOutTeardown();
void MediaStreamInit();
void MediaStreamFinish();
int32_t MediaStreamLayerActive();
void MediaSysModuleAcquire();
void MediaSysModuleRelease();
void MediaDecoderTableInit();
void MediaDecoderTableFinish();
// The stream layer's servers.
uint32_t MediaStreamLevel2Server(uint32_t user_word);
uint32_t MediaStreamLevel4Server(uint32_t user_word);
uint32_t MediaStreamLevel5Server(uint32_t user_word);
