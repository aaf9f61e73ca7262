// The seam between the device and what carries its work out. The Gpu
// functions write the guest device record first (it stays the truth), then
// tell the back end where something happens: a draw, a clear, a resolve, the
// end of tiling, a present, a linked program, a released object. At a draw the
// back end reads the state it needs from the device record.
//
// The null back end carries out clears, resolves and the screen passes'
// rectangle copies on the surfaces' guest pixel memory and draws nothing else;
// it runs by default and whenever no GL context can be made. The GL back end
// (sdk/gpu/gl) draws everything through OpenGL. Both build on this seam, and
// gpu_backend_choice.cc, which keeps the back end in force and makes the
// chosen one, stands above both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rex/ui/frame_image.h"

namespace sdk::gpu {

// A resolve's source rectangle (left, top, right, bottom in the surface) and
// the texel where its top-left corner lands.
struct GpuResolveRegion {
  int32_t rect[4];
  int32_t point[2];
};

// What the back end did in the last presented frame (benchmarks read it).
struct GpuBackendFrameStats {
  uint32_t draws = 0;
  double cpu_ms = 0;  // the issuing thread's time in the back end
};

class GpuBackend {
 public:
  virtual ~GpuBackend() = default;
  // "null" or "OpenGL 4.5 core (EGL surfaceless)" and the like, for the log.
  virtual const std::string& name() const = 0;

  // A draw of user vertices (`data`, `count` of `stride` bytes) or of the bound
  // index buffer; the device record holds every state of the draw.
  virtual void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) = 0;
  virtual void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) = 0;
  // flags bits 0-3 the colour target, 16 depth, 32 stencil; `colour` A8R8G8B8.
  virtual void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) = 0;
  // Copies the bound colour target (or, flags bit 2, the depth target) into the texture.
  virtual void Resolve(uint32_t device, uint32_t flags, const GpuResolveRegion& region, uint32_t texture) = 0;
  // Fills the colour target with `colour` (the guest address of four floats r, g, b, a).
  virtual void ClearColourTarget(uint32_t device, uint32_t colour) = 0;
  // A vertex shader was linked to its declaration and pixel shader.
  virtual void ProgramLinked(uint32_t vertex_shader) = 0;
  // The object's record is about to be freed; any thread.
  virtual void ObjectReleased(uint32_t object) = 0;
  // The surface is one of the frame's own targets (colour or depth): the back
  // end may draw it with more samples than its record asks (2x multisampling).
  virtual void FrameSurfaceMarked(uint32_t surface) = 0;
  // The CPU has changed an object's memory and hands it over (a flush) or frees
  // the object, or (`object` 0) waits for the GPU to be idle: a back end that
  // holds calls back carries out those that read the object (all of them for
  // 0) first, so that they read what they were given. Any thread; a back end
  // that issues from one thread carries out only there.
  virtual void FinishHeldWork(uint32_t object) { (void)object; }

  // The frame is complete: called before the vertical-blank wait.
  virtual void FinishFrame(uint32_t device) = 0;
  // Hands the finished frame to the window's presenter; false when none took it.
  virtual bool ShowFrame(uint32_t device) = 0;
  // The last finished frame as an RGBA image, for inspection.
  virtual rex::ui::FrameImage LastFrame(uint32_t device) = 0;
  // The pixels a surface or texture holds now (the host's copy where the back
  // end keeps one), as RGBA; the GL back end gives a depth target's depth d as
  // the grey round(255 d). Empty for anything else. For tests.
  virtual rex::ui::FrameImage ReadBack(uint32_t object) = 0;
  virtual GpuBackendFrameStats LastFrameStats() const = 0;
};

// Which back end the next device draws through.
enum class GpuBackendChoice { kNull, kOpenGl };
// Process-wide; the program chooses OpenGL at start-up, tests stay on null.
void GpuChooseBackend(GpuBackendChoice choice);
// The back end in force: the one installed, else the null back end.
GpuBackend& GpuActiveBackend();
// Puts a back end in force (null: the null back end again) and destroys the
// previous one. On the thread that issues the Gpu calls.
void GpuInstallBackend(std::unique_ptr<GpuBackend> backend);
// Tells the back end in force that an object's record is about to be freed; any thread.
void GpuBackendObjectReleased(uint32_t object);
// Tells the back end in force that a surface is one of the frame's targets.
void GpuBackendFrameSurfaceMarked(uint32_t surface);
// Lets the back end in force carry out the calls it holds that read the object (0: all; see FinishHeldWork); any
// thread.
void GpuBackendFinishHeldWork(uint32_t object);
// Makes the chosen back end for a new device and puts it in force; a GL back
// end that cannot be made leaves the null back end, with the reason logged.
// The environment variable QVR1_NULL_GPU_BACKEND, set and not "0", puts the
// null back end in force whatever was chosen (logged): the whole program then
// runs with nothing rasterised, for tests that read no picture.
void GpuInstallChosenBackend();
// Makes the back ends of new devices from now on in place of the chosen one
// (an empty function: the chosen one again); the factory runs on the thread
// that issues the Gpu calls. For benchmarks that look at the back end's work.
void GpuSetBackendFactory(std::function<std::unique_ptr<GpuBackend>()> factory);

}  // namespace sdk::gpu
