# Audio output through SDL2.
qvr1_area_sources(rex
  sdl_audio_system.cc)
