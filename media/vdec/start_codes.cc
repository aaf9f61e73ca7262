/*
 * Finds MPEG-1 video start codes, both in plain memory ranges and in a decoder's stream buffer.
 * The searches test the three-byte prefix and then look the fourth byte up in the class table,
 * where the caller's mask picks the codes wanted. The stream functions take a run from the data
 * lane, add the consumed head to the free lane and return the rest, so a taken run must be given
 * back on each path. Two further functions move bytes between the sides of a buffer.
 */
#include "media/vdec/start_codes.h"

#include <cstring>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/media_chunk.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

bool MediaMpegHasStartPrefix(uint32_t address) {
  const auto* bytes = rex::GuestPtr<uint8_t>(address);
  return ((uint32_t{bytes[0]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[2]) == kMpegStartPrefix;
}

uint32_t MediaMpegStartCodeClass(uint32_t address) {
  if (!MediaMpegHasStartPrefix(address)) return 0;
  return kMpegStartCodeClass[rex::Load<uint8_t>(address + 3)];
}

uint32_t MediaMpegFindStartCode(uint32_t address, int32_t length, int32_t mask) {
  if (length <= 0) return 0;
  const auto* bytes = rex::GuestPtr<uint8_t>(address);
  // The last three bytes read; no start code can be assembled from bytes before the range.
  uint32_t window = 0xFFFFFF00;
  for (int32_t index = 0; index < length; ++index) {
    const uint8_t code = bytes[index];
    // The window keeps the last three bytes in bits 8-31 with the low byte clear. After 00 00 01
    // it is 0x00000100, so with B3 at index 3 the match is reported at index 0. Codes of class 0
    // fail the test under any mask.
    if (window == kMpegStartPrefix << 8 && (kMpegStartCodeClass[code] & static_cast<uint32_t>(mask)) != 0) {
      return address + static_cast<uint32_t>(index) - 3;
    }
    window = (window | code) << 8;
  }
  return 0;
}

uint32_t MediaMpegFindStartCodeBackward(uint32_t end, int32_t length, int32_t mask) {
  if (length < 4) return 0;
  const uint32_t first = end - static_cast<uint32_t>(length);
  const auto* bytes = rex::GuestPtr<uint8_t>(first);
  // A start code's 0x01 byte lies at index 2 to length - 2; the search steps back from one 0x01 to the next.
  size_t unsearched = static_cast<size_t>(length) - 3;
  while (unsearched > 0) {
    // The range starts at index 2, so the two bytes before a hit are readable, and it ends one
    // byte short of the end, so the code byte after it is too. With a length of 4, index 2 alone
    // is examined.
    const auto* one = static_cast<const uint8_t*>(memrchr(bytes + 2, 1, unsearched));
    if (one == nullptr) return 0;
    const auto index = static_cast<size_t>(one - bytes);
    if (one[-1] == 0 && one[-2] == 0 && (kMpegStartCodeClass[one[1]] & static_cast<uint32_t>(mask)) != 0) {
      return first + static_cast<uint32_t>(index) - 2;
    }
    // Leaves the bytes from index 2 up to just before the rejected 0x01; a hit at index 2 leaves
    // none and ends the loop.
    unsearched = index - 2;
  }
  return 0;
}

void MediaMpegBuildStartCodeClasses(uint32_t buffer) {
  auto* classes = rex::GuestPtr<uint8_t>(buffer);
  for (uint32_t code = 0; code < kMpegStartCodeClass.size(); ++code) classes[code] = MpegStartCodeClassOf(code);
}

int32_t MediaMpegCheckStartCodeClasses() {
  rex::GuestStackAllocation built(static_cast<uint32_t>(kMpegStartCodeClass.size()));
  MediaMpegBuildStartCodeClasses(built.address());
  const auto* classes = rex::GuestPtr<uint8_t>(built.address());
  for (uint32_t code = 0; code < kMpegStartCodeClass.size(); ++code) {
    if (classes[code] != kMpegStartCodeClass[code]) return -1;
  }
  return 0;
}

uint32_t MediaVdecPeekStartCodeClass(uint32_t input, uint32_t chunk) {
  media::BufferTake(input, kMediaLaneData, media::kWholeSide, chunk);
  // Returning the run unsplit leaves the input unchanged; the chunk still describes the bytes,
  // which are read below.
  media::BufferReturn(input, kMediaLaneData, chunk);
  const auto& run = *rex::GuestPtr<MediaChunk>(chunk);
  return run.length >= 4 ? MediaMpegStartCodeClass(run.data) : 0;
}

namespace {

// The walk of MediaVdecNextStartCode: the class of the start code found and
// its value (0x100 | code byte), or 0 and 0.
struct StartCodeFound {
  uint32_t code_class = 0;
  uint32_t value = 0;
};

// Each pass that finds nothing consumes at least one byte, since the run has four or more and
// three are kept, and then takes the run again. 100 bytes without a start code free 97. A start
// code already at the front gives an empty head and stays there, so a second call finds the same
// one until its handler consumes it.
StartCodeFound WalkToStartCode(uint32_t input) {
  rex::GuestLocal<MediaChunk> run;
  rex::GuestLocal<MediaChunk> head;
  rex::GuestLocal<MediaChunk> rest;
  for (;;) {
    media::BufferTake(input, kMediaLaneData, media::kWholeSide, run.address());
    const int32_t length = run->length;
    if (length < 4) {
      media::BufferReturn(input, kMediaLaneData, run.address());
      return {};
    }
    const uint32_t found = MediaMpegFindStartCode(run->data, length, -1);
    // Without a start code the last three bytes stay: they may begin one whose rest has not arrived.
    const int32_t keep_from = found != 0 ? static_cast<int32_t>(found - run->data) : length - 3;
    StartCodeFound result;
    if (found != 0) {
      result.code_class = MediaMpegStartCodeClass(found);
      result.value = 0x100 | rex::Load<uint8_t>(found + 3);
    }
    MediaChunkSplit(run.address(), keep_from, head.address(), rest.address());
    if (head->length > 0) media::BufferAdd(input, kMediaLaneFree, head.address());
    media::BufferReturn(input, kMediaLaneData, rest.address());
    if (found != 0) return result;
  }
}

}  // namespace

// The chunk must hold a run taken from the input's data lane. With 0 bytes nothing is freed and
// the whole run goes back.
void MediaVdecConsumeRun(uint32_t input, uint32_t chunk, uint32_t bytes) {
  rex::GuestLocal<MediaChunk> head;
  rex::GuestLocal<MediaChunk> rest;
  MediaChunkSplit(chunk, static_cast<int32_t>(bytes), head.address(), rest.address());
  if (head->length > 0) media::BufferAdd(input, kMediaLaneFree, head.address());
  media::BufferReturn(input, kMediaLaneData, rest.address());
}

uint32_t MediaVdecNextStartCode(uint32_t input) { return WalkToStartCode(input).code_class; }

uint32_t MediaVdecNextStartCodeValue(uint32_t input, uint32_t value) {
  const StartCodeFound found = WalkToStartCode(input);
  rex::Store<uint32_t>(value, found.value);
  return found.code_class;
}

// Side 0 moves to side 1, and any other side to 0. A negative run length is reported as 0.
int32_t MediaSbufTransfer(uint32_t handle, int32_t side, int32_t n) {
  rex::GuestLocal<MediaChunk> run;
  media::BufferTake(handle, side, n, run.address());
  media::BufferAdd(handle, side == 0 ? 1 : 0, run.address());
  const int32_t moved = run->length;
  return moved > 0 ? moved : 0;
}

// For n = 100 with 60 bytes before the wrap, the first move gives 60 and the second asks for the
// other 40. The result may still be below n when the side holds less.
int32_t MediaSbufTransferBytes(uint32_t handle, int32_t side, int32_t n) {
  const int32_t first = MediaSbufTransfer(handle, side, n);
  if (first >= n) return first;
  return first + MediaSbufTransfer(handle, side, n - first);
}

REX_FUNC(MediaMpegStartCodeClass);
REX_FUNC(MediaMpegFindStartCode);
REX_FUNC(MediaMpegFindStartCodeBackward);
REX_FUNC(MediaMpegBuildStartCodeClasses);
REX_FUNC(MediaMpegCheckStartCodeClasses);
REX_FUNC(MediaVdecPeekStartCodeClass);
REX_FUNC(MediaVdecConsumeRun);
REX_FUNC(MediaVdecNextStartCode);
REX_FUNC(MediaVdecNextStartCodeValue);
REX_FUNC(MediaSbufTransfer);
REX_FUNC(MediaSbufTransferBytes);
