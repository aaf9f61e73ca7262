/*
 * Finds a header sector inside a channel's ring buffer, rebuilds it as one contiguous block on the
 * guest stack and turns it into a movie's information record. MediaMovieHeaderPacket locates and
 * checks the sector, MediaMovieHeaderStore copies it into the handle, and MediaMovieInfoBuild
 * reopens that copy so that MediaMovieInfoFill can read it field by field. Getters are passed as
 * guest addresses to two helpers that turn "absent" into -1. The record's valid word ties the
 * steps together: it is written last and stops later headers from replacing the record.
 */
#include "media/movie/movie_info.h"

#include <algorithm>
#include <cstring>

#include "media/buffer/media_chunk.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_header.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The sector begins this many bytes before the packet's start code, so the gather steps back by it
// once the start code is found.
constexpr uint32_t kInfoPackHeaderSize = 12;
constexpr int32_t kInfoPacketPrefixes[] = {6, 8};  // start code and length, with or without two more bytes
constexpr uint32_t kInfoStartCodeSize = 4;

// Copies `count` bytes of the ring, starting `offset` bytes into it, to `destination`: up to two pieces.
void InfoRingGather(uint32_t base, uint32_t size, uint32_t offset, uint32_t count, uint32_t destination) {
  // The first piece stops at the ring's end: with size 100, offset 90 and count 30, 10 bytes come
  // from offset 90 and 20 from the base. Callers keep offset below size, or the subtraction would
  // wrap, and count within size, or the second piece would run past the ring.
  const uint32_t first = std::min(count, size - offset);
  std::memcpy(rex::GuestPtr<uint8_t>(destination), rex::GuestPtr<uint8_t>(base + offset), first);
  if (count > first)
    std::memcpy(rex::GuestPtr<uint8_t>(destination + first), rex::GuestPtr<uint8_t>(base), count - first);
}

template <auto Getter>
uint32_t InfoGetter() {
  return rex::GuestAddressOfFunction<Getter>();
}

// A stream-level getter's value for `id`, or -1.
template <auto Getter>
int32_t InfoStreamValue(uint32_t reader, uint8_t id) {
  return MediaMovieHeaderGetStreamOr(reader, id, InfoGetter<Getter>());
}

// Needs first_video_id already filled in. The extension values are written only when the extension
// flag is found, so a reader has to test ext_flag before using them, as MediaMovieGetExtValue1
// does.
void InfoFillVideo(uint32_t reader, MediaMovieInfo& info) {
  const auto id = static_cast<uint8_t>(static_cast<int32_t>(info.first_video_id));
  if (id == 0) {
    // No video stream: no video fields, whatever an empty descriptor holds.
    for (auto* word : {&info.video_coding, &info.video_value_a, &info.width, &info.height, &info.frame_rate}) {
      *word = -1;
    }
    info.ext_flag = 0;
    return;
  }
  info.video_coding = InfoStreamValue<&MediaMovieHeaderGetVideoCoding>(reader, id);
  info.video_value_a = InfoStreamValue<&MediaMovieHeaderGetVideoValueA>(reader, id);
  // One getter delivers two words, width first and height four bytes after it, so it cannot go
  // through the single-value helper.
  rex::GuestStackAllocation size(8);
  if (MediaMovieHeaderGetPictureSize(reader, id, size.address(), size.address() + 4) != 0) {
    info.width = rex::Load<int32_t>(size.address());
    info.height = rex::Load<int32_t>(size.address() + 4);
  } else {
    info.width = -1;
    info.height = -1;
  }
  info.frame_rate = InfoStreamValue<&MediaMovieHeaderGetFrameRate>(reader, id);
  rex::GuestStackAllocation flag(4);
  // Only the getter's return counts here; the word it writes to the scratch space is not read.
  info.ext_flag = MediaMovieHeaderGetExtFlag(reader, id, flag.address()) != 0 ? 1 : 0;
  if (info.ext_flag != 1) return;
  info.ext_value1 = InfoStreamValue<&MediaMovieHeaderGetExtValue1>(reader, id);
  info.ext_value2 = InfoStreamValue<&MediaMovieHeaderGetExtValue2>(reader, id);
  info.ext_flag_low = InfoStreamValue<&MediaMovieHeaderGetExtFlagLow>(reader, id);
  info.ext_flag_high = InfoStreamValue<&MediaMovieHeaderGetExtFlagHigh>(reader, id);
  info.ext_value3 = InfoStreamValue<&MediaMovieHeaderGetExtValue3>(reader, id);
  info.ext_level1 = InfoStreamValue<&MediaMovieHeaderGetExtLevel1>(reader, id);
  info.ext_level2 = InfoStreamValue<&MediaMovieHeaderGetExtLevel2>(reader, id);
}

}  // namespace

// The payload address lies behind the packet's start by one of two prefix lengths, so each is
// tried until a start code matches. A return of 1 says only that the packet was a header; *result
// is still 0 when the record was already filled.
uint32_t MediaMovieHeaderPacket(uint32_t handle, int32_t kind, uint32_t payload, int32_t length, uint32_t result,
                                uint32_t area) {
  rex::Store<uint32_t>(result, 0);
  if (kind != kMoviePacketKindHeader || area == 0 || length < 0) return 0;
  const auto* ring = rex::GuestPtr<MediaChunk>(area);
  const uint32_t base = ring->data;
  const int32_t ring_length = ring->length;
  // The subtraction is unsigned, so one comparison refuses addresses on both sides of the ring: a
  // payload one byte below the base gives 0xFFFFFFFF, which is beyond any positive length.
  if (base == 0 || ring_length <= 0 || payload - base >= static_cast<uint32_t>(ring_length)) return 0;
  const auto size = static_cast<uint32_t>(ring_length);
  const uint32_t payload_offset = payload - base;
  rex::GuestStackAllocation sector(kMovieHeaderSectorSize);
  for (const int32_t prefix : kInfoPacketPrefixes) {
    // The payload length plus what precedes it: 2030 + 6 + 12 = 2048. The sum is made in 64 bits
    // so that a length near the 32-bit limit cannot wrap and pass the next test.
    const uint64_t sector_size = static_cast<uint64_t>(length) + prefix + kInfoPackHeaderSize;
    if (sector_size > size) continue;  // the sector would overlap itself in the ring
    // Adding the size before subtracting keeps the step back inside the ring: payload offset 4,
    // prefix 6 and size 4096 give 4094. The test above guarantees that the prefix is smaller than
    // the ring.
    const uint32_t packet_offset = (payload_offset + size - prefix) % size;
    // Only the start code is fetched at first; the full gather below overwrites it in the same
    // buffer.
    InfoRingGather(base, size, packet_offset, kInfoStartCodeSize, sector.address());
    if (MediaMovieIsHeaderPacket(sector.address()) == 0) continue;
    // Bounds the copy by the stack allocation, however long the packet claims to be.
    const auto kept = static_cast<uint32_t>(std::min<uint64_t>(sector_size, kMovieHeaderSectorSize));
    InfoRingGather(base, size, (packet_offset + size - kInfoPackHeaderSize) % size, kept, sector.address());
    // Once a start code has matched, a failed check ends the search and the other prefix is not
    // tried.
    if (MediaMovieHeaderCheck(sector.address(), kept) == 0) return 0;
    rex::Store<uint32_t>(result, MediaMovieHeaderStore(handle, sector.address(), kept));
    return 1;
  }
  return 0;
}

uint32_t MediaMovieIsHeaderPacket(uint32_t address) {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(address);
  return bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0xBF ? 1 : 0;
}

// Uses a throwaway reader on the guest stack, so nothing of the movie changes. A sector too short
// to open fails here before any parsing.
uint32_t MediaMovieHeaderCheck(uint32_t sector, uint32_t size) {
  rex::GuestStackAllocation reader(sizeof(MediaMovieHeaderReader));
  rex::GuestStackAllocation out(4);
  if (MediaMovieHeaderOpen(sector, size, reader.address()) == 0) return 0;
  const uint32_t parsed = MediaMovieHeaderParse(reader.address(), out.address());
  MediaMovieHeaderClose(reader.address());
  return parsed;
}

// The callback comes before the valid test, which is why it also sees repeated headers.
// MediaMovieHeaderPacket passes a sector on its own stack, so a callback that wants the bytes
// later has to copy them.
uint32_t MediaMovieHeaderStore(uint32_t handle, uint32_t sector, uint32_t size) {
  auto* movie = rex::GuestPtr<MovieHandle>(handle);
  if (const uint32_t callback = movie->header_callback; callback != 0) {
    rex::GuestCall(callback, static_cast<uint32_t>(movie->header_user), sector, size);
  }
  MediaMovieInfo& info = movie->info;
  // Only a completed MediaMovieInfoFill sets valid, so a copy that failed to open or parse leaves
  // the record open to the next header.
  if (info.valid != 0) return 0;
  const uint32_t kept = std::min(size, kMovieHeaderSectorSize);
  std::memcpy(info.header_copy, rex::GuestPtr<uint8_t>(sector), kept);
  // MediaMovieInfoBuild takes the length from the record, so it has to be stored before that call;
  // the counts can be copied only after it.
  info.header_size = static_cast<int32_t>(kept);
  MediaMovieInfoBuild(rex::GuestAddressOf(&info));
  MediaMovieHeaderCopyCounts(handle);
  return 1;
}

void MediaMovieInfoBuild(uint32_t info) {
  auto* view = rex::GuestPtr<MediaMovieInfo>(info);
  rex::GuestStackAllocation reader(sizeof(MediaMovieHeaderReader));
  if (MediaMovieHeaderOpen(rex::GuestAddressOf(&view->header_copy[0]), static_cast<uint32_t>(view->header_size),
                           reader.address()) == 0) {
    MediaMovieError(0, kMovieHeaderTooShort);
    return;
  }
  MediaMovieInfoFill(reader.address(), info);
  MediaMovieHeaderClose(reader.address());
}

// Parsing comes first because it settles the versions by which the getters choose a layout. If it
// fails, the record is left as it was, with valid unset.
void MediaMovieInfoFill(uint32_t reader, uint32_t info_address) {
  MediaMovieInfo& info = *rex::GuestPtr<MediaMovieInfo>(info_address);
  rex::GuestStackAllocation words(8);
  const uint32_t first = words.address();
  const uint32_t second = words.address() + 4;
  if (MediaMovieHeaderParse(reader, first) == 0) return;

  // Clears what the parse left in the scratch words, so an absent content version reads as 0.0.
  rex::Store<int32_t>(first, 0);
  rex::Store<int32_t>(second, 0);
  MediaMovieHeaderGetContentVersion(reader, first, second);
  info.content_major = rex::Load<int32_t>(first);
  info.content_minor = rex::Load<int32_t>(second);
  // Major 1 and minor 10 make 110. The unsigned arithmetic lets an absurd major wrap instead of
  // overflowing a signed value.
  const auto content = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(info.content_major)) * 100u +
                                            static_cast<uint32_t>(static_cast<int32_t>(info.content_minor)));

  int32_t word0 = 0;
  if (MediaMovieHeaderGetSummaryWord0(reader, first) != 0) word0 = rex::Load<int32_t>(first);
  // Content below version 1.10 has the sign of this word turned: at 1.05 (105) a stored 300
  // becomes -300, at 1.10 it stays 300. An absent word counts as 0, not -1.
  info.summary_word0 = content < 110 ? -word0 : word0;

  info.header_value_a = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetValueA>());
  info.header_value_b = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetValueB>());
  const int32_t value_c = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetValueC>());
  // This value has its own default: absent becomes 2 instead of -1.
  info.header_value_c = value_c == -1 ? 2 : value_c;
  info.header_value_d = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetValueD>());

  info.summary_count0 = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetSummaryCount0>());
  info.audio_stream_count = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetAudioStreamCount>());
  info.video_stream_count = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetVideoStreamCount>());
  info.summary_count3 = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetSummaryCount3>());
  info.summary_word1 = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetSummaryWord1>());
  info.summary_word2 = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetSummaryWord2>());
  info.summary_word3 = MediaMovieHeaderGetOr(reader, InfoGetter<&MediaMovieHeaderGetSummaryWord3>());

  // These ids are 0 when no stream of the range exists, and the audio and video steps below depend
  // on that. With several streams, the lowest id describes the movie.
  info.first_private1_id = static_cast<int32_t>(MediaMovieHeaderFirstStream(reader, 0xBD, 0xBD));
  info.first_private2_id = static_cast<int32_t>(MediaMovieHeaderFirstStream(reader, 0xBF, 0xBF));
  info.first_audio_id = static_cast<int32_t>(MediaMovieHeaderFirstStream(reader, 0xC0, 0xDF));
  info.first_video_id = static_cast<int32_t>(MediaMovieHeaderFirstStream(reader, 0xE0, 0xEF));

  // Without an audio stream these fields keep their previous contents, unlike the video fields,
  // which are set to -1.
  if (const auto audio = static_cast<uint8_t>(static_cast<int32_t>(info.first_audio_id)); audio != 0) {
    info.audio_coding = InfoStreamValue<&MediaMovieHeaderGetAudioCoding>(reader, audio);
    info.audio_variant = InfoStreamValue<&MediaMovieHeaderGetAudioVariant>(reader, audio);
    info.audio_value_a = InfoStreamValue<&MediaMovieHeaderGetAudioValueA>(reader, audio);
    info.audio_value_b = InfoStreamValue<&MediaMovieHeaderGetAudioValueB>(reader, audio);
  }
  InfoFillVideo(reader, info);
  // Set last, so a record marked valid has been through every step above.
  info.valid = 1;
}

void MediaMovieHeaderCopyCounts(uint32_t handle) {
  auto* movie = rex::GuestPtr<MovieHandle>(handle);
  movie->audio_stream_count = static_cast<int32_t>(movie->info.audio_stream_count);
  movie->video_stream_count = static_cast<int32_t>(movie->info.video_stream_count);
  movie->summary_count3 = static_cast<int32_t>(movie->info.summary_count3);
}

int32_t MediaMovieGetExtValue1(uint32_t handle) {
  const MediaMovieInfo& info = rex::GuestPtr<MovieHandle>(handle)->info;
  return info.valid != 0 && info.ext_flag != 0 ? static_cast<int32_t>(info.ext_value1) : -1;
}

// Both the getter's return and the word it writes must be 1. The counter is wider than a byte, so
// a high of 0xFF would still end the loop.
uint32_t MediaMovieHeaderFirstStream(uint32_t reader, uint8_t low, uint8_t high) {
  rex::GuestStackAllocation out(4);
  for (uint32_t id = low; id <= high; ++id) {
    if (MediaMovieHeaderHasStream(reader, static_cast<uint8_t>(id), out.address()) == 1 &&
        rex::Load<int32_t>(out.address()) == 1) {
      return id;
    }
  }
  return 0;
}

// A field that really holds -1 cannot be told from an absent one here; where that matters, call
// the getter directly, as is done for summary word 0.
int32_t MediaMovieHeaderGetOr(uint32_t reader, uint32_t getter) {
  rex::GuestStackAllocation out(4);
  if (rex::GuestCall<uint32_t>(getter, reader, out.address()) == 0) return -1;
  return rex::Load<int32_t>(out.address());
}

int32_t MediaMovieHeaderGetStreamOr(uint32_t reader, uint8_t id, uint32_t getter) {
  rex::GuestStackAllocation out(4);
  if (rex::GuestCall<uint32_t>(getter, reader, static_cast<uint32_t>(id), out.address()) == 0) return -1;
  return rex::Load<int32_t>(out.address());
}

REX_FUNC(MediaMovieHeaderPacket);
REX_FUNC(MediaMovieIsHeaderPacket);
REX_FUNC(MediaMovieHeaderCheck);
REX_FUNC(MediaMovieHeaderStore);
REX_FUNC(MediaMovieInfoBuild);
REX_FUNC(MediaMovieInfoFill);
REX_FUNC(MediaMovieHeaderCopyCounts);
REX_FUNC(MediaMovieGetExtValue1);
REX_FUNC(MediaMovieHeaderFirstStream);
REX_FUNC(MediaMovieHeaderGetOr);
REX_FUNC(MediaMovieHeaderGetStreamOr);
