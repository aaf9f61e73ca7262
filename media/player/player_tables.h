// The player layer's tables, settings and server passes as far as the media
// library base starts, stops and runs them. The players, the 568-byte
// handles and the decoders themselves belong to the media audio code, which
// fills these records in; here they are only counted, cleared and served.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaPlayerCount = 32;
inline constexpr uint32_t kMediaPlayerHandleSize = 32;
inline constexpr int32_t kMediaHandle2Count = 64;
inline constexpr uint32_t kMediaHandle2Size = 568;

struct MediaPlayerHandle {
  uint8_t inUse;  // 1 while the handle is in use
  uint8_t body[kMediaPlayerHandleSize - 1];
};

struct MediaHandle2 {
  uint8_t inUse;
  uint8_t body[kMediaHandle2Size - 1];
};

struct MediaPlayerLayer {
  MediaPlayerHandle players[kMediaPlayerCount];
  MediaHandle2 handles2[kMediaHandle2Count];
  rex::be<int32_t> settings[2];  // defaults new players take
  rex::be<int32_t> serverFrequency;
  rex::be<int32_t> playerTableUseCount;
  rex::be<int32_t> handle2UseCount;
};
REX_DECLARE_GLOBAL(MediaPlayerLayer, gMediaPlayerLayer);

void MediaPlayerTableInit();
void MediaPlayerTableFinish();
void MediaHandleTable2Init();
void MediaHandleTable2Finish();
// One service pass over the 64 large handles (their work belongs to the media audio code).
void MediaHandleTable2Service();
void MediaDecoderSetup();
void MediaPlayerSetServerFrequency(int32_t passes_per_second);
void MediaPlayerStopAll();
void MediaPlayerDestroy(uint32_t player);
// Clears the pool of 32 player handles and sets the two settings words to 0.
void MediaPlayerPoolClear();
void MediaPlayerSettingsClear();

// Server passes.
void MediaPlayerExecServer();
void MediaDeviceServerPass();
void MediaFsServicePass();
