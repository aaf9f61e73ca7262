#include "game/sound/stream_channels.h"

#include "rex/cpu/registration.h"

// For now creates no channel: the streamed sound comes with the sound driver's issue.
void StreamChannelsInit(uint32_t /*count*/, uint32_t /*n*/, uint32_t /*configuration*/) {}
// For now polls nothing, like StreamChannelsInit.
void StreamChannelsUpdate() {}
// For now destroys nothing, like StreamChannelsInit.
void StreamChannelsShutdown() {}

REX_FUNC(StreamChannelsInit);
REX_FUNC(StreamChannelsUpdate);
REX_FUNC(StreamChannelsShutdown);
