/*
 * Reads and patches native streams as big-endian bytes: the blocks begin at the offset stored in
 * the header, and both rewriting functions return a new string, leaving the caller's stream as it
 * was.
 */
#include "tests/media/native_stream.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kBlockBytes = 18;
constexpr uint32_t kBlockSamples = 32;
constexpr uint32_t kLoopHeaderBytes = 48;

uint16_t Word(const std::string& stream, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(stream[at]) << 8) | static_cast<uint8_t>(stream[at + 1]));
}

void Put(std::string& stream, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) stream[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

}  // namespace

uint32_t NativeDataOffset(const std::string& stream) { return Word(stream, 2) + 4u; }

std::string StepLessOne(std::string stream) {
  for (size_t block = NativeDataOffset(stream); block + kBlockBytes <= stream.size(); block += kBlockBytes) {
    const uint16_t scale = Word(stream, block);
    // A set top bit ends the rewriting, and the rest of the stream stays as it is.
    if ((scale & 0x8000) != 0) break;
    // Taking one from a zero scale would store 0xFFFF.
    if (scale != 0) Put(stream, block, scale - 1u, 2);
  }
  return stream;
}

std::string WithLoop(const std::string& stream, uint32_t channels, uint32_t start, uint32_t end) {
  std::string header(kLoopHeaderBytes, '\0');
  header.replace(0, 20, stream, 0, 20);  // signature, format, rate, samples, cutoff, version, flags
  // The stored offset leaves out four bytes, which NativeDataOffset adds back: 44 for 48.
  Put(header, 2, kLoopHeaderBytes - 4, 2);
  Put(header, 18, 3, 1);  // version 3: the loop record follows the fields
  Put(header, 22, 1, 2);  // the loop flag
  Put(header, 24, 1, 4);
  Put(header, 28, start * kBlockSamples, 4);
  // With two channels, block 1 is sample 32 and byte 48 + 18 * 2 = 84.
  Put(header, 32, kLoopHeaderBytes + start * kBlockBytes * channels, 4);
  Put(header, 36, end * kBlockSamples, 4);
  Put(header, 40, kLoopHeaderBytes + end * kBlockBytes * channels, 4);
  return header + stream.substr(NativeDataOffset(stream));
}

}  // namespace qvr1::testing
