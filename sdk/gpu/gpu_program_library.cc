/*
 * Keeps the registered programs in one map keyed by table and number, so vertex program 5 and
 * pixel program 5 are separate entries. Registration replaces the whole content under the lock,
 * and a lookup returns a copy made under the same lock, so a later registration cannot pull a
 * definition from under its reader.
 */
#include "sdk/gpu/gpu_program_library.h"

#include <map>
#include <mutex>
#include <utility>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"

namespace sdk::gpu {
namespace {

std::mutex& LibraryLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::map<std::pair<GpuProgramTable, uint32_t>, GpuProgramDefinition>& Library() {
  static auto* library = new std::map<std::pair<GpuProgramTable, uint32_t>, GpuProgramDefinition>;
  return *library;
}

}  // namespace

void GpuRegisterProgramLibrary(std::span<const GpuProgramDefinition> definitions) {
  std::lock_guard guard(LibraryLock());
  Library().clear();
  // When a table and number occur twice, the later definition wins.
  for (const GpuProgramDefinition& d : definitions) Library()[{d.table, d.number}] = d;
}

std::optional<GpuProgramDefinition> GpuFindProgram(GpuProgramTable table, uint32_t number) {
  std::lock_guard guard(LibraryLock());
  auto found = Library().find({table, number});
  if (found == Library().end()) return std::nullopt;
  return found->second;
}

GpuProgramForm GpuProgramFormOf(GpuProgramTable table, uint32_t number) {
  const std::optional<GpuProgramDefinition> found = GpuFindProgram(table, number);
  return found ? found->form : GpuProgramForm::kOther;
}

uint32_t GpuShaderProgramNumber(uint32_t shader) {
  const uint32_t microcode = rex::GuestPtr<GpuShader>(shader)->microcode;
  // The number is the record's second word, 4 bytes in.
  return rex::Load<uint32_t>(microcode + 4);
}

}  // namespace sdk::gpu
