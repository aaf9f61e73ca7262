// The movie handle [MovieObject]: one record per open movie, made and owned
// by the player layer, with the error hook, the parameter table, the movie
// information record the header fills, the stream slots [channels], the
// handler sets [modules], the frame pool and the set-up copy at fixed byte
// offsets. Areas whose layer is not built yet are kept as sized byte areas.
#pragma once

#include <cstdint>

#include "media/movie/movie_timecode.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// {hook function (0 = none), user word, first error code}.
struct MovieErrorHook {
  rex::be<uint32_t> function;  // called as function(user, code)
  rex::be<uint32_t> user;
  rex::be<uint32_t> first_code;  // the first non-zero code; kept until the owner clears it
};
REX_CHECK_SIZE(MovieErrorHook, 12);

inline constexpr uint32_t kMovieHeaderSectorSize = 2048;

// What the movie header says, as the player reads it by position. Every word
// is -1 where the header did not supply the value, unless noted.
struct MediaMovieInfo {
  rex::be<int32_t> valid;          // +0, 1 once filled
  rex::be<int32_t> content_major;  // +4, 0 when absent
  rex::be<int32_t> content_minor;  // +8
  rex::be<int32_t> summary_word0;  // +12, 0 when absent, negated below content version 110
  rex::be<int32_t> header_value_a;
  rex::be<int32_t> header_value_b;
  rex::be<int32_t> header_value_c;  // +24, 2 when absent
  rex::be<int32_t> header_value_d;
  rex::be<int32_t> summary_count0;  // +32
  rex::be<int32_t> audio_stream_count;
  rex::be<int32_t> video_stream_count;
  rex::be<int32_t> summary_count3;
  rex::be<int32_t> summary_word1;  // +48
  rex::be<int32_t> summary_word2;
  rex::be<int32_t> summary_word3;
  rex::be<int32_t> first_private1_id;  // +60, 0xBD or 0
  rex::be<int32_t> first_private2_id;  // +64, 0xBF or 0
  rex::be<int32_t> first_audio_id;     // +68, 0 when none
  rex::be<int32_t> first_video_id;     // +72, 0 when none
  rex::be<int32_t> audio_coding;       // +76; the audio words stay untouched without audio
  rex::be<int32_t> audio_variant;
  rex::be<int32_t> audio_value_a;
  rex::be<int32_t> audio_value_b;
  rex::be<int32_t> video_coding;  // +92
  rex::be<int32_t> video_value_a;
  rex::be<int32_t> width;  // +100
  rex::be<int32_t> height;
  rex::be<int32_t> frame_rate;  // +108, thousandths of a frame per second
  rex::be<int32_t> ext_flag;    // +112, 1 or 0; the seven words after it are written only when 1
  rex::be<int32_t> ext_value1;
  rex::be<int32_t> ext_value2;
  rex::be<int32_t> ext_flag_low;
  rex::be<int32_t> ext_flag_high;
  rex::be<int32_t> ext_value3;
  rex::be<int32_t> ext_level1;
  rex::be<int32_t> ext_level2;                  // +140
  rex::be<int32_t> header_size;                 // +144, bytes kept in header_copy
  uint8_t header_copy[kMovieHeaderSectorSize];  // +148
};
REX_CHECK_OFFSET(MediaMovieInfo, summary_word0, 12);
REX_CHECK_OFFSET(MediaMovieInfo, header_value_c, 24);
REX_CHECK_OFFSET(MediaMovieInfo, first_private1_id, 60);
REX_CHECK_OFFSET(MediaMovieInfo, audio_coding, 76);
REX_CHECK_OFFSET(MediaMovieInfo, video_coding, 92);
REX_CHECK_OFFSET(MediaMovieInfo, frame_rate, 108);
REX_CHECK_OFFSET(MediaMovieInfo, ext_level2, 140);
REX_CHECK_OFFSET(MediaMovieInfo, header_copy, 148);
REX_CHECK_SIZE(MediaMovieInfo, 2196);

// A ring of time stamps, each tied to a byte range of a stream's circular data area.
struct MediaStampRing {
  rex::be<uint32_t> entries;  // capacity entries of 16 bytes; 0 = not in use
  rex::be<int32_t> capacity;
  rex::be<int32_t> count;
  rex::be<int32_t> write_index;
  rex::be<int32_t> read_index;
};
REX_CHECK_SIZE(MediaStampRing, 20);

// One stream slot [channel]: its open flag, two attributes, three descriptor
// blocks of four words that are copied in and out whole, and the owner's words.
struct MovieStreamSlot {
  rex::be<uint32_t> owner_word;
  rex::be<uint32_t> open;  // 0 = not open
  rex::be<int32_t> attr_a;
  rex::be<int32_t> attr_b;
  rex::be<uint32_t> ring_reader;  // +16, block 0 word 0: 1 when the slot opens over a circular area
  rex::be<uint32_t> reader;       // +20, block 0 word 1: a MediaSbuf or MediaMemBuf
  rex::be<uint32_t> area_base;    // +24, the circular data area
  rex::be<uint32_t> area_size;
  rex::be<uint32_t> pending[2];    // +32, block 1 words 0 and 1: a slot over no circular area is at its
                                   // input end only while both are 0
  rex::be<uint32_t> mark_address;  // +40, block 1 words 2 and 3
  rex::be<uint32_t> mark_word;
  rex::be<int32_t> position;       // +48, block 2 word 0: > 0 the position, < 0 none, 0 from the base
  rex::be<int32_t> position_base;  // +52, negative = not counting
  MediaStampRing stamps;           // +56
  rex::be<int32_t> handler_set;    // +76
  uint8_t unused_80[36];
};
REX_CHECK_OFFSET(MovieStreamSlot, reader, 20);
REX_CHECK_OFFSET(MovieStreamSlot, mark_address, 40);
REX_CHECK_OFFSET(MovieStreamSlot, position, 48);
REX_CHECK_OFFSET(MovieStreamSlot, stamps, 56);
REX_CHECK_OFFSET(MovieStreamSlot, handler_set, 76);
REX_CHECK_SIZE(MovieStreamSlot, 116);
inline constexpr uint32_t kMovieStreamBlockOffset = 16;  // the three descriptor blocks
inline constexpr uint32_t kMovieStreamBlockSize = 16;

// One handler set [module]: its ready and ended words, its private work, the
// handler table (0 = none), its input stream slot and up to three output
// slots (8 = none), and set 1's end position.
struct MovieHandlerSet {
  rex::be<int32_t> ready;         // +0
  rex::be<int32_t> ended;         // +4
  rex::be<uint32_t> owner_word;   // the set's private work
  rex::be<uint32_t> table;        // guest function addresses by handler number
  rex::be<int32_t> input_slot;    // +16
  rex::be<int32_t> default_slot;  // +20, the first output; set 0's is the stream slot of the handler entries
  rex::be<int32_t> second_output;
  rex::be<int32_t> third_output;
  rex::be<int32_t> end_position;  // +32, set 1: where the end code was found (negative = not yet)
  uint8_t unused_36[32];
};
REX_CHECK_OFFSET(MovieHandlerSet, input_slot, 16);
REX_CHECK_OFFSET(MovieHandlerSet, end_position, 32);
REX_CHECK_SIZE(MovieHandlerSet, 68);

// An audio sub-player [attachment]: run state, output kind, interface table and media player.
struct MovieAudioSub {
  rex::be<int32_t> run_state;  // 1 = running
  rex::be<int32_t> output_kind;
  rex::be<uint32_t> interface;  // table whose entry 10 sets the level
  uint8_t unused_12[24];
  rex::be<uint32_t> player;  // +36, a MediaPlayerHandle
};
REX_CHECK_OFFSET(MovieAudioSub, player, 36);
REX_CHECK_SIZE(MovieAudioSub, 40);

inline constexpr int32_t kMovieHandlerWordCount = 16;
inline constexpr int32_t kMovieQueueSize = 32;

// The presentation timing's record: the handler words, the running total, the
// audio side's queue, the interval tracker, the clock now, the player's control
// words and the decision memory.
struct MovieSyncRecord {
  rex::be<uint32_t> handlers[kMovieHandlerWordCount];  // guest functions by handler number
  rex::be<int32_t> running_total;                      // +64
  rex::be<int32_t> queue[kMovieQueueSize];             // +68
  rex::be<uint32_t> queue_written;                     // +196
  rex::be<uint32_t> queue_read;
  rex::be<int32_t> queue_tag;      // the tag pushed last
  rex::be<int32_t> interval_last;  // +208, -5 = none
  rex::be<int32_t> interval_peak;  // 0x7FFFFFFF = none
  rex::be<int32_t> interval_largest;
  rex::be<int32_t> interval_smallest;
  rex::be<int32_t> clock_ticks;  // +224, the clock now
  rex::be<int32_t> clock_rate;   // ticks per second; 1 = no timer
  rex::be<int32_t> control_a;    // +232
  rex::be<int32_t> control_b;
  rex::be<int32_t> late_count;  // +240
  rex::be<int32_t> last_counted;
  rex::be<int32_t> last_verdict;
  rex::be<int32_t> last_decided;
  rex::be<int32_t> fallback_count;  // +256, refreshes counted while there is no timer
};
REX_CHECK_OFFSET(MovieSyncRecord, interval_last, 208);
REX_CHECK_OFFSET(MovieSyncRecord, fallback_count, 256);
REX_CHECK_SIZE(MovieSyncRecord, 260);

// A frame record of the pool [picture record], filled by the video side.
struct MovieFrameRecord {
  rex::be<int32_t> state;          // 0 free, 1 decoding, 2 ready, 3 shown and kept, 4 ready and kept
  rex::be<uint32_t> busy;          // non-zero while the player layer uses it [hold]
  rex::be<uint32_t> frame_buffer;  // +8
  rex::be<uint16_t> width, height, size_a, size_b;
  rex::be<int32_t> picture_type;  // +20, 5 after initialisation
  MovieTimecodeEntry time;        // +24, the picture's time record
  rex::be<int32_t> position;      // +68, its place on the presentation time line
  rex::be<int32_t> scale;
  rex::be<int32_t> mark_a;  // +76, reference-order marks
  rex::be<int32_t> mark_b;
  rex::be<int32_t> order_key_a;  // +84, the presentation order: a, b, c, d compared in turn [sequence]
  rex::be<int32_t> count;
  rex::be<int32_t> count_with_offset;
  rex::be<int32_t> stamp_a;         // +96, -1 = unset [display number]
  rex::be<int32_t> stamp_b;         // [relative number]
  rex::be<uint32_t> user_data;      // +104, its user-data record {buffer address, length}
  rex::be<int32_t> display_number;  // +108, -1 = not yet shown [taken]
  uint8_t info[128];                // +112, the decoder's information block
  rex::be<int64_t> stamp_time;      // +240, ticks of its own new stamp, -1 = none
  rex::be<int32_t> order_key_b;     // +248 [decoder word 0]
  rex::be<int32_t> order_key_c;     // [group counter]
  rex::be<int32_t> order_key_d;     // [decoder word 6]
  rex::be<int32_t> final;           // +260, 1: may be shown as the only ready frame
  rex::be<uint16_t> value_c;        // +264
  uint8_t unused_266[14];
};
REX_CHECK_OFFSET(MovieFrameRecord, order_key_a, 84);
REX_CHECK_OFFSET(MovieFrameRecord, stamp_a, 96);
REX_CHECK_OFFSET(MovieFrameRecord, display_number, 108);
REX_CHECK_OFFSET(MovieFrameRecord, time, 24);
REX_CHECK_OFFSET(MovieFrameRecord, info, 112);
REX_CHECK_OFFSET(MovieFrameRecord, stamp_time, 240);
REX_CHECK_OFFSET(MovieFrameRecord, order_key_b, 248);
REX_CHECK_OFFSET(MovieFrameRecord, final, 260);
REX_CHECK_SIZE(MovieFrameRecord, 280);

inline constexpr uint32_t kMoviePayloadSize = 136;
// A picture slot: the application sees only its payload.
struct MoviePictureSlot {
  rex::be<uint32_t> in_use;  // 1 while handed out
  rex::be<uint32_t> owner_word;
  uint8_t payload[kMoviePayloadSize];  // +8; the picture's time at +20 (ticks) and +24 (ticks per second)
};
REX_CHECK_SIZE(MoviePictureSlot, 144);
inline constexpr uint32_t kMoviePayloadTicks = 20;
inline constexpr uint32_t kMoviePayloadRate = 24;

inline constexpr int32_t kMovieBufferEntryCount = 17;
struct MovieBufferArea {
  rex::be<uint32_t> base;
  rex::be<int32_t> count;
  rex::be<int32_t> size;  // bytes per buffer
  struct {
    rex::be<uint32_t> address;
    rex::be<uint32_t> flag;
  } entries[kMovieBufferEntryCount];
};
REX_CHECK_SIZE(MovieBufferArea, 148);

// A time: value / scale seconds.
struct MovieTime {
  rex::be<int64_t> value;
  rex::be<int64_t> scale;
};
REX_CHECK_SIZE(MovieTime, 16);

inline constexpr int32_t kMovieClockSamples = 60;
// The smoothing movie clock: a base taken from the source time, advanced by
// the timer, corrected by the averaged difference to the source.
struct MovieClock {
  rex::be<int32_t> enabled;      // 0: the output is the source
  rex::be<int32_t> hold;         // 1: based but not tracking
  rex::be<int32_t> phase;        // 0 waiting, 1 tracking, 2 recovering
  rex::be<int32_t> source_lock;  // 1: follow the source; 0: run freely from the last output
  rex::be<int32_t> window;       // samples averaged, 1 to 60
  rex::be<int32_t> sample_count;
  rex::be<int32_t> samples[kMovieClockSamples];  // +24, source minus prediction in source ticks
  MovieTime last_source;                         // +264
  rex::be<int64_t> last_timer_ticks;             // +280, since the origin
  rex::be<int64_t> last_timer_frequency;
  MovieTime last_output;             // +296
  MovieTime drift;                   // +312
  MovieTime jump;                    // +328
  MovieTime first_offset;            // +344
  MovieTime rebase_offset;           // +360
  rex::be<int64_t> timer_origin;     // +376, -1 = not yet
  rex::be<int64_t> base_timer;       // -1 = no base
  rex::be<int64_t> base_value;       // in source ticks
  rex::be<int64_t> source_high;      // +400
  rex::be<int32_t> speed_numerator;  // +408
  rex::be<int32_t> speed_denominator;
  rex::be<int32_t> event_count;
  rex::be<int32_t> waiting_rebases;
  rex::be<int32_t> recovery_rebases;
  rex::be<int32_t> forward_corrections;
  rex::be<int32_t> backward_corrections;
  rex::be<int32_t> sample_resets;
  rex::be<int32_t> jump_rebases;  // +440
  rex::be<int32_t> mean_at_push;
  rex::be<int32_t> mean;
  rex::be<int32_t> waiting_max, waiting_min;    // +452
  rex::be<int32_t> recovery_max, recovery_min;  // +460
  rex::be<int32_t> tracking_max, tracking_min;  // +468
  rex::be<int32_t> unused_476;
};
REX_CHECK_OFFSET(MovieClock, last_source, 264);
REX_CHECK_OFFSET(MovieClock, timer_origin, 376);
REX_CHECK_OFFSET(MovieClock, speed_numerator, 408);
REX_CHECK_OFFSET(MovieClock, jump_rebases, 440);
REX_CHECK_OFFSET(MovieClock, tracking_max, 468);
REX_CHECK_SIZE(MovieClock, 480);

inline constexpr int32_t kMovieParamCount = 91;
// Parameters the movie layer reads by number.
inline constexpr int32_t kMovieParamPresentHold = 14;  // +2660, non-zero: every picture is due
inline constexpr int32_t kMovieParamPresentMode = 15;  // +2664, 0 always, 1 when due, else the tolerance rule
inline constexpr int32_t kMovieParamPresentLead = 44;  // +2780, thousandths of a refresh period
inline constexpr int32_t kMovieParamTolerance = 46;    // +2788, units of 0.1 ms  // parameter numbers 0 to 90
inline constexpr int32_t kMovieStreamSlotCount = 8;
inline constexpr int32_t kMoviePictureSlotCount = 16;
inline constexpr int32_t kMovieHandlerSetCount = 9;
inline constexpr int32_t kMovieFrameRecordCount = 16;

struct MovieHandle {
  uint8_t unused_0[48];
  rex::be<int32_t> buffer_count;  // +48, the buffer area needs at least this + 3 buffers
  uint8_t unused_52[24];
  rex::be<uint32_t> flag_word;  // +76, non-zero: the last ready frame is never held back
  uint8_t unused_80[16];
  rex::be<uint32_t> linked;    // +96, handle that also receives the audio level [object]
  rex::be<uint32_t> activity;  // +100
  rex::be<int32_t> state;      // +104, 0 closed, N > 0 a state, -N failed in state N
  uint8_t unused_108[4];
  rex::be<uint32_t> hold_a;  // +112
  uint8_t unused_116[8];
  rex::be<int32_t> numbering_mode;       // +124, 2: frames handed out carry their display number
  rex::be<int32_t> next_display_number;  // +128
  uint8_t unused_132[24];
  MediaMovieInfo info;             // +156
  rex::be<int32_t> layout_width;   // +2352, the frame buffers' layout, made once from the first sequence header
  rex::be<int32_t> layout_height;  // +2356
  rex::be<int32_t> layout_size_a;
  rex::be<int32_t> layout_size_b;
  rex::be<int32_t> layout_bit_rate;  // +2368, non-zero once the layout is made
  rex::be<int32_t> rate_code;        // +2372
  rex::be<int32_t> layout_reserved[2];
  rex::be<int32_t> layout_vbv_bytes;    // +2384
  rex::be<int32_t> audio_stream_count;  // +2388, copies of the header's counts
  rex::be<int32_t> video_stream_count;
  rex::be<int32_t> summary_count3;
  uint8_t unused_2400[16];
  rex::be<uint32_t> decoded_pictures;  // +2416, the counter pair
  rex::be<uint32_t> skipped_pictures;  // +2420
  uint8_t unused_2424[24];
  rex::be<uint32_t> hold_b;  // +2448
  uint8_t unused_2452[2584 - 2452];
  MovieErrorHook error_hook;  // +2584
  uint8_t unused_2596[8];
  rex::be<int32_t> params[kMovieParamCount];  // +2604
  uint8_t unused_2968[3404 - 2968];
  rex::be<uint32_t> header_callback;  // +3404, called as callback(user, sector, size)
  rex::be<uint32_t> header_user;      // +3408
  uint8_t unused_3412[3452 - 3412];
  rex::be<uint32_t> decoded_callback;  // +3452
  rex::be<uint32_t> decoded_user;
  rex::be<uint32_t> skipped_callback;  // +3460
  rex::be<uint32_t> skipped_user;
  rex::be<uint32_t> size_callback;  // +3468, callback(user, width, height); non-zero rejects
  rex::be<uint32_t> size_user;
  uint8_t unused_3476[20];
  MovieSyncRecord sync;  // +3496, the presentation timing's record
  uint8_t unused_3756[4128 - 3756];
  rex::be<int32_t> last_presented_ticks;  // +4128, -5 = none
  rex::be<int32_t> last_presented_rate;   // +4132
  uint8_t unused_4136[4228 - 4136];
  rex::be<uint32_t> clock_callback;  // +4228, callback(user, out ticks, out frequency)
  uint8_t unused_4232[16];
  rex::be<uint32_t> clock_user;  // +4248
  uint8_t unused_4252[4];
  MovieClock clock;  // +4256
  uint8_t unused_4736[5016 - 4736];
  rex::be<int32_t> limiter_numerator;  // +5016
  rex::be<int32_t> limiter_denominator;
  rex::be<int32_t> limiter_passed;
  rex::be<int32_t> limiter_seen;
  uint8_t unused_5032[5072 - 5032];
  MovieStreamSlot stream_slots[kMovieStreamSlotCount];     // +5072 [channels]
  MoviePictureSlot picture_slots[kMoviePictureSlotCount];  // +6000
  MovieHandlerSet handler_sets[kMovieHandlerSetCount];     // +8304 [modules]
  uint8_t unused_8916[10064 - 8916];
  rex::be<int32_t> skip_window_enabled;  // +10064
  uint8_t unused_10068[4];
  rex::be<int32_t> decode_limit;  // +10072
  uint8_t unused_10076[12];
  rex::be<int32_t> skip_count;  // +10088
  uint8_t unused_10092[10320 - 10092];
  uint8_t setup_header[36];                         // +10320, the set-up block's copy
  uint8_t setup_pair[8];                            // +10356
  uint8_t setup_entries[64];                        // +10364
  rex::be<int32_t> frames_in_use;                   // +10428, at most 16
  rex::be<int32_t> end_of_stream;                   // +10432
  rex::be<uint32_t> last_handed_out;                // +10436
  MovieFrameRecord frames[kMovieFrameRecordCount];  // +10440
  MovieBufferArea buffer_area;                      // +14920: base, count, size, buffer table
  // The audio sub-players follow the record's first part: their places of +1504 and +1544 lie inside the
  // header copy of the information record.
  MovieAudioSub audio_sub_a;  // +15068
  MovieAudioSub audio_sub_b;  // +15108
};
REX_CHECK_OFFSET(MovieHandle, buffer_count, 48);
REX_CHECK_OFFSET(MovieHandle, flag_word, 76);
REX_CHECK_OFFSET(MovieHandle, linked, 96);
REX_CHECK_OFFSET(MovieHandle, state, 104);
REX_CHECK_OFFSET(MovieHandle, hold_a, 112);
REX_CHECK_OFFSET(MovieHandle, numbering_mode, 124);
REX_CHECK_OFFSET(MovieHandle, info, 156);
REX_CHECK_OFFSET(MovieHandle, layout_width, 2352);
REX_CHECK_OFFSET(MovieHandle, rate_code, 2372);
REX_CHECK_OFFSET(MovieHandle, layout_vbv_bytes, 2384);
REX_CHECK_OFFSET(MovieHandle, audio_stream_count, 2388);
REX_CHECK_OFFSET(MovieHandle, decoded_pictures, 2416);
REX_CHECK_OFFSET(MovieHandle, hold_b, 2448);
REX_CHECK_OFFSET(MovieHandle, error_hook, 2584);
REX_CHECK_OFFSET(MovieHandle, params, 2604);
REX_CHECK_OFFSET(MovieHandle, header_callback, 3404);
REX_CHECK_OFFSET(MovieHandle, decoded_callback, 3452);
REX_CHECK_OFFSET(MovieHandle, size_callback, 3468);
REX_CHECK_OFFSET(MovieHandle, sync, 3496);
REX_CHECK_OFFSET(MovieHandle, last_presented_ticks, 4128);
REX_CHECK_OFFSET(MovieHandle, clock_callback, 4228);
REX_CHECK_OFFSET(MovieHandle, clock_user, 4248);
REX_CHECK_OFFSET(MovieHandle, clock, 4256);
REX_CHECK_OFFSET(MovieHandle, limiter_numerator, 5016);
REX_CHECK_OFFSET(MovieHandle, stream_slots, 5072);
REX_CHECK_OFFSET(MovieHandle, picture_slots, 6000);
REX_CHECK_OFFSET(MovieHandle, handler_sets, 8304);
REX_CHECK_OFFSET(MovieHandle, skip_window_enabled, 10064);
REX_CHECK_OFFSET(MovieHandle, decode_limit, 10072);
REX_CHECK_OFFSET(MovieHandle, skip_count, 10088);
REX_CHECK_OFFSET(MovieHandle, setup_header, 10320);
REX_CHECK_OFFSET(MovieHandle, setup_pair, 10356);
REX_CHECK_OFFSET(MovieHandle, setup_entries, 10364);
REX_CHECK_OFFSET(MovieHandle, frames_in_use, 10428);
REX_CHECK_OFFSET(MovieHandle, frames, 10440);
REX_CHECK_OFFSET(MovieHandle, buffer_area, 14920);
REX_CHECK_OFFSET(MovieHandle, audio_sub_a, 15068);
REX_CHECK_SIZE(MovieHandle, 15148);
