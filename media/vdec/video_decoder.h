// The video decoder's context and its work area. A caller's work area holds
// a fixed pool of 5,504-byte slots and one shared table area; decoder j owns
// six slots (its context and five copies for the worker threads), so a work
// area of N slots serves N / 6 decoders. The context is read and written by
// position by the picture decoders and their kernels and copied whole for the
// workers, so its offsets are fixed.
#pragma once

#include <cstdint>

#include "media/base/error_record.h"
#include "media/buffer/media_chunk.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// Work-area layout.
inline constexpr uint32_t kMediaVdecAlignment = 128;
inline constexpr uint32_t kMediaVdecSlotBytes = 5504;  // a context rounded up to 128
inline constexpr uint32_t kMediaVdecSlotsPerDecoder = 6;
inline constexpr uint32_t kMediaVdecReservedBytes = 1056;
inline constexpr uint32_t kMediaVdecAreaUnit = 8192;  // the work area is (N + 1) units
// Offsets in the shared table area.
inline constexpr uint32_t kMediaVdecSharedDcMask = 4352;
inline constexpr uint32_t kMediaVdecSharedScanOrder = 4384;
inline constexpr uint32_t kMediaVdecSharedRecTableA = 4448;
inline constexpr uint32_t kMediaVdecSharedRecTableB = 4512;
inline constexpr uint32_t kMediaVdecSharedHotTables = 4656;
inline constexpr uint32_t kMediaVdecSharedClipTable = 6112;

// The bytes a work area of `slots` slots needs, the alignment of its base included.
inline constexpr uint32_t MediaVdecWorkAreaBytes(uint32_t slots) {
  return (slots + 1) * kMediaVdecAreaUnit + kMediaVdecAlignment - 1;
}

// The work area's layout as MediaVdecInit sets it: the first slot, the number
// of slots, the reserved area after the slots and the shared table area after it.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecSlotBase);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecSlotCount);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecReservedArea);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecSharedArea);

// Decoder j owns the slots from 6j: its context is the first of them.
inline constexpr uint32_t kMediaVdecDecoderStride = kMediaVdecSlotsPerDecoder * kMediaVdecSlotBytes;
// The number of decoders of the work area.
inline uint32_t MediaVdecDecoderCount() {
  return (*gMediaVdecSlotCount + kMediaVdecSlotsPerDecoder - 1) / kMediaVdecSlotsPerDecoder;
}
// The context of decoder `index`.
inline uint32_t MediaVdecDecoderAt(uint32_t index) { return *gMediaVdecSlotBase + index * kMediaVdecDecoderStride; }

// The clip table: 384 zeros, 0 to 255, 384 times 255; from its 0 entry it
// clamps any index from -384 to 639 to 0..255.
inline constexpr uint32_t kMediaVdecClipTableBytes = 1024;
inline constexpr int32_t kMediaVdecClipCentre = 384;
using MediaVdecClipTable = uint8_t[kMediaVdecClipTableBytes];
REX_DECLARE_GLOBAL(MediaVdecClipTable, gMediaVdecClipTable);
// The address of the 0 entry of the clip table the decoders use.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecClipCentre);
// Fills a clip table at `table` and points gMediaVdecClipCentre at its 0 entry.
void MediaVdecBuildClipTable(uint32_t table);

inline constexpr int32_t kMediaVdecSlotFree = 1;
inline constexpr int32_t kMediaVdecSlotInUse = 2;

// The shared bit reader of the slice data: the full window is
// bit_window | (bit_next >> (32 - bit_pos)) when bit_pos is not 0.
struct MediaVdecBitState {
  rex::be<uint32_t> bit_window;    // current bits, first unread in bit 31
  rex::be<uint32_t> bit_next;      // the next stream word
  rex::be<uint32_t> bit_pos;       // bits of the current word consumed, 0-31
  rex::be<uint32_t> bit_read_ptr;  // the word after bit_next
};
REX_CHECK_SIZE(MediaVdecBitState, 16);

// What the macroblock stage hands a block decoder and what it answers.
struct MediaVdecBlockRecord {
  rex::be<uint32_t> run;          // of the last long or escape code
  rex::be<uint32_t> level;        // its magnitude
  rex::be<uint32_t> sign;         // 0 positive, 1 negative
  rex::be<uint32_t> code_length;  // bits of that code with its sign
  rex::be<uint32_t> first_place;
  rex::be<uint32_t> last_place;  // at the end, the block result
  rex::be<uint32_t> unused_24;
  rex::be<uint32_t> coefficients;     // 64 words in natural order, zero on entry
  rex::be<uint32_t> multipliers;      // the block's MediaVdecQuantMatrix
  rex::be<uint32_t> quantiser_scale;  // 1-31
  rex::be<uint32_t> dc_predictor;     // the component's word of DcPredictors
  rex::be<uint32_t> dc_size_table;
  rex::be<uint32_t> macroblock_word;  // cleared before a macroblock's first block
};
REX_CHECK_SIZE(MediaVdecBlockRecord, 52);

// The reconstruction record of a macroblock: which blocks go through which
// inverse transform, and where their coefficients and outputs lie.
struct MediaVdecRecRecord {
  uint8_t dc_only_flags[8];             // +0: per block, 0 when it holds only its DC coefficient
  rex::be<uint32_t> dc_only_transform;  // +8
  rex::be<uint32_t> full_transform;     // +12, of the blocks named by block_mask
  rex::be<uint32_t> first_block_bit;    // +16: 0x80000000, block k is bit 31 - k
  rex::be<uint32_t> first_block_clear;  // +20: 0x7FFFFFFF
  rex::be<uint32_t> control_info[2];    // +24, returned by MediaVdecGetFrameInfo
  rex::be<float> transform_scale;       // +32
  rex::be<uint32_t> block_stride;       // +36: 256, one block of 64 floats
  rex::be<uint32_t> block_mask;         // +40: the blocks of the macroblock to transform
  rex::be<uint32_t> coefficients;       // +44: the context's CoefBlocks
  rex::be<uint32_t> outputs;            // +48: the context's WorkBlockList
  rex::be<uint32_t> full_outputs;       // +52: the output list handed to the full transform
  rex::be<uint32_t> size_words[2];      // +56: 512 and 128
  rex::be<uint32_t> table_a;            // +64: the transform table of the even terms
  rex::be<uint32_t> table_b;            // +68: of the odd terms
  rex::be<uint32_t> prediction;         // +72: the context's PredictionA
  uint8_t unused_76[8];
};
REX_CHECK_OFFSET(MediaVdecRecRecord, transform_scale, 32);
REX_CHECK_OFFSET(MediaVdecRecRecord, prediction, 72);
REX_CHECK_SIZE(MediaVdecRecRecord, 84);

// What the prediction step hands a prediction kernel: the kernels read the
// destination, the reference plane's pitch and the reference sample.
struct MediaVdecPredictRecord {
  rex::be<uint32_t> step_words[6];  // +0, the prediction step's own; the first four cleared at set-up
  rex::be<uint32_t> destination;    // +24
  rex::be<uint32_t> unused_28;
  rex::be<uint32_t> source_pitch;    // +32
  rex::be<uint32_t> source;          // +36
  rex::be<uint32_t> second_address;  // +40, not read by the kernels
  rex::be<uint32_t> unused_44;
};
REX_CHECK_OFFSET(MediaVdecPredictRecord, destination, 24);
REX_CHECK_OFFSET(MediaVdecPredictRecord, source, 36);
REX_CHECK_SIZE(MediaVdecPredictRecord, 48);

// The memory of one decoded picture.
struct MediaVdecPictureBuffer {
  rex::be<uint32_t> planes[3];
  rex::be<int16_t> pitches[2];
};
REX_CHECK_SIZE(MediaVdecPictureBuffer, 16);

// What a caller fills for decoding a picture, and the results it gets back.
struct MediaVdecOutputFrame {
  MediaVdecPictureBuffer forward;   // +0
  MediaVdecPictureBuffer backward;  // +16
  MediaVdecPictureBuffer target;    // +32
  rex::be<uint32_t> info_buffer;    // +48, receives the 128-byte picture information
  rex::be<uint32_t> status_a_increase;
  rex::be<uint32_t> status_b_increase;
  rex::be<uint16_t> slice_count;  // +60
  uint8_t unused_62[2];
};
REX_CHECK_SIZE(MediaVdecOutputFrame, 64);

// The values of the last sequence, GOP and picture headers.
struct MediaVdecPictureInfo {
  rex::be<uint32_t> horizontal_size;  // +0
  rex::be<uint32_t> vertical_size;
  rex::be<uint32_t> mb_columns;  // +8, (width + 15) / 16
  rex::be<uint32_t> mb_rows;
  rex::be<uint32_t> frame_rate_code;  // +16
  rex::be<uint32_t> temporal_reference;
  rex::be<uint32_t> picture_coding_type;  // +24
  rex::be<uint32_t> drop_frame_flag;
  rex::be<uint32_t> time_code_hours;  // +32
  rex::be<uint32_t> time_code_minutes;
  rex::be<uint32_t> time_code_seconds;
  rex::be<uint32_t> time_code_pictures;
  rex::be<uint32_t> gop_count;       // +48
  rex::be<uint32_t> sequence_count;  // +52
  rex::be<uint32_t> initial_56;      // 3 from creation, not written by the headers
  rex::be<uint32_t> initial_60[3];   // 1 each from creation
  rex::be<uint32_t> bit_rate;        // +72
  rex::be<uint32_t> vbv_buffer_size;
  rex::be<uint16_t> initial_80[2];  // 0xFFFF each from creation
  uint8_t initial_84[5];            // 0, 0xFF, 0xFF, 0xFF, 0
  uint8_t aspect_ratio;             // +89
  uint8_t constrained_parameters_flag;
  uint8_t initial_91[13];               // 0, 0, 0xFF x4, 0, 0xFF x3, 0, 0, 0
  rex::be<uint32_t> display_order_key;  // +104, 0 after every sequence and GOP header
  uint8_t unused_108[20];
};
REX_CHECK_OFFSET(MediaVdecPictureInfo, bit_rate, 72);
REX_CHECK_OFFSET(MediaVdecPictureInfo, aspect_ratio, 89);
REX_CHECK_OFFSET(MediaVdecPictureInfo, display_order_key, 104);
REX_CHECK_SIZE(MediaVdecPictureInfo, 128);

// A motion direction: its picture-header values, the vector predictors and one more word.
struct MediaVdecMotion {
  rex::be<uint32_t> full_pel;
  rex::be<uint32_t> r_size;
  rex::be<uint32_t> shift;
  rex::be<uint32_t> f;
  rex::be<int32_t> predictors[4];
  rex::be<uint32_t> extra;
};
REX_CHECK_SIZE(MediaVdecMotion, 36);

// Where header data of a kind goes: a stream buffer and a callback, each 0 for none.
struct MediaVdecUserDataSink {
  rex::be<uint32_t> buffer;
  rex::be<uint32_t> callback;
  rex::be<uint32_t> user;
};
REX_CHECK_SIZE(MediaVdecUserDataSink, 12);

inline constexpr int32_t kMediaVdecParamCount = 16;
// Parameter slots the decoder reads.
inline constexpr int32_t kMediaVdecParamNeedData = 1;  // 0: input that runs out gives -2, else -3
inline constexpr int32_t kMediaVdecParamHalfSample = 3;
inline constexpr int32_t kMediaVdecParamMbRow = 4;  // chooses between the two rows of macroblock handlers
inline constexpr int32_t kMediaVdecParamMode = 6;
inline constexpr int32_t kMediaVdecModeDecode = 3;  // the mode in which pictures decode
inline constexpr uint32_t kMediaVdecContextBytes = 5420;

struct VideoDecoder {
  uint8_t work_blocks[6][128];                // +0
  rex::be<float> coef_blocks[6][64];          // +768
  rex::be<float> intra_matrix[64];            // +2304
  rex::be<float> non_intra_matrix[64];        // +2560
  uint8_t prediction_a[384];                  // +2816: Cb 8x8, Cr 8x8, Y 16x16
  uint8_t prediction_b[384];                  // +3200
  uint8_t unused_3584[768];                   // +3584
  MediaVdecBitState bits;                     // +4352
  rex::be<uint32_t> dct_table;                // +4368
  rex::be<uint32_t> dct_long_tables[6];       // +4372
  rex::be<uint32_t> scan_order;               // +4396
  rex::be<uint32_t> dc_mask_table;            // +4400
  rex::be<uint32_t> rec_table_a;              // +4404
  rex::be<uint32_t> shared_words[2];          // +4408, written at set-up, not read
  rex::be<uint32_t> clip_centre;              // +4416
  MediaVdecBlockRecord block_record;          // +4420
  MediaVdecRecRecord rec_record;              // +4472
  MediaVdecPredictRecord predict_record;      // +4556
  rex::be<uint32_t> unused_4604;              // +4604
  rex::be<uint32_t> state_words[4];           // +4608, cleared at set-up, not read
  rex::be<uint32_t> clip_centre_k;            // +4624
  rex::be<uint32_t> self_address;             // +4628
  rex::be<uint32_t> prediction_a_address;     // +4632
  rex::be<uint32_t> prediction_b_address;     // +4636
  rex::be<uint32_t> output_block_record[13];  // +4640: mode, six {address, pitch}
  rex::be<uint32_t> output_block_shadow[13];  // +4692: written, not read
  rex::be<int32_t> slot_state;                // +4744
  rex::be<uint32_t> unused_4748;
  rex::be<int32_t> params[kMediaVdecParamCount];  // +4752
  rex::be<int32_t> mb_callback_interval;          // +4816
  rex::be<uint32_t> mb_callback_function;
  rex::be<uint32_t> mb_callback_user;
  MediaVdecPictureInfo picture_info;  // +4828
  MediaErrorRecord error_record;      // +4956
  rex::be<uint32_t> status_count_a;   // +4968
  rex::be<uint32_t> status_count_b;
  MediaVdecOutputFrame frame_copy;         // +4976
  MediaVdecPictureBuffer current_picture;  // +5040
  rex::be<uint32_t> aspect_ratio;          // +5056
  rex::be<uint32_t> bit_rate;
  rex::be<uint32_t> vbv_buffer_size;
  rex::be<uint32_t> constrained_flag;
  rex::be<uint32_t> closed_gop;  // +5072
  rex::be<uint32_t> broken_link;
  rex::be<uint32_t> vbv_delay;
  rex::be<uint32_t> picture_handler;           // +5084, the slice decoder of the picture type
  rex::be<uint32_t> skip_handler;              // +5088
  rex::be<uint32_t> intra_blocks_handler;      // +5092
  rex::be<uint32_t> non_intra_blocks_handler;  // +5096
  // +5100: the intra output slot, which stores decoded intra blocks into the picture
  // (the macroblock destination handler of the picture layer's description).
  rex::be<uint32_t> intra_output_handler;
  // +5104: the current prediction slot of B pictures, the last non-intra
  // macroblock's prediction (the forward handler of B pictures).
  rex::be<uint32_t> current_prediction_handler;
  rex::be<uint32_t> backward_handler;  // +5108
  rex::be<uint32_t> forward_handler;   // +5112
  rex::be<uint32_t> bidir_handler;     // +5116
  // +5120 and +5124: the transform dispatchers of intra and non-intra macroblocks
  // (the reconstruction handlers of the picture layer's description).
  rex::be<uint32_t> intra_recon_handler;
  rex::be<uint32_t> non_intra_recon_handler;
  rex::be<uint32_t> quantiser_scale;  // +5128
  MediaVdecMotion forward_motion;     // +5132
  MediaVdecMotion backward_motion;    // +5168
  rex::be<int32_t> mb_address;        // +5204
  rex::be<int32_t> mb_row;
  rex::be<int32_t> mb_column;
  rex::be<int32_t> last_macroblock;  // +5216
  rex::be<uint32_t> mb_type;
  rex::be<uint32_t> mb_pattern;
  rex::be<int32_t> dc_predictors[3];     // +5228
  rex::be<uint32_t> stream_kind;         // +5240
  rex::be<int32_t> tag_numbers[3];       // +5244
  rex::be<uint32_t> work_block_list[6];  // +5256
  rex::be<uint32_t> unused_5280[2];
  MediaChunk header_chunk;                // +5288
  rex::be<uint32_t> slice_bit_offset;     // +5296
  rex::be<uint32_t> dc_table_select;      // +5300
  rex::be<uint32_t> intra_block_decoder;  // +5304
  rex::be<uint32_t> non_intra_block_decoder;
  rex::be<uint32_t> unused_5312;
  rex::be<int32_t> mb_callback_countdown;  // +5316
  rex::be<uint32_t> dc_size_table_luma;
  rex::be<uint32_t> dc_size_table_chroma;
  rex::be<uint32_t> unused_5328;
  rex::be<uint32_t> last_header_kind;        // +5332
  MediaVdecUserDataSink user_data_sinks[4];  // +5336
  rex::be<uint32_t> user_data_buffer;        // +5384
  rex::be<uint32_t> user_data_capacity;
  rex::be<uint32_t> user_data_length;
  rex::be<uint32_t> unused_5396;
  rex::be<uint32_t> anchor_count;  // +5400
  rex::be<uint32_t> b_count;
  rex::be<uint32_t> slice_error_word;  // +5408
  rex::be<uint32_t> abort_flag;        // +5412
  rex::be<uint32_t> work_record;       // +5416
};
REX_CHECK_OFFSET(VideoDecoder, coef_blocks, 768);
REX_CHECK_OFFSET(VideoDecoder, prediction_a, 2816);
REX_CHECK_OFFSET(VideoDecoder, bits, 4352);
REX_CHECK_OFFSET(VideoDecoder, clip_centre, 4416);
REX_CHECK_OFFSET(VideoDecoder, rec_record, 4472);
REX_CHECK_OFFSET(VideoDecoder, predict_record, 4556);
REX_CHECK_OFFSET(VideoDecoder, state_words, 4608);
REX_CHECK_OFFSET(VideoDecoder, clip_centre_k, 4624);
REX_CHECK_OFFSET(VideoDecoder, slot_state, 4744);
REX_CHECK_OFFSET(VideoDecoder, params, 4752);
REX_CHECK_OFFSET(VideoDecoder, picture_info, 4828);
REX_CHECK_OFFSET(VideoDecoder, error_record, 4956);
REX_CHECK_OFFSET(VideoDecoder, frame_copy, 4976);
REX_CHECK_OFFSET(VideoDecoder, aspect_ratio, 5056);
REX_CHECK_OFFSET(VideoDecoder, picture_handler, 5084);
REX_CHECK_OFFSET(VideoDecoder, intra_output_handler, 5100);
REX_CHECK_OFFSET(VideoDecoder, intra_recon_handler, 5120);
REX_CHECK_OFFSET(VideoDecoder, forward_motion, 5132);
REX_CHECK_OFFSET(VideoDecoder, mb_address, 5204);
REX_CHECK_OFFSET(VideoDecoder, stream_kind, 5240);
REX_CHECK_OFFSET(VideoDecoder, header_chunk, 5288);
REX_CHECK_OFFSET(VideoDecoder, mb_callback_countdown, 5316);
REX_CHECK_OFFSET(VideoDecoder, last_header_kind, 5332);
REX_CHECK_OFFSET(VideoDecoder, user_data_buffer, 5384);
REX_CHECK_OFFSET(VideoDecoder, anchor_count, 5400);
REX_CHECK_OFFSET(VideoDecoder, work_record, 5416);
REX_CHECK_SIZE(VideoDecoder, kMediaVdecContextBytes);
static_assert(kMediaVdecContextBytes <= kMediaVdecSlotBytes && kMediaVdecSlotBytes % kMediaVdecAlignment == 0);

// The context at `decoder`, and the guest address of one of its fields.
inline VideoDecoder& MediaVdecContextAt(uint32_t decoder) { return *rex::GuestPtr<VideoDecoder>(decoder); }
template <typename Member>
uint32_t MediaVdecFieldAddress(uint32_t decoder, Member VideoDecoder::*member) {
  return rex::GuestAddressOf(&(MediaVdecContextAt(decoder).*member));
}

// 0 when the handle is non-zero and its slot is in use, else -1. It does not
// check that the handle lies in the pool.
int32_t MediaVdecCheckHandle(uint32_t decoder);
