#include "game/sound/stream_channels.h"

#include "rex/cpu/registration.h"

// Creates no channel.
void StreamChannelsInit(uint32_t /*count*/, uint32_t /*n*/, uint32_t /*configuration*/) {}
// Polls nothing: there is no channel.
void StreamChannelsUpdate() {}
// Destroys nothing: there is no channel.
void StreamChannelsShutdown() {}

REX_FUNC(StreamChannelsInit);
REX_FUNC(StreamChannelsUpdate);
REX_FUNC(StreamChannelsShutdown);
