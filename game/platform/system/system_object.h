// The system object: seven shared references to the platform components in a
// fixed order (renderer, vertex builder, shared registry, achievement
// service, auxiliary component, notification listener, user context service),
// then the system-interface flag byte. The main function's copy and gSystem
// share the same component objects. Also the auxiliary component, which only
// has a start-up and a shutdown operation, both doing nothing.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The platform object: seven shared references, then a flag byte.
struct SystemObject {
  SharedRef renderer;         // +0
  SharedRef component_1;      // +8, the vertex builder
  SharedRef resource_holder;  // +16, the shared registry
  SharedRef components[4];    // +24
  uint8_t flag;               // +56
  uint8_t unused_57[3];
};
REX_CHECK_OFFSET(SystemObject, resource_holder, 16);
REX_CHECK_OFFSET(SystemObject, flag, 56);

REX_DECLARE_GLOBAL(SystemObject, gSystem);

// The renderer and the shared registry of gSystem.
inline uint32_t PlatformRenderer() { return gSystem->renderer.object; }
inline uint32_t PlatformRegistry() { return gSystem->resource_holder.object; }

inline constexpr uint32_t kSystemComponentCount = 7;

// Components by field.
inline constexpr uint32_t kSystemRenderer = 0;
inline constexpr uint32_t kSystemVertexBuilder = 1;
inline constexpr uint32_t kSystemRegistry = 2;
inline constexpr uint32_t kSystemAchievements = 3;
inline constexpr uint32_t kSystemAuxComponent = 4;
inline constexpr uint32_t kSystemListener = 5;
inline constexpr uint32_t kSystemUserContext = 6;

// The address of a component's shared reference in a system object.
uint32_t SystemComponentRef(uint32_t system, uint32_t component);

// Each component is the address of a shared reference given by value: the target
// takes a use of each, then the seven arguments are released. The flag byte is 0.
uint32_t SystemObjectConstruct(uint32_t target, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5,
                               uint32_t c6, uint32_t c7);
// Empties the seven references (the flag byte is untouched).
void SystemObjectClear(uint32_t system);
// Copy-assigns the seven references in field order, then the flag byte.
uint32_t SystemObjectAssign(uint32_t target, uint32_t source);
// Releases the seven references, the last field first.
void SystemObjectRelease(uint32_t system);

struct SystemAuxComponent {
  rex::be<uint32_t> table;
  rex::be<uint32_t> words[3];
};
REX_CHECK_SIZE(SystemAuxComponent, 16);

inline constexpr uint32_t kAuxComponentStart = 1;
inline constexpr uint32_t kAuxComponentShutdown = 2;

uint32_t SystemAuxComponentInit(uint32_t component);
uint32_t SystemAuxComponentDelete(uint32_t component, uint32_t flags);
void SystemAuxComponentStart(uint32_t component);
void SystemAuxComponentShutdown(uint32_t component);
