# The graphics stand-in: device state, EDRAM work, presentation with its
# vertical blank, objects, textures and the texture loader, the device
# bindings and the matrix services of the graphics library.
find_path(QVR1_STB_INCLUDE stb/stb_image.h REQUIRED)
qvr1_area_sources(sdk
  gpu_bindings.cc
  gpu_device.cc
  gpu_edram.cc
  gpu_idle.cc
  gpu_image.cc
  gpu_matrix.cc
  gpu_objects.cc
  gpu_presentation.cc
  gpu_rect_draw.cc
  gpu_texture.cc
  gpu_vblank.cc)
target_include_directories(sdk PRIVATE "${QVR1_STB_INCLUDE}")
