# Controller input: SDL2 game controllers and keyboard/mouse emulation.
qvr1_area_sources(rex
  input_system.cc
  keyboard_mouse_driver.cc
  sdl_controller_driver.cc)
