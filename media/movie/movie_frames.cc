/*
 * Moves the frame records of a movie handle through their life: claimed while free, marked ready
 * by the decoding side, picked by lowest order key, handed out and released. Record i and picture
 * slot i belong together, so a frame, its slot and its payload can be found from one another by
 * index. Claiming, counting and choosing take the stream lock themselves, as does
 * MediaMovieReleaseFrameLocked; the other functions do not take it directly. A frame is handed
 * back by its display number in numbering mode 2 and by its payload address otherwise.
 */
#include "media/movie/movie_frames.h"

#include <algorithm>

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_timing.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The kept states track a second use of a frame besides showing it. From 4, releasing the shown
// use gives 3 and releasing the kept use gives 2; the other release then leads to 0, so the record
// is free only after both, in either order.
enum FramesState : int32_t {
  kFrameFree = 0,
  kFrameDecoding = 1,
  kFrameReady = 2,
  kFrameShownKept = 3,
  kFrameReadyKept = 4
};
constexpr int32_t kFramesSpareBuffers = 3;

MovieHandle& FramesHandle(uint32_t handle) { return *rex::GuestPtr<MovieHandle>(handle); }
MovieFrameRecord* FrameAt(uint32_t frame) { return frame != 0 ? rex::GuestPtr<MovieFrameRecord>(frame) : nullptr; }
int32_t FramesInUse(const MovieHandle& movie) {
  // The clamp keeps loops inside the 16 records even if the handle's count is negative or too
  // large.
  return std::clamp<int32_t>(movie.frames_in_use, 0, kMovieFrameRecordCount);
}
bool FrameReady(const MovieFrameRecord& frame) { return frame.state == kFrameReady || frame.state == kFrameReadyKept; }
// Only numbering mode 2 gives a frame its number when it is handed out, so in other modes the
// frame still counts as waiting until its release.
bool FrameWaiting(const MovieFrameRecord& frame) { return FrameReady(frame) && frame.display_number == -1; }
// The index of a frame record of the handle, or -1.
int32_t FrameIndex(const MovieHandle& movie, uint32_t frame) {
  const uint32_t first = rex::GuestAddressOf(&movie.frames[0]);
  // The lower bound is tested first because the unsigned subtraction would wrap. With records of
  // 280 bytes, an offset of 560 gives index 2, while 300 points inside a record and gives -1.
  if (frame < first || (frame - first) % sizeof(MovieFrameRecord) != 0) return -1;
  const uint32_t index = (frame - first) / sizeof(MovieFrameRecord);
  return index < static_cast<uint32_t>(kMovieFrameRecordCount) ? static_cast<int32_t>(index) : -1;
}

// Holds the stream lock for one scope.
class FramesStreamLock {
 public:
  FramesStreamLock() { MediaMovieStreamLock(); }
  // Unlocking in the destructor covers the early returns of the functions that use this guard.
  ~FramesStreamLock() { MediaMovieStreamUnlock(); }
  // A copied guard would unlock a second time, so copying is ruled out.
  FramesStreamLock(const FramesStreamLock&) = delete;
  FramesStreamLock& operator=(const FramesStreamLock&) = delete;
};

}  // namespace

// Compares the payload address with all 16 slots, whatever frames_in_use says, and reads nothing
// through it. An address that is not exactly a payload start of this handle gives 0.
uint32_t MediaMovieFrameOfSlot(uint32_t handle, uint32_t payload) {
  MovieHandle& movie = FramesHandle(handle);
  for (int32_t index = 0; index < kMoviePictureSlotCount; ++index) {
    if (rex::GuestAddressOf(&movie.picture_slots[index].payload[0]) == payload) {
      return rex::GuestAddressOf(&movie.frames[index]);
    }
  }
  return 0;
}

// Searches all 16 records and returns the first match. Since -1 marks frames not yet shown, asking
// for -1 finds one of those.
uint32_t MediaMovieFrameByNumber(uint32_t handle, int32_t number) {
  MovieHandle& movie = FramesHandle(handle);
  for (auto& frame : movie.frames) {
    if (frame.display_number == number) return rex::GuestAddressOf(&frame);
  }
  return 0;
}

uint32_t MediaMovieSlotOfFrame(uint32_t handle, uint32_t frame) {
  MovieHandle& movie = FramesHandle(handle);
  const int32_t index = FrameIndex(movie, frame);
  // A record beyond frames_in_use gets no slot, even though it lies inside the array.
  return index >= 0 && index < FramesInUse(movie) ? rex::GuestAddressOf(&movie.picture_slots[index]) : 0;
}

// Pure arithmetic without a check: the payload at handle offset 6008 gives the slot at 6000. The
// result may be read only once the payload is known to belong to a slot.
uint32_t MediaMovieSlotOfPayload(uint32_t payload) { return payload - offsetof(MoviePictureSlot, payload); }

uint32_t MediaMovieSlotTake(uint32_t handle, uint32_t frame) {
  MovieHandle& movie = FramesHandle(handle);
  // The index is used unchecked, so the frame must be a record of this handle; for another address
  // FrameIndex returns -1.
  MoviePictureSlot& slot = movie.picture_slots[FrameIndex(movie, frame)];
  slot.in_use = 1;
  // MediaMovieFindHandedFrame compares against this when frames are returned by payload.
  movie.last_handed_out = frame;
  return rex::GuestAddressOf(&slot.payload[0]);
}

void MediaMovieFrameSetFree(uint32_t frame) {
  if (MovieFrameRecord* record = FrameAt(frame)) record->state = kFrameFree;
}
void MediaMovieFrameSetDecoded(uint32_t frame) {
  if (MovieFrameRecord* record = FrameAt(frame)) record->state = kFrameReady;
}
void MediaMovieFrameSetDecodedKept(uint32_t frame) {
  if (MovieFrameRecord* record = FrameAt(frame)) record->state = kFrameReadyKept;
}
void MediaMovieFrameReleaseShown(uint32_t frame) {
  if (MovieFrameRecord* record = FrameAt(frame)) {
    // Resetting the number lets the record count as waiting again after its next decoding; while
    // it is free or in state 3, FrameReady keeps it out.
    record->display_number = -1;
    record->state = record->state == kFrameReadyKept ? kFrameShownKept : kFrameFree;
  }
}
void MediaMovieFrameReleaseKept(uint32_t frame) {
  if (MovieFrameRecord* record = FrameAt(frame)) {
    record->state = record->state == kFrameReadyKept ? kFrameReady : kFrameFree;
  }
}

void MediaMovieSetStreamEnd(uint32_t handle) { FramesHandle(handle).end_of_stream = 1; }
int32_t MediaMovieGetStreamEnd(uint32_t handle) { return FramesHandle(handle).end_of_stream; }

// Marks only frames that are ready now; one still decoding is skipped and stays subject to the
// hold-back in MediaMovieNextFrame.
void MediaMovieMarkFramesFinal(uint32_t handle) {
  MovieHandle& movie = FramesHandle(handle);
  for (int32_t index = 0; index < FramesInUse(movie); ++index) {
    if (FrameReady(movie.frames[index])) movie.frames[index].final = 1;
  }
}

uint32_t MediaMovieFrameClaim(uint32_t handle) {
  FramesStreamLock lock;
  MovieHandle& movie = FramesHandle(handle);
  for (int32_t index = 0; index < FramesInUse(movie); ++index) {
    MovieFrameRecord& frame = movie.frames[index];
    // Test and change happen under one lock, so two claimers cannot get the same record. A busy
    // record is passed over even when its state is free.
    if (frame.state == kFrameFree && frame.busy == 0) {
      frame.state = kFrameDecoding;
      return rex::GuestAddressOf(&frame);
    }
  }
  return 0;
}

int32_t MediaMovieCountWaitingFrames(uint32_t handle) {
  FramesStreamLock lock;
  const MovieHandle& movie = FramesHandle(handle);
  int32_t waiting = 0;
  for (int32_t index = 0; index < FramesInUse(movie); ++index) {
    if (FrameWaiting(movie.frames[index])) ++waiting;
  }
  // 0 means nothing is ready at the moment, -1 that the stream has also ended; frames still
  // decoding are not counted.
  return movie.end_of_stream == 1 && waiting == 0 ? -1 : waiting;
}

// Tells whether b comes before a. The first differing key decides: a = {2, 5, 0, 0} and b = {2, 4,
// 9, 9} tie on 2, then 4 < 5 gives 1. Equal keys give 0, so the search in MediaMovieNextFrame
// keeps the record with the lower index. Only a may be null.
uint32_t MediaMovieFrameIsEarlier(uint32_t a, uint32_t b) {
  if (a == 0) return 1;
  const MovieFrameRecord& first = *FrameAt(a);
  const MovieFrameRecord& second = *FrameAt(b);
  const int32_t keys_a[] = {first.order_key_a, first.order_key_b, first.order_key_c, first.order_key_d};
  const int32_t keys_b[] = {second.order_key_a, second.order_key_b, second.order_key_c, second.order_key_d};
  for (int index = 0; index < 4; ++index) {
    if (keys_b[index] != keys_a[index]) return keys_b[index] < keys_a[index] ? 1 : 0;
  }
  return 0;
}

uint32_t MediaMovieNextFrame(uint32_t handle) {
  FramesStreamLock lock;
  MovieHandle& movie = FramesHandle(handle);
  uint32_t best = 0;
  int32_t candidates = 0;
  for (int32_t index = 0; index < FramesInUse(movie); ++index) {
    if (!FrameWaiting(movie.frames[index])) continue;
    ++candidates;
    const uint32_t candidate = rex::GuestAddressOf(&movie.frames[index]);
    if (MediaMovieFrameIsEarlier(best, candidate) != 0) best = candidate;
  }
  // A lone candidate may still be preceded by a frame not yet decoded, so it waits unless one of
  // the exceptions applies. Testing for exactly one candidate before reading final guarantees that
  // best is not null.
  if (MediaMovieTestFlagWord(handle) == 0 && candidates == 1 && movie.end_of_stream == 0 && FrameAt(best)->final == 0) {
    return 0;
  }
  return best;
}

int32_t MediaMovieNextDisplayNumber(uint32_t handle) {
  MovieHandle& movie = FramesHandle(handle);
  const int32_t number = movie.next_display_number;
  // The counter restarts at 0 after 0x7FFFFFFF, which avoids signed overflow, and after values
  // below -1. The old value is returned as it stands: 5 returns 5 and stores 6.
  movie.next_display_number = number == 0x7FFFFFFF || number < -1 ? 0 : number + 1;
  return number;
}

// A result of 0 means no error, not that a frame was found; the caller has to look at
// *payload_out.
uint32_t MediaMovieTakeFrame(uint32_t handle, uint32_t payload_out, uint32_t number_out, uint32_t fill) {
  // Cleared first, so the early returns leave no stale payload address behind.
  rex::Store<uint32_t>(payload_out, 0);
  const uint32_t frame = MediaMovieNextFrame(handle);
  if (frame == 0) return 0;
  // A frame without its stamps is refused before anything of it is handed out.
  if (FrameAt(frame)->stamp_a == -1 || FrameAt(frame)->stamp_b == -1) {
    return MediaMovieError(handle, kMovieFrameWithoutStamp);
  }
  MovieHandle& movie = FramesHandle(handle);
  const uint32_t payload = MediaMovieSlotTake(handle, frame);
  rex::Store<uint32_t>(payload_out, payload);
  // The fill function has to write the picture's time into the payload, because the ticks and rate
  // are read back from it right after.
  rex::GuestCall(fill, handle, payload);
  movie.last_presented_ticks = rex::Load<int32_t>(payload + kMoviePayloadTicks);
  movie.last_presented_rate = rex::Load<int32_t>(payload + kMoviePayloadRate);
  // The pacing is asked only if the presentation check agrees. On refusal the frame gets no
  // display number, so it stays waiting and a later call can choose it again.
  if (MediaMoviePresentCheckRecord(handle, payload) == 0 || MediaMoviePaceAllow(handle) == 0) {
    rex::Store<uint32_t>(payload_out, 0);
    return 0;
  }
  // In other modes *number_out is left untouched.
  if (movie.numbering_mode == kMovieNumberingByDisplay) {
    const int32_t number = MediaMovieNextDisplayNumber(handle);
    FrameAt(frame)->display_number = number;
    rex::Store<int32_t>(number_out, number);
  }
  return 0;
}

uint32_t MediaMovieFindHandedFrame(uint32_t handle, uint32_t payload, uint32_t number_in, uint32_t frame_out,
                                   uint32_t slot_out) {
  const MovieHandle& movie = FramesHandle(handle);
  // In this mode the payload argument is ignored and the number alone identifies the frame.
  if (movie.numbering_mode == kMovieNumberingByDisplay) {
    const uint32_t frame = MediaMovieFrameByNumber(handle, rex::Load<int32_t>(number_in));
    rex::Store<uint32_t>(frame_out, frame);
    if (frame == 0) return MediaMovieError(handle, kMovieFrameNumberUnknown);
    rex::Store<uint32_t>(slot_out, MediaMovieSlotOfFrame(handle, frame));
    return 0;
  }
  const uint32_t slot = MediaMovieSlotOfPayload(payload);
  rex::Store<uint32_t>(slot_out, slot);
  // The payload must be one of this handle's slots before its word is read.
  const uint32_t frame = MediaMovieFrameOfSlot(handle, payload);
  // The test for 0 comes first, so in_use is read only through a slot of this handle.
  if (frame == 0 || rex::GuestPtr<MoviePictureSlot>(slot)->in_use != 1) {
    return MediaMovieError(handle, kMovieFrameNotHandedOut);
  }
  rex::Store<uint32_t>(frame_out, frame);
  // By payload, only the most recently handed out frame is accepted; by number, frames may come
  // back in any order. Both outputs are already written when this error is returned.
  if (frame != movie.last_handed_out) return MediaMovieError(handle, kMovieFrameNotLastHanded);
  return 0;
}

uint32_t MediaMovieReleaseFrame(uint32_t handle, uint32_t payload, uint32_t number_in) {
  // Two words in guest memory, because the search writes its results through guest addresses: the
  // frame at +0, the slot at +4.
  rex::GuestLocal<rex::be<uint32_t>[2]> found;
  const uint32_t frame_out = found.address();
  const uint32_t slot_out = found.address() + 4;
  rex::Store<uint32_t>(frame_out, 0);
  rex::Store<uint32_t>(slot_out, 0);
  const uint32_t result = MediaMovieFindHandedFrame(handle, payload, number_in, frame_out, slot_out);
  // A failed search ends here, before the slot or the frame is changed.
  if (result != 0) return result;
  // The slot can be 0 on success when the frame's index lies beyond frames_in_use; the frame is
  // released all the same.
  if (const uint32_t slot = rex::Load<uint32_t>(slot_out); slot != 0) rex::GuestPtr<MoviePictureSlot>(slot)->in_use = 0;
  MediaMovieFrameReleaseShown(rex::Load<uint32_t>(frame_out));
  return 0;
}

// For callers that do not hold the stream lock; MediaMovieReleaseFrame leaves locking to its
// caller.
uint32_t MediaMovieReleaseFrameLocked(uint32_t handle, uint32_t payload, uint32_t number_in) {
  FramesStreamLock lock;
  return MediaMovieReleaseFrame(handle, payload, number_in);
}

int32_t MediaMovieCheckPictureSize(uint32_t handle, int32_t width, int32_t height) {
  const MovieHandle& movie = FramesHandle(handle);
  // Without a layout any size passes this test. With a 640 by 480 layout, 640 by 368 gives -1 and
  // the callback is not asked.
  if (movie.layout_width > 0 && (movie.layout_width != width || movie.layout_height != height)) return -1;
  if (const uint32_t callback = movie.size_callback; callback != 0) {
    if (rex::GuestCall<uint32_t>(callback, static_cast<uint32_t>(movie.size_user), width, height) != 0) return -1;
  }
  return 0;
}

uint32_t MediaMovieSetBufferArea(uint32_t handle, uint32_t base, int32_t count, int32_t size) {
  MovieHandle& movie = FramesHandle(handle);
  MovieBufferArea& area = movie.buffer_area;
  // A zero in any of the three values means removing the area, which counts as success.
  if (base == 0 || count == 0 || size == 0) {
    MediaMovieClearBufferArea(rex::GuestAddressOf(&area));
    return 0;
  }
  // With a buffer_count of 4, at least 7 buffers are needed. The sum is formed in 64 bits so it
  // cannot overflow, and a refusal leaves the previous area in place.
  if (static_cast<int64_t>(count) < static_cast<int64_t>(movie.buffer_count) + kFramesSpareBuffers) {
    return MediaMovieError(handle, kMovieFewBuffers);
  }
  area.base = base;
  area.count = count;
  area.size = size;
  // The table holds 17 entries, while area.count keeps the full number. With base 0x1000 and size
  // 0x200, entry 2 gets 0x1400; entries past a smaller count keep their old contents.
  const int32_t entries = std::min(count, kMovieBufferEntryCount);
  for (int32_t index = 0; index < entries; ++index) {
    area.entries[index].address = base + static_cast<uint32_t>(index) * static_cast<uint32_t>(size);
    area.entries[index].flag = 0;
  }
  return 0;
}

// Applies the shared published area to this handle under the same rules, so a published zero
// clears the handle's area and too few buffers are reported on the handle.
uint32_t MediaMovieApplyBufferArea(uint32_t handle) {
  const MovieBufferAreaPublished& published = *gMovieBufferArea;
  return MediaMovieSetBufferArea(handle, published.base, static_cast<int32_t>(static_cast<uint32_t>(published.count)),
                                 static_cast<int32_t>(static_cast<uint32_t>(published.size)));
}

REX_FUNC(MediaMovieFrameOfSlot);
REX_FUNC(MediaMovieFrameByNumber);
REX_FUNC(MediaMovieSlotOfFrame);
REX_FUNC(MediaMovieSlotOfPayload);
REX_FUNC(MediaMovieSlotTake);
REX_FUNC(MediaMovieFrameSetFree);
REX_FUNC(MediaMovieFrameSetDecoded);
REX_FUNC(MediaMovieFrameSetDecodedKept);
REX_FUNC(MediaMovieFrameReleaseShown);
REX_FUNC(MediaMovieFrameReleaseKept);
REX_FUNC(MediaMovieSetStreamEnd);
REX_FUNC(MediaMovieGetStreamEnd);
REX_FUNC(MediaMovieMarkFramesFinal);
REX_FUNC(MediaMovieFrameClaim);
REX_FUNC(MediaMovieCountWaitingFrames);
REX_FUNC(MediaMovieFrameIsEarlier);
REX_FUNC(MediaMovieNextFrame);
REX_FUNC(MediaMovieNextDisplayNumber);
REX_FUNC(MediaMovieTakeFrame);
REX_FUNC(MediaMovieFindHandedFrame);
REX_FUNC(MediaMovieReleaseFrame);
REX_FUNC(MediaMovieReleaseFrameLocked);
REX_FUNC(MediaMovieCheckPictureSize);
REX_FUNC(MediaMovieSetBufferArea);
REX_FUNC(MediaMovieApplyBufferArea);
