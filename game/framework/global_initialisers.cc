#include "game/framework/global_initialisers.h"

#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/hier/hier_fit.h"
#include "game/platform/system/system_object.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/part_queues.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/audio/mono_effect_registration.h"
#include "game/sound/library/core/sound_lib.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/runtime.h"

namespace {

using Initialiser = void (*)();

// The order is free: no initialiser here uses another's object.
constexpr Initialiser kInitialisers[] = {
    MonoEffectRegistrationInit, MemDebugFillInit, GlobalHeapInit,  GpuHeapInit,
    PartQueuesConstruct,        SystemObjectInit, RandomSeedInit,  DrawStateDataInit,
    SoundLibraryInit,           HierDrawDataInit, HierFitDataInit,
};

// Exit routines are guest functions; atexit's result is not read.
template <auto Routine>
void RegisterExit() {
  sdk::crt::atexit(rex::GuestAddressOfFunction<Routine>());
}

}  // namespace

void GlobalInitialisersRun() {
  for (Initialiser initialiser : kInitialisers) initialiser();
}

void MemDebugFillInit() {
  *gMemDebugFill = 0;
  *gMemFillPattern = 0;
}

void GlobalHeapInit() {
  MemHeapConstruct(gGlobalHeap.address());
  RegisterExit<StubNoOp>();
}

void GpuHeapInit() {
  MemHeapConstruct(gGpuHeap.address());
  RegisterExit<StubNoOp>();
}

// The sound library's bus count and speaker layout; the layout's exit routine is empty.
void SoundLibraryInit() {
  SoundLibStaticInit();
  RegisterExit<StubNoOp>();
}

// The platform object needs no construction, only its release at exit.
void SystemObjectInit() { RegisterExit<SystemObjectExit>(); }

void SystemObjectExit() { SystemObjectRelease(gSystem.address()); }

REX_FUNC(GlobalInitialisersRun);
REX_FUNC(MemDebugFillInit);
REX_FUNC(GlobalHeapInit);
REX_FUNC(GpuHeapInit);
REX_FUNC(SystemObjectInit);
REX_FUNC(SoundLibraryInit);
REX_FUNC(SystemObjectExit);
