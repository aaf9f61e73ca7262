# The graphics stand-in: device state, objects, textures and the texture loader.
find_path(QVR1_STB_INCLUDE stb/stb_image.h REQUIRED)
qvr1_area_sources(sdk
  gpu_device.cc
  gpu_image.cc
  gpu_objects.cc
  gpu_texture.cc)
target_include_directories(sdk PRIVATE "${QVR1_STB_INCLUDE}")
