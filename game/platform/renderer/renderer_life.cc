/*
 * Brings a renderer record to a known state before any device exists, and later takes it apart in
 * a fixed order. Construction initialises the embedded parts in place, by their guest addresses
 * inside the record. It also resets the global texture wait, so a caller that wants a bound must
 * set it afterwards. Destruction shuts the device down first, then ends the workers, and drops the
 * target references last.
 */
#include "game/platform/renderer/renderer_life.h"

#include <cstddef>

#include "game/core/memory/mem_heap.h"
#include "game/platform/decompress/decompress_worker.h"
#include "game/platform/device/gamma_ramp.h"
#include "game/platform/device/render_device.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/res_table.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

void SetIdentity(Matrix44& matrix) {
  // In a 4 x 4 matrix the indices divisible by 5 (0, 5, 10 and 15) are the diagonal.
  for (int i = 0; i < 16; ++i) matrix.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Empties the field before releasing, so whatever the release sets off finds no reference here to
// an object that is going away.
void DropRef(SharedRef& ref) {
  const uint32_t control = ref.control;
  ref = {};
  StdSharedRelease(control);
}

}  // namespace

uint32_t RendererConstruct(uint32_t renderer) {
  Renderer* r = RendererAt(renderer);
  r->table = RendererTable();
  *gTextureLoadWaitMs = kTextureLoadWaitMs;
  r->device_ready = 0;
  r->device = 0;
  r->frame_arena[0] = {};
  r->frame_arena[1] = {};
  r->frame_color_target[0] = {};
  r->frame_color_target[1] = {};
  r->depth_target = {};
  r->current_color_target = {};
  r->current_depth_target = {};
  r->back_buffer = 0;
  r->frame_index = 0;
  r->gpu_heap_block = 0;
  r->aa_mode = 0;
  RenderResTableInit(renderer + offsetof(Renderer, res_table));
  TextureWorkerPoolInit(renderer + offsetof(Renderer, texture_pool));
  DecompressWorkerInit(renderer + offsetof(Renderer, decompress_worker));
  r->alpha_test_enable = 0;
  r->z_enable = 1;
  r->z_func = 3;
  r->z_write_enable = 1;
  r->stencil_enable = 0;
  r->alpha_blend_enable = 0;
  r->cull_mode = 6;
  r->cull_enable = 1;
  r->display_width = 0;
  r->display_height = 0;
  r->aspect_x = 0;
  r->aspect_y = 0;
  r->fog_enable = 0;
  GammaRampInit(renderer + offsetof(Renderer, gamma_ramp));
  r->final_pass_args[0] = 0;
  r->final_pass_args[1] = 0;
  r->draw_value = kDrawValueInitial;
  for (auto& element : r->shader_vector) element = 0.0f;
  r->xui_context = 0;
  r->xui_object = 0;
  r->present_params = sdk::gpu::PresentParams{};
  SetIdentity(r->world);
  SetIdentity(r->view);
  SetIdentity(r->projection);
  r->fog_params[0] = 0.0f;
  r->fog_params[1] = 0.0f;
  r->fog_params[2] = 1.0f;
  r->fog_params[3] = 1.0f;
  return renderer;
}

uint32_t RendererDelete(uint32_t renderer, uint32_t flags) {
  return DeletingDestructor(renderer, flags, [](uint32_t renderer) {
    Renderer* r = RendererAt(renderer);
    RenderDeviceShutdown(renderer);
    // The pool is stopped here but destroyed only further down, after the decompression worker and
    // the gamma ramp.
    TextureWorkerPoolStop(renderer + offsetof(Renderer, texture_pool));
    DecompressWorkerDestroy(renderer + offsetof(Renderer, decompress_worker));
    GammaRampDestroy(renderer + offsetof(Renderer, gamma_ramp));
    TextureWorkerPoolDestroy(renderer + offsetof(Renderer, texture_pool));
    RenderResTableDestroy(renderer + offsetof(Renderer, res_table));
    DropRef(r->current_depth_target);
    DropRef(r->current_color_target);
    DropRef(r->depth_target);
    DropRef(r->frame_color_target[1]);
    DropRef(r->frame_color_target[0]);
    // Swapped last: until here the record keeps the renderer's own operations, so a call made
    // through its table during the teardown still finds them.
    r->table = PlatformObjectTable();
  });
}
REX_FUNC(RendererDelete);
