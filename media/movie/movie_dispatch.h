// The header analysis's packet dispatch: for each packet the parse step
// finds, the packet's description decides where its payload goes: into the
// video, audio or private output slot, or into the stream buffer of a route.
// The stream handlers choose the video and audio stream played, hold audio
// back until the first video stamp is known, and queue the video stamps with
// the positions of their data.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieDispatchNoPacketInfo = 0xFF000D06;
inline constexpr uint32_t kMovieDispatchNegativeLength = 0xFF000D0E;
inline constexpr uint32_t kMovieDispatchBadStreamId = 0xFF000D0F;
inline constexpr int32_t kMovieHeaderPrefix =
    18;  // the pack and packet header bytes before the header sector's payload
inline constexpr int64_t kMovieAudioLeadTicks = 3103;

// Called as hook(context, address of {stamp (64-bit), length}) before a video
// or audio packet is written; -1 holds the packet back. 0 = none.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMoviePacketHook);
// Stream-buffer writes whose second chunk took fewer bytes than were left.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMovieShortWrites);

// What the analysis notification function receives.
struct MovieAnalysisNotice {
  uint8_t stream_id;
  uint8_t unused_1[7];
  rex::be<int64_t> stamp;   // -1 = none
  rex::be<int64_t> parsed;  // the parsed-bytes counter
};
REX_CHECK_SIZE(MovieAnalysisNotice, 24);

// `address`/`available`: the bytes after the packet header. *payload the bytes taken, *done 1 once the packet is.
uint32_t MediaMovieAnalysisDispatch(uint32_t movie, uint32_t address, int32_t available, uint32_t out_payload,
                                    uint32_t out_done);
// The stream handlers: 1 taken (written or dropped), 0 offer again later, else an error.
uint32_t MediaMovieAnalysisAudioSink(uint32_t movie, int32_t number, uint32_t address, int32_t length, int64_t stamp);
uint32_t MediaMovieAnalysisVideoSink(uint32_t movie, int32_t number, uint32_t address, int32_t length, int64_t stamp);
uint32_t MediaMovieAnalysisHeaderSink(uint32_t movie, int32_t number, uint32_t address, int32_t length, int64_t stamp);
uint32_t MediaMovieAnalysisPaddingSink(uint32_t movie, int32_t number, uint32_t address, int32_t length, int64_t stamp);
int32_t MediaMovieAnalysisVideoSelect(uint32_t movie, int32_t number);
// 1 written, 0 no room yet (or held back by the hook or the stamp queue), or the queue's or the commit's error.
uint32_t MediaMovieChannelWritePacket(uint32_t movie, int32_t slot, uint32_t address, int32_t length, int64_t stamp);
uint32_t MediaMovieAnalysisPrivateSink(uint32_t movie, int32_t number, uint32_t address, int32_t length);
uint32_t MediaMovieAnalysisRouteWrite(uint32_t buffer, uint32_t callback, uint32_t user, uint32_t stream_id,
                                      uint32_t address, int32_t length);
// 1 when all `length` bytes went in (the second chunk of a wrap may come short: counted), 0 when they do not fit.
uint32_t MediaSbufWriteAll(uint32_t buffer, uint32_t address, int32_t length);
int32_t MediaSbufWriteChunk(uint32_t buffer, uint32_t address, int32_t most);
// The demultiplexer's packet callback.
void MediaMovieAnalysisNotify(uint32_t movie, uint32_t stream_id, int64_t stamp);
