/*
 * Wraps the device and platform calls that a full-screen pass needs. A pass binds its target,
 * shader, textures and constants, switches off render states and then draws the quad, whose
 * vertices go to the platform's quad component rather than to the device. No state is kept here
 * between calls. Vertex positions, constants and temporary references are placed on the guest
 * stack because the operations take guest addresses.
 */
#include "game/render/effect/effect_device.h"

#include <array>

#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The quad's corners in clip space with their texture coordinates, in drawing
// order (a strip): texture row 0 is the top of the target.
struct Corner {
  float x, y, u, v;
};
// The order bottom left, bottom right, top left, top right lets a strip cover the target with two
// triangles that share a diagonal. Clip space y points up while texture rows count down, so v is 1
// at y = -1 and 0 at y = 1.
constexpr std::array<Corner, 4> kScreenQuad = {
    {{-1.0f, -1.0f, 0.0f, 1.0f}, {1.0f, -1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}};

uint32_t QuadComponent() { return gSystem->component_1.object; }

}  // namespace

void PrimBindShader(uint32_t device, int32_t index) {
  RenderBindShader(device, kEffectVertexProgramme, index, kEffectDeclaration);
}

void PrimSetConstants(uint32_t device, uint32_t start, uint32_t count, uint32_t data) {
  RenderSetPixelConstants(device, start, count, data);
}

void PrimDrawScreenQuad() {
  const uint32_t quad = QuadComponent();
  rex::CallOperation(quad, kBuilderBegin, kShapeStrip, kKindTriangles);
  // One position buffer serves all four corners, so the builder has to take the three floats
  // during the call, before the next corner overwrites them.
  rex::GuestLocal<rex::be<float>[3]> position;
  for (const Corner& corner : kScreenQuad) {
    (*position)[0] = corner.x;
    (*position)[1] = corner.y;
    (*position)[2] = 0.0f;
    rex::CallOperation(quad, kBuilderVertexPT, position.address(), corner.u, corner.v);
  }
  rex::CallOperation(quad, kBuilderEnd);
}

REX_FUNC(PrimBindShader);
REX_FUNC(PrimSetConstants);
REX_FUNC(PrimDrawScreenQuad);

namespace qvr1::effect {

namespace {
// Device operation 43 into a temporary, appended to the live resources when `listed`, then assigned.
void MakeTarget(uint32_t device, uint32_t destination, bool listed, uint32_t kind, uint32_t width, uint32_t height,
                uint32_t flags, uint32_t edram_base) {
  rex::GuestLocal<SharedRef> made;
  rex::GuestCall(rex::GuestVirtualFunction(device, kRenderSlotCreateTexture), made.address(), device, kind, width,
                 height, flags, edram_base);
  if (listed) StdSharedVectorPushBack(SharedRegistryVector(PlatformRegistry(), kRegistryLiveResources), made.address());
  SharedPtrAssign(destination, made.address());
  // The temporary's own use is dropped last, after the destination has taken the target, so the
  // target is not freed in between.
  StdSharedRelease(made->control);
}
}  // namespace

void CreateTarget(uint32_t device, uint32_t destination, uint32_t kind, uint32_t width, uint32_t height, uint32_t flags,
                  uint32_t edram_base) {
  MakeTarget(device, destination, false, kind, width, height, flags, edram_base);
}

void CreateListedTarget(uint32_t device, uint32_t destination, uint32_t kind, uint32_t width, uint32_t height,
                        uint32_t flags, uint32_t edram_base) {
  MakeTarget(device, destination, true, kind, width, height, flags, edram_base);
}

void SetConstant(uint32_t device, uint32_t start, float x, float y, float z, float w) {
  rex::GuestLocal<rex::be<float>[4]> values;
  (*values)[0] = x;
  (*values)[1] = y;
  (*values)[2] = z;
  (*values)[3] = w;
  PrimSetConstants(device, start, 1, values.address());
}

void BindColourOnly(uint32_t device, uint32_t target) {
  rex::GuestLocal<SharedRef> none;
  rex::GuestVirtualCall(device, kRenderSlotSetTarget, target, none.address(), kBindColourOnly);
}

void BindTexture(uint32_t device, uint32_t texture, uint32_t stage) {
  // Unlike BindColourOnly, which hands over the address of the reference, this operation takes the
  // object itself, so the first word is read out here.
  const uint32_t object = rex::GuestPtr<SharedRef>(texture)->object;
  rex::GuestVirtualCall(device, kRenderSlotSetTexture, object, stage);
}

void SwitchOff(uint32_t device, std::initializer_list<uint32_t> operations) {
  for (const uint32_t operation : operations) rex::GuestVirtualCall(device, operation, 0u);
}

void EmptyRef(uint32_t ref) {
  SharedRef& r = *rex::GuestPtr<SharedRef>(ref);
  // The control word is saved and both words are cleared before the release, so code that the
  // release sets off already sees an empty reference.
  const uint32_t control = r.control;
  r.object = 0;
  r.control = 0;
  StdSharedRelease(control);
}

uint32_t ScreenWidth(uint32_t device) { return rex::GuestVirtualCall<uint32_t>(device, kRenderSlotGetDisplayWidth); }
uint32_t ScreenHeight(uint32_t device) { return rex::GuestVirtualCall<uint32_t>(device, kRenderSlotGetDisplayHeight); }

// The reference keeps both words, so a caller that wants it empty also has to call EmptyRef.
void RetireTarget(uint32_t device, uint32_t ref) {
  const uint32_t object = rex::GuestPtr<SharedRef>(ref)->object;
  if (object != 0) ResourceMapFind(PlatformRegistry(), device, object);
}

}  // namespace qvr1::effect
