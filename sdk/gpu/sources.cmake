# The graphics stand-in: device state, EDRAM work, presentation with its
# vertical blank, objects, textures and the texture loader, the device
# bindings and the matrix services of the graphics library; the back-end seam
# with the null back end and the OpenGL back end (gl/), whose device GLSL is
# embedded by a header generated at build time.
find_path(QVR1_STB_INCLUDE stb/stb_image.h REQUIRED)
qvr1_area_sources(sdk
  gl/gl_backend.cc
  gl/gl_clears_resolves.cc
  gl/gl_contents.cc
  gl/gl_diagnostic_log.cc
  gl/gl_draws.cc
  gl/gl_driver_messages.cc
  gl/gl_frame_handover.cc
  gl/gl_frame_repeats.cc
  gl/gl_frames.cc
  gl/gl_functions.cc
  gl/gl_gamma.cc
  gl/gl_mappings.cc
  gl/gl_passes_left_out.cc
  gl/gl_programs.cc
  gl/gl_resources.cc
  gl/gl_state.cc
  gl/gl_static_buffers.cc
  gl/gl_statistics.cc
  gpu_backend_choice.cc
  gpu_backend_null.cc
  gpu_bindings.cc
  gpu_device.cc
  gpu_edram.cc
  gpu_idle.cc
  gpu_image.cc
  gpu_matrix.cc
  gpu_objects.cc
  gpu_presentation.cc
  gpu_program_library.cc
  gpu_rect_draw.cc
  gpu_texture.cc
  gpu_vblank.cc)
target_include_directories(sdk PRIVATE "${QVR1_STB_INCLUDE}")
qvr1_fuzzed_sources(gpu_image.cc)
qvr1_embed_text(sdk device_glsl.h sdk::gpu::glsl
  gl/glsl/depth_copy_pixel.glsl
  gl/glsl/device_pixel_epilogue.glsl
  gl/glsl/device_pixel_prologue.glsl
  gl/glsl/device_vertex_epilogue.glsl
  gl/glsl/device_vertex_prologue.glsl
  gl/glsl/no_pixel_program.glsl
  gl/glsl/present_pixel.glsl
  gl/glsl/screen_vertex.glsl)
