/*
 * Builds, copies and empties a block of seven shared references, treating its named fields and its
 * array as one run of equal slots addressed by index. Construction, assignment and emptying all
 * use that addressing, so they depend on the field order. The auxiliary component has its own
 * small table and goes back to the platform base table when destroyed.
 */
#include "game/platform/system/system_object.h"

#include <cstddef>

#include "game/platform/system/object_tables.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

void Empty(uint32_t ref_address) {
  SharedRef* ref = rex::GuestPtr<SharedRef>(ref_address);
  // The control word is read first and both fields are cleared before the release, so whatever the
  // release runs already finds this reference empty.
  const uint32_t control = ref->control;
  ref->object = 0;
  ref->control = 0;
  StdSharedRelease(control);
}

}  // namespace

// With 8-byte references, component 5 lies at 5 * 8 = +40; 7 would give +56, the flag byte, so the
// index must stay below kSystemComponentCount.
uint32_t SystemComponentRef(uint32_t system, uint32_t component) { return system + component * sizeof(SharedRef); }

uint32_t SystemObjectConstruct(uint32_t target, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5,
                               uint32_t c6, uint32_t c7) {
  const uint32_t components[kSystemComponentCount] = {c1, c2, c3, c4, c5, c6, c7};
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) {
    SharedRef* field = rex::GuestPtr<SharedRef>(SystemComponentRef(target, k));
    // Cleared first because the target may be raw memory, whose old words must not pass for a
    // reference.
    field->object = 0;
    field->control = 0;
    SharedPtrAssign(SystemComponentRef(target, k), components[k]);
  }
  rex::GuestPtr<SystemObject>(target)->flag = 0;
  // The arguments' fields keep their old words, so the caller must not release them again.
  for (const uint32_t component : components) StdSharedRelease(rex::GuestPtr<SharedRef>(component)->control);
  return target;
}

void SystemObjectClear(uint32_t system) {
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) Empty(SystemComponentRef(system, k));
}

uint32_t SystemObjectAssign(uint32_t target, uint32_t source) {
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) {
    SharedPtrAssign(SystemComponentRef(target, k), SystemComponentRef(source, k));
  }
  rex::GuestPtr<SystemObject>(target)->flag = rex::GuestPtr<SystemObject>(source)->flag;
  return target;
}

void SystemObjectRelease(uint32_t system) {
  for (uint32_t k = kSystemComponentCount; k-- > 0;) Empty(SystemComponentRef(system, k));
}

REX_GLOBAL(SystemObject, gSystem);

REX_FUNC(SystemObjectConstruct);
REX_FUNC(SystemObjectClear);
REX_FUNC(SystemObjectAssign);
REX_FUNC(SystemObjectRelease);

uint32_t SystemAuxComponentDelete(uint32_t component, uint32_t flags) {
  return DeletingDestructor(component, flags, [](uint32_t component) {
    rex::GuestPtr<SystemAuxComponent>(component)->table = PlatformObjectTable();
  });
}
void SystemAuxComponentStart(uint32_t) {}
void SystemAuxComponentShutdown(uint32_t) {}
REX_FUNC(SystemAuxComponentDelete);
REX_FUNC(SystemAuxComponentStart);
REX_FUNC(SystemAuxComponentShutdown);

REX_GLOBAL(rex::OperationTable<3>, gSystemAuxComponentTable);

uint32_t SystemAuxComponentInit(uint32_t component) {
  SystemAuxComponent* c = rex::GuestPtr<SystemAuxComponent>(component);
  c->table = rex::FillOperationTable<&SystemAuxComponentDelete, &SystemAuxComponentStart, &SystemAuxComponentShutdown>(
      gSystemAuxComponentTable);
  for (auto& word : c->words) word = 0;
  return component;
}
