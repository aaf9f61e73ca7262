// The records of the system-stream demultiplexer: the pool in the caller's
// work area, the 304-byte handle, and the pack, system-header and packet
// records the getters copy out. Every word is -1 until a header of its kind
// has been read since the handle was created.
#pragma once

#include <cstdint>

#include "media/base/error_record.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Classes of system start codes, also the class flags of a parse.
inline constexpr uint32_t kMediaSysClassPack = 0x10000;
inline constexpr uint32_t kMediaSysClassSystemHeader = 0x20000;
inline constexpr uint32_t kMediaSysClassPacket = 0x40000;
inline constexpr uint32_t kMediaSysClassEnd = 0x80000;

enum class MediaDemuxStreamKind : uint32_t { kAudio = 0, kVideo = 1, kPrivate = 2, kPadding = 3, kOther = 4 };

struct MediaDemuxPackInfo {
  rex::be<int64_t> scr;       // +0, 33 bits; -1 before the first pack header
  rex::be<int32_t> mpeg1;     // +8, 1 when the bits after the start code were 00
  rex::be<int32_t> mux_rate;  // +12, units of 50 bytes per second
};
REX_CHECK_SIZE(MediaDemuxPackInfo, 16);

struct MediaDemuxSystemHeader {
  rex::be<uint32_t> header_length;
  rex::be<uint32_t> rate_bound;
  rex::be<uint32_t> audio_bound;
  rex::be<uint32_t> video_bound;
  rex::be<uint32_t> fixed_flag;
  rex::be<uint32_t> csps_flag;
  rex::be<uint32_t> system_audio_lock_flag;
  rex::be<uint32_t> system_video_lock_flag;
};
REX_CHECK_SIZE(MediaDemuxSystemHeader, 32);

struct MediaDemuxPacketInfo {
  rex::be<int64_t> pts;  // +0, -1 when the last packet header carried none
  rex::be<int64_t> dts;  // +8
  rex::be<uint32_t> stream_id;
  rex::be<MediaDemuxStreamKind> stream_kind;
  rex::be<uint32_t> stream_number;  // audio: id - 0xC0, video: id - 0xE0, 0xBD: 1, 0xBF: 2, else 0
  rex::be<uint32_t> packet_length;
  rex::be<uint32_t> std_buffer_size;  // bytes; kept from the last packet that carried it
  rex::be<uint32_t> payload_length;   // the packet's bytes after its header
};
REX_CHECK_SIZE(MediaDemuxPacketInfo, 40);

// A system header can list at most this many streams; a longer one is refused.
inline constexpr uint32_t kMediaDemuxMaxStreamEntries = 48;

struct MediaDemuxStreamEntry {
  uint8_t stream_id;
  uint8_t std_buffer_bound_scale;
  rex::be<uint16_t> std_buffer_size_bound;
};

// What the system-header callback receives; valid only during the call.
struct MediaDemuxSystemHeaderInfo {
  rex::be<uint32_t> rate_bound;
  uint8_t audio_bound;
  uint8_t fixed_flag;
  uint8_t csps_flag;
  uint8_t system_audio_lock_flag;
  uint8_t system_video_lock_flag;
  uint8_t video_bound;
  uint8_t packet_rate_restriction_flag;
  uint8_t reserved_bits;
  rex::be<uint32_t> entry_count;
  MediaDemuxStreamEntry entries[kMediaDemuxMaxStreamEntries];
};
REX_CHECK_OFFSET(MediaDemuxSystemHeaderInfo, entry_count, 12);
REX_CHECK_SIZE(MediaDemuxSystemHeaderInfo, 16 + 4 * kMediaDemuxMaxStreamEntries);

// A callback word with the user word it is called with.
struct MediaDemuxCallback {
  rex::be<uint32_t> function;  // guest function, 0 = none
  rex::be<uint32_t> user;
};

inline constexpr int32_t kMediaDemuxFree = 1;
inline constexpr int32_t kMediaDemuxInUse = 2;
inline constexpr int32_t kMediaDemuxStreamSlots = 3;

struct MediaDemux {
  rex::be<int32_t> state;                                       // +0
  MediaErrorRecord error;                                       // +4
  rex::be<int32_t> length_width;                                // +16, bytes of packet_length: 2
  MediaDemuxPackInfo pack;                                      // +20
  MediaDemuxSystemHeader system_header;                         // +36
  MediaDemuxSystemHeader stream_slots[kMediaDemuxStreamSlots];  // +68: audio, video, other
  MediaDemuxPacketInfo packet;                                  // +164
  rex::be<uint32_t> unused_204;                                 // +204
  rex::be<uint32_t> parse_function;                             // +208, guest function with MediaDemuxParse's arguments
  rex::be<uint32_t> unused_212[3];
  MediaDemuxCallback system_header_callback;  // +224, (user, MediaDemuxSystemHeaderInfo address)
  MediaDemuxCallback pack_callback;           // +232, kept only: no step calls it
  MediaDemuxCallback packet_callback;         // +240, (user, stream_id, PTS as a signed 64-bit value)
  uint8_t unused_248[56];
};
REX_CHECK_OFFSET(MediaDemux, pack, 20);
REX_CHECK_OFFSET(MediaDemux, stream_slots, 68);
REX_CHECK_OFFSET(MediaDemux, packet, 164);
REX_CHECK_OFFSET(MediaDemux, parse_function, 208);
REX_CHECK_OFFSET(MediaDemux, system_header_callback, 224);
REX_CHECK_OFFSET(MediaDemux, packet_callback, 240);
REX_CHECK_SIZE(MediaDemux, 304);

struct MediaDemuxPool {
  MediaErrorRecord error;  // reports without a valid handle
  rex::be<int32_t> count;  // records that follow
  // count MediaDemux records follow
};
REX_CHECK_SIZE(MediaDemuxPool, 16);

inline constexpr uint32_t MediaDemuxPoolBytes(int32_t count) {
  return sizeof(MediaDemuxPool) + static_cast<uint32_t>(count) * sizeof(MediaDemux);
}

// The work area the pool lives in; 0 before MediaDemuxInit.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaDemuxPool);
