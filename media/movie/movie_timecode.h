// Time codes: a (hours, minutes, seconds, pictures) code counted at a nominal
// picture rate, in plain or drop-frame counting, turned into a time in ticks
// at the matching true rate; and a handle's frame rate.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieTimecodeUnsupported = 0xFF000221;
inline constexpr int32_t kMovieRateCodeCount = 10;

struct MovieTimecode {
  rex::be<int32_t> rate_code;   // the movie's frame_rate_code
  rex::be<int32_t> drop_frame;  // 0 plain, 1 drop-frame counting
  rex::be<int32_t> hours;
  rex::be<int32_t> minutes;
  rex::be<int32_t> seconds;
  rex::be<int32_t> pictures;
  rex::be<int32_t> temporal_reference;  // pictures counted on top of the time code
  rex::be<int16_t> field_count;         // the picture's own fields
  rex::be<int16_t> field_offset;        // half pictures shown before it in its group
};
REX_CHECK_SIZE(MovieTimecode, 32);

// A time record: a time code with its count (less the count base) and scale.
struct MovieTimecodeEntry {
  rex::be<int32_t> valid;
  MovieTimecode timecode;
  rex::be<int32_t> count;
  rex::be<int32_t> scale;
};
REX_CHECK_SIZE(MovieTimecodeEntry, 44);

// The true picture rate of each rate code in pictures per 1000 seconds (0: no such code).
int32_t MediaMovieRateOfCode(int32_t rate_code);
void MediaMovieTimecodeClear(uint32_t record);
// Invalid, time code cleared, count `value`, scale 1.
void MediaMovieTimecodeEntryInit(uint32_t entry, int32_t value);
// *out_ticks at *out_rate ticks per second; an unsupported rate code or counting gives (0, 1), reported (0xFF000221).
void MediaMovieTimecodeToTime(uint32_t record, uint32_t out_ticks, uint32_t out_rate);
// The converters: (true rate, record, out ticks, out rate, divisor).
void MediaMovieTimecodeConv24(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate, int32_t divisor);
void MediaMovieTimecodeConv30(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate, int32_t divisor);
void MediaMovieTimecodeConv60(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate, int32_t divisor);
void MediaMovieTimecodeConv24Drop(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate,
                                  int32_t divisor);
void MediaMovieTimecodeConv30Drop(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate,
                                  int32_t divisor);
void MediaMovieTimecodeConv60Drop(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate,
                                  int32_t divisor);
// Rate code 0: scale 0 and 29970; else 1000 and the code's rate.
void MediaMovieGetFrameRate(uint32_t handle, uint32_t out_scale, uint32_t out_rate);
