#include "game/sound/stream_channels.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<float>, gStreamMasterVolume);

// Creates no channel.
void StreamChannelsInit(uint32_t /*count*/, uint32_t /*n*/, uint32_t /*configuration*/) {}
// Polls nothing: there is no channel.
void StreamChannelsUpdate() {}
// Destroys nothing: there is no channel.
void StreamChannelsShutdown() {}
// Stops nothing: there is no channel.
void StreamStop(int32_t /*channel*/) {}
// Keeps the level; there is no channel to re-apply it to.
void StreamSetMasterVolume(float level) { *gStreamMasterVolume = level; }
// Resets nothing: there is no channel.
void StreamChannelsReset() {}

REX_FUNC(StreamChannelsInit);
REX_FUNC(StreamChannelsUpdate);
REX_FUNC(StreamChannelsShutdown);
REX_FUNC(StreamStop);
REX_FUNC(StreamSetMasterVolume);
REX_FUNC(StreamChannelsReset);
