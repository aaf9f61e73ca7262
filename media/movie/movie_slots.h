// A movie handle's parameters, handler words, stream slots and handler sets,
// and the audio level's way to the handle's audio sub-players. Every
// operation trusts its handle and numbers (parameters 0 to 90, stream slots 0
// to 7 or 8 for the attributes, handler sets 0 to 8): the player layer checks
// them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieSlotNotOpen = 0xFF000401;
inline constexpr uint32_t kMovieLevelBadHandle = 0xFF0001A3;
inline constexpr int32_t kMovieNoSlot = 8;  // accepted by the attribute operations only
inline constexpr int32_t kMovieAudioKindCount = 8;
inline constexpr uint32_t kMovieAudioSetLevelEntry = 10;
inline constexpr int32_t kMovieSetCallHandler11 = 11;
inline constexpr int32_t kMovieSetCallHandler12 = 12;

struct MovieAudioKind {
  rex::be<uint32_t> available;  // non-zero: the output kind can be used
  rex::be<uint32_t> word;
};
using MovieAudioKindTable = MovieAudioKind[kMovieAudioKindCount];
// Set by the player layer.
REX_DECLARE_GLOBAL(MovieAudioKindTable, gMovieAudioKinds);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gMovieLayerMode);

int32_t MediaMovieGetParam(uint32_t handle, int32_t number);
// Stores the value when MediaMovieParamAllowed agrees.
void MediaMovieSetParam(uint32_t handle, int32_t number, int32_t value);
// Parameter 5 = 1 needs handler set 2, parameter 6 = 1 handler set 3; all else is allowed.
uint32_t MediaMovieParamAllowed(uint32_t handle, int32_t number, int32_t value);
uint32_t MediaMovieTestParam49(uint32_t handle);
uint32_t MediaMovieTestParam49Or56(uint32_t handle);
uint32_t MediaMovieTestParam49Or57(uint32_t handle);
void MediaMovieSetHandler(uint32_t handle, uint32_t function, int32_t number);

void MediaMovieSetStreamBlock(uint32_t handle, int32_t slot, int32_t block, uint32_t source);
void MediaMovieGetStreamBlock(uint32_t handle, int32_t slot, int32_t block, uint32_t destination);
uint32_t MediaMovieGetStreamAreaSize(uint32_t handle, int32_t slot);
void MediaMovieGetStreamMark(uint32_t handle, int32_t slot, uint32_t out_address, uint32_t out_word);
void MediaMovieSetStreamMark(uint32_t handle, int32_t slot, uint32_t address, uint32_t word);
int32_t MediaMovieGetStreamBase(uint32_t handle, int32_t slot);
// Adds n to the position base unless it is negative (not counting).
void MediaMovieAdvanceStreamBase(uint32_t handle, int32_t slot, int32_t n);
// The bytes that have entered the slot's reader; 0x7FFFFFFF when the slot keeps no position.
int32_t MediaMovieGetStreamPosition(uint32_t handle, int32_t slot);
// *out the slot's reader; a slot that is not open is reported (0xFF000401).
uint32_t MediaMovieGetStreamReader(uint32_t handle, int32_t slot, uint32_t out);
uint32_t MediaMovieStreamHandler11(uint32_t handle, int32_t slot, uint32_t a, uint32_t b);
uint32_t MediaMovieStreamHandler12(uint32_t handle, int32_t slot, uint32_t a, uint32_t b);
void MediaMovieSetStreamAttrA(uint32_t handle, int32_t slot, int32_t value);
int32_t MediaMovieGetStreamAttrA(uint32_t handle, int32_t slot);
void MediaMovieSetStreamAttrB(uint32_t handle, int32_t slot, int32_t value);
int32_t MediaMovieGetStreamAttrB(uint32_t handle, int32_t slot);

// Entry `entry` of the set's handler table as function(handle, a, b, 0); 0 without a table or entry.
uint32_t MediaMovieCallHandler(uint32_t handle, int32_t set, int32_t entry, uint32_t a, uint32_t b);
uint32_t MediaMovieHasHandlerSet(uint32_t handle, int32_t set);
void MediaMovieSetHandlerWordA(uint32_t handle, int32_t set, int32_t value);
int32_t MediaMovieGetHandlerWordA(uint32_t handle, int32_t set);
void MediaMovieSetHandlerWordB(uint32_t handle, int32_t set, int32_t value);
int32_t MediaMovieGetHandlerWordB(uint32_t handle, int32_t set);

uint32_t MediaMovieAudioKindAvailable(int32_t kind);
uint32_t MediaMovieAudioSubActive(uint32_t sub);
void MediaMovieAudioSubSetLevel(uint32_t sub, int32_t level);
// The handle's own level: refused (0xFF0001A3) for a handle that is not open;
// with parameter 6 set, entry 3 of handler set 7's audio operations (its private work) takes it.
uint32_t MediaMovieHandleSetLevel(uint32_t handle, int32_t level);
// Passes the level to the handle's linked handle.
uint32_t MediaMovieLinkedSetLevel(uint32_t handle, int32_t level);
uint32_t MediaMovieTestRunState(uint32_t handle);
// 1 in states 4 and 6, failed or not; else -1 and 1 in the outputs and 0.
uint32_t MediaMovieTestActiveState(uint32_t handle, uint32_t out1, uint32_t out2);
int32_t MediaMovieGetLayerMode();
