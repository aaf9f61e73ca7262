// The video unit finder: what comes next in the video slot's two-piece data
// (a start code with everything up to a later boundary complete, an
// incomplete unit, or bytes to discard before the next start code), the
// searches over data the ring splits in two, the boundary cache kept in the
// slot's mark words, and the discarding of bytes. `pair` is a MovieChunkView.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMovieVideoBufferFull = 0xFF000F1C;  // the buffer fills without a complete unit
inline constexpr int32_t kMovieVideoUnitMask = 206;            // first slice, picture, group, sequence, end
inline constexpr int32_t kMovieVideoBoundaryMask = 204;        // picture, group, sequence, end

// The first start code of the two pieces whose class meets the mask; 0 when none. *out_class (guest) its class.
uint32_t MediaChunkFindFirstStartCode(uint32_t pair, int32_t mask, uint32_t out_class);
// The last such start code; 0 when none.
uint32_t MediaChunkFindLastStartCode(uint32_t pair, int32_t mask, uint32_t out_class);
// Bytes from the read position to `address`; 0 when the address lies in neither piece.
int32_t MediaChunkOffsetOf(uint32_t pair, uint32_t address);
// 0 when the cached boundary serves a unit of that class, 1 when the data must be searched again.
int32_t MediaMovieVideoBoundaryValid(uint32_t pair, int32_t unit_class, uint32_t cached_boundary);
// The next unit: its length from the read position, its class (0 when none), the skip flag and its stream
// position (all guest words). 0, or the stream layer's error when the slot cannot be read.
uint32_t MediaMovieVideoFindUnit(uint32_t movie, uint32_t out_length, uint32_t out_class, uint32_t out_skip,
                                 uint32_t out_position);
// 0, or the reported 0xFF000F1C when the free room of the video slot is below the side's least room.
uint32_t MediaMovieVideoCheckRoom(uint32_t movie);
// out = {address, length} of the first piece of the video slot's data; {0, 0} when it cannot be read.
void MediaMovieVideoGetReadChunk(uint32_t movie, uint32_t out);
// Discards the bytes before the next start code of the mask and returns their count.
int32_t MediaMovieVideoSkipToBoundary(uint32_t movie, int32_t mask);
// Releases count bytes of the video slot's data.
void MediaMovieVideoConsume(uint32_t movie, int32_t count);
