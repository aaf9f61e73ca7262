# The windowed application framework: SDL2 window, OpenGL 3.3 presenter,
# Dear ImGui layer with dialogs and key binds, the application base classes,
# and the guest's headless GL context on EGL.
find_package(SDL2 REQUIRED GLOBAL)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET GLOBAL imgui)

# Dear ImGui's SDL2 and OpenGL 3 backends ship as example sources with the
# distribution's package; they are compiled here as they come.
set(QVR1_IMGUI_BACKENDS_DIR "/usr/share/doc/libimgui-dev/examples/backends")
add_library(rex_imgui_backends STATIC
  "${QVR1_IMGUI_BACKENDS_DIR}/imgui_impl_sdl.cpp"
  "${QVR1_IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp")
target_include_directories(rex_imgui_backends PUBLIC /usr/include/imgui/backends)
target_compile_options(rex_imgui_backends PRIVATE -w)
target_link_libraries(rex_imgui_backends PUBLIC PkgConfig::IMGUI SDL2::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})

qvr1_area_sources(rex
  achievements.cc
  achievements_dialog.cc
  debug_overlay_dialog.cc
  display_loss.cc
  frame_image.cc
  framework_overlays.cc
  frame_pacer.cc
  game_data_failure.cc
  gl_frame_filter_programs.cc
  gl_frame_filters.cc
  gl_presenter.cc
  graphics_failure.cc
  guest_draw_stats.cc
  guest_frame_rate.cc
  headless_gl_context.cc
  imgui_dialog.cc
  imgui_drawer.cc
  key_binds.cc
  log_console_dialog.cc
  message_box.cc
  process_entry.cc
  rex_app.cc
  settings_dialog.cc
  termination.cc
  virtual_key.cc
  window.cc
  windowed_app.cc
  windowed_app_context.cc)
target_link_libraries(rex PUBLIC rex_imgui_backends OpenGL::EGL)
