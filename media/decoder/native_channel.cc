/*
 * Manages a fixed pool of channel records and runs one block-decoding request at a time on each. A
 * request moves from idle to queued, then through running to done when it is run, and must be
 * acknowledged before the next one is accepted. The record also holds what decoding carries
 * between requests: filter coefficients, a history pair per output channel and the key. Those are
 * set through the setters before a run, and the run hands their addresses to the kernels. Records
 * are passed around as guest addresses, with 0 meaning no channel was available.
 */
#include "media/decoder/native_channel.h"

#include "media/base/guest_record.h"
#include "media/decoder/native_coefficients.h"
#include "media/decoder/native_kernels.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaAudioChannelPool, gMediaAudioChannelPool);

namespace {

// Starting values for a new channel, in force until the stream's own cutoff and rate are set.
constexpr uint32_t kDefaultCutoff = 500;
constexpr uint32_t kDefaultRate = 44100;

MediaAudioChannel& Record(uint32_t channel) { return *rex::GuestPtr<MediaAudioChannel>(channel); }

int32_t Queue(uint32_t channel, MediaAudioRequestLayout layout, uint32_t input, int32_t count, uint32_t output0,
              uint32_t output1) {
  MediaAudioChannel& record = Record(channel);
  // A busy channel returns 0 and keeps its current request untouched. The state is written last,
  // once the whole request is in place.
  if (record.request_state != kMediaRequestIdle) return 0;
  record.input = input;
  record.block_count = count;
  record.layout = layout;
  record.output0 = output0;
  record.output1 = output1;
  record.request_state = kMediaRequestQueued;
  return 1;
}

}  // namespace

// Frees the whole pool at once, so channel addresses handed out earlier must no longer be used.
void MediaAudioChannelPoolInit() {
  for (MediaAudioChannel& channel : gMediaAudioChannelPool->channels) media::ClearRecord(channel);
}

// First free record by linear search, or 0 when all are taken.
uint32_t MediaAudioChannelAlloc() {
  for (int32_t index = 0; index < kMediaAudioChannelCount; ++index) {
    MediaAudioChannel& record = gMediaAudioChannelPool->channels[index];
    if (record.in_use != 0) continue;
    // Clearing comes first, since it would wipe the index, the in-use mark and the coefficients
    // set below.
    media::ClearRecord(record);
    record.index = index;
    record.in_use = 1;
    const uint32_t address = rex::GuestAddressOf(&record);
    MediaAudioChannelSetCutoff(address, kDefaultRate, kDefaultCutoff);
    return address;
  }
  return 0;
}

void MediaAudioChannelFree(uint32_t channel) {
  // Address 0 is accepted. Clearing also resets the in-use mark, which is what makes the record
  // available again, and drops any pending request.
  if (channel != 0) media::ClearRecord(Record(channel));
}

void MediaAudioChannelSetCutoff(uint32_t channel, uint32_t rate, uint32_t cutoff) {
  // The reference is const, yet the coefficients do change: they are written through their guest
  // addresses.
  const MediaAudioChannel& record = Record(channel);
  MediaAudioCalcCoefficients(cutoff, rate, rex::GuestAddressOf(&record.coefficients.coefficient1),
                             rex::GuestAddressOf(&record.coefficients.coefficient2));
}

// Each address points to two 16-bit values, one per channel, while the record groups them by
// channel. Inputs h1 = {10, 20} and h2 = {30, 40} give channel 0 the pair 10, 30 and channel 1 the
// pair 20, 40.
void MediaAudioChannelSetHistory(uint32_t channel, uint32_t h1, uint32_t h2) {
  MediaAudioChannel& record = Record(channel);
  for (uint32_t k = 0; k < 2; ++k) {
    record.history[k].history1 = rex::Load<int16_t>(h1 + 2 * k);
    record.history[k].history2 = rex::Load<int16_t>(h2 + 2 * k);
  }
}

void MediaAudioChannelGetHistory(uint32_t channel, uint32_t h1, uint32_t h2) {
  const MediaAudioChannel& record = Record(channel);
  for (uint32_t k = 0; k < 2; ++k) {
    rex::Store<int16_t>(h1 + 2 * k, record.history[k].history1);
    rex::Store<int16_t>(h2 + 2 * k, record.history[k].history2);
  }
}

// Keeps the low 16 bits of each argument: 0x12345 is stored as 0x2345.
void MediaAudioChannelSetKey(uint32_t channel, uint32_t state, uint32_t multiplier, uint32_t increment) {
  MediaAudioKey& key = Record(channel).key;
  key.state = static_cast<uint16_t>(state);
  key.multiplier = static_cast<uint16_t>(multiplier);
  key.increment = static_cast<uint16_t>(increment);
}

void MediaAudioChannelGetKey(uint32_t channel, uint32_t state, uint32_t multiplier, uint32_t increment) {
  const MediaAudioKey& key = Record(channel).key;
  rex::Store<uint16_t>(state, key.state);
  rex::Store<uint16_t>(multiplier, key.multiplier);
  rex::Store<uint16_t>(increment, key.increment);
}

// Drops a request in any state and zeroes the histories, but keeps the key, the coefficients and
// the allocation. A stream that starts over with its original key must set it again.
void MediaAudioChannelReset(uint32_t channel) {
  MediaAudioChannel& record = Record(channel);
  record.request_state = kMediaRequestIdle;
  for (MediaAudioHistory& history : record.history) history = {};
}

// Takes the cutoff before the rate, the reverse of MediaAudioChannelSetCutoff. Both are plain
// 32-bit values, so the compiler will not notice a swap.
void MediaAudioCalcCoefficients(uint32_t cutoff, uint32_t rate, uint32_t coefficient1, uint32_t coefficient2) {
  const media::NativeCoefficientPair pair = media::NativeCoefficients(cutoff, rate);
  rex::Store<int16_t>(coefficient1, pair.first);
  rex::Store<int16_t>(coefficient2, pair.second);
}

// The second output is stored, but a mono run does not use it.
int32_t MediaAudioRequestMono(uint32_t channel, uint32_t input, int32_t count, uint32_t output0, uint32_t output1) {
  return Queue(channel, kMediaRequestMono, input, count, output0, output1);
}

int32_t MediaAudioRequestStereo(uint32_t channel, uint32_t input, int32_t count, uint32_t output0, uint32_t output1) {
  return Queue(channel, kMediaRequestStereo, input, count, output0, output1);
}

// Queues the input, count, layout and outputs already in the record, so they must be valid from an
// earlier request. Unlike the two calls above, it clears the old result and does not tell the
// caller when the channel is busy.
void MediaAudioRequestStart(uint32_t channel) {
  MediaAudioChannel& record = Record(channel);
  if (record.request_state != kMediaRequestIdle) return;
  record.result = 0;
  record.request_state = kMediaRequestQueued;
}

// Decodes the whole request before returning, so callers normally see it go from queued straight
// to done. An idle or done channel is left alone.
void MediaAudioRequestRun(uint32_t channel) {
  MediaAudioChannel& record = Record(channel);
  if (record.request_state == kMediaRequestQueued) record.request_state = kMediaRequestRunning;
  if (record.request_state != kMediaRequestRunning) return;
  // Histories and key go by address, so whatever the kernels write back is there for the next
  // request.
  const uint32_t coefficients = rex::GuestAddressOf(&record.coefficients);
  const uint32_t key = rex::GuestAddressOf(&record.key);
  const uint32_t history0 = rex::GuestAddressOf(&record.history[0]);
  // Stereo uses the second history and second output; any other layout value is decoded as mono.
  if (record.layout == kMediaRequestStereo) {
    record.result =
        MediaAudioDecodeStereoSelect(record.input, record.block_count, record.output0, history0, record.output1,
                                     rex::GuestAddressOf(&record.history[1]), coefficients, key);
  } else {
    record.result = MediaAudioDecodeMono(record.input, record.block_count, record.output0, history0, coefficients, key);
  }
  record.request_state = kMediaRequestDone;
}

uint32_t MediaAudioRequestState(uint32_t channel) { return Record(channel).request_state; }

void MediaAudioRequestAck(uint32_t channel) {
  MediaAudioChannel& record = Record(channel);
  // Only a finished request is released; acknowledging a queued one does not cancel it.
  if (record.request_state == kMediaRequestDone) record.request_state = kMediaRequestIdle;
}

REX_FUNC(MediaAudioChannelPoolInit);
REX_FUNC(MediaAudioChannelAlloc);
REX_FUNC(MediaAudioChannelFree);
REX_FUNC(MediaAudioChannelSetCutoff);
REX_FUNC(MediaAudioChannelSetHistory);
REX_FUNC(MediaAudioChannelGetHistory);
REX_FUNC(MediaAudioChannelSetKey);
REX_FUNC(MediaAudioChannelGetKey);
REX_FUNC(MediaAudioChannelReset);
REX_FUNC(MediaAudioCalcCoefficients);
REX_FUNC(MediaAudioRequestMono);
REX_FUNC(MediaAudioRequestStereo);
REX_FUNC(MediaAudioRequestStart);
REX_FUNC(MediaAudioRequestRun);
REX_FUNC(MediaAudioRequestState);
REX_FUNC(MediaAudioRequestAck);
