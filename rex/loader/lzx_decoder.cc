#include "rex/loader/lzx_decoder.h"

#include <mspack.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// libmspack's LZX decoder is not in its public header; these are its entry points.
extern "C" {
struct lzxd_stream;
lzxd_stream* lzxd_init(mspack_system* system, mspack_file* input, mspack_file* output, int window_bits,
                       int reset_interval, int input_buffer_size, off_t output_length, char is_delta);
int lzxd_decompress(lzxd_stream* lzx, off_t out_bytes);
void lzxd_free(lzxd_stream* lzx);
}

namespace rex::loader {
namespace {

constexpr int kInputBufferSize = 32768;

// A memory buffer behind libmspack's file handle; reads and writes never leave it.
struct MemoryFile {
  uint8_t* data;
  size_t size;
  size_t position;
};

MemoryFile* AsMemory(mspack_file* file) { return reinterpret_cast<MemoryFile*>(file); }
mspack_file* AsFile(MemoryFile* file) { return reinterpret_cast<mspack_file*>(file); }

int Read(mspack_file* file, void* buffer, int bytes) {
  MemoryFile* memory = AsMemory(file);
  if (bytes < 0) return -1;
  const size_t count = std::min(static_cast<size_t>(bytes), memory->size - memory->position);
  if (count == 0) return 0;  // an empty input has no buffer to copy from
  std::memcpy(buffer, memory->data + memory->position, count);
  memory->position += count;
  return static_cast<int>(count);
}

int Write(mspack_file* file, void* buffer, int bytes) {
  MemoryFile* memory = AsMemory(file);
  if (bytes < 0 || static_cast<size_t>(bytes) > memory->size - memory->position) return -1;
  std::memcpy(memory->data + memory->position, buffer, static_cast<size_t>(bytes));
  memory->position += static_cast<size_t>(bytes);
  return bytes;
}

void* Alloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void Free(void* pointer) { std::free(pointer); }
void Copy(void* source, void* destination, size_t bytes) { std::memmove(destination, source, bytes); }
void Message(mspack_file*, const char*, ...) {}

mspack_system MemorySystem() {
  mspack_system system{};
  system.read = Read;
  system.write = Write;
  system.message = Message;
  system.alloc = Alloc;
  system.free = Free;
  system.copy = Copy;
  return system;
}

}  // namespace

int DecodeLzx(std::span<const uint8_t> input, uint32_t window_bits, std::span<uint8_t> output) {
  mspack_system system = MemorySystem();
  // The decoder only reads from the input handle.
  MemoryFile in{const_cast<uint8_t*>(input.data()), input.size(), 0};
  MemoryFile out{output.data(), output.size(), 0};
  const auto length = static_cast<off_t>(output.size());
  lzxd_stream* stream =
      lzxd_init(&system, AsFile(&in), AsFile(&out), static_cast<int>(window_bits), 0, kInputBufferSize, length, 0);
  if (stream == nullptr) return -1;
  const int result = lzxd_decompress(stream, length);
  lzxd_free(stream);
  return result;
}

}  // namespace rex::loader
