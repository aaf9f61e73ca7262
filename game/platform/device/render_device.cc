/*
 * Brings the renderer from an anti-aliasing mode to a working device in one fixed sequence,
 * keeping everything it makes in the Renderer record. The video mode and presentation parameters
 * come first, then the device, then what is built on it: heap and arenas, shaders, quad
 * declaration, targets, back buffer, vertical-blank callback and workers. Helpers receive the
 * guest address of the renderer and work out field addresses from it, because the tables and
 * device calls take guest addresses. Failed steps that are checked end in rex::Fatal rather than
 * an error result, so the code after each check relies on success.
 */
#include "game/platform/device/render_device.h"

#include <cstddef>
#include <cstring>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/device/video_mode.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/res_table.h"
#include "game/platform/renderer/texture_pool.h"
#include "rex/base/fatal.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"
#include "sdk/sys/system_info.h"
#include "sdk/sys/threads.h"

namespace gpu = sdk::gpu;

namespace {

constexpr uint32_t kDeviceTypeHardware = 1;
constexpr uint32_t kBehaviourFlags = 1;
constexpr uint32_t kDeviceOptionBit = 1;
constexpr uint32_t kSoftStateFieldC = 100;
constexpr uint32_t kFloat2 = 0x002C23A5;
constexpr uint8_t kUsagePosition = 0;
constexpr uint8_t kUsageTexCoord = 5;

// The programs are passed as addresses inside the one blob, for example vertex code 1 at blob +
// 1392, so RenderDeviceFillReadOnlyData must have written the blob before this runs. Pixel and
// vertex programs are numbered separately in the table, so both kinds have a number 0.
void RegisterBuiltinShaders(uint32_t renderer) {
  const uint32_t table = RendererField(renderer, offsetof(Renderer, res_table));
  const uint32_t blob = gBuiltinShaderBlob.address();
  RenderResTableSetOwner(table, renderer);
  RenderResTableSetVertexCode(table, 0, blob + kBuiltinVertexCode0);
  RenderResTableSetVertexCode(table, 1, blob + kBuiltinVertexCode1);
  RenderResTableCreatePixelShader(table, 0, blob + kBuiltinPixelShader0);
  RenderResTableCreatePixelShader(table, 1, blob + kBuiltinPixelShader1);
  RenderResTableCreatePixelShader(table, 2, blob + kBuiltinPixelShader2);
  RenderResTableSetVertexCode(table, 2, blob + kBuiltinVertexCode2);
  RenderResTableCreatePixelShader(table, 3, blob + kBuiltinPixelShader3);
}

// Starts from a zeroed element, so the fields not set here stay 0.
gpu::GpuVertexElement Element(uint16_t stream, uint16_t offset, uint32_t type, uint8_t usage) {
  gpu::GpuVertexElement element{};
  element.stream = stream;
  element.offset = offset;
  element.type = type;
  element.usage = usage;
  return element;
}

// Declaration 0, the screen quad of the passes: position and texture coordinate, two floats each.
void CreateScreenQuadDeclaration(uint32_t renderer) {
  // The array lives on the guest stack because the table takes a guest address. Position fills
  // bytes 0 to 7 and the texture coordinate bytes 8 to 15, which makes up the stride of 16; the
  // element with the end stream closes the list and must stay last.
  rex::GuestLocal<gpu::GpuVertexElement[3]> elements;
  (*elements)[0] = Element(0, 0, kFloat2, kUsagePosition);
  (*elements)[1] = Element(0, 8, kFloat2, kUsageTexCoord);
  (*elements)[2] = Element(gpu::kDeclarationEndStream, 0, 0xFFFFFFFF, 0);
  rex::GuestLocal<rex::be<uint32_t>> stride;
  *stride = kScreenQuadStride;
  RenderResTableCreateDecl(RendererField(renderer, offsetof(Renderer, res_table)), 0, elements.address(),
                           stride.address(), 1);
}

// Makes `ref` the only reference to a new render target of the back buffer's size.
void CreateTarget(uint32_t ref, uint32_t width, uint32_t height, uint32_t format, const TargetTiling& tiling,
                  uint32_t edram_base) {
  rex::GuestLocal<SharedRef> made;
  RenderTextureNew(made.address());
  if (made->object == 0) rex::Fatal("no memory for a render target of the graphics device");
  rex::GuestLocal<gpu::GpuRect[kMaxTargetTiles]> rects;
  // The tile rectangles are copied whole into guest memory, where the texture code can be given
  // their address; tiling.count tells it how many of them are in use.
  std::memcpy(static_cast<void*>(rects.get()), tiling.rects, sizeof(tiling.rects));
  rex::GuestLocal<gpu::GpuSurfaceParameters> parameters;
  parameters->edram_base = edram_base;
  if (RenderTextureCreateTarget(made->object, width, height, format, format, tiling.multisample, rects.address(),
                                tiling.count, parameters.address()) == 0) {
    rex::Fatal("the graphics device could not create a {}x{} render target of format 0x{:08X}", width, height, format);
  }
  // The frame's targets may be drawn with more samples on the host than their records ask.
  const RenderTexture* t = RenderTextureAt(made->object);
  for (const uint32_t surface : {uint32_t{t->surface}, uint32_t{t->colour_surface}, uint32_t{t->depth_surface}}) {
    gpu::GpuMarkFrameSurface(surface);
  }
  // The assignment gives `ref` its own share of the target, so the share held by the local must be
  // dropped afterwards. Without the release the count would stay one too high and the target would
  // outlive its last user.
  SharedPtrAssign(ref, made.address());
  StdSharedRelease(made->control);
}

// The order matters: the arenas are allocated through the renderer's own GPU allocation slot,
// which needs the heap made just before. The block's address is kept in the renderer so that
// shutdown can free the memory.
void CreateGpuHeapAndArenas(uint32_t renderer) {
  Renderer* r = RendererAt(renderer);
  const uint32_t block = sdk::crt::malloc(kGpuHeapBytes);
  if (block == 0) rex::Fatal("no memory for the 8 MB GPU heap");
  r->gpu_heap_block = block;
  MemGpuHeapCreate(block, kGpuHeapBytes);
  for (RenderFrameArena& arena : r->frame_arena) {
    const uint32_t base =
        rex::GuestVirtualCall<uint32_t>(renderer, kRenderSlotGpuAlloc, kFrameArenaAlignment, kFrameArenaBytes);
    if (base == 0) rex::Fatal("the GPU heap has no room for a frame arena");
    arena.base = base;
    arena.capacity = kFrameArenaBytes;
    // A top equal to the base marks the arena as empty.
    arena.top = base;
  }
}

// Both frame colour targets are placed at EDRAM base 0 and so share the same EDRAM, which means
// only one can hold its contents there at a time. The depth target's base is computed from the
// same size and tiling, so all three must be created with the same values.
void CreateTargets(uint32_t renderer) {
  Renderer* r = RendererAt(renderer);
  const uint32_t width = r->present_params.back_buffer_width;
  const uint32_t height = r->present_params.back_buffer_height;
  TargetTiling tiling;
  RenderTargetTiling(r->aa_mode, width, height, &tiling);
  for (uint32_t k = 0; k < 2; ++k) {
    CreateTarget(RendererField(renderer, offsetof(Renderer, frame_color_target) + k * sizeof(SharedRef)), width, height,
                 kColorTargetFormat, tiling, 0);
  }
  CreateTarget(RendererField(renderer, offsetof(Renderer, depth_target)), width, height, kDepthTargetFormat, tiling,
               RenderDepthEdramBase(width, height, tiling));
}

}  // namespace

uint32_t RenderDeviceInit(uint32_t renderer, uint32_t aa_mode) {
  // The mode is checked before anything is changed, since the tiling of the targets is later
  // derived from it.
  if (aa_mode > 3) rex::Fatal("the graphics device knows anti-aliasing modes 0 to 3, not {}", aa_mode);
  RenderDeviceFillReadOnlyData();
  RegisterHostPrograms();
  Renderer* r = RendererAt(renderer);
  r->aa_mode = aa_mode;
  rex::GuestLocal<sdk::sys::VideoModeRecord> mode;
  sdk::sys::SysMemSet(mode.address(), 0, sizeof(sdk::sys::VideoModeRecord));
  sdk::sys::XGetVideoMode(mode.address());
  // This has to come before the device is created, because the device call is handed the
  // presentation parameters and CreateTargets later takes its width and height from them.
  RenderApplyVideoMode(renderer, mode.address());
  r->device_ready = 1;
  const int32_t created = gpu::GpuDeviceInitHelper(0, kDeviceTypeHardware, 0, kBehaviourFlags,
                                                   RendererField(renderer, offsetof(Renderer, present_params)),
                                                   RendererField(renderer, offsetof(Renderer, device)));
  // A negative result means failure; zero and positive results count as success.
  if (created < 0) {
    rex::Fatal("the graphics device could not be created (result 0x{:08X}); the game cannot run without it",
               static_cast<uint32_t>(created));
  }
  // The creation call stores the device through the field address it was given, so the field can
  // be read only from here on.
  const uint32_t device = r->device;
  gpu::GpuSetDeviceFlagBit(device, kDeviceOptionBit);
  gpu::GpuSetSoftStateFieldC(device, kSoftStateFieldC);
  CreateGpuHeapAndArenas(renderer);
  RegisterBuiltinShaders(renderer);
  CreateScreenQuadDeclaration(renderer);
  CreateTargets(renderer);
  r->back_buffer = gpu::GpuDeviceSetupHelper(device);
  *gVblankEvent = sdk::sys::SysCreateEvent(0, 0, 0, 0);
  // The event is created before the callback is registered, so a vertical blank that arrives at
  // once already finds gVblankEvent filled in.
  gpu::GpuSetDeviceWordB(device, rex::GuestAddressOfFunction<&RenderVblankCallback>());
  TextureWorkerPoolStart(RendererField(renderer, offsetof(Renderer, texture_pool)), renderer);
  DecompressWorkerCreate(RendererField(renderer, offsetof(Renderer, decompress_worker)));
  // Gamma is set through the renderer's operation table once the device exists. The neutral
  // setting 1.0 times kGammaBrightnessScale gives an exponent of 2.4, the same as
  // kGammaStartExponent.
  rex::GuestVirtualCall(renderer, kRenderSlotSetGamma, 1.0f);
  return 1;
}
REX_FUNC(RenderDeviceInit);
