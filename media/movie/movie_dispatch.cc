/*
 * Routes one demultiplexed packet at a time from the input to a stream buffer or an output slot,
 * under a shared return convention: 1 ends the packet, 0 leaves it to be offered again, and other
 * values are errors. The dispatcher validates the packet description, then hands the payload to
 * the route set for its stream ID or, without one, to the sink for its stream kind. The audio and
 * video sinks filter by stream number and share the selection state and first stamps in the
 * movie's analysis record. Since a packet can come back after a 0, the writers test for room
 * before they copy, and commit after copying.
 */
#include "media/movie/movie_dispatch.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "media/buffer/buffer_calls.h"
#include "media/demux/demux.h"
#include "media/movie/movie_analysis.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_info.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/stream_stamps.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<uint32_t>, gMoviePacketHook);
REX_GLOBAL(rex::be<uint32_t>, gMovieShortWrites);

namespace {

constexpr uint32_t kFirstStreamId = 0xBC;
constexpr uint32_t kLastStreamId = 0xFF;
// The MPEG video start codes for a sequence header and a group of pictures, the points where the
// video sink allows a stream switch.
constexpr uint32_t kSequenceHeaderCode = 0x000001B3;
constexpr uint32_t kGroupCode = 0x000001B8;

using Sink = uint32_t (*)(uint32_t, int32_t, uint32_t, int32_t, int64_t);
// Indexed by the demultiplexer's stream kind, so the order must stay audio, video, header,
// padding; the dispatcher lets no kind above 3 reach it.
constexpr Sink kKindSinks[4] = {&MediaMovieAnalysisAudioSink, &MediaMovieAnalysisVideoSink,
                                &MediaMovieAnalysisHeaderSink, &MediaMovieAnalysisPaddingSink};

MovieAnalysis& DispatchAnalysis(uint32_t movie) { return MovieWordsOf(movie).analysis; }
const MovieHandlerSet& AnalysisSet(uint32_t movie) { return MovieSetOf(movie, kMovieSetAnalysis); }

// The packet hook's verdict: false when it holds the packet back.
bool HookLets(uint32_t context, int64_t stamp, int32_t length) {
  const uint32_t hook = *gMoviePacketHook;
  if (hook == 0) return true;
  struct StampLength {
    rex::be<int64_t> stamp;
    rex::be<int32_t> length;
    rex::be<int32_t> reserved;
  };
  rex::GuestLocal<StampLength> record;
  record->stamp = stamp;
  record->length = length;
  // Any answer but -1 lets the packet through. The record is a local, so the hook may use its
  // address only during the call.
  return rex::GuestCall<int32_t>(hook, context, record.address()) != -1;
}

// Copies `length` bytes from the ring {base, size} starting `offset` bytes into it, wrapping at its end.
void GatherRing(uint32_t base, uint32_t size, uint32_t offset, uint32_t length, uint8_t* destination) {
  // Needs offset < size and length <= size. With size 4096, offset 4094 and length 100, 2 bytes
  // come from the end and 98 from the base; without a wrap the second copy has length 0.
  const uint32_t first = std::min(length, size - offset);
  std::memcpy(destination, rex::GuestPtr<uint8_t>(base + offset), first);
  std::memcpy(destination + first, rex::GuestPtr<uint8_t>(base), length - first);
}

}  // namespace

uint32_t MediaMovieAnalysisDispatch(uint32_t movie, uint32_t address, int32_t available, uint32_t out_payload,
                                    uint32_t out_done) {
  rex::Store<int32_t>(out_payload, 0);
  rex::Store<int32_t>(out_done, 0);
  uint32_t result = 0;
  rex::GuestLocal<MediaDemuxPacketInfo> info;
  if (MediaDemuxGetPacketInfo(DispatchAnalysis(movie).demux, info.address()) != 0) {
    result = MediaMovieError(movie, kMovieDispatchNoPacketInfo);
  }
  const uint32_t id = info->stream_id;
  // This check also bounds the route index below: ID 0xE0 gives entry 0x24. A bad ID is marked
  // done, so the error does not leave the packet pending.
  if (id < kFirstStreamId || id > kLastStreamId) {
    rex::Store<int32_t>(out_done, 1);
    return MediaMovieError(movie, kMovieDispatchBadStreamId);
  }
  const auto kind = static_cast<uint32_t>(static_cast<MediaDemuxStreamKind>(info->stream_kind));
  if (kind > 3) {
    rex::Store<int32_t>(out_done, 1);
    return result;
  }
  const auto length = static_cast<int32_t>(static_cast<uint32_t>(info->payload_length));
  if (length < 0) return MediaMovieError(movie, kMovieDispatchNegativeLength);
  if (length == 0) {
    rex::Store<int32_t>(out_done, 1);
    return result;
  }
  // Payloads are delivered whole. With 1000 bytes available of a 2016-byte payload nothing is
  // written, and both outputs stay 0 until more input arrives.
  if (available < length) {
    MediaMovieAnalysisCheckInputEnd(movie, 0);
    return result;
  }
  const MovieAnalysis& analysis = DispatchAnalysis(movie);
  uint32_t taken = 0;
  // A route takes precedence over the kind's sink, so stream selection and the packet hook do not
  // apply to a routed stream.
  if (const uint32_t route = analysis.routes[id - kFirstStreamId]; route != 0) {
    taken = MediaMovieAnalysisRouteWrite(route, analysis.route_callback, analysis.route_user, id, address, length);
  } else {
    taken = kKindSinks[kind](movie, static_cast<int32_t>(static_cast<uint32_t>(info->stream_number)), address, length,
                             info->pts);
  }
  rex::Store<int32_t>(out_done, static_cast<int32_t>(taken));
  if (taken == 1) rex::Store<int32_t>(out_payload, length);
  // A 0 from the sink is no error: the result is unchanged and both outputs are 0. Any value other
  // than 0 or 1 is returned as well as stored in out_done.
  if (taken != 0 && taken != 1) result = taken;
  return result;
}

// Unwanted packets return 1 so that they are consumed; returning 0 would make the input wait on a
// packet nobody will take.
uint32_t MediaMovieAnalysisAudioSink(uint32_t movie, int32_t number, uint32_t address, int32_t length, int64_t stamp) {
  if (MediaMovieGetParam(movie, kMovieParamAudio) == 0) return 1;
  MovieAnalysis& analysis = DispatchAnalysis(movie);
  if (analysis.selected_audio == -1) analysis.selected_audio = number;
  if (analysis.first_audio_number == -1) analysis.first_audio_number = number;
  if (const int32_t wanted = MediaMovieGetParam(movie, kMovieParamAudioStream); wanted != -1) {
    const bool late = MediaMovieGetParam(movie, kMovieParamSwitchTiming) != 0;
    // A switch waits for a turn of the interleaved streams: either the first stream seen comes
    // round, or the number falls below the previous packet's. For numbers 0, 1, 2, 0 the late form
    // switches at the second 0, because 0 < 2.
    if ((!late && number == analysis.first_audio_number) || (late && number < analysis.last_audio_number)) {
      analysis.selected_audio = wanted;
    }
  }
  // Must follow the comparison above, which needs the previous packet's number.
  analysis.last_audio_number = number;
  if (number != analysis.selected_audio) return 1;
  if (MediaMovieGetParam(movie, kMovieParamAudioAfterVideo) == 1) {
    const int64_t first_video = analysis.first_video_stamp;
    if (first_video == -1) return 1;
    // Applies until a first audio stamp has been recorded. With the first video stamp at 10000,
    // audio stamped 6896 is dropped (6896 + 3103 = 9999) and 6897 passes; from then on the minimum
    // is no longer the maximum value and later packets skip this test.
    if (analysis.smallest_audio_stamp[0] == std::numeric_limits<int64_t>::max() &&
        (stamp == -1 || stamp + kMovieAudioLeadTicks < first_video)) {
      return 1;
    }
  }
  // Packets without a stamp carry -1, which would otherwise become the minimum. Repeating the step
  // for a packet offered again changes nothing.
  if (stamp >= 0) {
    for (auto& smallest : analysis.smallest_audio_stamp) smallest = std::min<int64_t>(smallest, stamp);
  }
  return MediaMovieChannelWritePacket(movie, AnalysisSet(movie).second_output, address, length, stamp);
}

int32_t MediaMovieAnalysisVideoSelect(uint32_t movie, int32_t number) {
  if (MediaMovieGetParam(movie, kMovieParamFirstVideoChoice) != 2) return number;
  rex::GuestLocal<rex::be<int32_t>[2]> maxima;
  MediaMovieAnalysisStreamMaxima(movie, rex::GuestAddressOf(&(*maxima)[0]), rex::GuestAddressOf(&(*maxima)[1]));
  // Only the choice value 2 gets here; a second maximum of 2 or more picks stream 2, anything else
  // keeps the arriving packet's stream.
  return (*maxima)[1] > 1 ? 2 : number;
}

uint32_t MediaMovieAnalysisVideoSink(uint32_t movie, int32_t number, uint32_t address, int32_t length, int64_t stamp) {
  if (MediaMovieGetParam(movie, kMovieParamVideo) == 0) return 1;
  MovieAnalysis& analysis = DispatchAnalysis(movie);
  // Runs for the first video packet that finds no selection, so the stream information is queried
  // once per selection and not for every packet.
  if (analysis.selected_video == -1) {
    analysis.selected_video = MediaMovieAnalysisVideoSelect(movie, number);
    rex::GuestLocal<MediaDemuxSystemHeader> stream;
    MediaDemuxGetStreamInfo(analysis.demux, 1, stream.address());
    if (static_cast<int32_t>(stream->video_bound) == -1) MediaMovieSetParam(movie, kMovieParamNoVideoBound, 1);
  }
  if (analysis.first_video_number == -1) analysis.first_video_number = number;
  if (const int32_t wanted = MediaMovieGetParam(movie, kMovieParamVideoStream); wanted != -1) {
    const bool late = MediaMovieGetParam(movie, kMovieParamSwitchTiming) != 0;
    const bool moment =
        (!late && number == analysis.first_video_number) || (late && number < analysis.last_video_number);
    // Unlike audio, video switches only on a payload that begins with a sequence header or group
    // code, since a decoder cannot start cleanly in the middle of a group. The length test keeps
    // the four-byte load inside the payload.
    if (moment && analysis.selected_video != wanted && length > 3) {
      const uint32_t code = rex::Load<uint32_t>(address);
      if (code == kSequenceHeaderCode || code == kGroupCode) analysis.selected_video = wanted;
    }
  }
  analysis.last_video_number = number;
  if (number != analysis.selected_video) return 1;
  // Opens the gate that holds audio back in the audio sink. Only the selected stream's first stamp
  // counts, and it is kept if the write below returns 0 and the packet is offered again.
  if (MediaMovieGetParam(movie, kMovieParamAudioAfterVideo) == 1 && analysis.first_video_stamp == -1 && stamp >= 0) {
    analysis.first_video_stamp = stamp;
  }
  return MediaMovieChannelWritePacket(movie, AnalysisSet(movie).default_slot, address, length, stamp);
}

uint32_t MediaMovieAnalysisHeaderSink(uint32_t movie, int32_t number, uint32_t address, int32_t length,
                                      int64_t /*stamp*/) {
  // The payload lies in the input slot's ring (or the mirror after it); the
  // header sector and its 18 bytes before the payload are gathered from the
  // ring only, in two pieces where they wrap.
  const MovieStreamSlot& input = MovieAt(movie).stream_slots[AnalysisSet(movie).input_slot];
  const uint32_t base = input.area_base;
  const uint32_t size = input.area_size;
  // The subtraction is unsigned, so an address below the base becomes a huge value and fails the
  // test too. The modulo then folds an address in the mirror back into the ring.
  if (base != 0 && size != 0 && address - base < 2 * size) {
    const uint32_t offset = (address - base) % size;
    rex::GuestLocal<MediaChunk> ring;
    ring->data = base;
    ring->length = static_cast<int32_t>(size);
    rex::GuestLocal<rex::be<uint32_t>> stored;
    if (MediaMovieHeaderPacket(movie, number, base + offset, length, stored.address(), ring.address()) != 0) {
      const auto whole = static_cast<uint32_t>(length) + kMovieHeaderPrefix;
      // The size limit keeps the gathered sector from overlapping itself in the ring.
      if (static_cast<uint32_t>(*stored) == 1 && whole <= size) {
        rex::GuestStackAllocation sector(whole);
        // Adding the size first avoids unsigned underflow: with size 4096 and offset 16 the sector
        // starts at 4094. The temporary copy is enough because the stream buffer write copies the
        // bytes again.
        GatherRing(base, size, (offset + size - kMovieHeaderPrefix) % size, whole,
                   rex::GuestPtr<uint8_t>(sector.address()));
        MediaMovieAnalysisPrivateSink(movie, 0, sector.address(), static_cast<int32_t>(whole));
      }
      return 1;
    }
  }
  return MediaMovieAnalysisPrivateSink(movie, number, address, length);
}

uint32_t MediaMovieAnalysisPaddingSink(uint32_t /*movie*/, int32_t /*number*/, uint32_t /*address*/, int32_t /*length*/,
                                       int64_t /*stamp*/) {
  return 1;
}

// Without an output slot, with a number outside 0 to 2 or with no buffer set, the payload is
// dropped as taken.
uint32_t MediaMovieAnalysisPrivateSink(uint32_t movie, int32_t number, uint32_t address, int32_t length) {
  const int32_t slot = AnalysisSet(movie).third_output;
  if (slot == kMovieNoSlot || number < 0 || number > 2) return 1;
  struct Entry {
    rex::be<uint32_t> buffer, callback1, callback2, user2;
  };
  rex::GuestLocal<Entry> entry;
  MediaMovieGetStreamBlock(movie, slot, number, entry.address());
  if (entry->buffer == 0) return 1;
  const uint32_t written = MediaSbufWriteAll(entry->buffer, address, length);
  // The callbacks run after the bytes are in the buffer and not on a refused write, so a packet
  // offered again is announced once. The first callback receives the movie, the second its own
  // user word.
  if (written == 1) {
    if (entry->callback1 != 0) rex::GuestCall(entry->callback1, movie, number);
    if (entry->callback2 != 0) rex::GuestCall(entry->callback2, static_cast<uint32_t>(entry->user2), number);
  }
  return written;
}

uint32_t MediaMovieAnalysisRouteWrite(uint32_t buffer, uint32_t callback, uint32_t user, uint32_t stream_id,
                                      uint32_t address, int32_t length) {
  const uint32_t written = MediaSbufWriteAll(buffer, address, length);
  if (written == 1 && callback != 0) rex::GuestCall(callback, user, stream_id);
  return written;
}

uint32_t MediaSbufWriteAll(uint32_t buffer, uint32_t address, int32_t length) {
  // Checking the total free space first means a packet that does not fit leaves the buffer
  // untouched and can be offered again whole.
  if (media::BufferBytes(buffer, kMediaLaneFree) < length) return 0;
  const int32_t first = MediaSbufWriteChunk(buffer, address, length);
  if (first == 0) return 0;
  // The free space may be split at the buffer's end: 80 bytes with 60 left before the end go in as
  // 60 and 20. By now the first part is in the buffer, so returning 0 would make the caller write
  // it twice.
  if (first < length) {
    const int32_t rest = length - first;
    if (MediaSbufWriteChunk(buffer, address + static_cast<uint32_t>(first), rest) < rest) {
      *gMovieShortWrites = *gMovieShortWrites + 1;
    }
  }
  return 1;
}

int32_t MediaSbufWriteChunk(uint32_t buffer, uint32_t address, int32_t most) {
  rex::GuestLocal<MediaChunk> chunk;
  media::BufferTake(buffer, kMediaLaneFree, most, chunk.address());
  const int32_t length = chunk->length > 0 ? static_cast<int32_t>(chunk->length) : 0;
  if (length == 0) return 0;
  std::memcpy(rex::GuestPtr<uint8_t>(chunk->data), rex::GuestPtr<uint8_t>(address), static_cast<size_t>(length));
  // The chunk joins the data lane only after the copy, so a reader does not meet unfilled bytes.
  media::BufferAdd(buffer, kMediaLaneData, chunk.address());
  return length;
}

uint32_t MediaMovieChannelWritePacket(uint32_t movie, int32_t slot, uint32_t address, int32_t length, int64_t stamp) {
  rex::GuestLocal<MovieChunkView> free;
  MediaMovieSlotChunks0(movie, slot, free.address());
  const int32_t first = free->first_length;
  // The free space may come in two pieces, and their sum decides.
  if (length > first + free->second_length) return 0;
  MovieLayerWords& words = MovieWordsOf(movie);
  const MovieHandlerSet& set = AnalysisSet(movie);
  if (slot == set.default_slot) {
    // Asked before the stamp is queued or any byte copied, so a held packet leaves no trace. The
    // hook can see the same packet again, for instance when the stamp ring is full.
    if (!HookLets(rex::GuestAddressOf(&words.video_hook), stamp, length)) return 0;
    if (stamp >= 0) {
      if (MediaStampRingIsFull(movie, slot) != 0) return 0;
      rex::GuestLocal<MediaStampEntry> entry;
      entry->stamp = stamp;
      // The payload will begin at the first free address, which is read before the commit below
      // moves the free space on.
      entry->start = free->first_address;
      entry->length = static_cast<uint32_t>(length);
      rex::GuestLocal<rex::be<uint32_t>> full;
      if (const uint32_t queued = MediaStampRingPut(movie, slot, entry.address(), full.address()); queued != 0) {
        return queued;
      }
    }
  } else if (slot == set.second_output) {
    if (!HookLets(rex::GuestAddressOf(&words.audio_hook), stamp, length)) return 0;
  }
  const uint8_t* source = rex::GuestPtr<uint8_t>(address);
  // With pieces of 500 and 300 bytes, a 700-byte packet is stored as 500 and 200.
  if (length > first) {
    std::memcpy(rex::GuestPtr<uint8_t>(free->first_address), source, static_cast<size_t>(first));
    std::memcpy(rex::GuestPtr<uint8_t>(free->second_address), source + first, static_cast<size_t>(length - first));
  } else {
    std::memcpy(rex::GuestPtr<uint8_t>(free->first_address), source, static_cast<size_t>(length));
  }
  // The commit comes last, after the bytes and any stamp are in place. Its 0 means success and is
  // turned into this function's 1.
  if (const uint32_t committed = MediaMovieSlotMove0(movie, slot, length); committed != 0) return committed;
  return 1;
}

void MediaMovieAnalysisNotify(uint32_t movie, uint32_t stream_id, int64_t stamp) {
  const MovieLayerWords& words = MovieWordsOf(movie);
  if (words.notify_function == 0) return;
  // The notice is a local, so the function called must copy what it wants to keep.
  rex::GuestLocal<MovieAnalysisNotice> notice;
  notice->stream_id = static_cast<uint8_t>(stream_id);
  notice->stamp = stamp;
  notice->parsed = static_cast<int64_t>(static_cast<uint64_t>(words.analysis_counters[1]));
  rex::GuestCall(words.notify_function, static_cast<uint32_t>(words.notify_user), notice.address());
}

REX_FUNC(MediaMovieAnalysisDispatch);
REX_FUNC(MediaMovieAnalysisAudioSink);
REX_FUNC(MediaMovieAnalysisVideoSink);
REX_FUNC(MediaMovieAnalysisHeaderSink);
REX_FUNC(MediaMovieAnalysisPaddingSink);
REX_FUNC(MediaMovieAnalysisVideoSelect);
REX_FUNC(MediaMovieChannelWritePacket);
REX_FUNC(MediaMovieAnalysisPrivateSink);
REX_FUNC(MediaMovieAnalysisRouteWrite);
REX_FUNC(MediaSbufWriteAll);
REX_FUNC(MediaSbufWriteChunk);
REX_FUNC(MediaMovieAnalysisNotify);
