// The movie header among a movie's packets: the player hands every packet
// payload with its kind to MediaMovieHeaderPacket, which recognises the
// header sector, keeps the first one in the handle's MediaMovieInfo and fills
// the information record from it; the handle's header callback sees every
// header that arrives.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMovieHeaderTooShort = 0xFF000232;  // the kept copy does not open as a header
inline constexpr int32_t kMoviePacketKindHeader = 2;          // the packets that may carry the header

// `area` is the guest address of a MediaChunk naming the channel buffer that
// holds the payload (a ring: bytes before its start continue at its end). The
// sector is gathered from that buffer only, in two pieces where it wraps.
// Returns 1 when the packet was the header and *result the store's result.
uint32_t MediaMovieHeaderPacket(uint32_t handle, int32_t kind, uint32_t payload, int32_t length, uint32_t result,
                                uint32_t area);
// 1 when the four bytes at `address` are 00 00 01 BF.
uint32_t MediaMovieIsHeaderPacket(uint32_t address);
// 1 when a reader opens on the sector and parses it.
uint32_t MediaMovieHeaderCheck(uint32_t sector, uint32_t size);
// Calls the header callback; the first header is copied and analysed (1), later ones are not (0).
uint32_t MediaMovieHeaderStore(uint32_t handle, uint32_t sector, uint32_t size);
// Fills the record from its own copy; a copy that does not open is reported (0xFF000232).
void MediaMovieInfoBuild(uint32_t info);
void MediaMovieInfoFill(uint32_t reader, uint32_t info);
void MediaMovieHeaderCopyCounts(uint32_t handle);
// extValue1 of a filled record whose extension flag is set, else -1.
int32_t MediaMovieGetExtValue1(uint32_t handle);
// The lowest id of low..high the header has, or 0.
uint32_t MediaMovieHeaderFirstStream(uint32_t reader, uint8_t low, uint8_t high);
// The getter's value, or -1 when it finds none; `getter` is a guest function address.
int32_t MediaMovieHeaderGetOr(uint32_t reader, uint32_t getter);
int32_t MediaMovieHeaderGetStreamOr(uint32_t reader, uint8_t id, uint32_t getter);
