// The decode phase of a decoder record: a run of input is fed, a start is
// requested, one decode step runs by codec type and reports what it produced,
// and the caller acknowledges the output. Also the loop-point state and the
// extension decoder's slot.
#include "media/decoder/audio_decoder.h"
#include "media/decoder/native_channel.h"
#include "media/decoder/native_decode.h"
#include "media/decoder/pcm_formats.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using media::DecoderAt;

// Samples per extension frame, the same 96 that the extension set-up stores as samples_per_block,
// so the two must stay equal.
constexpr int32_t kExtensionFrameSamples = 96;

// The decode notification: the input bytes used since its previous call and the bytes produced.
void Notify(MediaAudioDecoder& record) {
  // With no callback installed the mark in notified_bytes stays put, so a callback installed later
  // in the run first reports everything used since that mark.
  const uint32_t notification = record.notification;
  if (notification == 0) return;
  uint32_t used = static_cast<uint32_t>(record.bytes_used - record.notified_bytes);
  // A byte count that has fallen below the mark gives a negative difference, which is folded back
  // into the positive range before it is reported.
  if (static_cast<int32_t>(used) < 0) used += 0x7FFFFFFFu;
  // Two bytes per 16-bit output sample: 2 channels with 1024 samples each report 4096 bytes.
  const uint32_t produced = static_cast<uint32_t>(record.channels) * static_cast<uint32_t>(record.produced.Get()) * 2u;
  rex::GuestCall(notification, static_cast<uint32_t>(record.notification_argument), used, produced);
  record.notified_bytes = record.bytes_used;
}

}  // namespace

// Replaces the run without touching decode_state, so a start still has to be requested separately.
// The codec and stream parameters must be set first, because the unit size comes from them.
void MediaAudioFeed(uint32_t decoder, uint32_t input, int32_t bytes) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  record.input = input;
  // Native input counts in blocks, the rest in sample frames: 16-bit stereo gives 16 / 8 * 2 = 4
  // bytes, so 4096 bytes make 1024 units.
  const int32_t unit = record.codec == kMediaCodecNative
                           ? static_cast<int8_t>(record.block_size)
                           : (record.bits_per_sample / 8) * static_cast<int32_t>(record.channels);
  // The zero test guards the division, as sample sizes under 8 bits give a unit of 0. A trailing
  // partial unit is not counted: 100 bytes of 18-byte blocks give 5 units.
  record.input_units = unit == 0 ? 0 : bytes / unit;
  record.produced = 0;
  record.bytes_used = 0;
  // Cleared together with bytes_used, or the next notification would subtract the previous run's
  // mark.
  record.notified_bytes = 0;
}

void MediaAudioStart(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  // A start is accepted only from idle. While a step runs or its output awaits acknowledgement the
  // request is dropped without any sign to the caller.
  if (record.decode_state == kMediaDecodeIdle) record.decode_state = kMediaDecodeStartRequested;
}

// Does not look at decode_state itself; that is left to the routine chosen by codec.
void MediaAudioDecode(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  switch (record.codec) {
    case kMediaCodecNative:
      MediaAudioDecodeNative(decoder);
      break;
    case kMediaCodecWave:
      MediaWaveDecode(decoder);
      break;
    case kMediaCodecTagged:
      MediaPcmDecodeBe16(decoder);
      break;
    case kMediaCodecAiff:
      MediaAiffDecode(decoder);
      break;
    case kMediaCodecAu:
      MediaAuDecode(decoder);
      break;
    case kMediaCodecExtension:
      MediaAudioExtDecode(decoder);
      break;
    // A codec without a case, such as kMediaCodecRaw, decodes nothing, but Notify still runs
    // afterwards.
    default:
      break;
  }
  Notify(record);
}

uint32_t MediaAudioGetState(uint32_t decoder) { return DecoderAt(decoder).decode_state; }
int32_t MediaAudioGetProduced(uint32_t decoder) { return DecoderAt(decoder).produced; }
int32_t MediaAudioGetBytesUsed(uint32_t decoder) { return DecoderAt(decoder).bytes_used; }

void MediaAudioOutputDone(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  if (record.decode_state != kMediaDecodeOutputReady) return;
  // The channel's request must go back to idle as well, since the channel refuses a new request
  // while the old one is still marked done.
  MediaAudioRequestAck(record.channel_record);
  record.default_position = 0;
  record.decode_state = kMediaDecodeIdle;
}

void MediaAudioSaveState(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  // The call writes two consecutive values at each address, one per channel, so the first
  // element's address covers the whole array.
  MediaAudioChannelGetHistory(record.channel_record, rex::GuestAddressOf(&record.saved_history1[0]),
                              rex::GuestAddressOf(&record.saved_history2[0]));
  MediaAudioChannelGetKey(record.channel_record, rex::GuestAddressOf(&record.saved_key[0]),
                          rex::GuestAddressOf(&record.saved_key[1]), rex::GuestAddressOf(&record.saved_key[2]));
}

// Puts back what the last save stored, histories and key together, since decoding from the saved
// point needs both. Here the key goes by value, whereas the save passes addresses.
void MediaAudioRestoreState(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  MediaAudioChannelSetHistory(record.channel_record, rex::GuestAddressOf(&record.saved_history1[0]),
                              rex::GuestAddressOf(&record.saved_history2[0]));
  MediaAudioChannelSetKey(record.channel_record, record.saved_key[0], record.saved_key[1], record.saved_key[2]);
}

void MediaAudioExtSetInput(uint32_t decoder, uint32_t input) {
  const uint32_t context = DecoderAt(decoder).extension_context;
  const uint32_t function = gMediaAudioDecoders->extension.set_input;
  // Both a context and a plugged-in function are needed; otherwise the call is silently ignored.
  if (context != 0 && function != 0) rex::GuestCall(function, context, input);
}

void MediaAudioExtSetFeedUnit(uint32_t decoder, int32_t unit) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  if (const uint32_t function = gMediaAudioDecoders->extension.set_feed_unit;
      record.extension_context != 0 && function != 0) {
    rex::GuestCall(function, static_cast<uint32_t>(record.extension_context), unit);
  }
  // Both fields are kept even when no extension is there to be told.
  record.extension_feed_unit = unit;
  // Whole frames, at least one: a unit of 1024 gives 10, a unit of 50 gives 1.
  record.extension_frames = unit / kExtensionFrameSamples < 1 ? 1 : unit / kExtensionFrameSamples;
}

// Unlike the other two slot calls, this passes the decoder record rather than the context, and
// does not check the context.
void MediaAudioExtDecode(uint32_t decoder) {
  if (const uint32_t function = gMediaAudioDecoders->extension.decode; function != 0) {
    rex::GuestCall(function, decoder);
  }
}

REX_FUNC(MediaAudioFeed);
REX_FUNC(MediaAudioStart);
REX_FUNC(MediaAudioDecode);
REX_FUNC(MediaAudioGetState);
REX_FUNC(MediaAudioGetProduced);
REX_FUNC(MediaAudioGetBytesUsed);
REX_FUNC(MediaAudioOutputDone);
REX_FUNC(MediaAudioSaveState);
REX_FUNC(MediaAudioRestoreState);
REX_FUNC(MediaAudioExtSetInput);
REX_FUNC(MediaAudioExtSetFeedUnit);
REX_FUNC(MediaAudioExtDecode);
