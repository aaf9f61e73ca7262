/*
 * Runs relocator bodies over a file in two passes and keeps a per-thread stack of the files being
 * prepared around it. RelocRun asks for admission, finds the size that bounds every access, checks
 * with a dry run, then writes and records the file. RelocNestedScope pushes an enclosing file,
 * from which FileSize bounds a nested one.
 */
#include "game/render/resources/reloc_file.h"

#include "game/core/data/prepared_blocks.h"
#include "game/render/resources/loaded_file.h"
#include "rex/logging/log.h"

namespace {

struct Extent {
  uint32_t file;
  uint32_t size;
};

std::vector<Extent>& OuterFiles() {
  static thread_local std::vector<Extent> files;
  return files;
}

// The size of the file at `file`, or 0 when it cannot be known.
uint32_t FileSize(uint32_t file) {
  const auto& outer = OuterFiles();
  if (!outer.empty()) {
    const Extent& around = outer.back();
    // A nested file is bounded by what remains of the innermost enclosing file: at 0x1100 inside
    // 0x400 bytes from 0x1000 it gets 0x300.
    return file > around.file && file - around.file < around.size ? around.size - (file - around.file) : 0;
  }
  return FileBytesFrom(file);
}

}  // namespace

RelocNestedScope::RelocNestedScope(uint32_t file, uint32_t size) { OuterFiles().push_back({file, size}); }
// This also runs when RelocRefused unwinds the body, so a refused file leaves no stale entry on
// the stack.
RelocNestedScope::~RelocNestedScope() { OuterFiles().pop_back(); }

void RelocRun(const char* relocator, uint32_t file, void (*body)(const RelocFile&)) {
  if (!PreparedBlockAdmit(relocator, file)) return;
  const uint32_t size = FileSize(file);
  if (size == 0) {
    rex::log::Cpu().error("{}: the file at 0x{:08X} lies in no loaded file or enclosing file; not relocated", relocator,
                          file);
    return;
  }
  const auto level = static_cast<uint32_t>(OuterFiles().size());
  try {
    body(RelocFile(file, size, true, level));
  } catch (const RelocRefused& refused) {
    rex::log::Cpu().error("{}: the file at 0x{:08X} ({} bytes) is refused: {}", relocator, file, size, refused.what());
    return;
  }
  // Kept outside the try block because the handler needs its list of writes for Undo.
  const RelocFile walk(file, size, false, level);
  try {
    body(walk);
  } catch (const RelocRefused& refused) {
    // Only a file whose fields alias each other gets here: the dry run read them before any was changed.
    walk.Undo();
    rex::log::Cpu().error("{}: the file at 0x{:08X} is refused and left as it came: {}", relocator, file,
                          refused.what());
    return;
  }
  PreparedBlockRecord(file);
}
