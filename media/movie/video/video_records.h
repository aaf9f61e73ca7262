// The video side of a movie handle: the words the video module keeps beside
// the handle's own records. The record lies in the caller's work area with the
// handle; handler set 2's owner word [videoSide] names it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/movie/movie_handle.h"
#include "media/movie/movie_timecode.h"
#include "media/movie/stream_stamps.h"
#include "media/vdec/video_decoder.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMovieVideoHandlerSet = 2;

// The decoder's information block (MediaVdecPictureInfo) as the video side reads it.
struct VideoInfoBlock {
  rex::be<int32_t> width;
  rex::be<int32_t> height;
  rex::be<int32_t> size_a;
  rex::be<int32_t> size_b;
  rex::be<int32_t> frame_rate_code;  // +16
  rex::be<int32_t> temporal_reference;
  rex::be<int32_t> picture_type;  // 1 I, 2 P, 3 B
  rex::be<int32_t> drop_frame;
  rex::be<int32_t> hours;  // +32, the last group header's time code
  rex::be<int32_t> minutes;
  rex::be<int32_t> seconds;
  rex::be<int32_t> pictures;
  rex::be<int32_t> group_counter;  // +48, changes with every group header
  rex::be<int32_t> decoder_word0;
  rex::be<int32_t> picture_structure;  // +56, 3 a frame picture, else a field
  rex::be<int32_t> decoder_words[5];   // +60
  rex::be<int16_t> decoder_half1;      // +80
  rex::be<int16_t> decoder_half2;
  int8_t field_count;  // +84
  uint8_t decoder_byte1;
  uint8_t decoder_byte2;
  uint8_t timecode_start;  // +87, non-zero lets time codes start at this picture
  uint8_t second_field;    // +88
  uint8_t decoder_bytes_a[6];
  uint8_t decode_order;  // +95, 1: the sequence's pictures are shown in decoding order
  uint8_t decoder_bytes_b[5];
  uint8_t unused_101[3];
  rex::be<int32_t> decoder_word6;  // +104
  uint8_t unused_108[20];
};
REX_CHECK_OFFSET(VideoInfoBlock, frame_rate_code, offsetof(MediaVdecPictureInfo, frame_rate_code));
REX_CHECK_OFFSET(VideoInfoBlock, group_counter, offsetof(MediaVdecPictureInfo, gop_count));
REX_CHECK_OFFSET(VideoInfoBlock, field_count, 84);
REX_CHECK_OFFSET(VideoInfoBlock, decode_order, 95);
REX_CHECK_OFFSET(VideoInfoBlock, decoder_word6, offsetof(MediaVdecPictureInfo, display_order_key));
REX_CHECK_SIZE(VideoInfoBlock, sizeof(MediaVdecPictureInfo));

inline constexpr int32_t kVideoPictureI = 1;
inline constexpr int32_t kVideoPictureP = 2;
inline constexpr int32_t kVideoPictureB = 3;
inline constexpr int32_t kVideoFramePicture = 3;
// Skip levels: decode every picture, skip B pictures, skip P and B pictures.
inline constexpr int32_t kVideoSkipNone = 5;
inline constexpr int32_t kVideoSkipB = 3;
inline constexpr int32_t kVideoSkipPB = 2;
// The play mode in which the two reference pictures stay frame records of their own.
inline constexpr int32_t kVideoPlayModeKeepReferences = 3;

// The stamp state: the stamped picture's temporal reference, the pictures counted since its group, the
// largest temporal-reference distance of the current group and the last stamp.
struct MovieVideoStampState {
  rex::be<int32_t> stamp_tr;
  rex::be<int32_t> counted;
  rex::be<int32_t> highest;
  rex::be<int32_t> spare;
  MediaStampEntry stamp_copy;  // time -1 until a stamp was met
};
REX_CHECK_SIZE(MovieVideoStampState, 32);

inline constexpr int32_t kMovieOrderEntries = 64;
struct MovieOrderEntry {
  rex::be<int16_t> field_count;  // -1 = not set
  rex::be<int16_t> field_offset;
};

// The picture timing record: time codes and time records of the pictures, the presentation time base and
// the order table of field counts by temporal reference modulo 64.
struct MovieVideoTiming {
  MovieTimecode current;              // the current picture's time code
  MovieTimecodeEntry origin;          // +32, its count is the count base, its scale that of every record
  MovieTimecodeEntry newest;          // the record with the highest count so far
  MovieTimecodeEntry last;            // kept at a sequence end
  MovieTimecodeEntry current_record;  // +164
  MovieTimecodeEntry skip_record;
  MovieTimecodeEntry first;    // +252, count 0x7FFFFFFF until the first picture time is known
  rex::be<int64_t> time_base;  // +296, ticks; negative until the first stamp
  rex::be<int32_t> time_base_offset;
  rex::be<int32_t> sample_total;
  rex::be<int32_t> latest_time;  // +312
  rex::be<int32_t> latest_scale;
  MovieOrderEntry order[kMovieOrderEntries];  // +320
};
REX_CHECK_OFFSET(MovieVideoTiming, origin, 32);
REX_CHECK_OFFSET(MovieVideoTiming, first, 252);
REX_CHECK_OFFSET(MovieVideoTiming, time_base, 296);
REX_CHECK_OFFSET(MovieVideoTiming, order, 320);
REX_CHECK_SIZE(MovieVideoTiming, 576);

struct MovieVideoSide {
  rex::be<int32_t> video_channel;      // the stream slot of the video elementary stream
  rex::be<int32_t> output_channel;     // the stream slot whose attributes stand for the video output
  rex::be<int32_t> end_code_position;  // -1 until a sequence end was met
  rex::be<int32_t> min_room;           // least free room of the video slot before a full buffer is reported
  rex::be<int32_t> consumed_flag;      // 1 once video bytes were consumed
  rex::be<int32_t> starved;            // 1 when the last feed found no complete unit
  rex::be<uint64_t> bytes_in;          // +24, bytes written into the video slot
  rex::be<uint64_t> bytes_used;        // bytes consumed by the decoder or discarded
  rex::be<uint64_t> bytes_junk;        // bytes discarded before a start code that were no zero padding
  rex::be<int32_t> skip_level;         // +48, 5 decode all, 3 skip B pictures, 2 skip P and B pictures
  rex::be<uint32_t> backward_ref;      // the frame record of the newest I or P picture, 0 = none
  MovieVideoStampState stamp;          // +56
  MovieVideoTiming timing;             // +88
  rex::be<uint32_t> decoder;           // +664, the video decoder, 0 while closed
  rex::be<int32_t> play_mode;          // 3: reference pictures are kept as frame records
  rex::be<int32_t> accepted_classes;   // 192, 200 with group headers, 204 with pictures
  rex::be<int32_t> late_drops;
  rex::be<int32_t> sequence_count;
  rex::be<int32_t> last_group_counter;
  rex::be<int32_t> group_changed;
  rex::be<int32_t> ready_level;  // the buffer level readiness waits for
  rex::be<int32_t> forward_index;
  rex::be<int32_t> backward_index;
  rex::be<uint32_t> forward_ref;
  rex::be<uint32_t> pending_field;  // the frame record whose second field is awaited, 0 = none
  rex::be<int32_t> field_skip;
  rex::be<int32_t> header_accepted;
  rex::be<int32_t> mark;
  rex::be<int32_t> end_marker_added;
  rex::be<int64_t> stamp_time;  // +728, the current picture's own new stamp, -1 = none
  MediaCounter counter;         // +736, the display-number counter
  rex::be<int32_t> display_number;
  rex::be<int32_t> relative_number;
  rex::be<int32_t> unused_756;
  VideoInfoBlock info;                          // +760, the decoder's information block after the last header
  MediaVdecPictureBuffer reference_buffers[2];  // +888, the two reference frames outside play mode 3
  rex::be<int32_t> dropped_b;                   // +920, B and P pictures the decoder's drop test dropped
  rex::be<int32_t> dropped_p;
  rex::be<int32_t> frame_word_a;  // the decoder's two frame words after the last picture
  rex::be<int32_t> frame_word_b;
  rex::be<int32_t> no_free_picture;  // 1 when no frame record was free
  rex::be<int32_t> sum_a;            // sums of the decoder's per-picture values A and B
  rex::be<int32_t> sum_b;
  rex::be<int32_t> late_limit;     // consecutive lateness drops allowed
  rex::be<int32_t> allowance_num;  // lateness allowance as a fraction of the scale
  rex::be<int32_t> allowance_den;
  rex::be<int32_t> stop_a;  // +960, non-zero stops the unit feed
  rex::be<int32_t> stop_b;
  rex::be<int32_t> pair_mode;  // 1 or 2: the pair rules of the readiness and finish checks
  rex::be<int32_t> pair_limit;
  rex::be<int32_t> pair_count;
  rex::be<int32_t> pre_roll_base;   // readiness waits for this many decoded pictures plus 2
  rex::be<int32_t> pre_roll_limit;  // upper bound of that target, -1 = none
  rex::be<uint32_t> header_buf;     // stream header bytes decoded once before the feed, 0 = none
  rex::be<uint32_t> header_len;
  rex::be<int32_t> unused_996;
};
REX_CHECK_OFFSET(MovieVideoSide, bytes_in, 24);
REX_CHECK_OFFSET(MovieVideoSide, timing, 88);
REX_CHECK_OFFSET(MovieVideoSide, decoder, 664);
REX_CHECK_OFFSET(MovieVideoSide, stamp_time, 728);
REX_CHECK_OFFSET(MovieVideoSide, info, 760);
REX_CHECK_OFFSET(MovieVideoSide, dropped_b, 920);
REX_CHECK_SIZE(MovieVideoSide, 1000);

// The picture information record the consumer receives: a picture slot's payload.
struct PictureInfo {
  rex::be<int32_t> width, height, size_a, size_b;
  rex::be<int32_t> picture_type;  // +16
  rex::be<int32_t> time;          // +20, the picture's place on the time line
  rex::be<int32_t> scale;         // +24
  rex::be<int32_t> play_mode;
  rex::be<uint32_t> frame_buffer;  // +32
  rex::be<int32_t> mark_a, mark_b;
  rex::be<int32_t> sequence;  // +44
  rex::be<int32_t> count, count_with_offset;
  rex::be<int32_t> display_number, relative_number;  // +56
  rex::be<uint32_t> user_data;                       // +64
  rex::be<int32_t> decoder_word2, decoder_word3;
  rex::be<int32_t> unused_76;
  rex::be<int32_t> decoder_flag;  // +80, 1 when decoder word 2 is not 0, else 2
  rex::be<int32_t> unused_84;
  rex::be<int64_t> stamp_time;  // +88, ticks of the picture's own new stamp, -1 = none
  rex::be<int32_t> picture_structure;
  rex::be<int32_t> decoder_word1, decoder_word4, decoder_word5;
  rex::be<int16_t> decoder_half1, decoder_half2;  // +112
  uint8_t decoder_bytes[15];  // +116: bytes 1 and 2, the time-code start, bytes A, the decoding order, bytes B
  uint8_t unused_131;
  rex::be<int16_t> value_c;  // +132
  uint8_t unused_134[2];
};
REX_CHECK_OFFSET(PictureInfo, time, kMoviePayloadTicks);
REX_CHECK_OFFSET(PictureInfo, scale, kMoviePayloadRate);
REX_CHECK_OFFSET(PictureInfo, stamp_time, 88);
REX_CHECK_OFFSET(PictureInfo, decoder_bytes, 116);
REX_CHECK_OFFSET(PictureInfo, value_c, 132);
REX_CHECK_SIZE(PictureInfo, kMoviePayloadSize);

// The video record of a handle: handler set 2's owner word, which the player layer sets to a record in its
// work area before the video side opens. MediaMovieVideoHasSide: 0 while the word is 0.
MovieVideoSide& MediaMovieVideoSideOf(uint32_t movie);
uint32_t MediaMovieVideoHasSide(uint32_t movie);
