/*
 * Reads and writes the fields of a movie handle and calls the guest functions that hang from it.
 * Small helpers turn a handle with a slot or set number into a reference, and the accessors work
 * straight on it without a range check. Stream marks and the computed position are read here under
 * the stream lock. A level goes either through the linked handle to the operations of set 7, or
 * through an audio sub-player to its interface; an empty table or entry on either way ends the
 * call quietly.
 */
#include "media/movie/movie_slots.h"

#include <cstring>

#include "media/buffer/buffer_calls.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MovieAudioKindTable, gMovieAudioKinds);
REX_GLOBAL(rex::be<int32_t>, gMovieLayerMode);

namespace {

constexpr int32_t kSlotsParamSecondOutput = 5;  // needs handler set 2
constexpr int32_t kSlotsParamThirdOutput = 6;   // needs handler set 3
constexpr int32_t kSlotsLevelSet = 7;
constexpr uint32_t kSlotsLevelEntry = 3;
constexpr int32_t kSlotsRunState = 4;
constexpr int32_t kSlotsOtherActiveState = 6;
// The largest int32_t serves both as the answer for a slot without a position and as the cap for a
// sum that would not fit.
constexpr int32_t kSlotsNoPosition = 0x7FFFFFFF;

MovieHandle& HandleOf(uint32_t handle) { return *rex::GuestPtr<MovieHandle>(handle); }
MovieStreamSlot& SlotOf(uint32_t handle, int32_t slot) { return HandleOf(handle).stream_slots[slot]; }
MovieHandlerSet& SetOf(uint32_t handle, int32_t set) { return HandleOf(handle).handler_sets[set]; }
// The blocks of a slot lie one after another from kMovieStreamBlockOffset, so block 2 starts two
// block sizes past it.
uint8_t* BlockOf(uint32_t handle, int32_t slot, int32_t block) {
  return reinterpret_cast<uint8_t*>(&SlotOf(handle, slot)) + kMovieStreamBlockOffset + kMovieStreamBlockSize * block;
}

}  // namespace

int32_t MediaMovieGetParam(uint32_t handle, int32_t number) { return HandleOf(handle).params[number]; }

// A refused value is dropped: the old one stays and the caller is not told.
void MediaMovieSetParam(uint32_t handle, int32_t number, int32_t value) {
  if (MediaMovieParamAllowed(handle, number, value) != 0) HandleOf(handle).params[number] = value;
}

uint32_t MediaMovieParamAllowed(uint32_t handle, int32_t number, int32_t value) {
  // Turning an output on is the one case that is tested. Parameter 5 can take 0 or 2 while set 2
  // has no table, but not 1. The test is made at the time of the write, so a table that goes away
  // later does not reset the parameter.
  if (value != 1) return 1;
  if (number == kSlotsParamSecondOutput) return MediaMovieHasHandlerSet(handle, 2);
  if (number == kSlotsParamThirdOutput) return MediaMovieHasHandlerSet(handle, 3);
  return 1;
}

uint32_t MediaMovieTestParam49(uint32_t handle) { return HandleOf(handle).params[49] != 0 ? 1 : 0; }
uint32_t MediaMovieTestParam49Or56(uint32_t handle) {
  return HandleOf(handle).params[49] != 0 || HandleOf(handle).params[56] != 0 ? 1 : 0;
}
uint32_t MediaMovieTestParam49Or57(uint32_t handle) {
  return HandleOf(handle).params[49] != 0 || HandleOf(handle).params[57] != 0 ? 1 : 0;
}

void MediaMovieSetHandler(uint32_t handle, uint32_t function, int32_t number) {
  HandleOf(handle).sync.handlers[number] = function;
}

// The slot gets its own copy, so the source may change afterwards; it must hold a full
// kMovieStreamBlockSize bytes and must not overlap the slot's block, since memcpy is used.
void MediaMovieSetStreamBlock(uint32_t handle, int32_t slot, int32_t block, uint32_t source) {
  std::memcpy(BlockOf(handle, slot, block), rex::GuestPtr<uint8_t>(source), kMovieStreamBlockSize);
}

void MediaMovieGetStreamBlock(uint32_t handle, int32_t slot, int32_t block, uint32_t destination) {
  std::memcpy(rex::GuestPtr<uint8_t>(destination), BlockOf(handle, slot, block), kMovieStreamBlockSize);
}

uint32_t MediaMovieGetStreamAreaSize(uint32_t handle, int32_t slot) { return SlotOf(handle, slot).area_size; }

void MediaMovieGetStreamMark(uint32_t handle, int32_t slot, uint32_t out_address, uint32_t out_word) {
  // MediaMovieSetStreamMark writes the pair under this same lock, so an address is not read
  // together with the word of a different call.
  MediaMovieStreamLock();
  rex::Store<uint32_t>(out_address, SlotOf(handle, slot).mark_address);
  rex::Store<uint32_t>(out_word, SlotOf(handle, slot).mark_word);
  MediaMovieStreamUnlock();
}

void MediaMovieSetStreamMark(uint32_t handle, int32_t slot, uint32_t address, uint32_t word) {
  MediaMovieStreamLock();
  SlotOf(handle, slot).mark_address = address;
  SlotOf(handle, slot).mark_word = word;
  MediaMovieStreamUnlock();
}

int32_t MediaMovieGetStreamBase(uint32_t handle, int32_t slot) { return SlotOf(handle, slot).position_base; }

void MediaMovieAdvanceStreamBase(uint32_t handle, int32_t slot, int32_t n) {
  MovieStreamSlot& record = SlotOf(handle, slot);
  if (record.position_base >= 0) {
    // The sum is formed in uint32_t because unsigned wrapping is defined, while signed overflow is
    // not.
    record.position_base = static_cast<int32_t>(static_cast<uint32_t>(record.position_base) + static_cast<uint32_t>(n));
  }
}

// A positive position is returned as it stands and a negative one becomes kSlotsNoPosition. At 0
// the result is rebuilt from the base, which counts the bytes already taken, plus those still
// unread: a base of 1000 with 24 unread bytes gives 1024. With position and base both 0 the result
// is 0.
int32_t MediaMovieGetStreamPosition(uint32_t handle, int32_t slot) {
  MediaMovieStreamLock();
  const MovieStreamSlot& record = SlotOf(handle, slot);
  const int32_t position = record.position;
  const int32_t base = record.position_base;
  int32_t result = 0;
  if (position > 0) {
    result = position;
  } else if (position < 0) {
    result = kSlotsNoPosition;
  } else if (base != 0) {
    const uint32_t reader = record.reader;
    // A slot without a reader counts as having nothing unread, which leaves the base alone as the
    // sum.
    const int64_t unread = reader != 0 ? media::BufferBytes(reader, kMediaLaneData) : 0;
    // The addition is done in 64 bits so that it cannot wrap before the range test: 0x7FFFFFF0
    // plus 32 is too large and comes out as kSlotsNoPosition.
    const int64_t sum = base + unread;
    result = sum < 0 || sum > kSlotsNoPosition ? kSlotsNoPosition : static_cast<int32_t>(sum);
  }
  // Every branch falls through to this unlock; a return placed higher up would leave the lock
  // held.
  MediaMovieStreamUnlock();
  return result;
}

uint32_t MediaMovieGetStreamReader(uint32_t handle, int32_t slot, uint32_t out) {
  // Zero is stored first, so the output has a defined value on the error path too. For an open
  // slot the reader is stored as found, so 0 can also come with a successful return.
  rex::Store<uint32_t>(out, 0);
  const MovieStreamSlot& record = SlotOf(handle, slot);
  if (record.open == 0) return MediaMovieError(handle, kMovieSlotNotOpen);
  rex::Store<uint32_t>(out, record.reader);
  return 0;
}

// The handler runs just for a slot that is not open. A result of 0 is ambiguous: the slot may be
// open, the table or entry may be empty, or the handler itself may have returned 0.
uint32_t MediaMovieStreamHandler11(uint32_t handle, int32_t slot, uint32_t a, uint32_t b) {
  const MovieStreamSlot& record = SlotOf(handle, slot);
  if (record.open != 0) return 0;
  return MediaMovieCallHandler(handle, record.handler_set, kMovieSetCallHandler11, a, b);
}

uint32_t MediaMovieStreamHandler12(uint32_t handle, int32_t slot, uint32_t a, uint32_t b) {
  const MovieStreamSlot& record = SlotOf(handle, slot);
  uint32_t result = 0;
  if (record.open == 0) result = MediaMovieCallHandler(handle, record.handler_set, kMovieSetCallHandler12, a, b);
  // Activity is set even when the slot was open and no handler ran; MediaMovieStreamHandler11
  // never sets it.
  HandleOf(handle).activity = 1;
  return result;
}

// kMovieNoSlot lies one past the last stream slot, so the four attribute operations turn it away
// before SlotOf is used. Writes to it are ignored, and reads give a fixed 0 for attribute A and 1
// for attribute B.
void MediaMovieSetStreamAttrA(uint32_t handle, int32_t slot, int32_t value) {
  if (slot != kMovieNoSlot) SlotOf(handle, slot).attr_a = value;
}
int32_t MediaMovieGetStreamAttrA(uint32_t handle, int32_t slot) {
  return slot == kMovieNoSlot ? 0 : static_cast<int32_t>(SlotOf(handle, slot).attr_a);
}
void MediaMovieSetStreamAttrB(uint32_t handle, int32_t slot, int32_t value) {
  if (slot != kMovieNoSlot) SlotOf(handle, slot).attr_b = value;
}
int32_t MediaMovieGetStreamAttrB(uint32_t handle, int32_t slot) {
  return slot == kMovieNoSlot ? 1 : static_cast<int32_t>(SlotOf(handle, slot).attr_b);
}

uint32_t MediaMovieCallHandler(uint32_t handle, int32_t set, int32_t entry, uint32_t a, uint32_t b) {
  const uint32_t table = SetOf(handle, set).table;
  if (table == 0) return 0;
  // The table is an array of 4-byte guest addresses, so entry 11 is read at table + 44.
  const uint32_t function = rex::Load<uint32_t>(table + 4 * static_cast<uint32_t>(entry));
  if (function == 0) return 0;
  return rex::GuestCall<uint32_t>(function, handle, a, b, 0u);
}

// A set counts as present when its table address is non-zero, whatever its entries hold.
// MediaMovieParamAllowed rests on this test.
uint32_t MediaMovieHasHandlerSet(uint32_t handle, int32_t set) { return SetOf(handle, set).table != 0 ? 1 : 0; }
// Word A is the set's ready field and word B its ended field; both are stored as given and do not
// depend on the set having a table.
void MediaMovieSetHandlerWordA(uint32_t handle, int32_t set, int32_t value) { SetOf(handle, set).ready = value; }
int32_t MediaMovieGetHandlerWordA(uint32_t handle, int32_t set) { return SetOf(handle, set).ready; }
void MediaMovieSetHandlerWordB(uint32_t handle, int32_t set, int32_t value) { SetOf(handle, set).ended = value; }
int32_t MediaMovieGetHandlerWordB(uint32_t handle, int32_t set) { return SetOf(handle, set).ended; }

uint32_t MediaMovieAudioKindAvailable(int32_t kind) {
  if (kind < 0 || kind >= kMovieAudioKindCount) return 0;  // a kind the table does not hold is not available
  return (*gMovieAudioKinds)[kind].available;
}

// Three conditions must hold together: an available output kind, run state 1 and a player. A kind
// outside 0 to 7 fails the first one without the table being read.
uint32_t MediaMovieAudioSubActive(uint32_t sub) {
  const auto* view = rex::GuestPtr<MovieAudioSub>(sub);
  return MediaMovieAudioKindAvailable(view->output_kind) != 0 && view->run_state == 1 && view->player != 0 ? 1 : 0;
}

void MediaMovieAudioSubSetLevel(uint32_t sub, int32_t level) {
  if (MediaMovieAudioSubActive(sub) == 0) return;
  const auto* view = rex::GuestPtr<MovieAudioSub>(sub);
  const uint32_t table = view->interface;
  if (table == 0) return;
  // Entry 10 sits at table + 40. The function receives the player rather than the sub-player's
  // address, and the active test above has already ruled out a player of 0.
  const uint32_t function = rex::Load<uint32_t>(table + 4 * kMovieAudioSetLevelEntry);
  if (function != 0) rex::GuestCall(function, static_cast<uint32_t>(view->player), level);
}

// The open check comes first because the lines after it read the handle's record. A result of 0
// does not prove that a level was set: parameter 6 at 0, no operations and an empty entry all
// return it as well.
uint32_t MediaMovieHandleSetLevel(uint32_t handle, int32_t level) {
  if (MediaMovieCheckOpen(handle) != 0) return MediaMovieError(0, kMovieLevelBadHandle);
  if (HandleOf(handle).params[kSlotsParamThirdOutput] == 0) return 0;
  // The operations come from owner_word and not from the set's handler table, so
  // MediaMovieHasHandlerSet says nothing about whether set 7 can take a level.
  const uint32_t operations = SetOf(handle, kSlotsLevelSet).owner_word;  // the audio operations
  if (operations == 0) return 0;
  const uint32_t function = rex::Load<uint32_t>(operations + 4 * kSlotsLevelEntry);
  return function != 0 ? rex::GuestCall<uint32_t>(function, handle, level) : 0;
}

// The outer handle is read without an open check, so it has to be valid already. The check,
// parameter 6 and set 7 all belong to the linked handle.
uint32_t MediaMovieLinkedSetLevel(uint32_t handle, int32_t level) {
  return MediaMovieHandleSetLevel(HandleOf(handle).linked, level);
}

// State 4 alone is not enough: a non-zero value in either hold word gives 0.
uint32_t MediaMovieTestRunState(uint32_t handle) {
  const MovieHandle& movie = HandleOf(handle);
  return movie.state == kSlotsRunState && movie.hold_a == 0 && movie.hold_b == 0 ? 1 : 0;
}

// The outputs are written on the 0 path only. State -6 returns 1 and leaves them as they were, so
// a caller must look at the result before using them; state 5 writes -1 and 1 and returns 0.
uint32_t MediaMovieTestActiveState(uint32_t handle, uint32_t out1, uint32_t out2) {
  const int32_t state = HandleOf(handle).state;
  if (state == kSlotsRunState || state == -kSlotsRunState || state == kSlotsOtherActiveState ||
      state == -kSlotsOtherActiveState) {
    return 1;
  }
  rex::Store<int32_t>(out1, -1);
  rex::Store<int32_t>(out2, 1);
  return 0;
}

int32_t MediaMovieGetLayerMode() { return *gMovieLayerMode; }

REX_FUNC(MediaMovieGetParam);
REX_FUNC(MediaMovieSetParam);
REX_FUNC(MediaMovieParamAllowed);
REX_FUNC(MediaMovieTestParam49);
REX_FUNC(MediaMovieTestParam49Or56);
REX_FUNC(MediaMovieTestParam49Or57);
REX_FUNC(MediaMovieSetHandler);
REX_FUNC(MediaMovieSetStreamBlock);
REX_FUNC(MediaMovieGetStreamBlock);
REX_FUNC(MediaMovieGetStreamAreaSize);
REX_FUNC(MediaMovieGetStreamMark);
REX_FUNC(MediaMovieSetStreamMark);
REX_FUNC(MediaMovieGetStreamBase);
REX_FUNC(MediaMovieAdvanceStreamBase);
REX_FUNC(MediaMovieGetStreamPosition);
REX_FUNC(MediaMovieGetStreamReader);
REX_FUNC(MediaMovieStreamHandler11);
REX_FUNC(MediaMovieStreamHandler12);
REX_FUNC(MediaMovieSetStreamAttrA);
REX_FUNC(MediaMovieGetStreamAttrA);
REX_FUNC(MediaMovieSetStreamAttrB);
REX_FUNC(MediaMovieGetStreamAttrB);
REX_FUNC(MediaMovieCallHandler);
REX_FUNC(MediaMovieHasHandlerSet);
REX_FUNC(MediaMovieSetHandlerWordA);
REX_FUNC(MediaMovieGetHandlerWordA);
REX_FUNC(MediaMovieSetHandlerWordB);
REX_FUNC(MediaMovieGetHandlerWordB);
REX_FUNC(MediaMovieAudioKindAvailable);
REX_FUNC(MediaMovieAudioSubActive);
REX_FUNC(MediaMovieAudioSubSetLevel);
REX_FUNC(MediaMovieHandleSetLevel);
REX_FUNC(MediaMovieLinkedSetLevel);
REX_FUNC(MediaMovieTestRunState);
REX_FUNC(MediaMovieTestActiveState);
REX_FUNC(MediaMovieGetLayerMode);
