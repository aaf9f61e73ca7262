// Decode slots: their table, creation, restart and stop, and the settings and
// views the player uses.
#include "media/player/decode_slot.h"

#include "media/base/guest_record.h"
#include "media/buffer/stream_buffer.h"
#include "media/decoder/audio_decoder.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaDecodeSlotTable, gMediaDecodeSlotTable);

namespace {

using media::SlotAt;

// MediaDecodeOutputRequest offers the smaller of feed_unit and the output chunk's sample count, so
// this value leaves the chunk as the only limit: a full 16384-byte chunk gives 8192 samples.
constexpr int32_t kUnboundedFeed = 0x7FFFFFFF;
constexpr int16_t kNoPan = -128;

uint32_t Decoder(uint32_t slot) { return SlotAt(slot).decoder; }

// The information chunk counts once its header is read.
bool HeaderRead(uint32_t slot) {
  // Both states are named because a comparison such as >= kMediaSlotDecoding would also let in
  // kMediaSlotHeaderError, which is 4.
  const uint8_t status = SlotAt(slot).status;
  return (status == kMediaSlotDecoding || status == kMediaSlotInputFinished) &&
         MediaAudioGetInfoSize(Decoder(slot)) > 0;
}

// Puts the per-stream state back to its start and leaves the decoder, rings, input, callbacks and
// chain setting alone, so MediaDecodeRestart can use it on a live slot.
void ClearCounters(MediaDecodeSlot& record) {
  record.header_size = 0;
  record.samples_output = 0;
  record.bytes_consumed = 0;
  record.decode_position = 0;
  record.feed_unit = kUnboundedFeed;
  // A negative position switches the event off, so one set before a restart is lost and has to be
  // set again afterwards.
  record.event_position = -1;
  record.event_samples = 0;
  record.event_bytes = 0;
  record.empty_input_ends = 0;
}

}  // namespace

void MediaDecodeSlotTableClear() {
  for (MediaDecodeSlot& slot : gMediaDecodeSlotTable->slots) media::ClearRecord(slot);
}

// Takes the first free record and returns its guest address, which is the slot handle the other
// functions expect. Returns 0 when the table is full or no decoder can be made. `channel_buffers`
// must point to at least one ring address, since the first is read whatever `channels` says.
uint32_t MediaDecodeCreate(uint32_t input, int32_t channels, uint32_t channel_buffers) {
  for (MediaDecodeSlot& record : gMediaDecodeSlotTable->slots) {
    if (record.in_use != 0) continue;
    const uint32_t first = rex::Load<uint32_t>(channel_buffers);
    // Ring sizes are in bytes and the decoder is given 16-bit samples, hence the halving: 16384
    // bytes with 4096 extra become 8192 and 8192 + 2048 = 10240.
    const int32_t size = MediaSbufGetSize(first);
    const int32_t margin = MediaSbufGetExtraSize(first);
    const uint32_t decoder =
        MediaAudioDecoderCreate(static_cast<uint32_t>(channels), MediaSbufGetBuffer(first),
                                static_cast<uint32_t>(size / 2), static_cast<uint32_t>(size / 2 + margin / 2));
    // The record has not been touched yet, so a failure here leaves it free.
    if (decoder == 0) return 0;
    const uint32_t slot = rex::GuestAddressOf(&record);
    // Clearing has to come before the fields are filled in, or it would wipe them.
    media::ClearRecord(record);
    record.decoder = decoder;
    // The slot address is the callback's user value, which is how MediaDecodeOutputRequest finds
    // this record again.
    MediaAudioDecoderSetBufferCallback(decoder, rex::GuestAddressOfFunction<&MediaDecodeOutputRequest>(), slot);
    record.input = input;
    record.channels = static_cast<uint8_t>(channels);
    // Ring addresses are consecutive 4-byte words, the second at channel_buffers + 4; the bound of
    // 2 is the size of the record's array.
    for (int32_t k = 0; k < channels && k < 2; ++k) {
      record.channel_buffers[k] = rex::Load<uint32_t>(channel_buffers + 4u * static_cast<uint32_t>(k));
    }
    // MediaDecodeService does nothing for a stopped slot, so decoding waits for
    // MediaDecodeRestart.
    record.status = kMediaSlotStopped;
    ClearCounters(record);
    // Written after the other fields, because MediaDecodeServerPass picks slots by this flag
    // alone.
    record.in_use = 1;
    return slot;
  }
  return 0;
}

void MediaDecodeDestroy(uint32_t slot) {
  if (slot == 0) return;
  MediaDecodeSlot& record = SlotAt(slot);
  if (const uint32_t decoder = record.decoder; decoder != 0) {
    // The record lets go of the decoder before it is destroyed, so it never refers to a dead one.
    record.decoder = 0;
    MediaAudioDecoderDestroy(decoder);
  }
  // This also gives the slot back to MediaDecodeCreate, as in_use is not reset separately.
  media::ClearRecord(record);
}

// Only the slot is reset, not the decoder. The next pass parses a header from the current input,
// and retries on later passes while fewer than 16 bytes are there.
void MediaDecodeRestart(uint32_t slot) {
  MediaDecodeSlot& record = SlotAt(slot);
  ClearCounters(record);
  record.status = kMediaSlotHeader;
}

// The counters stay as they are, so MediaDecodeGetOutputCount still answers for the stopped stream
// until a restart.
void MediaDecodeStop(uint32_t slot) {
  MediaAudioDecoderReset(Decoder(slot));
  SlotAt(slot).status = kMediaSlotStopped;
}

uint32_t MediaDecodeGetStatus(uint32_t slot) { return SlotAt(slot).status; }

// Record and decoder each hold the input and must agree. Change it between decode steps:
// MediaDecodeCommit gives the pending chunk to whichever buffer is set at that time.
void MediaDecodeSetInput(uint32_t slot, uint32_t buffer) {
  SlotAt(slot).input = buffer;
  MediaAudioExtSetInput(Decoder(slot), buffer);
}

void MediaDecodeSetFeedUnit(uint32_t slot, int32_t samples) {
  SlotAt(slot).feed_unit = samples;
  MediaAudioExtSetFeedUnit(Decoder(slot), samples);
}

// A nonzero value also makes the end-marker handling skip zero bytes up to the next stream's data.
void MediaDecodeSetChain(uint32_t slot, int32_t value) {
  SlotAt(slot).chain = value;
  MediaAudioSetPlayerFlag(Decoder(slot), static_cast<uint32_t>(value));
}

void MediaDecodeSetCodecNative(uint32_t slot) { MediaAudioSetCodecNative(Decoder(slot)); }

// The call comes while the status is still kMediaSlotHeader, so the header volume and pan read
// from inside it are the defaults. A zero function disables it.
void MediaDecodeSetHeaderCallback(uint32_t slot, uint32_t function, uint32_t user) {
  SlotAt(slot).header_callback = function;
  SlotAt(slot).header_user = user;
}

// MediaDecodeStep calls this before taking input once event_samples reaches event_position. It
// resets neither, so the callback must move one of them or it is called again at the next step.
void MediaDecodeSetEventCallback(uint32_t slot, uint32_t function, uint32_t user) {
  SlotAt(slot).event_callback = function;
  SlotAt(slot).event_user = user;
}

// With position 4800 and counter 4000 the decoder is told that 800 samples remain before the
// event.
void MediaDecodeSetEventPosition(uint32_t slot, int32_t samples) { SlotAt(slot).event_position = samples; }
void MediaDecodeSetEventCounter(uint32_t slot, int32_t samples) { SlotAt(slot).event_samples = samples; }
void MediaDecodeSetBytePosition(uint32_t slot, int32_t bytes) { SlotAt(slot).event_bytes = bytes; }
// The stream's end is measured from this value: at 40000 of 48000 samples, 8000 are left. Set it
// to match the point where the input resumes.
void MediaDecodeSetSamplePosition(uint32_t slot, int32_t samples) { SlotAt(slot).decode_position = samples; }
int32_t MediaDecodeGetOutputCount(uint32_t slot) { return SlotAt(slot).samples_output; }
// Points into the slot itself; MediaDecodeParseHeader fills it only for kMediaCodecTagged, with at
// most 64 bytes.
uint32_t MediaDecodeGetHeaderCopy(uint32_t slot) { return rex::GuestAddressOf(&SlotAt(slot).header_copy[0]); }
uint32_t MediaDecodeGetExtContext(uint32_t slot) { return MediaAudioGetExtContext(Decoder(slot)); }

int32_t MediaDecodeGetFormat(uint32_t slot) { return MediaAudioGetCodec(Decoder(slot)); }
uint32_t MediaDecodeGetSampleRate(uint32_t slot) { return MediaAudioGetRate(Decoder(slot)); }
uint32_t MediaDecodeGetChannels(uint32_t slot) { return MediaAudioGetChannels(Decoder(slot)); }
uint32_t MediaDecodeGetBlockSamples(uint32_t slot) { return MediaAudioGetBlockSamples(Decoder(slot)); }
uint32_t MediaDecodeGetTotalSamples(uint32_t slot) { return MediaAudioGetSampleCount(Decoder(slot)); }
int32_t MediaDecodeGetLoopFlag(uint32_t slot) { return MediaAudioGetLoopFlag(Decoder(slot)); }
uint32_t MediaDecodeGetLoopStart(uint32_t slot) { return MediaAudioGetLoopStart(Decoder(slot)); }
uint32_t MediaDecodeGetLoopStartByte(uint32_t slot) {
  // A null slot is accepted here and reads as 0.
  return slot == 0 ? 0 : MediaAudioGetLoopStartByte(Decoder(slot));
}
uint32_t MediaDecodeGetLoopEnd(uint32_t slot) { return MediaAudioGetLoopEnd(Decoder(slot)); }
uint32_t MediaDecodeGetLoopEndByte(uint32_t slot) { return MediaAudioGetLoopEndByte(Decoder(slot)); }
uint32_t MediaDecodeGetSourceBits(uint32_t slot) { return MediaAudioGetSourceBits(Decoder(slot)); }

int32_t MediaDecodeGetHeaderVolume(uint32_t slot) {
  return HeaderRead(slot) ? MediaAudioGetInfoVolume(Decoder(slot)) : 0;
}

int32_t MediaDecodeGetHeaderPan(uint32_t slot, int32_t channel) {
  return HeaderRead(slot) ? MediaAudioGetInfoPan(Decoder(slot), channel) : kNoPan;
}

// Saving and restoring touch the decoder only; the slot's positions and counters have to be set
// separately.
void MediaDecodeSaveLoopState(uint32_t slot) { MediaAudioSaveState(Decoder(slot)); }
void MediaDecodeRestoreLoopState(uint32_t slot) { MediaAudioRestoreState(Decoder(slot)); }

REX_FUNC(MediaDecodeSlotTableClear);
REX_FUNC(MediaDecodeCreate);
REX_FUNC(MediaDecodeDestroy);
REX_FUNC(MediaDecodeRestart);
REX_FUNC(MediaDecodeStop);
REX_FUNC(MediaDecodeGetStatus);
REX_FUNC(MediaDecodeSetInput);
REX_FUNC(MediaDecodeSetFeedUnit);
REX_FUNC(MediaDecodeSetChain);
REX_FUNC(MediaDecodeSetCodecNative);
REX_FUNC(MediaDecodeSetHeaderCallback);
REX_FUNC(MediaDecodeSetEventCallback);
REX_FUNC(MediaDecodeSetEventPosition);
REX_FUNC(MediaDecodeSetEventCounter);
REX_FUNC(MediaDecodeSetBytePosition);
REX_FUNC(MediaDecodeSetSamplePosition);
REX_FUNC(MediaDecodeGetOutputCount);
REX_FUNC(MediaDecodeGetHeaderCopy);
REX_FUNC(MediaDecodeGetExtContext);
REX_FUNC(MediaDecodeGetFormat);
REX_FUNC(MediaDecodeGetSampleRate);
REX_FUNC(MediaDecodeGetChannels);
REX_FUNC(MediaDecodeGetBlockSamples);
REX_FUNC(MediaDecodeGetTotalSamples);
REX_FUNC(MediaDecodeGetLoopFlag);
REX_FUNC(MediaDecodeGetLoopStart);
REX_FUNC(MediaDecodeGetLoopStartByte);
REX_FUNC(MediaDecodeGetLoopEnd);
REX_FUNC(MediaDecodeGetLoopEndByte);
REX_FUNC(MediaDecodeGetSourceBits);
REX_FUNC(MediaDecodeGetHeaderVolume);
REX_FUNC(MediaDecodeGetHeaderPan);
REX_FUNC(MediaDecodeSaveLoopState);
REX_FUNC(MediaDecodeRestoreLoopState);
