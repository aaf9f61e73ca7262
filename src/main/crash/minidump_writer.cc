/*
 * Writes a minidump of the faulting thread to an open file: its registers, the top of its stack,
 * the fault itself and the list of loaded files. WriteMinidump first reads the process's mappings
 * into static tables, then PlanLayout fixes the offset of each part, and then the writers emit the
 * parts strictly in that order. The plan comes first because the header's directory names offsets
 * of data that follows it, and the writer cannot go back. This code runs inside a signal handler,
 * so it allocates nothing and keeps its large buffers in static memory.
 */
#include "src/main/crash/minidump_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#if !defined(__x86_64__)
#error "the crash dump writer records x86-64 register contexts"
#endif

namespace qvr1::crash {
namespace {

constexpr uint32_t kSignature = 0x504D444D;  // "MDMP"
constexpr uint32_t kVersion = 0xA793;
constexpr uint32_t kThreadListStream = 3;
constexpr uint32_t kModuleListStream = 4;
constexpr uint32_t kMemoryListStream = 5;
constexpr uint32_t kExceptionStream = 6;
constexpr uint32_t kSystemInfoStream = 7;
constexpr uint32_t kMiscInfoStream = 15;
// A new stream needs this count raised, a row in the header's directory, a place in the layout and
// a writer called at that place. The count also moves everything behind the directory.
constexpr uint32_t kStreamCount = 6;

constexpr uint16_t kArchitectureAmd64 = 9;
constexpr uint32_t kPlatformLinux = 0x8201;
constexpr uint32_t kContextAmd64 = 0x00100000;
// Declares control, integer and floating-point registers as valid. The bits for data segments and
// debug registers are left out, since WriteContext fills those with zeros.
constexpr uint32_t kContextControlIntegerFloat = kContextAmd64 | 0x1 | 0x2 | 0x8;

// Sizes in bytes as they stand in the file. The records are written field by field, so each size
// must equal the sum of what its writer emits; a module entry is 8 + 4 * 4 + 84 = 108.
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kDirectoryEntrySize = 12;
constexpr uint32_t kSystemInfoSize = 56;
constexpr uint32_t kMiscInfoSize = 24;
constexpr uint32_t kExceptionStreamSize = 168;
constexpr uint32_t kThreadEntrySize = 48;
constexpr uint32_t kContextSize = 1232;
constexpr uint32_t kMemoryDescriptorSize = 16;
constexpr uint32_t kModuleEntrySize = 108;

// The x86-64 System V calling convention lets a function keep data in the 128 bytes below the
// stack pointer without moving it, so the dump starts that much lower.
constexpr uint64_t kRedZone = 128;
// Caps the stack part of the dump at 1 MiB.
constexpr uint64_t kMaxStackBytes = 1 << 20;

// With 512 bytes per path this table takes over 128 KiB, more than the 64 KiB signal stack could
// hold.
constexpr size_t kMaxModules = 256;
constexpr size_t kMaxPath = 512;

struct Module {
  uint64_t base;
  uint64_t end;
  char path[kMaxPath];
  // Offset of the name in the dump; PlanLayout fills it in, and WriteModules relies on it.
  uint32_t name_rva;
};

// The handler runs once per process, so its working data can live here.
Module modules[kMaxModules];
size_t module_count = 0;
// The mapping that holds the stack pointer, end exclusive. Both stay zero when none is found, and
// the dump then carries no stack bytes.
uint64_t stack_mapping_start = 0;
uint64_t stack_mapping_end = 0;

// The alignment must be a power of two. For example, 166 aligned to 8 gives (166 + 7) & ~7 = 168.
constexpr uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

// Leaves the cursor on the first character that is not a lowercase hex digit, so the caller can
// check the separator. With no digits the result is 0.
uint64_t ParseHex(const char*& cursor) {
  uint64_t value = 0;
  for (;; ++cursor) {
    const char c = *cursor;
    if (c >= '0' && c <= '9')
      value = value * 16 + static_cast<uint64_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      value = value * 16 + static_cast<uint64_t>(c - 'a' + 10);
    else
      return value;
  }
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
void TakeMapping(const char* line, uint64_t stack_pointer) {
  const char* cursor = line;
  const uint64_t start = ParseHex(cursor);
  if (*cursor++ != '-') return;
  const uint64_t end = ParseHex(cursor);
  // Done before the path is looked at, because the stack's mapping usually has no file path and
  // would be dropped below.
  if (stack_pointer >= start && stack_pointer < end) {
    stack_mapping_start = start;
    stack_mapping_end = end;
  }
  if (*cursor++ != ' ') return;
  cursor += 5;  // permissions and a blank
  const uint64_t offset = ParseHex(cursor);
  // Anonymous mappings and names such as "[heap]" contain no slash and are not modules.
  const char* path = std::strchr(cursor, '/');
  if (path == nullptr) return;
  // A loaded file usually appears as several neighbouring mappings, which become one module.
  // Mappings of one file at 0x1000-0x2000 and 0x2000-0x5000 give base 0x1000 and end 0x5000. Only
  // the last module is compared, so an anonymous mapping in between does not split the file.
  if (module_count > 0 && std::strcmp(modules[module_count - 1].path, path) == 0) {
    modules[module_count - 1].end = end;
    return;
  }
  // A module begins with the mapping of the file's start, since its base address is taken from
  // there. Files beyond the table's size and paths that would not fit with their terminator are
  // skipped, which keeps the copy below within bounds.
  if (offset != 0 || module_count == kMaxModules || std::strlen(path) >= kMaxPath) return;
  Module& module = modules[module_count++];
  module.base = start;
  module.end = end;
  std::strcpy(module.path, path);
}

// Reads the process's mappings: the loaded files and the end of the stack mapping.
void ReadMappings(uint64_t stack_pointer) {
  // Cleared before the file is opened, so a failed open gives a dump without modules and stack
  // instead of no dump.
  module_count = 0;
  stack_mapping_start = 0;
  stack_mapping_end = 0;
  const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char buffer[4096];
  // Holds a path of the greatest length plus the columns before it. Lines are collected here
  // because one can be split between two reads.
  char line[kMaxPath + 128];
  size_t line_length = 0;
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      if (buffer[i] != '\n') {
        // Further characters of an overlong line are dropped, leaving room for the terminator. The
        // path is then still at least kMaxPath long, so TakeMapping rejects it rather than
        // recording a shortened name.
        if (line_length + 1 < sizeof line) line[line_length++] = buffer[i];
        continue;
      }
      line[line_length] = '\0';
      TakeMapping(line, stack_pointer);
      line_length = 0;
    }
  }
  close(fd);
}

// UTF-16 code units of a UTF-8 text (malformed bytes count as one unit each).
template <typename Sink>
void ForEachUtf16Unit(const char* text, Sink&& sink) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (*bytes != 0) {
    uint32_t code = *bytes++;
    // The lead byte tells how many continuation bytes follow, and the mask then strips its marker
    // bits. For the bytes C3 A9, one byte follows, C3 becomes 3, and (3 << 6) | 0x29 gives 0xE9.
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (extra > 0) code &= 0x3F >> extra;
    // Stops at the first byte that is not a continuation byte. The terminating zero is such a
    // byte, so a sequence cut off at the end of the text does not lead past it.
    for (; extra > 0 && (*bytes & 0xC0) == 0x80; --extra) code = (code << 6) | (*bytes++ & 0x3F);
    if (code >= 0x10000) {
      // Code points beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
      // gives 0xD83D and 0xDE00.
      code -= 0x10000;
      sink(static_cast<uint16_t>(0xD800 + (code >> 10)));
      sink(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      sink(static_cast<uint16_t>(code));
    }
  }
}

// Uses the same conversion as the writing of the names, so the planned and the written lengths
// agree for malformed text too.
uint32_t Utf16Length(const char* text) {
  uint32_t units = 0;
  ForEachUtf16Unit(text, [&](uint16_t) { ++units; });
  return units;
}

using CopyFunction = void (*)(uint8_t* to, const uint8_t* from, size_t count);

void CopyChecked(uint8_t* to, const uint8_t* from, size_t count) { std::memcpy(to, from, count); }

// For the faulting thread's stack: parts of it may be marked unaddressable by
// AddressSanitizer (frames that were left, red zones), and the dump takes them
// all the same, so they are copied byte by byte without its checks.
__attribute__((no_sanitize("address"))) void CopyUnchecked(uint8_t* to, const uint8_t* from, size_t count) {
  // Volatile keeps the compiler from turning the loop into a memcpy call, which AddressSanitizer
  // would check.
  const volatile uint8_t* source = from;
  for (size_t i = 0; i < count; ++i) to[i] = source[i];
}

// Sequential little-endian writer over a file, buffered without allocation.
class FileWriter {
 public:
  void Start(int fd) {
    fd_ = fd;
    used_ = 0;
    offset_ = 0;
    ok_ = true;
  }

  // Counts the bytes accepted, including those still in the buffer, so it is the file offset of
  // the next byte. It goes on counting after a failed write.
  uint32_t offset() const { return offset_; }
  bool ok() const { return ok_; }

  void Bytes(const void* data, size_t size, CopyFunction copy = CopyChecked) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
      // The chunk is at least one byte, because the buffer is emptied as soon as it is full.
      const size_t chunk = size < sizeof buffer_ - used_ ? size : sizeof buffer_ - used_;
      copy(buffer_ + used_, bytes, chunk);
      used_ += chunk;
      bytes += chunk;
      size -= chunk;
      offset_ += static_cast<uint32_t>(chunk);
      if (used_ == sizeof buffer_) Flush();
    }
  }
  void U8(uint8_t value) { Bytes(&value, 1); }
  void U16(uint16_t value) { Bytes(&value, 2); }  // x86-64 stores little-endian
  void U32(uint32_t value) { Bytes(&value, 4); }
  void U64(uint64_t value) { Bytes(&value, 8); }
  void Zeros(size_t count) {
    for (; count > 0; --count) U8(0);
  }
  // The target must not lie before the current offset: the difference is unsigned and would wrap
  // to a huge count.
  void PadTo(uint32_t target) { Zeros(target - offset_); }
  void Location(uint32_t size, uint32_t rva) {
    U32(size);
    U32(rva);
  }

  // After a failed write nothing more is written, so that errno keeps its reason.
  void Flush() {
    if (!ok_) {
      // The buffer is emptied even after a failure; if it stayed full, the loop in Bytes would get
      // chunks of zero bytes and not end.
      used_ = 0;
      return;
    }
    size_t done = 0;
    while (done < used_) {
      // A write may take fewer bytes than offered, so the rest is offered again. A result of zero
      // counts as a failure, which keeps the loop from spinning.
      const ssize_t written = write(fd_, buffer_ + done, used_ - done);
      if (written <= 0) {
        ok_ = false;
        break;
      }
      done += static_cast<size_t>(written);
    }
    used_ = 0;
  }

 private:
  int fd_ = -1;
  uint8_t buffer_[8192];
  size_t used_ = 0;
  uint32_t offset_ = 0;
  bool ok_ = true;
};

// Offsets from the start of the file, in the order in which the parts are written.
struct Layout {
  uint32_t system_info;
  uint32_t empty_string;
  uint32_t misc_info;
  uint32_t exception;
  uint32_t thread_list;
  uint32_t context;
  uint32_t memory_list;
  uint32_t module_list;
  uint32_t stack;
  uint32_t end;
};

// Needs the module table from ReadMappings and sets the name offsets in it. The fixed parts begin
// at 104 (32 + 6 * 12), 160, 168, 192, 360, 416, 1648 and 1668; only the names and the stack vary.
Layout PlanLayout(uint64_t stack_size) {
  Layout layout{};
  layout.system_info = kHeaderSize + kStreamCount * kDirectoryEntrySize;
  layout.empty_string = layout.system_info + kSystemInfoSize;
  // The empty string takes 6 bytes: a 4-byte length and a 2-byte terminator.
  layout.misc_info = AlignUp(layout.empty_string + 6, 8);
  layout.exception = layout.misc_info + kMiscInfoSize;
  layout.thread_list = layout.exception + kExceptionStreamSize;
  layout.context = AlignUp(layout.thread_list + 4 + kThreadEntrySize, 16);
  layout.memory_list = layout.context + kContextSize;
  layout.module_list = layout.memory_list + 4 + kMemoryDescriptorSize;
  uint32_t next = layout.module_list + 4 + static_cast<uint32_t>(module_count) * kModuleEntrySize;
  for (size_t i = 0; i < module_count; ++i) {
    next = AlignUp(next, 4);
    modules[i].name_rva = next;
    // A name is a 4-byte length, its UTF-16 units and a terminator; "/a" takes 4 + 4 + 2 = 10
    // bytes.
    next += 4 + Utf16Length(modules[i].path) * 2 + 2;
  }
  layout.stack = AlignUp(next, 16);
  layout.end = layout.stack + static_cast<uint32_t>(stack_size);
  return layout;
}

void WriteHeader(FileWriter& out, const CrashSnapshot& snapshot, const Layout& layout) {
  out.U32(kSignature);
  out.U32(kVersion);
  out.U32(kStreamCount);
  // The offset of the directory, which follows the header directly.
  out.U32(kHeaderSize);
  out.U32(0);  // checksum
  out.U32(static_cast<uint32_t>(snapshot.time));
  out.U64(0);  // a normal dump
  const uint32_t module_list_size = 4 + static_cast<uint32_t>(module_count) * kModuleEntrySize;
  // Each row holds stream type, size and offset, in the order the file format expects. The sizes
  // cover the stream's own records, not the names, registers or stack bytes they point to.
  const uint32_t directory[kStreamCount][3] = {
      {kSystemInfoStream, kSystemInfoSize, layout.system_info},
      {kMiscInfoStream, kMiscInfoSize, layout.misc_info},
      {kExceptionStream, kExceptionStreamSize, layout.exception},
      {kThreadListStream, 4 + kThreadEntrySize, layout.thread_list},
      {kMemoryListStream, 4 + kMemoryDescriptorSize, layout.memory_list},
      {kModuleListStream, module_list_size, layout.module_list},
  };
  for (const auto& entry : directory) {
    out.U32(entry[0]);
    out.U32(entry[1]);
    out.U32(entry[2]);
  }
}

void WriteSystemInfo(FileWriter& out, const CrashSnapshot& snapshot, const Layout& layout) {
  out.U16(kArchitectureAmd64);
  out.U16(0);  // processor level
  out.U16(0);  // processor revision
  out.U8(snapshot.processor_count);
  out.U8(1);   // workstation
  out.U32(0);  // OS major, minor and build
  out.U32(0);
  out.U32(0);
  out.U32(kPlatformLinux);
  out.U32(layout.empty_string);
  out.U16(0);  // suite mask
  out.U16(0);
  out.Zeros(24);  // CPU information
  out.U32(0);     // the empty string: no characters, then the terminator
  out.U16(0);
  out.PadTo(layout.misc_info);
}

void WriteMiscInfo(FileWriter& out, const CrashSnapshot& snapshot) {
  // This record begins with its own size. The 12 zeros at the end are the process times, which the
  // flag below does not declare valid.
  out.U32(kMiscInfoSize);
  out.U32(1);  // the process id is valid
  out.U32(static_cast<uint32_t>(snapshot.process_id));
  out.Zeros(12);
}

void WriteException(FileWriter& out, const CrashSnapshot& snapshot, const Layout& layout) {
  const greg_t* registers = snapshot.context->uc_mcontext.gregs;
  const uint32_t code = ExceptionCodeFor(snapshot.signal_number, snapshot.info ? snapshot.info->si_code : 0);
  out.U32(static_cast<uint32_t>(snapshot.thread_id));
  out.U32(0);
  out.U32(code);
  out.U32(0);  // flags
  out.U64(0);  // nested record
  // The address of the instruction that faulted. The address it tried to reach goes into the
  // second parameter below.
  out.U64(static_cast<uint64_t>(registers[REG_RIP]));
  const bool access_violation = code == 0xC0000005;
  out.U32(access_violation ? 2 : 0);
  out.U32(0);
  uint64_t parameters[15] = {};
  if (access_violation) {
    const uint64_t error = static_cast<uint64_t>(registers[REG_ERR]);
    // Bits of the processor's page-fault code: 0x10 marks an instruction fetch and 0x2 a write.
    // Thus 0x14 gives 8, 0x6 gives 1 and 0x4 gives 0.
    parameters[0] = (error & 0x10) ? 8 : (error & 0x2) ? 1 : 0;  // execute, write or read
    parameters[1] = snapshot.info ? reinterpret_cast<uint64_t>(snapshot.info->si_addr) : 0;
  }
  // All 15 slots are written whatever the count above says, because the record has a fixed size.
  for (uint64_t parameter : parameters) out.U64(parameter);
  out.Location(kContextSize, layout.context);
}

void WriteThreadList(FileWriter& out, const CrashSnapshot& snapshot, const Layout& layout, uint64_t stack_start,
                     uint64_t stack_size) {
  // One thread is recorded, the faulting one. Its stack location names the same bytes as the
  // memory list, and its context is the one the exception stream points to, so neither is stored
  // twice.
  out.U32(1);
  out.U32(static_cast<uint32_t>(snapshot.thread_id));
  out.U32(0);  // suspend count
  out.U32(0);  // priority class
  out.U32(0);  // priority
  out.U64(0);  // thread environment block
  out.U64(stack_start);
  out.Location(static_cast<uint32_t>(stack_size), layout.stack);
  out.Location(kContextSize, layout.context);
  out.PadTo(layout.context);
}

void WriteContext(FileWriter& out, const CrashSnapshot& snapshot) {
  const mcontext_t& machine = snapshot.context->uc_mcontext;
  const greg_t* r = machine.gregs;
  const uint32_t begin = out.offset();
  out.Zeros(0x30);  // parameter home slots
  out.U32(kContextControlIntegerFloat);
  out.U32(machine.fpregs ? machine.fpregs->mxcsr : 0);
  // The kernel packs four selectors into one register slot, and the dump wants fs before gs, so
  // the shifts are not in rising order. With 0x002B000000000033, cs is 0x33 and ss is 0x2B.
  const uint64_t segments = static_cast<uint64_t>(r[REG_CSGSFS]);  // cs, gs, fs, ss from low to high
  out.U16(static_cast<uint16_t>(segments));
  out.U16(0);  // ds
  out.U16(0);  // es
  out.U16(static_cast<uint16_t>(segments >> 32));
  out.U16(static_cast<uint16_t>(segments >> 16));
  out.U16(static_cast<uint16_t>(segments >> 48));
  out.U32(static_cast<uint32_t>(r[REG_EFL]));
  out.Zeros(6 * 8);  // debug registers
  // The order of the dump's register record, which differs from the order in the saved signal
  // context.
  const int general[] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI,
                         REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15};
  for (int index : general) out.U64(static_cast<uint64_t>(r[index]));
  out.U64(static_cast<uint64_t>(r[REG_RIP]));
  static_assert(sizeof(*machine.fpregs) == 512, "the saved FPU state is the 512-byte FXSAVE area");
  if (machine.fpregs)
    out.Bytes(machine.fpregs, 512);
  else
    out.Zeros(512);
  // The rest of the record, 464 bytes for vector and debug-control registers, is zero.
  out.PadTo(begin + kContextSize);
}

void WriteMemoryList(FileWriter& out, const Layout& layout, uint64_t stack_start, uint64_t stack_size) {
  out.U32(1);
  out.U64(stack_start);
  out.Location(static_cast<uint32_t>(stack_size), layout.stack);
}

void WriteModules(FileWriter& out, const Layout& layout) {
  out.U32(static_cast<uint32_t>(module_count));
  for (size_t i = 0; i < module_count; ++i) {
    out.U64(modules[i].base);
    // The span from the first to the last mapping of the file, including any gaps between them.
    out.U32(static_cast<uint32_t>(modules[i].end - modules[i].base));
    out.U32(0);  // checksum
    out.U32(0);  // time stamp
    out.U32(modules[i].name_rva);
    out.Zeros(52 + 8 + 8 + 16);  // version information, debug records, reserved
  }
  // The names follow after the whole table, because the entries must stand next to each other. The
  // padding repeats the alignment chosen in PlanLayout.
  for (size_t i = 0; i < module_count; ++i) {
    out.PadTo(modules[i].name_rva);
    // The length is in bytes and leaves out the terminator that follows the text.
    out.U32(Utf16Length(modules[i].path) * 2);
    ForEachUtf16Unit(modules[i].path, [&](uint16_t unit) { out.U16(unit); });
    out.U16(0);
  }
  out.PadTo(layout.stack);
}

}  // namespace

uint32_t ExceptionCodeFor(int signal_number, int signal_code) {
  switch (signal_number) {
    case SIGSEGV:
    case SIGBUS:
      return 0xC0000005;  // access violation
    case SIGILL:
      return 0xC000001D;  // illegal instruction
    case SIGFPE:
      if (signal_code == FPE_INTDIV) return 0xC0000094;  // integer divide by zero
      if (signal_code == FPE_INTOVF) return 0xC0000095;  // integer overflow
      return 0xC0000090;                                 // floating-point invalid operation
    default:
      // Keeps the signal number readable in the low bits: signal 6 gives 0xE0000006.
      return 0xE0000000u | static_cast<uint32_t>(signal_number);
  }
}

bool WriteMinidump(int fd, const CrashSnapshot& snapshot) {
  const uint64_t stack_pointer = static_cast<uint64_t>(snapshot.context->uc_mcontext.gregs[REG_RSP]);
  ReadMappings(stack_pointer);
  uint64_t stack_start = stack_pointer >= kRedZone ? stack_pointer - kRedZone : 0;
  // Bytes below the mapping may not be readable. With the stack pointer at 0x7000 in a mapping
  // from 0x5000 to 0x9000, the start is 0x6F80 and the size 0x2080.
  if (stack_start < stack_mapping_start) stack_start = stack_mapping_start;
  uint64_t stack_size = stack_mapping_end > stack_start ? stack_mapping_end - stack_start : 0;
  // The cut drops the far end, so the innermost calls, nearest the stack pointer, are kept.
  if (stack_size > kMaxStackBytes) stack_size = kMaxStackBytes;

  const Layout layout = PlanLayout(stack_size);
  static FileWriter out;  // kept off the (small) signal stack
  out.Start(fd);
  // The calls from here to the stack bytes must keep the order of the layout, since each part
  // lands wherever the one before it ended.
  WriteHeader(out, snapshot, layout);
  WriteSystemInfo(out, snapshot, layout);
  WriteMiscInfo(out, snapshot);
  WriteException(out, snapshot, layout);
  WriteThreadList(out, snapshot, layout, stack_start, stack_size);
  WriteContext(out, snapshot);
  WriteMemoryList(out, layout, stack_start, stack_size);
  WriteModules(out, layout);
  out.Bytes(reinterpret_cast<const void*>(stack_start), stack_size, CopyUnchecked);
  out.Flush();
  // The offset check catches a writer that emitted more or less than planned, which would make the
  // directory point at the wrong bytes.
  return out.ok() && out.offset() == layout.end;
}

}  // namespace qvr1::crash
