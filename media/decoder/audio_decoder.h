// The decoder interface: one 244-byte record per player (a pool of 32) that
// recognises a stream's format from its first bytes (the native format, the
// library's tagged header, RIFF WAVE, AIFF, AU), keeps the stream's
// parameters, and, one step per server pass, decodes a run of input into the
// player's planar 16-bit big-endian output. A step asks the buffer callback
// where to write (position P, free space F, samples still wanted R), and
// reports what it produced and used through the advance callback. Decode
// state: 0 idle, 1 start requested, 2 decoding, 3 output ready.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaAudioDecoderCount = 32;
inline constexpr uint8_t kMediaEncodingSampleFormat = 0xFF;  // the encoding byte of the formats other than native

enum MediaAudioCodec : int16_t {
  kMediaCodecNative = 0,
  kMediaCodecWave = 1,
  kMediaCodecTagged = 2,
  kMediaCodecAiff = 3,
  kMediaCodecAu = 4,
  kMediaCodecExtension = 10,
  kMediaCodecRaw = 13,  // only as the forced codec type
};

enum MediaAudioDecodeState : uint32_t {
  kMediaDecodeIdle = 0,
  kMediaDecodeStartRequested = 1,
  kMediaDecodeRunning = 2,
  kMediaDecodeOutputReady = 3,
};

struct MediaAudioDecoder {
  rex::be<uint16_t> in_use;             // +0
  rex::be<uint16_t> parameters_set;     // +2
  rex::be<uint32_t> decode_state;       // +4, MediaAudioDecodeState
  rex::be<uint32_t> channel_record;     // +8, MediaAudioChannel
  uint8_t encoding;                     // +12
  uint8_t bits_per_sample;              // +13
  uint8_t channels;                     // +14
  uint8_t block_size;                   // +15, native; bytes per sample frame otherwise
  rex::be<uint32_t> samples_per_block;  // +16
  rex::be<uint32_t> sample_rate;        // +20
  rex::be<uint32_t> sample_count;       // +24, per channel
  rex::be<uint16_t> cutoff;             // +28
  rex::be<uint16_t> unused_30;
  rex::be<int32_t> loop_word0;          // +32
  rex::be<uint16_t> loop_flag;          // +36
  rex::be<uint16_t> loop_word3;         // +38
  rex::be<uint32_t> loop_start_sample;  // +40
  rex::be<uint32_t> loop_start_byte;    // +44
  rex::be<uint32_t> loop_end_sample;    // +48
  rex::be<uint32_t> loop_end_byte;      // +52
  rex::be<uint32_t> capacity_channels;  // +56, the player's channel capacity
  rex::be<uint32_t> output_buffer;      // +60
  rex::be<uint32_t> output_capacity;    // +64, samples per channel
  rex::be<uint32_t> output_stride;      // +68, samples from one channel's start to the next
  rex::be<uint32_t> input;              // +72
  rex::be<int32_t> input_units;         // +76, blocks (native) or sample frames
  rex::be<int32_t> work_channels;       // +80
  rex::be<int32_t> work_block_size;     // +84
  rex::be<int32_t> work_block_samples;  // +88
  rex::be<uint32_t> work_buffer;        // +92
  rex::be<uint32_t> work_capacity;      // +96
  rex::be<uint32_t> work_stride;        // +100
  rex::be<int32_t> write_position;      // +104, P
  rex::be<int32_t> free_space;          // +108, F
  rex::be<int32_t> remaining;           // +112, R
  rex::be<uint32_t> unused_116;         // +116
  rex::be<uint32_t> buffer_callback;    // +120, (argument, &P, &F, &R)
  rex::be<uint32_t> buffer_argument;    // +124
  rex::be<uint32_t> advance_callback;   // +128, (argument, bytes used, samples produced)
  rex::be<uint32_t> advance_argument;   // +132
  rex::be<uint32_t> delivered;          // +136, kept by the default advance callback
  rex::be<uint32_t> default_position;   // +140, kept by the default callbacks
  rex::be<int32_t> produced;            // +144, samples per channel of the last step
  rex::be<int32_t> bytes_used;          // +148, input bytes of the last step
  rex::be<int16_t> codec;               // +152, MediaAudioCodec
  rex::be<int16_t> forced_codec;        // +154
  rex::be<int16_t> layout;              // +156
  rex::be<uint16_t> unused_158;
  rex::be<uint16_t> key[3];              // +160, supplied key: state, multiplier, increment
  rex::be<uint16_t> saved_key[3];        // +166
  rex::be<uint32_t> player_flag;         // +172
  rex::be<int16_t> saved_history1[2];    // +176
  rex::be<int16_t> saved_history2[2];    // +180
  rex::be<uint32_t> extension_context;   // +184
  rex::be<int32_t> extension_feed_unit;  // +188
  rex::be<int32_t> extension_frames;     // +192
  rex::be<uint32_t> info_size;           // +196
  uint8_t info_identifier[16];           // +200
  rex::be<int16_t> info_volume;          // +216
  rex::be<int16_t> info_pan[2];          // +218
  uint8_t version;                       // +222
  uint8_t flags;                         // +223
  rex::be<uint32_t> unused_224;
  rex::be<int32_t> notified_bytes;          // +228
  rex::be<uint32_t> unused_232;             // +232
  rex::be<uint32_t> notification;           // +236, (argument, bytes used since the last call, bytes produced)
  rex::be<uint32_t> notification_argument;  // +240
};
REX_CHECK_OFFSET(MediaAudioDecoder, parameters_set, 2);
REX_CHECK_OFFSET(MediaAudioDecoder, decode_state, 4);
REX_CHECK_OFFSET(MediaAudioDecoder, channel_record, 8);
REX_CHECK_OFFSET(MediaAudioDecoder, encoding, 12);
REX_CHECK_OFFSET(MediaAudioDecoder, bits_per_sample, 13);
REX_CHECK_OFFSET(MediaAudioDecoder, channels, 14);
REX_CHECK_OFFSET(MediaAudioDecoder, block_size, 15);
REX_CHECK_OFFSET(MediaAudioDecoder, samples_per_block, 16);
REX_CHECK_OFFSET(MediaAudioDecoder, sample_rate, 20);
REX_CHECK_OFFSET(MediaAudioDecoder, sample_count, 24);
REX_CHECK_OFFSET(MediaAudioDecoder, cutoff, 28);
REX_CHECK_OFFSET(MediaAudioDecoder, loop_word0, 32);
REX_CHECK_OFFSET(MediaAudioDecoder, loop_flag, 36);
REX_CHECK_OFFSET(MediaAudioDecoder, loop_word3, 38);
REX_CHECK_OFFSET(MediaAudioDecoder, loop_start_sample, 40);
REX_CHECK_OFFSET(MediaAudioDecoder, loop_start_byte, 44);
REX_CHECK_OFFSET(MediaAudioDecoder, loop_end_sample, 48);
REX_CHECK_OFFSET(MediaAudioDecoder, loop_end_byte, 52);
REX_CHECK_OFFSET(MediaAudioDecoder, capacity_channels, 56);
REX_CHECK_OFFSET(MediaAudioDecoder, output_buffer, 60);
REX_CHECK_OFFSET(MediaAudioDecoder, output_capacity, 64);
REX_CHECK_OFFSET(MediaAudioDecoder, output_stride, 68);
REX_CHECK_OFFSET(MediaAudioDecoder, input, 72);
REX_CHECK_OFFSET(MediaAudioDecoder, input_units, 76);
REX_CHECK_OFFSET(MediaAudioDecoder, work_channels, 80);
REX_CHECK_OFFSET(MediaAudioDecoder, work_block_size, 84);
REX_CHECK_OFFSET(MediaAudioDecoder, work_block_samples, 88);
REX_CHECK_OFFSET(MediaAudioDecoder, work_buffer, 92);
REX_CHECK_OFFSET(MediaAudioDecoder, work_capacity, 96);
REX_CHECK_OFFSET(MediaAudioDecoder, work_stride, 100);
REX_CHECK_OFFSET(MediaAudioDecoder, write_position, 104);
REX_CHECK_OFFSET(MediaAudioDecoder, free_space, 108);
REX_CHECK_OFFSET(MediaAudioDecoder, remaining, 112);
REX_CHECK_OFFSET(MediaAudioDecoder, unused_116, 116);
REX_CHECK_OFFSET(MediaAudioDecoder, buffer_callback, 120);
REX_CHECK_OFFSET(MediaAudioDecoder, buffer_argument, 124);
REX_CHECK_OFFSET(MediaAudioDecoder, advance_callback, 128);
REX_CHECK_OFFSET(MediaAudioDecoder, advance_argument, 132);
REX_CHECK_OFFSET(MediaAudioDecoder, delivered, 136);
REX_CHECK_OFFSET(MediaAudioDecoder, default_position, 140);
REX_CHECK_OFFSET(MediaAudioDecoder, produced, 144);
REX_CHECK_OFFSET(MediaAudioDecoder, bytes_used, 148);
REX_CHECK_OFFSET(MediaAudioDecoder, codec, 152);
REX_CHECK_OFFSET(MediaAudioDecoder, forced_codec, 154);
REX_CHECK_OFFSET(MediaAudioDecoder, layout, 156);
REX_CHECK_OFFSET(MediaAudioDecoder, key, 160);
REX_CHECK_OFFSET(MediaAudioDecoder, saved_key, 166);
REX_CHECK_OFFSET(MediaAudioDecoder, player_flag, 172);
REX_CHECK_OFFSET(MediaAudioDecoder, saved_history1, 176);
REX_CHECK_OFFSET(MediaAudioDecoder, saved_history2, 180);
REX_CHECK_OFFSET(MediaAudioDecoder, extension_context, 184);
REX_CHECK_OFFSET(MediaAudioDecoder, extension_feed_unit, 188);
REX_CHECK_OFFSET(MediaAudioDecoder, extension_frames, 192);
REX_CHECK_OFFSET(MediaAudioDecoder, info_size, 196);
REX_CHECK_OFFSET(MediaAudioDecoder, info_identifier, 200);
REX_CHECK_OFFSET(MediaAudioDecoder, info_volume, 216);
REX_CHECK_OFFSET(MediaAudioDecoder, info_pan, 218);
REX_CHECK_OFFSET(MediaAudioDecoder, version, 222);
REX_CHECK_OFFSET(MediaAudioDecoder, flags, 223);
REX_CHECK_OFFSET(MediaAudioDecoder, notified_bytes, 228);
REX_CHECK_OFFSET(MediaAudioDecoder, unused_232, 232);
REX_CHECK_OFFSET(MediaAudioDecoder, notification, 236);
REX_CHECK_OFFSET(MediaAudioDecoder, notification_argument, 240);
REX_CHECK_SIZE(MediaAudioDecoder, 244);

// The extension decoder slot: five guest function words, all empty unless an
// extension decoder is plugged in (this library supplies none).
struct MediaAudioExtension {
  rex::be<uint32_t> setup;          // (context, four-word key block)
  rex::be<uint32_t> set_input;      // (context, input buffer)
  rex::be<uint32_t> set_feed_unit;  // (context, unit)
  rex::be<uint32_t> unnamed;        // (arguments passed through)
  rex::be<uint32_t> decode;         // (decoder record)
};

struct MediaAudioDecoderLibrary {
  MediaAudioDecoder decoders[kMediaAudioDecoderCount];
  rex::be<int32_t> relaxed;  // nonzero: odd native data addresses are accepted, unknown streams are not reported
  MediaAudioExtension extension;
};
REX_DECLARE_GLOBAL(MediaAudioDecoderLibrary, gMediaAudioDecoders);

// Life.
void MediaAudioDecoderLibInit();
uint32_t MediaAudioDecoderCreate(uint32_t capacity_channels, uint32_t buffer, uint32_t capacity, uint32_t stride);
void MediaAudioDecoderDestroy(uint32_t decoder);
void MediaAudioDecoderReset(uint32_t decoder);
void MediaAudioDecoderSetBufferCallback(uint32_t decoder, uint32_t function, uint32_t argument);

// Header phase over at least 16 bytes (the decode slot waits for them): the
// header size (> 0), 0 while more data is needed, -1 when not recognised.
int32_t MediaAudioDecodeHeader(uint32_t decoder, uint32_t data, int32_t length);
int32_t MediaAudioSetupNative(uint32_t decoder, uint32_t data, int32_t length);
void MediaAudioSetRaw(uint32_t decoder);
void MediaAudioUseForcedCodec(uint32_t decoder);
// The common tail of every set-up: working copies and the default position.
void MediaAudioRefreshWorkCopies(uint32_t decoder);

// Decode phase.
void MediaAudioFeed(uint32_t decoder, uint32_t input, int32_t bytes);
void MediaAudioStart(uint32_t decoder);
void MediaAudioDecode(uint32_t decoder);
uint32_t MediaAudioGetState(uint32_t decoder);
int32_t MediaAudioGetProduced(uint32_t decoder);
int32_t MediaAudioGetBytesUsed(uint32_t decoder);
void MediaAudioOutputDone(uint32_t decoder);
void MediaAudioSaveState(uint32_t decoder);
void MediaAudioRestoreState(uint32_t decoder);

// The extension slot.
void MediaAudioExtSetInput(uint32_t decoder, uint32_t input);
void MediaAudioExtSetFeedUnit(uint32_t decoder, int32_t unit);
void MediaAudioExtDecode(uint32_t decoder);

// Accessors (D = 0 is not checked except where said).
uint32_t MediaAudioGetBuffer(uint32_t decoder);
int32_t MediaAudioGetCodec(uint32_t decoder);
void MediaAudioSetCodecNative(uint32_t decoder);
uint32_t MediaAudioGetRate(uint32_t decoder);
// 255 and a report for D = 0.
uint32_t MediaAudioGetChannels(uint32_t decoder);
uint32_t MediaAudioGetBits(uint32_t decoder);
uint32_t MediaAudioGetBlockSamples(uint32_t decoder);
uint32_t MediaAudioGetSampleCount(uint32_t decoder);
int32_t MediaAudioGetLoopFlag(uint32_t decoder);
uint32_t MediaAudioGetLoopStart(uint32_t decoder);
// 0 for D = 0.
uint32_t MediaAudioGetLoopStartByte(uint32_t decoder);
uint32_t MediaAudioGetLoopEnd(uint32_t decoder);
uint32_t MediaAudioGetLoopEndByte(uint32_t decoder);
// 4 for WAVE or tagged layout 2, 8 for tagged layout 1, else 16.
uint32_t MediaAudioGetSourceBits(uint32_t decoder);
void MediaAudioSetPlayerFlag(uint32_t decoder, uint32_t value);
uint32_t MediaAudioGetExtContext(uint32_t decoder);
uint32_t MediaAudioGetInfoSize(uint32_t decoder);
int32_t MediaAudioGetInfoVolume(uint32_t decoder);
int32_t MediaAudioGetInfoPan(uint32_t decoder, int32_t channel);
int32_t MediaAudioGetRelaxed();

// The default callbacks.
uint32_t MediaAudioDefaultBufferCallback(uint32_t decoder, uint32_t position, uint32_t free_space, uint32_t remaining);
void MediaAudioDefaultAdvanceCallback(uint32_t decoder, int32_t bytes_used, int32_t produced);

namespace media {

inline MediaAudioDecoder& DecoderAt(uint32_t decoder) { return *rex::GuestPtr<MediaAudioDecoder>(decoder); }
// No information chunk: size 0, identifier and volume 0, both pans -128.
void ClearInfoChunk(MediaAudioDecoder& record);
// No cutoff, no loop, nothing delivered: the state of a stream without a native header's fields.
void ClearLoopRecord(MediaAudioDecoder& record);

}  // namespace media
