// The native decoder's channel state: one 60-byte record per decoder record
// (a pool of 32) with the request that one decode step queues and runs, the
// predictor histories of both channels, the predictor's two coefficients
// (12-bit fractions) and the key stream that may scramble the blocks' scale
// words. Requests run synchronously: queued, running, done, acknowledged.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaAudioChannelCount = 32;

enum MediaAudioRequestState : uint32_t {
  kMediaRequestIdle = 0,
  kMediaRequestQueued = 1,
  kMediaRequestRunning = 2,
  kMediaRequestDone = 3,
};

enum MediaAudioRequestLayout : uint32_t {
  kMediaRequestMono = 1,
  kMediaRequestStereo = 2,
};

// The predictor coefficients, applied to history 1 and history 2.
struct MediaAudioCoefficients {
  rex::be<int16_t> coefficient1;
  rex::be<int16_t> coefficient2;
};
REX_CHECK_SIZE(MediaAudioCoefficients, 4);

// The key stream: state (15 bits; 0 = no scrambling), multiplier, increment.
struct MediaAudioKey {
  rex::be<uint16_t> state;
  rex::be<uint16_t> multiplier;
  rex::be<uint16_t> increment;
};
REX_CHECK_SIZE(MediaAudioKey, 6);

// History 1 (the latest sample) and history 2 of one channel.
struct MediaAudioHistory {
  rex::be<int16_t> history1;
  rex::be<int16_t> history2;
};
REX_CHECK_SIZE(MediaAudioHistory, 4);

struct MediaAudioChannel {
  rex::be<uint32_t> in_use;             // +0
  rex::be<int32_t> index;               // +4, in the pool
  rex::be<uint32_t> unused_8;           // +8
  rex::be<uint32_t> request_state;      // +12, MediaAudioRequestState
  rex::be<int32_t> result;              // +16, blocks the last request decoded
  rex::be<uint32_t> layout;             // +20, MediaAudioRequestLayout
  rex::be<uint32_t> input;              // +24, the first block
  rex::be<int32_t> block_count;         // +28, stereo: blocks of both channels
  rex::be<uint32_t> output0;            // +32
  rex::be<uint32_t> output1;            // +36, 0 for mono
  MediaAudioHistory history[2];         // +40 channel 0, +44 channel 1
  MediaAudioCoefficients coefficients;  // +48
  MediaAudioKey key;                    // +52
  rex::be<uint16_t> unused_58;
};
REX_CHECK_OFFSET(MediaAudioChannel, request_state, 12);
REX_CHECK_OFFSET(MediaAudioChannel, result, 16);
REX_CHECK_OFFSET(MediaAudioChannel, layout, 20);
REX_CHECK_OFFSET(MediaAudioChannel, input, 24);
REX_CHECK_OFFSET(MediaAudioChannel, block_count, 28);
REX_CHECK_OFFSET(MediaAudioChannel, output0, 32);
REX_CHECK_OFFSET(MediaAudioChannel, output1, 36);
REX_CHECK_OFFSET(MediaAudioChannel, history, 40);
REX_CHECK_OFFSET(MediaAudioChannel, coefficients, 48);
REX_CHECK_OFFSET(MediaAudioChannel, key, 52);
REX_CHECK_SIZE(MediaAudioChannel, 60);

struct MediaAudioChannelPool {
  MediaAudioChannel channels[kMediaAudioChannelCount];
};
REX_DECLARE_GLOBAL(MediaAudioChannelPool, gMediaAudioChannelPool);

void MediaAudioChannelPoolInit();
// A cleared record with the coefficients for 500 Hz at 44,100 Hz; 0 when all are in use.
uint32_t MediaAudioChannelAlloc();
void MediaAudioChannelFree(uint32_t channel);
void MediaAudioChannelSetCutoff(uint32_t channel, uint32_t rate, uint32_t cutoff);
// h1 and h2 are two s16 each: history 1 (and history 2) of channels 0 and 1.
void MediaAudioChannelSetHistory(uint32_t channel, uint32_t h1, uint32_t h2);
void MediaAudioChannelGetHistory(uint32_t channel, uint32_t h1, uint32_t h2);
void MediaAudioChannelSetKey(uint32_t channel, uint32_t state, uint32_t multiplier, uint32_t increment);
void MediaAudioChannelGetKey(uint32_t channel, uint32_t state, uint32_t multiplier, uint32_t increment);
// Request state idle, both channels' histories 0.
void MediaAudioChannelReset(uint32_t channel);
// The coefficients of the high-pass cutoff at the rate, into two s16.
void MediaAudioCalcCoefficients(uint32_t cutoff, uint32_t rate, uint32_t coefficient1, uint32_t coefficient2);

// Requests: 1 queued, 0 when the record is not idle.
int32_t MediaAudioRequestMono(uint32_t channel, uint32_t input, int32_t count, uint32_t output0, uint32_t output1);
int32_t MediaAudioRequestStereo(uint32_t channel, uint32_t input, int32_t count, uint32_t output0, uint32_t output1);
void MediaAudioRequestStart(uint32_t channel);
// Runs a queued request to completion.
void MediaAudioRequestRun(uint32_t channel);
uint32_t MediaAudioRequestState(uint32_t channel);
void MediaAudioRequestAck(uint32_t channel);
