// The system-stream demultiplexer: its pool and handles, the headers at the
// byte level, and system streams of ffmpeg split packet by packet as ffprobe
// splits them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "media/demux/demux.h"
#include "media/demux/system_headers.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::CommandOutput;
using qvr1::testing::GuestBuffer;

// The three vectors are filled by guest callbacks, which are plain functions, and SetUp empties
// them for each test. Some tests empty them again between cases to count afresh.
std::vector<uint32_t> g_demux_errors;
std::vector<uint32_t> g_demux_system_headers;  // entry counts the callback saw
std::vector<std::pair<uint32_t, int64_t>> g_demux_packets;

void RecordDemuxError(uint32_t, uint32_t code) { g_demux_errors.push_back(code); }
void RecordDemuxSystemHeader(uint32_t, uint32_t info) {
  // The info arrives as a guest address, so the one field the tests need is copied out during the
  // call.
  g_demux_system_headers.push_back(rex::GuestPtr<MediaDemuxSystemHeaderInfo>(info)->entry_count);
}
void RecordDemuxPacket(uint32_t, uint32_t stream_id, int64_t pts) { g_demux_packets.emplace_back(stream_id, pts); }

}  // namespace

REX_FUNC(RecordDemuxError);
REX_FUNC(RecordDemuxSystemHeader);
REX_FUNC(RecordDemuxPacket);

namespace {

constexpr int32_t kDemuxTestHandles = 8;

class DemuxTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    g_demux_errors.clear();
    g_demux_system_headers.clear();
    g_demux_packets.clear();
    // The caller owns the pool's memory and the module says how much it needs, so area_ has to
    // last until MediaDemuxFinish has run.
    area_ = std::make_unique<GuestBuffer>(MediaDemuxPoolBytes(kDemuxTestHandles));
    MediaDemuxInit(kDemuxTestHandles, *area_);
    // Handle 0 stands for the pool itself. Its callback gets the errors of calls whose handle is
    // no good and which therefore have no record of their own.
    MediaDemuxSetErrorCallback(0, rex::GuestAddressOfFunction<&RecordDemuxError>(), 0);
    handle_ = MediaDemuxCreate();
    ASSERT_NE(handle_, 0u);
    MediaDemuxSetErrorCallback(handle_, rex::GuestAddressOfFunction<&RecordDemuxError>(), 0);
    MediaDemuxSetSystemHeaderCallback(handle_, rex::GuestAddressOfFunction<&RecordDemuxSystemHeader>(), 0);
    MediaDemuxSetPacketCallback(handle_, rex::GuestAddressOfFunction<&RecordDemuxPacket>(), 0);
  }
  void TearDown() override {
    // The order matters: the handles are released while the pool's memory exists, then the global
    // pointer is cleared, and then the memory goes, so the next test does not start with a pointer
    // to freed memory.
    MediaDemuxFinish();
    *gMediaDemuxPool = 0;
    area_.reset();
    MediaTest::TearDown();
  }

  struct Parsed {
    uint32_t result;
    uint32_t consumed;
    uint32_t flags;
  };
  Parsed Parse(uint32_t data, uint32_t size) {
    // One buffer holds both results: the bytes consumed at +0 and the class flags at +4.
    GuestBuffer outputs(8);
    const uint32_t result = MediaDemuxParse(handle_, data, static_cast<int32_t>(size), outputs, outputs + 4);
    return {result, rex::Load<uint32_t>(outputs), rex::Load<uint32_t>(outputs + 4)};
  }
  MediaDemuxPacketInfo Packet() {
    GuestBuffer out(sizeof(MediaDemuxPacketInfo));
    // EXPECT and not ASSERT, here and in the two methods below, because ASSERT returns without a
    // value and cannot be used in a function that returns one.
    EXPECT_EQ(MediaDemuxGetPacketInfo(handle_, out), 0u);
    return *rex::GuestPtr<MediaDemuxPacketInfo>(out);
  }
  MediaDemuxPackInfo Pack() {
    GuestBuffer out(sizeof(MediaDemuxPackInfo));
    EXPECT_EQ(MediaDemuxGetPackInfo(handle_, out), 0u);
    return *rex::GuestPtr<MediaDemuxPackInfo>(out);
  }
  // Slots are chosen by the bounds in a system header. The tests below see audio and video in slot
  // 0, video without audio in slot 1 and neither in slot 2.
  MediaDemuxSystemHeader Slot(int32_t slot) {
    GuestBuffer out(sizeof(MediaDemuxSystemHeader));
    EXPECT_EQ(MediaDemuxGetStreamInfo(handle_, slot, out), 0u);
    return *rex::GuestPtr<MediaDemuxSystemHeader>(out);
  }

  std::unique_ptr<GuestBuffer> area_;
  uint32_t handle_ = 0;
};

// Takes ints so that values above 0x7F need no cast at the call, and appends one by one so that
// zero bytes are kept.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// The bytes copied into guest memory at `misalign` bytes past an aligned address.
struct GuestBytes {
  // The 8 spare bytes leave room for the shift, so shifted data still ends inside the buffer.
  GuestBytes(const std::string& bytes, uint32_t misalign = 0)
      : buffer(static_cast<uint32_t>(bytes.size()) + 8), address(buffer.address() + misalign) {
    std::memcpy(rex::GuestPtr<uint8_t>(address), bytes.data(), bytes.size());
  }
  // Declared before address, since members are initialised in this order and address is worked out
  // from the buffer.
  GuestBuffer buffer;
  uint32_t address;
};

// 12 bytes: a clock reference of 0, then the mux rate in the last three, 0 << 15 | 0x1B << 7 |
// 0x83 >> 1 = 3456 + 65 = 3521.
const std::string kPackHeader = Bytes({0, 0, 1, 0xBA, 0x21, 0, 1, 0, 1, 0x80, 0x1B, 0x83});
// Two streams: audio_bound 1 and video_bound 1, header_length 12 (which does not steer the reading).
const std::string kSystemHeader =
    Bytes({0, 0, 1, 0xBB, 0, 12, 0x80, 0x27, 0x11, 0x04, 0x21, 0xFF, 0xE0, 0xE0, 0xE6, 0xC0, 0xC0, 0x20});
// Length 8 covers two stuffing bytes, 0x0F for no time stamp and five bytes of payload, so the
// header takes 9 of the 14 bytes.
const std::string kPlainVideoPacket = Bytes({0, 0, 1, 0xE0, 0, 8, 0xFF, 0xFF, 0x0F, 1, 2, 3, 4, 5});

TEST_F(DemuxTest, PoolHandsOutEightHandlesAndReportsWithoutOne) {
  std::vector<uint32_t> handles{handle_};
  // Starts at 1 because SetUp has already taken the first of the eight.
  for (int32_t index = 1; index < kDemuxTestHandles; ++index) handles.push_back(MediaDemuxCreate());
  for (uint32_t handle : handles) EXPECT_NE(handle, 0u);
  EXPECT_EQ(MediaDemuxCreate(), 0u);
  EXPECT_EQ(MediaDemuxRelease(handles[3]), 0u);
  EXPECT_EQ(MediaDemuxCreate(), handles[3]);

  EXPECT_EQ(MediaDemuxRelease(handles[3]), 0u);
  struct Case {
    const char* what;
    uint32_t result;
    uint32_t expected;
  };
  const uint32_t released = handles[3];
  GuestBuffer out(64);
  // The calls run while the table is being built, and a braced list is evaluated from left to
  // right, so the last row is also the last error reported.
  const Case cases[] = {
      {"release", MediaDemuxRelease(released), kMediaDemuxBadHandleRelease},
      {"error callback", MediaDemuxSetErrorCallback(released, 0, 0), kMediaDemuxBadHandleSetError},
      {"pack", MediaDemuxGetPackInfo(released, out), kMediaDemuxBadHandlePackInfo},
      {"stream", MediaDemuxGetStreamInfo(released, 0, out), kMediaDemuxBadHandleStreamInfo},
      {"packet", MediaDemuxGetPacketInfo(released, out), kMediaDemuxBadHandlePacketInfo},
      {"parse", MediaDemuxParse(released, out, 16, out, out + 4), kMediaDemuxBadHandleParse},
      {"inside a record", MediaDemuxRelease(handles[0] + 4), kMediaDemuxBadHandleRelease},
  };
  for (const auto& test : cases) EXPECT_EQ(test.result, test.expected) << test.what;
  // One error for each row and no more, so the create that found the pool full above was not
  // reported.
  EXPECT_EQ(g_demux_errors.size(), std::size(cases));  // all through the pool's record
  // The pool's own error record lies at the very start of its memory.
  EXPECT_EQ(rex::GuestPtr<MediaErrorRecord>(*area_)->last_code, kMediaDemuxBadHandleRelease);  // the last case
  // This setter answers a bad handle with -1 and reports nothing, as the unchanged error count
  // further down shows.
  EXPECT_EQ(MediaDemuxSetPacketCallback(released, 1, 1), -1);

  MediaDemuxFinish();
  MediaDemuxFinish();  // nothing left to release: no report
  EXPECT_EQ(g_demux_errors.size(), std::size(cases));
  // Finish releases the handles but leaves the pool usable, so a handle can be created without
  // another init.
  EXPECT_NE(MediaDemuxCreate(), 0u);

  // A pool of no handles, or of a negative number, is accepted and simply has none to give.
  for (const int32_t count : {0, -1}) {
    MediaDemuxInit(count, *area_);
    EXPECT_EQ(MediaDemuxCreate(), 0u) << count;
  }
}

TEST_F(DemuxTest, CodeClasses) {
  // Packet codes run from 0xBC to 0xFF and both ends are tried. A video start code such as 0xB3
  // has no class here, nor has anything whose first three bytes are not 0, 0, 1.
  const std::pair<std::string, uint32_t> cases[] = {
      {Bytes({0, 0, 1, 0xB9}), kMediaSysClassEnd},
      {Bytes({0, 0, 1, 0xBA}), kMediaSysClassPack},
      {Bytes({0, 0, 1, 0xBB}), kMediaSysClassSystemHeader},
      {Bytes({0, 0, 1, 0xBC}), kMediaSysClassPacket},
      {Bytes({0, 0, 1, 0xFF}), kMediaSysClassPacket},
      {Bytes({0, 0, 1, 0xB3}), 0},
      {Bytes({0, 0, 2, 0xBA}), 0},
      {Bytes({1, 0, 1, 0xBA}), 0},
  };
  for (const auto& [bytes, expected] : cases) {
    GuestBytes data(bytes);
    EXPECT_EQ(MediaMpegSystemCodeClass(data.address), expected) << static_cast<int>(bytes[3]);
  }
}

TEST_F(DemuxTest, HeadersAtTheByteLevel) {
  // The default values stand for a packet without time stamps. A std_size of 0 means that the case
  // does not look at that field.
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t consumed;
    uint32_t flags;
    uint32_t result;
    uint32_t payload = 0;  // of the packet read, when flags has the packet class
    int64_t pts = -1;
    int64_t dts = -1;
    uint32_t kind = 0;
    uint32_t number = 0;
    uint32_t std_size = 0;
  };
  // 0x60 and 46 give a size of 46 in units of 1,024, so 47,104. The stamp's last two bytes give
  // 0x1C << 7 | 0x21 >> 1 = 3,584 + 16 = 3,600. The header takes 13 of the packet's 6 + 10 bytes
  // and leaves 3.
  const std::string std_and_pts = Bytes({0, 0, 1, 0xE0, 0, 10, 0x60, 46, 0x21, 0, 1, 0x1C, 0x21, 1, 2, 3});
  // Consumed counts up to the start of the payload, not to the packet's end. The payload need not
  // be there: the padding case has 2 of its 2,000 bytes. A header cut short counts for nothing,
  // though whole headers before it stay consumed, and a payload length that would be negative
  // becomes 0.
  const Case cases[] = {
      {"fewer than 4 bytes", Bytes({0, 0, 1}), 0, 0, 0},
      {"end code", Bytes({0, 0, 1, 0xB9, 0, 0}), 0, kMediaSysClassEnd, 0},
      {"video start code", Bytes({0, 0, 1, 0xB3, 0x16, 0, 0xF0, 0x13}), 0, 0, 0},
      {"pack, system, packet", kPackHeader + kSystemHeader + kPlainVideoPacket, 12 + 18 + 9, 0x70000, 0, 5, -1, -1, 1,
       0, UINT32_MAX},
      {"system header, stray byte, packet", kSystemHeader + Bytes({0}) + kPlainVideoPacket, 19 + 9, 0x60000, 0, 5, -1,
       -1, 1, 0},
      {"STD size and PTS", std_and_pts, 13, kMediaSysClassPacket, 0, 3, 3600, -1, 1, 0, 47104},
      {"PTS and DTS", Bytes({0, 0, 1, 0xE0, 0, 0x0E, 0x31, 0, 1, 0x1C, 0x21, 0x11, 0, 1, 0, 1, 9, 9, 9, 9}), 16,
       kMediaSysClassPacket, 0, 4, 3600, 0, 1, 0},
      {"padding", Bytes({0, 0, 1, 0xBE, 0x07, 0xD0, 0xFF, 0xFF}), 6, kMediaSysClassPacket, 0, 2000, -1, -1, 3, 0},
      {"audio stream 3", Bytes({0, 0, 1, 0xC3, 0, 4, 0x0F, 7, 7, 7}), 7, kMediaSysClassPacket, 0, 3, -1, -1, 0, 3},
      {"private stream 1", Bytes({0, 0, 1, 0xBD, 0, 4, 0x0F, 7, 7, 7}), 7, kMediaSysClassPacket, 0, 3, -1, -1, 2, 1},
      {"header longer than its packet", Bytes({0, 0, 1, 0xE0, 0, 1, 0xFF, 0xFF, 0x0F}), 9, kMediaSysClassPacket, 0, 0,
       -1, -1, 1, 0},
      {"packet cut in its stuffing", Bytes({0, 0, 1, 0xE0, 0, 8, 0xFF, 0xFF}), 0, 0, 0},
      {"pack, then a cut pack", kPackHeader + kPackHeader.substr(0, 8), 12, kMediaSysClassPack, 0},
      {"system header cut", kSystemHeader.substr(0, 14), 0, 0, 0},
      {"MPEG-2 pack", Bytes({0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0x9C, 0x43, 0xF8}), 0, 0, kMediaDemuxMpeg2Pack},
  };
  for (const auto& test : cases) {
    // The second pass puts the start code at an odd address, where reading it as one aligned word
    // would go wrong.
    for (uint32_t misalign : {0u, 1u}) {
      SCOPED_TRACE(std::string(test.what) + (misalign != 0 ? ", unaligned" : ""));
      MediaDemuxRelease(handle_);
      // Release and create hand back the same value, so handle_ stays good for Parse and Packet;
      // the packet callback is then installed again for this run.
      ASSERT_EQ(MediaDemuxCreate(), handle_);
      MediaDemuxSetPacketCallback(handle_, rex::GuestAddressOfFunction<&RecordDemuxPacket>(), 7);
      g_demux_packets.clear();
      GuestBytes data(test.bytes, misalign);
      const Parsed parsed = Parse(data.address, static_cast<uint32_t>(test.bytes.size()));
      EXPECT_EQ(parsed.result, test.result);
      EXPECT_EQ(parsed.consumed, test.consumed);
      EXPECT_EQ(parsed.flags, test.flags);
      // Without a packet there is no packet info to compare, and the callback must have stayed
      // silent.
      if ((test.flags & kMediaSysClassPacket) == 0) {
        EXPECT_TRUE(g_demux_packets.empty());
        continue;
      }
      const MediaDemuxPacketInfo packet = Packet();
      EXPECT_EQ(packet.payload_length, test.payload);
      EXPECT_EQ(packet.pts, test.pts);
      EXPECT_EQ(packet.dts, test.dts);
      EXPECT_EQ(static_cast<uint32_t>(MediaDemuxStreamKind{packet.stream_kind}), test.kind);
      EXPECT_EQ(packet.stream_number, test.number);
      if (test.std_size != 0) {
        EXPECT_EQ(packet.std_buffer_size, test.std_size);
      }
      // One parse stops after one packet, so the callback comes once, and with the same stream and
      // stamp as the stored record.
      ASSERT_EQ(g_demux_packets.size(), 1u);
      EXPECT_EQ(g_demux_packets[0].first, packet.stream_id);
      EXPECT_EQ(g_demux_packets[0].second, test.pts);
    }
  }
}

// A stamp's five bytes: the four-bit `prefix`, then 3 + 15 + 15 bits of `value` with a marker bit after each part.
std::string StampBytes(int prefix, int64_t value) {
  // The parts are 3, 8, 7, 8 and 7 bits long. StampBytes(2, 90000) gives 0x21, 0, 5, 0xBF, 0x21,
  // which reads back as 2 << 15 | 0xBF << 7 | 16 = 65,536 + 24,448 + 16.
  return Bytes({prefix << 4 | static_cast<int>((value >> 30) & 7) << 1 | 1, static_cast<int>((value >> 22) & 0xFF),
                static_cast<int>((value >> 15) & 0x7F) << 1 | 1, static_cast<int>((value >> 7) & 0xFF),
                static_cast<int>(value & 0x7F) << 1 | 1});
}

// The pack and packet header readers on every length of a table of headers:
// any length short of the header is cut and leaves the records as they were,
// and the whole header, with or without bytes after it, reads the same fields.
TEST_F(DemuxTest, PackAndPacketHeaderFieldsAndCuts) {
  // A stamp has 33 bits, so its largest value does not fit in 32 and shows any narrowing on the
  // way.
  constexpr int64_t kLargest = (int64_t{1} << 33) - 1;
  struct PacketCase {
    const char* what;
    std::string header;  // the bytes the header takes
    uint32_t stream_id, kind, number, packet_length;
    int64_t pts, dts;
    uint32_t std_size;  // UINT32_MAX: the record's earlier value stays
    uint32_t payload;
  };
  // The payload is the packet length plus the 6 bytes before it, less the whole header: 2,000 + 6
  // - 13 = 1,993 in the first row. In the second, 0x5F has the unit bit clear and five size bits
  // set, so the 13-bit size 0x1FFF counts units of 128.
  const PacketCase packets[] = {
      {"MPEG-1 video, STD size and PTS", Bytes({0, 0, 1, 0xE0, 0x07, 0xD0, 0x60, 0x2E}) + StampBytes(2, 0x123456789),
       0xE0, 1, 0, 2000, 0x123456789, -1, 46 * 1024, 2000 + 6 - 13},
      {"STD size in units of 128, PTS and DTS",
       Bytes({0, 0, 1, 0xE2, 0, 0x21, 0x5F, 0xFF}) + StampBytes(3, kLargest) + StampBytes(1, 0), 0xE2, 1, 2, 33,
       kLargest, 0, 0x1FFF * 128, 33 + 6 - 18},
      {"stuffing then PTS", Bytes({0, 0, 1, 0xC0, 0x01, 0x01, 0xFF, 0xFF, 0xFF}) + StampBytes(2, 90000), 0xC0, 0, 0,
       257, 90000, -1, UINT32_MAX, 257 + 6 - 14},
      {"sixteen stuffing bytes, no stamp", Bytes({0, 0, 1, 0xDF, 0, 0x20}) + std::string(16, '\xFF') + Bytes({0x0F}),
       0xDF, 0, 31, 32, -1, -1, UINT32_MAX, 32 + 6 - 23},
      {"STD size, no stamp", Bytes({0, 0, 1, 0xBD, 0, 5, 0x40, 0x01, 0x0F}), 0xBD, 2, 1, 5, -1, -1, 128, 5 + 6 - 9},
      {"MPEG-2 form: one byte of flags taken", Bytes({0, 0, 1, 0xE0, 0x12, 0x34, 0x81}), 0xE0, 1, 0, 0x1234, -1, -1,
       UINT32_MAX, 0x1234 + 6 - 7},
      {"header longer than its packet", Bytes({0, 0, 1, 0xE0, 0, 3}) + StampBytes(2, 1), 0xE0, 1, 0, 3, 1, -1,
       UINT32_MAX, 0},
      {"private stream 2: no header fields", Bytes({0, 0, 1, 0xBF, 0xFF, 0xFF}), 0xBF, 2, 2, 0xFFFF, -1, -1, UINT32_MAX,
       0xFFFF},
      {"padding: no header fields", Bytes({0, 0, 1, 0xBE, 0, 0}), 0xBE, 3, 0, 0, -1, -1, UINT32_MAX, 0},
      {"reserved stream id", Bytes({0, 0, 1, 0xBC, 0, 1, 0x0F}), 0xBC, 4, 0, 1, -1, -1, UINT32_MAX, 0},
  };
  // The readers are called straight on the handle's record, so the test can fill the record
  // beforehand and see which fields a read leaves alone.
  MediaDemux& demux = *rex::GuestPtr<MediaDemux>(handle_);
  for (const auto& test : packets) {
    // Runs from no bytes up to two past the header. The first byte past it is 0xFF, the value of a
    // stuffing byte, which a finished header must not swallow; the parity of the size also
    // switches the alignment.
    for (uint32_t size = 0; size <= test.header.size() + 2; ++size) {
      SCOPED_TRACE(std::string(test.what) + ", " + std::to_string(size) + " bytes");
      GuestBytes data(test.header + Bytes({0xFF, 0x55}), size % 2);
      // A known pattern makes a half-written record visible and lets a kept field be told from one
      // set to -1.
      std::memset(static_cast<void*>(&demux.packet), 0x5A, sizeof(demux.packet));  // the record's guest bytes
      const MediaDemuxPacketInfo before = demux.packet;
      // 99 is no expected result, so a 0 after a cut header shows that the reader wrote it.
      uint32_t consumed = 99;
      const media::SystemHeaderRead read = media::DemuxReadPacketHeader(demux, data.address, size, consumed);
      if (size < test.header.size()) {
        EXPECT_EQ(read, media::SystemHeaderRead::kCut);
        EXPECT_EQ(consumed, 0u);
        EXPECT_EQ(std::memcmp(&demux.packet, &before, sizeof(before)), 0);
        continue;
      }
      EXPECT_EQ(read, media::SystemHeaderRead::kRead);
      EXPECT_EQ(consumed, test.header.size());
      const MediaDemuxPacketInfo& packet = demux.packet;
      EXPECT_EQ(packet.stream_id, test.stream_id);
      EXPECT_EQ(static_cast<uint32_t>(MediaDemuxStreamKind{packet.stream_kind}), test.kind);
      EXPECT_EQ(packet.stream_number, test.number);
      EXPECT_EQ(packet.packet_length, test.packet_length);
      // Private stream 2 and padding have no fields after the length, and the reader then leaves
      // the stamps as they were. For other streams a missing stamp is written as -1.
      const bool stamped = test.stream_id != 0xBF && test.stream_id != 0xBE;
      EXPECT_EQ(packet.pts, stamped ? test.pts : int64_t{before.pts});
      EXPECT_EQ(packet.dts, stamped ? test.dts : int64_t{before.dts});
      // Unlike the stamps, a buffer size that the header lacks is not reset: the record keeps the
      // last one known.
      EXPECT_EQ(packet.std_buffer_size, test.std_size != UINT32_MAX ? test.std_size : uint32_t{before.std_buffer_size});
      EXPECT_EQ(packet.payload_length, test.payload);
    }
  }

  struct PackCase {
    const char* what;
    std::string header;
    media::SystemHeaderRead read;
    int64_t scr;
    int32_t mpeg1, mux_rate;
  };
  // The third row is read as if it were MPEG-1: 0x44 gives (0x44 >> 1) & 7 = 2 for the top part of
  // the clock, each pair 0, 4 gives 2, and 1, 0, 0x9C give the rate 1 << 15 | 0x4E.
  const PackCase packs[] = {
      {"MPEG-1", Bytes({0, 0, 1, 0xBA}) + StampBytes(2, 0x1ABCDEF01) + Bytes({0x80 | 0x55, 0xAA, 0x55 << 1 | 1}),
       media::SystemHeaderRead::kRead, 0x1ABCDEF01, 1, 0x55 << 15 | 0xAA << 7 | 0x55},
      {"MPEG-1, largest fields", Bytes({0, 0, 1, 0xBA}) + StampBytes(2, kLargest) + Bytes({0xFF, 0xFF, 0xFF}),
       media::SystemHeaderRead::kRead, kLargest, 1, (1 << 22) - 1},
      // The MPEG-2 form is only recognised: its fields are read where the MPEG-1 form has them.
      {"MPEG-2", Bytes({0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0x9C, 0x43, 0xF8}), media::SystemHeaderRead::kMpeg2Pack,
       (int64_t{2} << 30) | (2 << 15) | 2, 0, 1 << 15 | 0x4E},
  };
  for (const auto& test : packs) {
    for (uint32_t size = 0; size <= 14; ++size) {
      SCOPED_TRACE(std::string(test.what) + ", " + std::to_string(size) + " bytes");
      GuestBytes data(test.header + Bytes({0, 0}), size % 2);
      std::memset(static_cast<void*>(&demux.pack), 0x5A, sizeof(demux.pack));  // the record's guest bytes
      const MediaDemuxPackInfo before = demux.pack;
      uint32_t consumed = 99;
      const media::SystemHeaderRead read = media::DemuxReadPackHeader(demux, data.address, size, consumed);
      // Twelve bytes are needed for either form, so even an MPEG-2 pack is not recognised before
      // then.
      if (size < 12) {
        EXPECT_EQ(read, media::SystemHeaderRead::kCut);
        EXPECT_EQ(consumed, 0u);
        EXPECT_EQ(std::memcmp(&demux.pack, &before, sizeof(before)), 0);
        continue;
      }
      EXPECT_EQ(read, test.read);
      // An MPEG-2 pack consumes nothing, yet the record is filled with mpeg1 at 0, which lets a
      // caller see why it was refused.
      EXPECT_EQ(consumed, test.read == media::SystemHeaderRead::kRead ? 12u : 0u);
      EXPECT_EQ(demux.pack.scr, test.scr);
      EXPECT_EQ(demux.pack.mpeg1, test.mpeg1);
      EXPECT_EQ(demux.pack.mux_rate, test.mux_rate);
    }
  }
}

// A system header of `audio_bound` and `video_bound` listing `entries` streams.
std::string SystemHeaderWith(int audio_bound, int video_bound, int entries) {
  // The size is 12 + 3 * entries bytes, so 15 for one stream and 18 for two. audio_bound sits in
  // the upper six bits of its byte, hence the shift; video_bound shares its byte with the marker
  // bit 0x20.
  std::string bytes =
      Bytes({0, 0, 1, 0xBB, 0, 6 + 3 * entries, 0x80, 0x27, 0x11, audio_bound << 2, 0x20 | video_bound, 0xFF});
  // Ids repeat after 32 so that they stay within the audio range 0xC0 to 0xDF; a list of 49
  // therefore holds duplicates.
  for (int entry = 0; entry < entries; ++entry) bytes += Bytes({0xC0 + entry % 32, 0xE0, 0x20});
  return bytes;
}

TEST_F(DemuxTest, PackAndSystemHeadersLandInTheirRecords) {
  // The largest value in rate_bound marks a slot that no header has filled, as -1 does for the
  // clock reference.
  for (int32_t slot = 0; slot < kMediaDemuxStreamSlots; ++slot) EXPECT_EQ(Slot(slot).rate_bound, UINT32_MAX);
  EXPECT_EQ(Pack().scr, -1);

  GuestBytes data(kPackHeader + SystemHeaderWith(0, 1, 1) + SystemHeaderWith(0, 0, 2) + kPlainVideoPacket);
  // 59 bytes go in and 54 are consumed, since the last 5 are the packet's payload.
  const Parsed parsed = Parse(data.address, 12 + 15 + 18 + 14);
  EXPECT_EQ(parsed.consumed, 12u + 15 + 18 + 9);
  const MediaDemuxPackInfo pack = Pack();
  EXPECT_EQ(pack.scr, 0);
  EXPECT_EQ(pack.mpeg1, 1);
  EXPECT_EQ(pack.mux_rate, 3521);
  // The callback sees each header as it is read, so it gets both entry counts although one header
  // alone is filed at the end.
  EXPECT_EQ(g_demux_system_headers, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Slot(0).rate_bound, UINT32_MAX);
  EXPECT_EQ(Slot(1).rate_bound, UINT32_MAX);  // only the last header of a call is filed
  // The second header has neither audio nor video. Its length is 6 + 3 * 2 = 12, and the bytes
  // 0x80, 0x27, 0x11 give the rate 0x27 << 7 | 0x11 >> 1 = 4,992 + 8 = 5,000, which is 0x1388.
  const MediaDemuxSystemHeader filed = Slot(2);
  EXPECT_EQ(filed.header_length, 12u);
  EXPECT_EQ(filed.rate_bound, 0x1388u);
  EXPECT_EQ(filed.system_video_lock_flag, 0u);

  // The header with video alone is now the last of its call, so slot 1 is filled while slot 0
  // stays empty.
  GuestBytes video_only(SystemHeaderWith(0, 1, 1) + kPlainVideoPacket);
  Parse(video_only.address, 15 + 14);
  EXPECT_EQ(Slot(1).video_bound, 1u);
  EXPECT_EQ(Slot(0).rate_bound, UINT32_MAX);

  // 48 streams fit the callback's record; 49 are refused, nothing consumed.
  for (const auto& [entries, result] : {std::pair{48, 0u}, std::pair{49, kMediaDemuxTooManyStreams}}) {
    g_demux_system_headers.clear();
    g_demux_errors.clear();
    const std::string header = SystemHeaderWith(2, 1, entries);
    GuestBytes many(header + kPlainVideoPacket);
    const Parsed read = Parse(many.address, static_cast<uint32_t>(header.size() + 14));
    EXPECT_EQ(read.result, result) << entries;
    EXPECT_EQ(read.consumed, result == 0 ? header.size() + 9 : 0u) << entries;
    EXPECT_EQ(g_demux_system_headers.size(), result == 0 ? 1u : 0u) << entries;
    EXPECT_EQ(g_demux_errors, result == 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{result});
  }
  EXPECT_EQ(Slot(0).audio_bound, 2u);
}

struct DemuxPacketRow {
  uint32_t stream_id;
  int64_t pts, dts;
  uint32_t payload;
  // The file offset of the packet's start code, not of its payload.
  uint64_t position;
  bool operator==(const DemuxPacketRow&) const = default;
};

// gtest finds this by the argument's type and uses it to print rows that differ. The stream
// changes to hex for the id and must be set back to decimal for the rest.
std::ostream& operator<<(std::ostream& out, const DemuxPacketRow& row) {
  return out << std::hex << row.stream_id << std::dec << " pts " << row.pts << " dts " << row.dts << " size "
             << row.payload << " at " << row.position;
}

// ffprobe's packets of the file, undivided by its parsers and without stamps it guesses (-fflags noparse+nofillin): -1
// for an absent stamp.
std::vector<DemuxPacketRow> ProbePackets(const std::string& file) {
  // Packets name their stream by ffprobe's index while the demultiplexer gives the id from the
  // start code, so a first run collects the index and id pairs.
  std::map<int, uint32_t> stream_ids;
  std::istringstream streams(
      CommandOutput("ffprobe -v error -show_entries stream=index,id -of csv=p=0 '" + file + "'"));
  for (std::string line; std::getline(streams, line);) {
    const auto comma = line.find(',');
    // ffprobe names a stream by its whole start code, 0x1E0.
    stream_ids[std::stoi(line.substr(0, comma))] =
        static_cast<uint32_t>(std::stoul(line.substr(comma + 1), nullptr, 16)) & 0xFF;
  }
  std::vector<DemuxPacketRow> rows;
  std::istringstream packets(
      CommandOutput("ffprobe -v error -fflags noparse+nofillin -show_entries "
                    "packet=stream_index,pts,dts,size,pos -of csv=p=0 '" +
                    file + "'"));
  // Stamps have up to 33 bits and need stoll; N/A becomes -1, the value the demultiplexer uses for
  // a missing stamp.
  const auto stamp = [](const std::string& text) { return text == "N/A" ? -1 : std::stoll(text); };
  for (std::string line; std::getline(packets, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    // A line of another shape is recorded as a failure and skipped, as the fixed field numbers
    // below would otherwise read past the end.
    if (fields.size() != 5) {
      ADD_FAILURE() << "unexpected ffprobe line " << line;
      continue;
    }
    rows.push_back({stream_ids.at(std::stoi(fields[0])), stamp(fields[1]), stamp(fields[2]),
                    static_cast<uint32_t>(std::stoul(fields[3])), std::stoull(fields[4])});
  }
  return rows;
}

class DemuxClipTest : public DemuxTest {
 protected:
  std::string MakeClip(const std::string& options) {
    const std::string file = (folder_.path() / "clip.mpg").string();
    // B-frames (-bf 2) make display order differ from decoding order, so some packets carry both a
    // PTS and a DTS. The option -y lets the second clip of a test replace the first under the same
    // name.
    CommandOutput(
        "ffmpeg -v error -y -f lavfi -i testsrc=size=352x240:rate=25 -f lavfi -i "
        "sine=frequency=440:sample_rate=44100 -t 1.2 -c:v mpeg1video -bf 2 -g 12 -c:a mp2 " +
        options + " '" + file + "'");
    return file;
  }

  qvr1::testing::TempFolder folder_;
};

TEST_F(DemuxClipTest, PacketsOfAnFfmpegStreamMatchFfprobe) {
  for (const uint32_t mux_rate : {1'400'000u, 4'000'000u}) {
    SCOPED_TRACE(mux_rate);
    g_demux_packets.clear();
    const std::string file = MakeClip("-muxrate " + std::to_string(mux_rate) + " -f mpeg");
    const std::string bytes = folder_.Read("clip.mpg");
    GuestBytes data(bytes);
    std::vector<DemuxPacketRow> rows;
    int padding = 0;
    uint32_t offset = 0;
    // Each turn parses from a header to the next payload and then steps over that payload itself,
    // since Parse does not consume it.
    while (offset < bytes.size()) {
      const Parsed parsed = Parse(data.address + offset, static_cast<uint32_t>(bytes.size() - offset));
      ASSERT_EQ(parsed.result, 0u);
      if ((parsed.flags & kMediaSysClassEnd) != 0) break;
      // Also keeps the loop moving: a result without a packet could consume nothing and repeat for
      // ever.
      ASSERT_NE(parsed.flags & kMediaSysClassPacket, 0u) << "at " << offset;
      const MediaDemuxPacketInfo packet = Packet();
      // The packet length plus its 6 leading bytes, less the payload, gives the header's size.
      // Consumed may also cover a pack and a system header before it, so the packet's start is
      // found by counting back from the payload.
      const uint32_t header = packet.packet_length + 6 - packet.payload_length;
      const uint32_t start = offset + parsed.consumed - header;
      offset += parsed.consumed + packet.payload_length;
      // ffprobe does not list padding, so it is counted apart and leaves no row.
      if (packet.stream_kind == MediaDemuxStreamKind::kPadding) {
        ++padding;
        continue;
      }
      // ffprobe gives a packet with only a PTS that PTS as its DTS.
      const int64_t dts = packet.dts == -1 ? packet.pts : packet.dts;
      rows.push_back({packet.stream_id, packet.pts, dts, packet.payload_length, start});
      // The field counts units of 50 bytes a second, which is 400 bits: 1,400,000 gives 3,500 and
      // 4,000,000 gives 10,000.
      EXPECT_EQ(Pack().mux_rate, static_cast<int32_t>(mux_rate / 400));
      EXPECT_EQ(Pack().mpeg1, 1);
    }
    const std::vector<DemuxPacketRow> probed = ProbePackets(file);
    // ASSERT, because the loop below indexes both lists by the same number.
    ASSERT_EQ(rows.size(), probed.size());
    for (size_t index = 0; index < rows.size(); ++index) EXPECT_EQ(rows[index], probed[index]) << "packet " << index;
    // Makes sure that the clip did contain padding, without which that branch would go untested.
    EXPECT_GT(padding, 0);
    // The callback also comes for padding packets, so it counts more than the rows.
    EXPECT_EQ(g_demux_packets.size(), rows.size() + padding);
    EXPECT_EQ(Slot(0).audio_bound, 1u);
    EXPECT_EQ(Slot(0).video_bound, 1u);
  }
}

TEST_F(DemuxClipTest, AProgramStreamIsRefused) {
  // The vob format writes MPEG-2 packs, unlike the mpeg format of the test above.
  MakeClip("-f vob");
  const std::string bytes = folder_.Read("clip.mpg");
  GuestBytes data(bytes);
  const Parsed parsed = Parse(data.address, static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(parsed.result, kMediaDemuxMpeg2Pack);
  // The refusal comes at the first pack, so nothing is consumed, though the pack record is already
  // marked as not MPEG-1.
  EXPECT_EQ(parsed.consumed, 0u);
  EXPECT_EQ(Pack().mpeg1, 0);
  EXPECT_EQ(g_demux_errors, std::vector<uint32_t>{kMediaDemuxMpeg2Pack});
}

}  // namespace
