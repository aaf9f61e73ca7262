/*
 * Registers shader programs and vertex declarations with the renderer at start-up, makes the
 * render targets in the system work block, and later picks among those targets for each pass.
 * RenderResourcesBuild must run before RenderBindResource can bind the targets it makes. Programs
 * are represented by small tag and number records in gProgramCode, while declarations are written
 * to the guest stack just for the call that registers them.
 */
#include "game/render/work/render_resources.h"

#include <array>
#include <utility>
#include <vector>

#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "game/render/work/region_target.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"

REX_GLOBAL(ProgramCodeImage, gProgramCode);

namespace {

// Declaration types and usages of the console's graphics device.
constexpr uint32_t kFloat1 = 0x2C83A4;
constexpr uint32_t kFloat2 = 0x2C23A5;
constexpr uint32_t kFloat3 = 0x2A23B9;
constexpr uint32_t kFloat4 = 0x1A23A6;
constexpr uint32_t kColour = 0x182886;
constexpr uint32_t kUbyte4 = 0x1A2286;
constexpr uint8_t kPosition = 0, kBlendWeight = 1, kBlendIndices = 2, kNormal = 3, kTexCoord = 5, kColourUsage = 10;

struct Element {
  uint16_t stream;
  uint16_t offset;
  uint32_t type;
  uint8_t usage;
  uint8_t usage_index;
};

// Offsets are packed by element size: the texture coordinate at 36 takes 8 bytes, which gives the
// stride of 44. The list serves declaration 5 and also stream 0 of declaration 6, so a change here
// alters both.
const std::vector<Element> kSkinnedStream0 = {{0, 0, kFloat3, kPosition, 0},      {0, 12, kFloat1, kBlendWeight, 0},
                                              {0, 16, kUbyte4, kBlendIndices, 0}, {0, 20, kFloat3, kNormal, 0},
                                              {0, 32, kColour, kColourUsage, 0},  {0, 36, kFloat2, kTexCoord, 0}};

struct Declaration {
  uint32_t id;
  uint32_t stride;
  std::vector<Element> elements;
};

// Number 6 is absent because it reads two streams and is registered separately in
// CreateDeclarations.
std::vector<Declaration> SingleStreamDeclarations() {
  return {
      {1, 16, {{0, 0, kFloat3, kPosition, 0}, {0, 12, kColour, kColourUsage, 0}}},
      {2, 24, {{0, 0, kFloat3, kPosition, 0}, {0, 12, kColour, kColourUsage, 0}, {0, 16, kFloat2, kTexCoord, 0}}},
      {3, 28, {{0, 0, kFloat3, kPosition, 0}, {0, 12, kFloat3, kNormal, 0}, {0, 24, kColour, kColourUsage, 0}}},
      {4,
       36,
       {{0, 0, kFloat3, kPosition, 0},
        {0, 12, kFloat3, kNormal, 0},
        {0, 24, kColour, kColourUsage, 0},
        {0, 28, kFloat2, kTexCoord, 0}}},
      {5, 44, kSkinnedStream0},
      {7, 20, {{0, 0, kFloat3, kPosition, 0}, {0, 12, kFloat2, kTexCoord, 0}}},
  };
}

// The element list on the guest stack, ended by stream 255; lives as long as the allocation.
uint32_t WriteElements(rex::GuestStackAllocation& room, const std::vector<Element>& elements) {
  // The room must hold one entry more than the list has, for the end marker.
  auto* out = rex::GuestPtr<sdk::gpu::GpuVertexElement>(room.address());
  for (const Element& e : elements) *out++ = {e.stream, e.offset, e.type, 0, e.usage, e.usage_index, 0};
  *out = {sdk::gpu::kDeclarationEndStream, 0, 0xFFFFFFFFu, 0, 0, 0, 0};
  return room.address();
}

// Returns an address inside the global image, not on the stack, because the renderer keeps it
// after the call. Program 4, for example, gets created[4] with tag 0x56000000 and number 4.
uint32_t CodeOf(ProgramCode& code, uint32_t tag, uint32_t number) {
  code.tag = tag;
  code.number = number;
  return rex::GuestAddressOf(&code);
}

void CreatePrograms(uint32_t renderer) {
  // Together the ranges cover 4 to 63 once each, all below kProgramNumbers, which bounds the
  // created table. The renderer receives them in list order, so 51 follows 53, and 25 and 26 come
  // last.
  std::vector<uint32_t> ids;
  for (uint32_t id = 4; id <= 24; ++id) ids.push_back(id);
  for (uint32_t id = 27; id <= 50; ++id) ids.push_back(id);
  for (uint32_t id : {52u, 53u, 51u}) ids.push_back(id);
  for (uint32_t id = 54; id <= 63; ++id) ids.push_back(id);
  for (uint32_t id : {25u, 26u}) ids.push_back(id);
  for (uint32_t id : ids) RenderResCreate(renderer, id, CodeOf(gProgramCode->created[id], 'V' << 24, id));

  // Covers 3 to 41 except 26, with 15 sent after 25. These index the separate slots table, so slot
  // 4 and program 4 have different records.
  std::vector<uint32_t> slots;
  for (uint32_t slot = 3; slot <= 14; ++slot) slots.push_back(slot);
  for (uint32_t slot = 16; slot <= 25; ++slot) slots.push_back(slot);
  slots.push_back(15);
  for (uint32_t slot = 27; slot <= 41; ++slot) slots.push_back(slot);
  for (uint32_t slot : slots) RenderResSetSlot(renderer, slot, CodeOf(gProgramCode->slots[slot], 'P' << 24, slot));
}

void CreateDeclarations(uint32_t renderer) {
  // Leaves space for seven elements and the end marker; the longest single-stream list has six.
  constexpr uint32_t kMostElements = 8;
  for (const Declaration& d : SingleStreamDeclarations()) {
    rex::GuestStackAllocation room(kMostElements * sizeof(sdk::gpu::GpuVertexElement));
    RenderResCreateDecl(renderer, d.id, WriteElements(room, d.elements), d.stride);
  }
  // Works on a copy, so the shared stream 0 list keeps its six elements.
  std::vector<Element> two_streams = kSkinnedStream0;
  for (uint8_t index = 1; index <= 3; ++index) {
    // Stream 1 carries three more positions of 16 bytes each, at offsets 0, 16 and 32 with usage
    // indices 1 to 3. That makes its stride 48.
    two_streams.push_back({1, static_cast<uint16_t>((index - 1) * 16), kFloat4, kPosition, index});
  }
  // Nine elements and the end marker need ten entries; twelve are reserved.
  rex::GuestStackAllocation room((kMostElements + 4) * sizeof(sdk::gpu::GpuVertexElement));
  rex::GuestLocal<std::array<rex::be<uint32_t>, 2>> strides;
  (*strides)[0] = 44;
  (*strides)[1] = 48;
  RenderResCreateDeclB(renderer, 6, WriteElements(room, two_streams), strides.address(), 2);
}

// A render target of the factory (flags bit 2) at an EDRAM tile.
void CreateTarget(uint32_t renderer, SharedRef& field, uint32_t kind, uint32_t width, uint32_t height, uint32_t flags,
                  uint32_t edram_base) {
  qvr1::effect::CreateTarget(renderer, rex::GuestAddressOf(&field), kind, width, height, flags, edram_base);
}

}  // namespace

uint32_t RenderResourcesBuild(uint32_t work, uint32_t renderer) {
  CreatePrograms(renderer);
  CreateDeclarations(renderer);
  const auto width = rex::GuestVirtualCall<uint32_t>(renderer, kRenderSlotGetDisplayWidth);
  const auto height = rex::GuestVirtualCall<uint32_t>(renderer, kRenderSlotGetDisplayHeight);
  SystemWork& w = SystemWorkAt(work);
  CreateTarget(renderer, w.target_display, 0, width, height, 5, 0);
  // Binding kind 0 sets this target together with target_display, so both take the display size
  // but start at different EDRAM tiles, 0x530 and 0.
  CreateTarget(renderer, w.target_display_k3f7, 3, width, height, 7, 0x530);
  CreateTarget(renderer, w.target_640x360, 0, 640, 360, 5, 0);
  RenderTargetCreate1024(rex::GuestAddressOf(&w.region.target), renderer);
  CreateTarget(renderer, w.target_640x480, 0, 640, 480, 5, 0);
  CreateTarget(renderer, w.target_320x720, 0, 320, 720, 5, 0);
  // The primitive group makes its own two display-sized colour targets, apart from those created
  // above.
  RenderResourceInit(rex::GuestAddressOf(&w.prim_group), renderer);
  return 1;
}

void RenderBindResource(uint32_t work, uint32_t binding, uint32_t /*settings*/) {
  const uint32_t renderer = PlatformRenderer();
  // Colour and depth are guest addresses of shared references, not of the targets themselves.
  const auto set_targets = [renderer](uint32_t colour, uint32_t depth, uint32_t value) {
    rex::GuestVirtualCall(renderer, kRenderSlotSetTarget, colour, depth, value);
  };
  // A null binding must be handled before the loads below, which read the record at offsets 12 and
  // 16.
  if (binding == 0) {
    set_targets(RenderFrameSlot(renderer), rex::GuestVirtualCall<uint32_t>(renderer, kRenderSlotGetDepthTarget), 3);
    return;
  }
  const uint32_t value = rex::Load<uint32_t>(binding + 16);
  // Passed as the depth reference for kinds 1, 3 and 4, which draw to a colour target alone.
  rex::GuestLocal<SharedRef> none;
  SystemWork& w = SystemWorkAt(work);
  const auto at = [](const SharedRef& ref) { return rex::GuestAddressOf(&ref); };
  switch (rex::Load<uint32_t>(binding + 12)) {
    case 0:
      // The one kind that hands the record's value on to the renderer; the others pass 0.
      set_targets(at(w.target_display), at(w.target_display_k3f7), value);
      break;
    case 1:
      set_targets(at(w.target_640x360), none.address(), 0);
      break;
    case 2:
      // Here the value picks the depth reference, in steps of 336 bytes from region.target. Value
      // 0 gives region.target itself, at offset 448 of the work block.
      set_targets(at(w.target_bind_kind2), at(w.region.target) + value * 336, 0);
      break;
    case 3:
      set_targets(at(w.target_640x480), none.address(), 0);
      break;
    case 4:
      set_targets(at(w.target_320x720), none.address(), 0);
      break;
    default:
      // An unknown kind leaves the current targets bound.
      break;
  }
}

REX_FUNC(RenderResourcesBuild);
REX_FUNC(RenderBindResource);
