#include "game/render/work/system_work_lists.h"

#include <algorithm>
#include <cstring>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace qvr1::render {
namespace {

GuestVector& ListAt(uint32_t list) { return *rex::GuestPtr<GuestVector>(list); }

// Moves the elements to a block of the list's heap with room for `needed` bytes.
bool Grow(uint32_t list, uint32_t needed) {
  GuestVector& l = ListAt(list);
  const uint32_t capacity = l.capacity - l.begin;
  const uint32_t used = l.end - l.begin;
  const uint32_t grown = std::max(capacity + (capacity / 4) / 2 * 4, needed);
  const uint32_t heap = l.heap != 0 ? uint32_t{l.heap} : MemGlobalHeap();
  const uint32_t storage = MemHeapAlloc(heap, grown, 16);
  if (storage == 0) {
    rex::log::Get("render").error("the registry list at 0x{:08X} cannot grow past {} entries", list, used / 4);
    return false;
  }
  if (used != 0) std::memcpy(rex::GuestPtr(storage), rex::GuestPtr(l.begin), used);
  if (l.begin != 0) MemHeapFree(l.begin);
  l.begin = storage;
  l.end = storage + used;
  l.capacity = storage + grown;
  return true;
}

}  // namespace

bool WorkListAppend(uint32_t list, uint32_t value) {
  GuestVector& l = ListAt(list);
  if (l.end == l.capacity && !Grow(list, l.end - l.begin + 4)) return false;
  rex::Store<uint32_t>(l.end, value);
  l.end = l.end + 4;
  return true;
}

void WorkListAddUnique(uint32_t list, uint32_t value) {
  const GuestVector& l = ListAt(list);
  for (uint32_t at = l.begin; at < l.end; at += 4) {
    if (rex::Load<uint32_t>(at) == value) return;
  }
  WorkListAppend(list, value);
}

}  // namespace qvr1::render

namespace {
uint32_t AddressOf(const GuestVector& list) { return rex::GuestAddressOf(&list); }
}  // namespace

void SystemWorkListAddA(uint32_t work, uint32_t value) {
  qvr1::render::WorkListAddUnique(AddressOf(SystemWorkAt(work).lists.a), value);
}
void SystemWorkListAddB(uint32_t work, uint32_t value) {
  qvr1::render::WorkListAddUnique(AddressOf(SystemWorkAt(work).lists.b), value);
}
void SystemWorkListAddC(uint32_t work, uint32_t value) {
  qvr1::render::WorkListAddUnique(AddressOf(SystemWorkAt(work).lists.c), value);
}
void SystemWorkListAddD(uint32_t work, uint32_t value) {
  qvr1::render::WorkListAddUnique(AddressOf(SystemWorkAt(work).lists.d), value);
}

void SystemWorkListRemoveB(uint32_t work, uint32_t value) {
  GuestVector& l = SystemWorkAt(work).lists.b;
  for (uint32_t at = l.begin; at < l.end; at += 4) {
    if (rex::Load<uint32_t>(at) != value) continue;
    std::memmove(rex::GuestPtr(at), rex::GuestPtr(at + 4), l.end - at - 4);
    l.end = l.end - 4;
    return;
  }
}

REX_FUNC(SystemWorkListAddA);
REX_FUNC(SystemWorkListAddB);
REX_FUNC(SystemWorkListAddC);
REX_FUNC(SystemWorkListAddD);
REX_FUNC(SystemWorkListRemoveB);
