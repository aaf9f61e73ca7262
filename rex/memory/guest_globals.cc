/*
 * Keeps a list of guest globals and turns it into addresses. Registration only records a pointer
 * to each slot; LayOut later writes the addresses through those slots, fixed globals first and
 * generated ones after, and commits the pages beneath them. The list has no lock of its own, so
 * registration and layout must not overlap.
 */
#include "rex/memory/guest_globals.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "rex/base/fatal.h"

namespace rex {
namespace {

constexpr uint32_t kGlobalAlignment = 16;

// Small globals share pages, so a neighbour may have committed a page already. The range
// 0x83000FF0 to 0x83001010 touches the pages at 0x83000000 and 0x83001000.
void CommitRange(uint32_t begin, uint32_t end) {
  auto& memory = memory::GuestMemory::Instance();
  const uint32_t first = begin & ~(memory::kPageSize - 1);
  for (uint32_t page = first; page < end; page += memory::kPageSize) {
    if (!memory.IsCommitted(page, memory::kPageSize)) memory.Commit(page, memory::kPageSize);
  }
}

}  // namespace

GuestGlobals& GuestGlobals::Instance() {
  static GuestGlobals* const globals = new GuestGlobals();  // lives as long as any thread may use it
  return *globals;
}

void GuestGlobals::Register(GuestGlobalSlot& slot) { slots_.push_back(&slot); }

void GuestGlobals::LayOut() {
  std::vector<GuestGlobalSlot*> fixed;
  std::vector<GuestGlobalSlot*> generated;
  for (GuestGlobalSlot* slot : slots_) {
    if (slot->fixed_address != 0) fixed.push_back(slot);
    // A generated global that already has an address is left out, so later calls do not move it.
    if (slot->fixed_address == 0 && *slot->address == 0) generated.push_back(slot);
  }

  std::sort(fixed.begin(), fixed.end(),
            [](const auto* a, const auto* b) { return a->fixed_address < b->fixed_address; });
  for (size_t i = 0; i < fixed.size(); ++i) {
    GuestGlobalSlot& slot = *fixed[i];
    // In address order, comparing neighbours finds every overlap. The sum is 64-bit so that it
    // cannot wrap.
    if (i + 1 < fixed.size() && uint64_t{slot.fixed_address} + slot.size > fixed[i + 1]->fixed_address) {
      Fatal("guest globals {} (0x{:08X}, {} bytes) and {} (0x{:08X}) overlap", slot.name, slot.fixed_address, slot.size,
            fixed[i + 1]->name, fixed[i + 1]->fixed_address);
    }
    CommitRange(slot.fixed_address, slot.fixed_address + slot.size);
    *slot.address = slot.fixed_address;
  }

  // Name order keeps every global at the same address from run to run.
  std::sort(generated.begin(), generated.end(),
            [](const auto* a, const auto* b) { return std::string_view(a->name) < std::string_view(b->name); });
  for (GuestGlobalSlot* slot : generated) {
    const uint64_t end = uint64_t{next_generated_} + slot->size;
    if (end > memory::kGlobalsEnd) Fatal("the guest globals range is full; {} does not fit", slot->name);
    CommitRange(next_generated_, static_cast<uint32_t>(end));
    *slot->address = next_generated_;
    // Rounds up to 16: a 20-byte global at 0x83000000 ends at 0x83000014, and the next starts at
    // 0x83000020.
    next_generated_ = static_cast<uint32_t>((end + kGlobalAlignment - 1) & ~uint64_t{kGlobalAlignment - 1});
  }
}

void GuestGlobals::ZeroGenerated() {
  for (GuestGlobalSlot* slot : slots_) {
    if (slot->fixed_address == 0 && *slot->address != 0) std::memset(GuestPtr(*slot->address), 0, slot->size);
  }
}

}  // namespace rex
