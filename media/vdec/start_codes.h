// Start codes of an MPEG-1 video elementary stream: the class of each code
// byte, the searches over byte ranges, and the walk of a decoder's input (a
// stream buffer) from one start code to the next. A start code is always
// handled whole: a search finds it only when its four bytes lie in the range,
// and the walk leaves it at the front of the input for its handler.
#pragma once

#include <array>
#include <cstdint>

// Classes of the video start codes, one flag bit each; a mask of -1 selects every classified code.
inline constexpr uint32_t kMediaVideoClassSlice = 0x01;
inline constexpr uint32_t kMediaVideoClassFirstSlice = 0x02;
inline constexpr uint32_t kMediaVideoClassPicture = 0x04;
inline constexpr uint32_t kMediaVideoClassGop = 0x08;
inline constexpr uint32_t kMediaVideoClassExtension = 0x10;
inline constexpr uint32_t kMediaVideoClassUserData = 0x20;
inline constexpr uint32_t kMediaVideoClassSequence = 0x40;
inline constexpr uint32_t kMediaVideoClassSequenceEnd = 0x80;

// The class of a code byte: 0 for reserved, sequence error and system-layer codes.
inline constexpr uint8_t MpegStartCodeClassOf(uint32_t code) {
  if (code == 0x00) return kMediaVideoClassPicture;
  if (code == 0x01) return kMediaVideoClassSlice | kMediaVideoClassFirstSlice;
  if (code <= 0xAF) return kMediaVideoClassSlice;
  switch (code) {
    case 0xB2:
      return kMediaVideoClassUserData;
    case 0xB3:
      return kMediaVideoClassSequence;
    case 0xB5:
      return kMediaVideoClassExtension;
    case 0xB7:
      return kMediaVideoClassSequenceEnd;
    case 0xB8:
      return kMediaVideoClassGop;
    default:
      return 0;
  }
}

inline constexpr std::array<uint8_t, 256> kMpegStartCodeClass = [] {
  std::array<uint8_t, 256> table{};
  for (uint32_t code = 0; code < table.size(); ++code) table[code] = MpegStartCodeClassOf(code);
  return table;
}();

// Every start code, of the video and of the system layer, begins with these three bytes.
inline constexpr uint32_t kMpegStartPrefix = 0x000001;
// Whether the three bytes at `address` are the start-code prefix.
bool MediaMpegHasStartPrefix(uint32_t address);
// The class of the start code at `address` (four readable bytes), 0 when none is there.
uint32_t MediaMpegStartCodeClass(uint32_t address);
// The first byte of the first start code wholly inside [address, address + length) whose class
// meets the mask; 0 when none.
uint32_t MediaMpegFindStartCode(uint32_t address, int32_t length, int32_t mask);
// The same over the `length` bytes before `end`, finding the last such start code.
uint32_t MediaMpegFindStartCodeBackward(uint32_t end, int32_t length, int32_t mask);
// Writes the 256 class bytes into `buffer`.
void MediaMpegBuildStartCodeClasses(uint32_t buffer);
// 0 when classes built afresh equal the table, -1 at the first difference.
int32_t MediaMpegCheckStartCodeClasses();

// The class of the start code at the front of the input, which is left as it was; `chunk`
// receives the readable run.
uint32_t MediaVdecPeekStartCodeClass(uint32_t input, uint32_t chunk);
// Consumes the input up to its next start code and returns the code's class; 0 when the readable
// data holds none (its last three bytes stay, as they may begin a start code).
uint32_t MediaVdecNextStartCode(uint32_t input);
// The same, also writing 0x100 | code byte to `value` (0 when none was found).
uint32_t MediaVdecNextStartCodeValue(uint32_t input, uint32_t value);

// Splits the run at `chunk` after `bytes` bytes: the head goes to the input's free side as
// consumed, the rest back to its data side.
void MediaVdecConsumeRun(uint32_t input, uint32_t chunk, uint32_t bytes);

// Moves up to n contiguous bytes of a side of a stream buffer to its other side; the bytes moved.
int32_t MediaSbufTransfer(uint32_t handle, int32_t side, int32_t n);
// The same, with a second move when the first stopped at the buffer's wrap.
int32_t MediaSbufTransferBytes(uint32_t handle, int32_t side, int32_t n);
