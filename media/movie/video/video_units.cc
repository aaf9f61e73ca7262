/*
 * Decides how many bytes of the video slot form the next thing to handle, on a view of two pieces
 * that follow each other in the stream but not in memory. MediaMovieVideoFindUnit reports bytes to
 * skip unless a start code stands at the read position; otherwise it looks for a later boundary,
 * first in the slot's mark words, then by a backward search whose result it stores there.
 * MediaMovieVideoBoundaryValid judges the stored boundary, which goes stale as data is consumed.
 * The searches return guest addresses, which MediaChunkOffsetOf turns into byte counts.
 */
#include "media/movie/video/video_units.h"

#include <algorithm>

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/video/video_records.h"
#include "media/vdec/start_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

const MovieChunkView& PairOf(uint32_t pair) { return *rex::GuestPtr<MovieChunkView>(pair); }

uint32_t DataEnd(const MovieChunkView& view) {
  return view.second_length != 0 ? view.second_address + static_cast<uint32_t>(view.second_length)
                                 : view.first_address + static_cast<uint32_t>(view.first_length);
}

// The byte `offset` bytes after the read position, reading across the seam; the caller keeps it inside the data.
uint8_t ByteAt(const MovieChunkView& view, int32_t offset) {
  const uint32_t address = offset < view.first_length ? view.first_address + static_cast<uint32_t>(offset)
                                                      : view.second_address + (offset - view.first_length);
  return rex::Load<uint8_t>(address);
}

// A start code that begins in the last three bytes of the first piece and ends in the second: its address,
// 0 when none of the mask's classes straddles the seam.
uint32_t FindAtSeam(const MovieChunkView& view, int32_t mask, uint8_t* code_class) {
  // At most six bytes are copied, and each position tried begins in the first piece: with three
  // bytes from both sides v runs from 0 to 2, and v = 2 uses bytes 2 to 5. Two prefixes cannot
  // overlap, so at most one position fits, and the forward and backward searches can share the
  // result.
  uint8_t bytes[8] = {};
  const int32_t from_first = std::min<int32_t>(view.first_length, 3);
  const int32_t from_second = std::min<int32_t>(view.second_length, 3);
  const uint32_t first_end = view.first_address + static_cast<uint32_t>(view.first_length);
  for (int32_t i = 0; i < from_first; ++i) bytes[i] = rex::Load<uint8_t>(first_end - from_first + i);
  for (int32_t i = 0; i < from_second; ++i) bytes[from_first + i] = rex::Load<uint8_t>(view.second_address + i);
  for (int32_t v = 0; v < from_first + from_second - 3; ++v) {
    if (bytes[v] != 0 || bytes[v + 1] != 0 || bytes[v + 2] != 1) continue;
    const uint8_t found = kMpegStartCodeClass[bytes[v + 3]];
    if ((found & mask) == 0) continue;
    *code_class = found;
    return first_end - from_first + v;
  }
  return 0;
}

// The class of the start code at `address` within the data, with its four bytes read across the seam;
// false when fewer than four bytes of the data follow it.
bool ClassAt(const MovieChunkView& view, uint32_t address, uint8_t* code_class) {
  // The subtraction is unsigned, so an address below the piece wraps to a large offset and one
  // comparison checks both ends.
  const uint32_t offset = address - view.first_address;
  int32_t at = -1;
  if (offset < static_cast<uint32_t>(view.first_length)) {
    at = static_cast<int32_t>(offset);
  } else if (address - view.second_address < static_cast<uint32_t>(view.second_length)) {
    at = view.first_length + static_cast<int32_t>(address - view.second_address);
  }
  if (at < 0 || at + 4 > view.first_length + view.second_length) return false;
  // Bytes that form no start code still give true, with class 0, which tells a stale boundary from
  // one outside the data.
  if (ByteAt(view, at) != 0 || ByteAt(view, at + 1) != 0 || ByteAt(view, at + 2) != 1) {
    *code_class = 0;
  } else {
    *code_class = kMpegStartCodeClass[ByteAt(view, at + 3)];
  }
  return true;
}

uint32_t FindFirst(uint32_t pair, int32_t mask) {
  rex::GuestLocal<rex::be<uint32_t>> code_class;
  return MediaChunkFindFirstStartCode(pair, mask, code_class.address());
}

// A unit that begins with a group or sequence header and whose boundary is of class c needs a start code of
// class c before that boundary: a header is decoded together with the picture header after it.
bool NeedsEarlierBoundary(int32_t unit_class, uint8_t c) {
  // For sequence, group, picture A, picture B, a boundary at A would cut the headers off from
  // their picture; with the boundary at B, the earlier A shows that the unit is whole.
  return (c == kMediaVideoClassPicture && (unit_class & (kMediaVideoClassGop | kMediaVideoClassSequence)) != 0) ||
         (c == kMediaVideoClassGop && (unit_class & kMediaVideoClassSequence) != 0);
}

bool EarlierBoundaryPresent(uint32_t pair, uint8_t c, uint32_t boundary) {
  // The search starts at the read position, so a first hit other than the boundary lies before it.
  const uint32_t first = FindFirst(pair, c);
  return first != 0 && first != boundary;
}

}  // namespace

uint32_t MediaChunkFindFirstStartCode(uint32_t pair, int32_t mask, uint32_t out_class) {
  const MovieChunkView& view = PairOf(pair);
  rex::Store<uint32_t>(out_class, 0);
  // First piece, seam, second piece is stream order, which makes the first hit the earliest.
  uint32_t found = MediaMpegFindStartCode(view.first_address, view.first_length, mask);
  if (found == 0 && view.second_length != 0) {
    uint8_t seam_class = 0;
    const uint32_t seam = FindAtSeam(view, mask, &seam_class);
    if (seam != 0) {
      // The class comes from the seam search, because the four bytes do not lie together at this
      // address.
      rex::Store<uint32_t>(out_class, seam_class);
      return seam;
    }
    found = MediaMpegFindStartCode(view.second_address, view.second_length, mask);
  }
  if (found != 0) rex::Store<uint32_t>(out_class, MediaMpegStartCodeClass(found));
  return found;
}

uint32_t MediaChunkFindLastStartCode(uint32_t pair, int32_t mask, uint32_t out_class) {
  const MovieChunkView& view = PairOf(pair);
  rex::Store<uint32_t>(out_class, 0);
  uint32_t found = 0;
  // The mirror of the forward search: second piece, seam, first piece, so that the hit nearest the
  // data's end wins.
  if (view.second_length != 0) {
    found = MediaMpegFindStartCodeBackward(DataEnd(view), view.second_length, mask);
    if (found == 0) {
      uint8_t seam_class = 0;
      const uint32_t seam = FindAtSeam(view, mask, &seam_class);
      if (seam != 0) {
        rex::Store<uint32_t>(out_class, seam_class);
        return seam;
      }
    }
  }
  if (found == 0) {
    found = MediaMpegFindStartCodeBackward(view.first_address + static_cast<uint32_t>(view.first_length),
                                           view.first_length, mask);
  }
  if (found != 0) rex::Store<uint32_t>(out_class, MediaMpegStartCodeClass(found));
  return found;
}

int32_t MediaChunkOffsetOf(uint32_t pair, uint32_t address) {
  const MovieChunkView& view = PairOf(pair);
  if (address - view.first_address < static_cast<uint32_t>(view.first_length)) {
    return static_cast<int32_t>(address - view.first_address);
  }
  // With 100 bytes in the first piece, the sixth byte of the second gives 100 + 5 = 105. The read
  // position itself gives 0, so a result of 0 does not tell it from an outside address.
  if (address - view.second_address < static_cast<uint32_t>(view.second_length)) {
    return view.first_length + static_cast<int32_t>(address - view.second_address);
  }
  return 0;
}

int32_t MediaMovieVideoBoundaryValid(uint32_t pair, int32_t unit_class, uint32_t cached_boundary) {
  const MovieChunkView& view = PairOf(pair);
  const uint32_t b = cached_boundary;
  // A boundary at the read position or inside the unit's own start code is no boundary of the unit.
  if (b == 0 || (b >= view.first_address && b <= view.first_address + 3)) return 1;
  uint8_t c = 0;
  // A boundary left behind by consumed data lies outside the view and calls for a new search.
  if (!ClassAt(view, b, &c)) return 1;
  // A new sequence or an end code closes a unit of any class, with no earlier boundary needed.
  if (c == kMediaVideoClassSequence || c == kMediaVideoClassSequenceEnd) return 0;
  if (c != kMediaVideoClassPicture && c != kMediaVideoClassGop) return 1;
  if (!NeedsEarlierBoundary(unit_class, c)) return 0;
  return EarlierBoundaryPresent(pair, c, b) ? 0 : 1;
}

uint32_t MediaMovieVideoCheckRoom(uint32_t movie) {
  const MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  // Room is the slot's area size less the bytes waiting in it. MediaMovieVideoFindUnit checks it
  // when a unit is incomplete, since a nearly full slot may not be able to take in the missing
  // boundary.
  const int32_t room = static_cast<int32_t>(MediaMovieGetStreamAreaSize(movie, side.video_channel)) -
                       MediaMovieSlotAvailable(movie, side.video_channel);
  if (room < side.min_room) return MediaMovieError(movie, kMovieVideoBufferFull);
  return 0;
}

uint32_t MediaMovieVideoFindUnit(uint32_t movie, uint32_t out_length, uint32_t out_class, uint32_t out_skip,
                                 uint32_t out_position) {
  for (const uint32_t out : {out_length, out_class, out_skip, out_position}) rex::Store<int32_t>(out, 0);
  const int32_t channel = MediaMovieVideoSideOf(movie).video_channel;
  rex::GuestLocal<MovieChunkView> pair;
  const uint32_t status = MediaMovieSlotChunks1(movie, channel, pair.address());
  if (status != 0) return status;
  const MovieChunkView& view = *pair;
  if (view.first_length == 0) return 0;
  rex::GuestLocal<rex::be<uint32_t>> found_class;
  // The unit mask is the boundary mask plus 2: a unit may begin at a slice, but a slice does not
  // end one.
  const uint32_t found = MediaChunkFindFirstStartCode(pair.address(), kMovieVideoUnitMask, found_class.address());
  if (found == 0 || found != view.first_address) {
    // Bytes before the next unit, to be discarded; the last three may begin a start code.
    const int32_t length = found == 0 ? std::max(view.first_length + view.second_length - 3, 0)
                                      : MediaChunkOffsetOf(pair.address(), found);
    // Ten bytes without a start code give length 7 and skip 1; three or fewer give 0 and 0, so
    // nothing is discarded.
    rex::Store<int32_t>(out_length, length);
    rex::Store<int32_t>(out_skip, length > 0 ? 1 : 0);
    return 0;
  }
  const int32_t unit_class = static_cast<int32_t>(static_cast<uint32_t>(*found_class));
  rex::Store<int32_t>(out_class, unit_class);
  rex::Store<int32_t>(out_position, view.progress);
  // This is the full length of an end code. For the other classes it stays when no boundary
  // completes the unit.
  rex::Store<int32_t>(out_length, 4);
  if ((unit_class & kMediaVideoClassSequenceEnd) != 0) return 0;

  rex::GuestLocal<rex::be<uint32_t>> cache[2];
  MediaMovieGetStreamMark(movie, channel, cache[0].address(), cache[1].address());
  uint32_t boundary = *cache[0];
  if (MediaMovieVideoBoundaryValid(pair.address(), unit_class, boundary) != 0) {
    const uint32_t end = DataEnd(view);
    // The second mark word holds the data end of the last search. An unchanged end means no new
    // bytes to search, so the unit stays incomplete and the room is checked.
    if (end == static_cast<uint32_t>(*cache[1])) {
      MediaMovieVideoCheckRoom(movie);
      return 0;
    }
    rex::GuestLocal<rex::be<uint32_t>> last_class;
    // The last boundary is taken, so the length may span several pictures: with pictures at
    // offsets 0, 4000 and 9000 it is 9000.
    boundary = MediaChunkFindLastStartCode(pair.address(), kMovieVideoBoundaryMask, last_class.address());
    MediaMovieSetStreamMark(movie, channel, boundary, end);
  }
  uint8_t c = 0;
  // ClassAt must run before the tests after it, as it fills c.
  const bool complete = boundary != 0 && ClassAt(view, boundary, &c) &&
                        (!NeedsEarlierBoundary(unit_class, c) || EarlierBoundaryPresent(pair.address(), c, boundary));
  if (!complete) {
    MediaMovieVideoCheckRoom(movie);
    return 0;
  }
  // A boundary at the read position itself gives length 0, which the dispatcher takes as incomplete.
  rex::Store<int32_t>(out_length, MediaChunkOffsetOf(pair.address(), boundary));
  return 0;
}

void MediaMovieVideoGetReadChunk(uint32_t movie, uint32_t out) {
  rex::GuestLocal<MovieChunkView> pair;
  const uint32_t status = MediaMovieSlotChunks1(movie, MediaMovieVideoSideOf(movie).video_channel, pair.address());
  // The length leaves out the second piece, so it can be less than the data waiting.
  rex::Store<uint32_t>(out, status == 0 ? static_cast<uint32_t>(pair->first_address) : 0);
  rex::Store<int32_t>(out + 4, status == 0 ? static_cast<int32_t>(pair->first_length) : 0);
}

int32_t MediaMovieVideoSkipToBoundary(uint32_t movie, int32_t mask) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  rex::GuestLocal<MovieChunkView> pair;
  if (MediaMovieSlotChunks1(movie, side.video_channel, pair.address()) != 0 || pair->first_length == 0) return 0;
  const MovieChunkView& view = *pair;
  rex::GuestLocal<rex::be<uint32_t>> found_class;
  const uint32_t found = MediaChunkFindFirstStartCode(pair.address(), mask, found_class.address());
  const int32_t count =
      found != 0 ? MediaChunkOffsetOf(pair.address(), found) : std::max(view.first_length + view.second_length - 3, 0);
  bool junk = false;
  // Zero bytes ahead of a start code are ordinary stuffing, so the skipped bytes count as junk
  // when one of the first three is not zero. They must be read before the release below;
  // bytes_used grows in either case.
  for (int32_t i = 0; i < std::min(count, 3); ++i) junk = junk || ByteAt(view, i) != 0;
  if (junk) side.bytes_junk = side.bytes_junk + static_cast<uint64_t>(count);
  MediaMovieVideoConsume(movie, count);
  side.bytes_used = side.bytes_used + static_cast<uint64_t>(count);
  return count;
}

void MediaMovieVideoConsume(uint32_t movie, int32_t count) {
  MediaMovieSlotMove1(movie, MediaMovieVideoSideOf(movie).video_channel, count);
}

REX_FUNC(MediaChunkFindFirstStartCode);
REX_FUNC(MediaChunkFindLastStartCode);
REX_FUNC(MediaChunkOffsetOf);
REX_FUNC(MediaMovieVideoBoundaryValid);
REX_FUNC(MediaMovieVideoFindUnit);
REX_FUNC(MediaMovieVideoCheckRoom);
REX_FUNC(MediaMovieVideoGetReadChunk);
REX_FUNC(MediaMovieVideoSkipToBoundary);
REX_FUNC(MediaMovieVideoConsume);
