/*
 * Creates the platform's seven components, publishes them through gSystem and drives them once per
 * frame. Each component is described by a recipe that CreateComponent turns into a shared
 * reference in the system object; the frame functions then fetch the objects with Component and
 * call them, mostly through their tables. SystemInit must come first, since the other functions
 * use the components without checking that they exist.
 */
#include "game/platform/startup/system_entry.h"

#include "game/core/memory/mem_heap.h"
#include "game/platform/device/render_device.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_life.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "game/platform/users/achievement_service.h"
#include "game/platform/users/user_context_service.h"
#include "rex/base/fatal.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_presentation.h"

// The registry has no table of operations: its shared references end its life through this.
void SharedRegistryDispose(uint32_t registry) { SharedRegistryDestroy(registry, 1); }
REX_FUNC(SharedRegistryDispose);

namespace {

// How one component is made: its size, its constructor (given the new object
// and the system object, whose earlier fields are already set) and the guest
// function its shared references dispose of it through.
struct ComponentRecipe {
  // The index of the reference in the system object, from 0 to kSystemComponentCount - 1.
  uint32_t field;
  const char* name;
  uint32_t size;
  void (*construct)(uint32_t object, uint32_t system);
  uint32_t dispose;
};

uint32_t Component(uint32_t system, uint32_t field) {
  return rex::GuestPtr<SharedRef>(SystemComponentRef(system, field))->object;
}

// Allocates and builds a component, then makes the system object's field a
// shared reference to it through a temporary that is released again.
void CreateComponent(uint32_t system, const ComponentRecipe& recipe) {
  // The new memory is handed to the constructor as it comes, so the constructor has to set every
  // field that is read later.
  const uint32_t object = MemAlloc(recipe.size);
  if (object == 0) rex::Fatal("no memory for the system object's {} ({} bytes)", recipe.name, recipe.size);
  recipe.construct(object, system);
  rex::GuestLocal<SharedRef> temporary;
  *temporary.get() = {};
  StdSharedFromPointer(temporary.address(), object, recipe.dispose);
  // The object exists at this point, but an empty reference means that nothing would own it, so
  // startup stops here too.
  if (temporary->object == 0) rex::Fatal("no memory to share the system object's {}", recipe.name);
  // The use count goes from 1 to 2 with the assignment and back to 1 with the release, which
  // leaves the system object's field as the only owner.
  SharedPtrAssign(SystemComponentRef(system, recipe.field), temporary.address());
  StdSharedRelease(temporary->control);
}

void CreateComponents(uint32_t system) {
  // Six of the seven components are disposed of through this function; the registry, having no
  // table, brings its own.
  const uint32_t platform_dispose = rex::GuestAddressOfFunction<&PlatformDispose>();
  // The order matters: the vertex builder's constructor is given the address of the renderer's
  // reference, so the renderer must already be in place. A component that needs another one has to
  // come after it in this list.
  const ComponentRecipe recipes[kSystemComponentCount] = {
      {kSystemRenderer, "renderer", sizeof(Renderer), [](uint32_t object, uint32_t) { RendererConstruct(object); },
       platform_dispose},
      {kSystemVertexBuilder, "vertex builder", sizeof(VertexBuilder),
       [](uint32_t object, uint32_t system) { VertexBuilderInit(object, SystemComponentRef(system, kSystemRenderer)); },
       platform_dispose},
      {kSystemRegistry, "shared registry", sizeof(SharedRegistry),
       [](uint32_t object, uint32_t) { SharedRegistryInit(object); },
       rex::GuestAddressOfFunction<&SharedRegistryDispose>()},
      {kSystemAchievements, "achievement service", kAchievementServiceSize,
       [](uint32_t object, uint32_t) { AchievementServiceConstruct(object); }, platform_dispose},
      {kSystemAuxComponent, "auxiliary component", sizeof(SystemAuxComponent),
       [](uint32_t object, uint32_t) { SystemAuxComponentInit(object); }, platform_dispose},
      {kSystemListener, "notification listener", sizeof(NotifyListener),
       [](uint32_t object, uint32_t) { NotifyListenerInit(object); }, platform_dispose},
      {kSystemUserContext, "user context service", kUserContextServiceSize,
       [](uint32_t object, uint32_t) { UserContextServiceInit(object); }, platform_dispose},
  };
  for (const ComponentRecipe& recipe : recipes) CreateComponent(system, recipe);
}

// gSystem becomes a copy of the system object (flag 0): the seven references
// go by value into a temporary, which is assigned to gSystem and destroyed.
void PublishToGlobal(uint32_t system) {
  rex::GuestLocal<SharedRef[kSystemComponentCount]> arguments;
  uint32_t refs[kSystemComponentCount];
  for (uint32_t k = 0; k < kSystemComponentCount; ++k) {
    // The seven references lie side by side, so the k-th is at k times the size of a SharedRef.
    // Each is emptied before the assignment, which would otherwise take stack leftovers for an
    // earlier use.
    refs[k] = arguments.address() + k * sizeof(SharedRef);
    *rex::GuestPtr<SharedRef>(refs[k]) = {};
    SharedPtrAssign(refs[k], SystemComponentRef(system, k));
  }
  rex::GuestLocal<SystemObject> temporary;
  // The argument references are not released in this function; it relies on the constructor to
  // take them over, as a callee does with shared pointers passed by value.
  SystemObjectConstruct(temporary.address(), refs[0], refs[1], refs[2], refs[3], refs[4], refs[5], refs[6]);
  SystemObjectAssign(gSystem.address(), temporary.address());
  // gSystem has its own uses by now, so only the temporary's are dropped. From here on, both the
  // system object and gSystem keep every component alive.
  SystemObjectRelease(temporary.address());
}

}  // namespace

uint32_t SystemInit(uint32_t system) {
  CreateComponents(system);
  NotifyListenerCreate(Component(system, kSystemListener));
  // The graphics device is set up before any service is started, so a start operation may count on
  // it.
  RenderDeviceInit(Component(system, kSystemRenderer), 3);
  rex::GuestVirtualCall(Component(system, kSystemAchievements), kAchievementStart);
  rex::GuestVirtualCall(Component(system, kSystemAuxComponent), kAuxComponentStart);
  rex::GuestVirtualCall(Component(system, kSystemUserContext), kUserContextStart);
  // Publishing comes last: code run by the start operations above cannot yet reach these
  // components through gSystem.
  PublishToGlobal(system);
  return 1;
}

void SystemUpdate(uint32_t system) {
  const uint32_t renderer = Component(system, kSystemRenderer);
  // The wait has to come before the retire pass, which frees buffers that the GPU may have been
  // reading for the last frame.
  sdk::gpu::GpuBlockUntilIdle(rex::GuestPtr<Renderer>(renderer)->device);
  SharedRegistryRetire(Component(system, kSystemRegistry), renderer);

  const uint32_t depth = rex::GuestVirtualCall<uint32_t>(renderer, kRenderSlotGetDepthTarget);
  const uint32_t colour = RenderFrameSlot(renderer);
  // Both targets are bound before the clear, because a clear works on the targets bound at that
  // time.
  rex::GuestVirtualCall(renderer, kRenderSlotSetTarget, colour, depth, 0u);
  RenderClear(renderer, kFrameClearFlags, kFrameClearColour, kFrameClearDepth, kFrameClearStencil);

  const uint32_t listener = Component(system, kSystemListener);
  // The listener answers with what its last poll stored, and a poll that finds nothing stores id
  // 0, so the flag then keeps its value. For example, id 9 with parameter 1 sets it to 1, later
  // polls without news leave it at 1, and id 9 with parameter 0 clears it. The flag is written to
  // gSystem because the caller's object has none.
  if (rex::GuestVirtualCall<uint32_t>(listener, kNotifyListenerLastId) == kNotifySystemInterface) {
    gSystem->flag = rex::GuestVirtualCall<uint32_t>(listener, kNotifyListenerLastParam) != 0 ? 1 : 0;
  }

  // The services run after the flag is brought up to date, so they see this frame's value.
  rex::GuestVirtualCall(Component(system, kSystemAchievements), kAchievementUpdate);
  rex::GuestVirtualCall(Component(system, kSystemUserContext), kUserContextUpdate);
}

void SystemPresent(uint32_t system) {
  // This runs before the frame is ended, so whatever it draws or changes still falls within the
  // current frame.
  rex::GuestVirtualCall(Component(system, kSystemUserContext), kUserContextRefresh);
  RenderEndFrame(Component(system, kSystemRenderer));
}

void SystemShutdown(uint32_t system) {
  // No reference is released here, so Component still finds every object after the shutdown.
  rex::GuestVirtualCall(Component(system, kSystemAuxComponent), kAuxComponentShutdown);
  rex::GuestVirtualCall(Component(system, kSystemAchievements), kAchievementShutdown);
  rex::GuestVirtualCall(Component(system, kSystemUserContext), kUserContextStop);
}

uint32_t StubReturnZero() { return 0; }

REX_FUNC(SystemInit);
REX_FUNC(SystemUpdate);
REX_FUNC(SystemPresent);
REX_FUNC(SystemShutdown);
REX_FUNC(StubReturnZero);
