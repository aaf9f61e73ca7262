// Output voices: fixed records of 131,376 bytes whose sample area of 64 slots
// of 512 stereo frames feeds one source voice of the audio engine, sending to
// the mastering voice, at a nominal 48,000 Hz (the stream's own rate is
// reached through the frequency ratio). A voice pulls 16-bit big-endian
// samples from one or two input stream buffers (one per channel). Without an
// engine or a mastering voice it is built clock-driven instead: it consumes its
// input at the pace of the performance counter and reports a position, without
// sound. The player's binding drives it: create, register inputs, start,
// serve once per pass (a routine per state: begin, run, finished), commit,
// stop, destroy. No engine callback is used: the voice polls its source
// voice's state. Every operation takes the module lock and answers 0, or -1
// after a report for a null voice or one not in use.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr uint32_t kMediaVoiceSlotCount = 64;
inline constexpr uint32_t kMediaVoiceSlotFrames = 512;
inline constexpr uint32_t kMediaVoiceSlotBytes = kMediaVoiceSlotFrames * 4;
inline constexpr int32_t kMediaVoiceRate = 48000;
inline constexpr int32_t kMediaVoiceLevelChannels = 6;

enum MediaOutputVoiceState : uint32_t {
  kMediaVoiceIdle = 0,
  kMediaVoiceStarting = 1,
  kMediaVoicePlaying = 2,
  kMediaVoiceFinished = 3,
};

// The routine table's entries.
enum MediaOutputVoiceRoutine : uint32_t {
  kMediaVoiceHalt = 0,
  kMediaVoiceBegin = 1,
  kMediaVoiceRun = 2,
  kMediaVoiceFinishedRoutine = 3,
};

struct MediaOutputVoice {
  rex::be<uint32_t> in_use;                                      // 0x0
  rex::be<uint32_t> state;                                       // 0x4, MediaOutputVoiceState
  uint8_t samples[kMediaVoiceSlotCount * kMediaVoiceSlotBytes];  // 0x8, slot k at 0x8 + 2048 k
  rex::be<uint32_t> source_voice;                                // 0x20008, 0 for a clock-driven voice
  rex::be<uint32_t> output_voices[8];                            // 0x2000C
  rex::be<int32_t> output_count;                                 // 0x2002C
  rex::be<uint32_t> started;                                     // 0x20030
  rex::be<uint32_t> end_of_stream_submitted;                     // 0x20034
  rex::be<int32_t> applied_rate;                                 // 0x20038
  rex::be<float> applied_pitch;                                  // 0x2003C
  rex::be<int32_t> bits;                                         // 0x20040
  rex::be<uint32_t> unused_131140;                               // 0x20044
  rex::be<int64_t> submitted;                                    // 0x20048, buffers (clock: blocks discarded)
  rex::be<int64_t> submission_limit;                             // 0x20050
  rex::be<uint32_t> inputs[2];                                   // 0x20058
  rex::be<int32_t> input_count;                                  // 0x20060
  rex::be<int32_t> fetch_cap;                                    // 0x20064, bytes
  rex::be<int32_t> frames_per_buffer;                            // 0x20068
  rex::be<float> volume;                                         // 0x2006C, decibels
  rex::be<int32_t> requested_rate;                               // 0x20070
  rex::be<float> requested_pitch;                                // 0x20074
  rex::be<uint64_t> played_base;                                 // 0x20078
  rex::be<float> levels[2 * kMediaVoiceLevelChannels];           // 0x20080, source x 6 + destination
  rex::be<float> stereo_levels[4];                               // 0x200B0, source x 2 + destination
  rex::be<float> mono_levels[2];                                 // 0x200C0
  rex::be<float> matrix[2 * kMediaVoiceLevelChannels];           // 0x200C8, destination x 2 + source
  rex::be<uint32_t> paused;                                      // 0x200F8
  rex::be<uint32_t> end_of_input;                                // 0x200FC
  rex::be<uint32_t> unused_131328[2];                            // 0x20100
  rex::be<int64_t> clock_frequency;                              // 0x20108
  rex::be<int64_t> clock_last;                                   // 0x20110
  rex::be<uint64_t> frames_played;                               // 0x20118
  rex::be<uint32_t> routines[4];                                 // 0x20120, MediaOutputVoiceRoutine
};
REX_CHECK_OFFSET(MediaOutputVoice, state, 0x4);
REX_CHECK_OFFSET(MediaOutputVoice, samples, 0x8);
REX_CHECK_OFFSET(MediaOutputVoice, source_voice, 0x20008);
REX_CHECK_OFFSET(MediaOutputVoice, output_voices, 0x2000C);
REX_CHECK_OFFSET(MediaOutputVoice, output_count, 0x2002C);
REX_CHECK_OFFSET(MediaOutputVoice, started, 0x20030);
REX_CHECK_OFFSET(MediaOutputVoice, end_of_stream_submitted, 0x20034);
REX_CHECK_OFFSET(MediaOutputVoice, applied_rate, 0x20038);
REX_CHECK_OFFSET(MediaOutputVoice, applied_pitch, 0x2003C);
REX_CHECK_OFFSET(MediaOutputVoice, bits, 0x20040);
REX_CHECK_OFFSET(MediaOutputVoice, unused_131140, 0x20044);
REX_CHECK_OFFSET(MediaOutputVoice, submitted, 0x20048);
REX_CHECK_OFFSET(MediaOutputVoice, submission_limit, 0x20050);
REX_CHECK_OFFSET(MediaOutputVoice, inputs, 0x20058);
REX_CHECK_OFFSET(MediaOutputVoice, input_count, 0x20060);
REX_CHECK_OFFSET(MediaOutputVoice, fetch_cap, 0x20064);
REX_CHECK_OFFSET(MediaOutputVoice, frames_per_buffer, 0x20068);
REX_CHECK_OFFSET(MediaOutputVoice, volume, 0x2006C);
REX_CHECK_OFFSET(MediaOutputVoice, requested_rate, 0x20070);
REX_CHECK_OFFSET(MediaOutputVoice, requested_pitch, 0x20074);
REX_CHECK_OFFSET(MediaOutputVoice, played_base, 0x20078);
REX_CHECK_OFFSET(MediaOutputVoice, levels, 0x20080);
REX_CHECK_OFFSET(MediaOutputVoice, stereo_levels, 0x200B0);
REX_CHECK_OFFSET(MediaOutputVoice, mono_levels, 0x200C0);
REX_CHECK_OFFSET(MediaOutputVoice, matrix, 0x200C8);
REX_CHECK_OFFSET(MediaOutputVoice, paused, 0x200F8);
REX_CHECK_OFFSET(MediaOutputVoice, end_of_input, 0x200FC);
REX_CHECK_OFFSET(MediaOutputVoice, unused_131328, 0x20100);
REX_CHECK_OFFSET(MediaOutputVoice, clock_frequency, 0x20108);
REX_CHECK_OFFSET(MediaOutputVoice, clock_last, 0x20110);
REX_CHECK_OFFSET(MediaOutputVoice, frames_played, 0x20118);
REX_CHECK_OFFSET(MediaOutputVoice, routines, 0x20120);
REX_CHECK_SIZE(MediaOutputVoice, 131376);

// Life and the operations the binding calls.
int32_t MediaOutputVoiceCreate(uint32_t out);
int32_t MediaOutputVoiceBuild(uint32_t out);
int32_t MediaOutputVoiceDestroy(uint32_t voice);
int32_t MediaOutputVoiceFree(uint32_t voice);
int32_t MediaOutputVoiceSetInputs(uint32_t voice, uint32_t inputs, int32_t count, int32_t fetch_cap);
int32_t MediaOutputVoiceSetChannels(uint32_t voice, int32_t count);
int32_t MediaOutputVoiceStart(uint32_t voice);
int32_t MediaOutputVoiceStop(uint32_t voice);
int32_t MediaOutputVoicePause(uint32_t voice);
int32_t MediaOutputVoiceResume(uint32_t voice);
int32_t MediaOutputVoiceSetEnd(uint32_t voice);
int32_t MediaOutputVoiceServe(uint32_t voice);
int32_t MediaOutputVoiceGetState(uint32_t voice, uint32_t out);
int32_t MediaOutputVoiceSetRate(uint32_t voice, int32_t rate);
int32_t MediaOutputVoiceGetRate(uint32_t voice, uint32_t out);
int32_t MediaOutputVoiceSetPitch(uint32_t voice, float factor);
// Samples played since the last halt, as a u64.
int32_t MediaOutputVoiceGetPlayed(uint32_t voice, uint32_t out);

// The device voice's routines and steps (module lock held).
int32_t MediaOutputVoiceHalt(uint32_t voice);
int32_t MediaOutputVoiceBegin(uint32_t voice);
int32_t MediaOutputVoiceRun(uint32_t voice);
int32_t MediaOutputVoiceAvailable(uint32_t voice);
void MediaOutputVoiceFeed(uint32_t voice, int32_t bytes);
int32_t MediaOutputVoiceFillBuffer(uint32_t voice, uint32_t slot, int32_t frames);
int32_t MediaOutputVoiceSubmitEnd(uint32_t voice);
void MediaOutputVoiceApplyRate(uint32_t voice);
// The clock-driven voice's routines and step.
int32_t MediaOutputVoiceBeginNull(uint32_t voice);
int32_t MediaOutputVoiceRunNull(uint32_t voice);
void MediaOutputVoiceDiscard(uint32_t voice, int32_t bytes);

// Levels (decibels, per source channel and 5.1 destination), the volume, the matrices.
int32_t MediaOutputVoiceSetLevel(uint32_t voice, int32_t source, int32_t destination, float level);
int32_t MediaOutputVoiceSetVolume(uint32_t voice, float level);
int32_t MediaOutputVoiceApplyMatrix(uint32_t voice);
int32_t MediaOutputVoiceFoldStereo(uint32_t voice);
int32_t MediaOutputVoiceFoldMono(uint32_t voice);

namespace media {

inline MediaOutputVoice& VoiceAt(uint32_t voice) { return *rex::GuestPtr<MediaOutputVoice>(voice); }
// The pre-roll a starting voice waits for, unless its input has ended: bytes per channel.
int32_t VoicePreRoll(const MediaOutputVoice& record);
// Decibels as an amplitude factor: 0 at or below the silence threshold.
float DecibelsToAmplitude(float level);

}  // namespace media
