// The decode cycle of the native format: one step asks the buffer callback
// where to write, queues as many whole blocks as the input, the free space,
// the samples still wanted and the ring end allow, runs them, and reports the
// samples produced (the stream's last block counted only up to its total) and
// the input bytes used. Output that ran past the end of the ring is copied to
// its start.
#pragma once

#include <cstdint>

void MediaAudioDecodeNative(uint32_t decoder);
void MediaAudioQueueBlocks(uint32_t decoder);
void MediaAudioCommitBlocks(uint32_t decoder);
// Copies `samples` samples from offset `capacity` of each channel's area to its start.
void MediaAudioWrapStereo(uint32_t decoder, int32_t samples);
