// A player's decode slot: couples the player's current source buffer and its
// channel rings to its decoder record. In the decode pass a slot parses the
// stream header once (status 1), then decodes one step per pass (status 2)
// until the input is finished (3); 4 marks a header that was not recognised.
// Events fire at a sample position counted from the last event (the player's
// loop and data-end handling).
#pragma once

#include <cstdint>

#include "media/buffer/media_chunk.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaDecodeSlotCount = 32;
inline constexpr int32_t kMediaHeaderChunkBytes = 51200;
inline constexpr int32_t kMediaOutputChunkBytes = 16384;
inline constexpr int32_t kMediaHeaderCopyBytes = 64;

enum MediaDecodeSlotStatus : uint8_t {
  kMediaSlotStopped = 0,
  kMediaSlotHeader = 1,
  kMediaSlotDecoding = 2,
  kMediaSlotInputFinished = 3,
  kMediaSlotHeaderError = 4,
};

struct MediaDecodeSlot {
  uint8_t in_use;                              // +0
  uint8_t status;                              // +1, MediaDecodeSlotStatus
  uint8_t channels;                            // +2, given at creation
  uint8_t empty_input_ends;                    // +3
  rex::be<uint32_t> decoder;                   // +4, MediaAudioDecoder
  rex::be<uint32_t> input;                     // +8
  rex::be<uint32_t> channel_buffers[2];        // +12
  MediaChunk input_chunk;                      // +20
  MediaChunk output_chunks[2];                 // +28
  rex::be<int32_t> samples_output;             // +44, since the start
  rex::be<int32_t> bytes_consumed;             // +48, since the start
  rex::be<int32_t> decode_position;            // +52, of the current stream
  rex::be<int32_t> feed_unit;                  // +56
  rex::be<int32_t> event_position;             // +60, -1: none
  rex::be<int32_t> event_samples;              // +64, since the last event
  rex::be<int32_t> event_bytes;                // +68, since the last event
  rex::be<uint32_t> event_callback;            // +72, (user)
  rex::be<uint32_t> event_user;                // +76
  rex::be<uint32_t> header_callback;           // +80, (user, codec, channels, rate, total samples)
  rex::be<uint32_t> header_user;               // +84
  rex::be<uint32_t> unused_88[2];              // +88
  uint8_t header_copy[kMediaHeaderCopyBytes];  // +96
  rex::be<int32_t> header_size;                // +160
  rex::be<int32_t> chain;                      // +164
  rex::be<int32_t> unused_168[2];              // +168
  rex::be<uint32_t> unused_176;                // +176
};
REX_CHECK_OFFSET(MediaDecodeSlot, status, 1);
REX_CHECK_OFFSET(MediaDecodeSlot, channels, 2);
REX_CHECK_OFFSET(MediaDecodeSlot, empty_input_ends, 3);
REX_CHECK_OFFSET(MediaDecodeSlot, decoder, 4);
REX_CHECK_OFFSET(MediaDecodeSlot, input, 8);
REX_CHECK_OFFSET(MediaDecodeSlot, channel_buffers, 12);
REX_CHECK_OFFSET(MediaDecodeSlot, input_chunk, 20);
REX_CHECK_OFFSET(MediaDecodeSlot, output_chunks, 28);
REX_CHECK_OFFSET(MediaDecodeSlot, samples_output, 44);
REX_CHECK_OFFSET(MediaDecodeSlot, bytes_consumed, 48);
REX_CHECK_OFFSET(MediaDecodeSlot, decode_position, 52);
REX_CHECK_OFFSET(MediaDecodeSlot, feed_unit, 56);
REX_CHECK_OFFSET(MediaDecodeSlot, event_position, 60);
REX_CHECK_OFFSET(MediaDecodeSlot, event_samples, 64);
REX_CHECK_OFFSET(MediaDecodeSlot, event_bytes, 68);
REX_CHECK_OFFSET(MediaDecodeSlot, event_callback, 72);
REX_CHECK_OFFSET(MediaDecodeSlot, event_user, 76);
REX_CHECK_OFFSET(MediaDecodeSlot, header_callback, 80);
REX_CHECK_OFFSET(MediaDecodeSlot, header_user, 84);
REX_CHECK_OFFSET(MediaDecodeSlot, unused_88, 88);
REX_CHECK_OFFSET(MediaDecodeSlot, header_copy, 96);
REX_CHECK_OFFSET(MediaDecodeSlot, header_size, 160);
REX_CHECK_OFFSET(MediaDecodeSlot, chain, 164);
REX_CHECK_OFFSET(MediaDecodeSlot, unused_168, 168);
REX_CHECK_OFFSET(MediaDecodeSlot, unused_176, 176);
REX_CHECK_SIZE(MediaDecodeSlot, 180);

struct MediaDecodeSlotTable {
  MediaDecodeSlot slots[kMediaDecodeSlotCount];
};
REX_DECLARE_GLOBAL(MediaDecodeSlotTable, gMediaDecodeSlotTable);

// Clears the table (the stream layer's set-up and finish).
void MediaDecodeSlotTableClear();

uint32_t MediaDecodeCreate(uint32_t input, int32_t channels, uint32_t channel_buffers);
void MediaDecodeDestroy(uint32_t slot);
void MediaDecodeRestart(uint32_t slot);
void MediaDecodeStop(uint32_t slot);
uint32_t MediaDecodeGetStatus(uint32_t slot);
void MediaDecodeSetInput(uint32_t slot, uint32_t buffer);
void MediaDecodeSetFeedUnit(uint32_t slot, int32_t samples);
void MediaDecodeSetChain(uint32_t slot, int32_t value);
void MediaDecodeSetCodecNative(uint32_t slot);
void MediaDecodeSetHeaderCallback(uint32_t slot, uint32_t function, uint32_t user);
void MediaDecodeSetEventCallback(uint32_t slot, uint32_t function, uint32_t user);
void MediaDecodeSetEventPosition(uint32_t slot, int32_t samples);
void MediaDecodeSetEventCounter(uint32_t slot, int32_t samples);
void MediaDecodeSetBytePosition(uint32_t slot, int32_t bytes);
void MediaDecodeSetSamplePosition(uint32_t slot, int32_t samples);
int32_t MediaDecodeGetOutputCount(uint32_t slot);
uint32_t MediaDecodeGetHeaderCopy(uint32_t slot);
uint32_t MediaDecodeGetExtContext(uint32_t slot);

// Views of the decoder record.
int32_t MediaDecodeGetFormat(uint32_t slot);
uint32_t MediaDecodeGetSampleRate(uint32_t slot);
uint32_t MediaDecodeGetChannels(uint32_t slot);
uint32_t MediaDecodeGetBlockSamples(uint32_t slot);
uint32_t MediaDecodeGetTotalSamples(uint32_t slot);
int32_t MediaDecodeGetLoopFlag(uint32_t slot);
uint32_t MediaDecodeGetLoopStart(uint32_t slot);
uint32_t MediaDecodeGetLoopStartByte(uint32_t slot);
uint32_t MediaDecodeGetLoopEnd(uint32_t slot);
uint32_t MediaDecodeGetLoopEndByte(uint32_t slot);
uint32_t MediaDecodeGetSourceBits(uint32_t slot);
// The information chunk's volume and pans once the header is read (status 2 or 3): 0 and -128 otherwise.
int32_t MediaDecodeGetHeaderVolume(uint32_t slot);
int32_t MediaDecodeGetHeaderPan(uint32_t slot, int32_t channel);
void MediaDecodeSaveLoopState(uint32_t slot);
void MediaDecodeRestoreLoopState(uint32_t slot);

// The decode pass and one slot's work in it.
void MediaDecodeServerPass();
void MediaDecodeService(uint32_t slot);
void MediaDecodeParseHeader(uint32_t slot);
void MediaDecodeRun(uint32_t slot);
void MediaDecodeStep(uint32_t slot);
void MediaDecodeCommit(uint32_t slot);
// The decoder's buffer callback: takes the output chunks and tells where to write.
void MediaDecodeOutputRequest(uint32_t slot, uint32_t position, uint32_t count, uint32_t remaining);

namespace media {

inline MediaDecodeSlot& SlotAt(uint32_t slot) { return *rex::GuestPtr<MediaDecodeSlot>(slot); }

}  // namespace media
