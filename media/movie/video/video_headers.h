// Header units of the video side: the decoder reads a sequence, group or
// picture header from the video slot's stream buffer up to the picture's
// first slice; the side books the bytes, keeps the decoder's information
// block, follows group changes and the reference-order mark, numbers the
// picture for display and gives it its times, and lays the frame buffers out
// at the first header.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMovieVideoHeaderFailed = 0xFF000F04;
inline constexpr uint32_t kMovieVideoNoInfoBlock = 0xFF000F05;
inline constexpr uint32_t kMovieVideoPictureFailed = 0xFF000F06;
inline constexpr uint32_t kMovieVideoSkipFailed = 0xFF000F07;
inline constexpr int32_t kMovieParamStartPosition = 88;

// 0 for a decoder result of 0, or -3/-2 after bytes were consumed; -3/-2 without consumed bytes is reported
// with that value, any other result with `code`; the reported value is returned.
uint32_t MediaMovieVideoCheckDecodeResult(uint32_t movie, int32_t result, int32_t consumed, uint32_t code);
// Books consumed bytes on the video slot's consumed count and the side's total.
void MediaMovieVideoAccount(uint32_t movie, int32_t count);
// The stream buffer's running count of bytes given back to its free side.
int32_t MediaMovieVideoFreeSideCount(uint32_t buffer);
// After a decoder call that began at free-side count `before`: books the bytes it consumed and maps its result
// (MediaMovieVideoCheckDecodeResult with `code`); *consumed the bytes.
uint32_t MediaMovieVideoFinishDecode(uint32_t movie, uint32_t buffer, int32_t before, int32_t result, uint32_t code,
                                     int32_t* consumed);
// `chunk` = {address, length} of the data's first piece, `buffer` the video slot's stream buffer; *out_result
// (guest s32) the decoder's result. 0 or an error code.
uint32_t MediaMovieVideoDecodeUnit(uint32_t movie, uint32_t chunk, uint32_t buffer, int32_t unit_class,
                                   int32_t position, uint32_t out_result);
// 1 when the pictures of the sequence are shown in decoding order.
int32_t MediaMovieVideoDisplayOrderRule(uint32_t movie, uint32_t block);
// Hands a display number held back for a reference picture to the first ready frame record without one.
void MediaMovieVideoFlushNumber(uint32_t movie);
void MediaMovieVideoAssignNumber(uint32_t movie, int32_t number, int32_t relative);
