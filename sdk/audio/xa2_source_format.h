// The wave formats a source voice plays, read from a guest format record:
// integer PCM (8-bit unsigned or 16-bit big-endian signed), and the console's
// compressed codecs (WMA and WMA Pro packets, XMA2 blocks) with the option
// bytes their decoder needs.
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/audio/mix/source_queue.h"

namespace sdk::audio {

// The format, or nothing (logged) for one the engine does not play.
std::optional<mix::SourceFormat> ReadSourceFormat(uint32_t format);

}  // namespace sdk::audio
