# The runtime object with its kernel state and guest threads, its entry image,
# and the archive mod cache with the archive views it serves.
qvr1_area_sources(rex
  afs_archive.cc
  afs_mod_cache.cc
  afs_mod_view.cc
  kernel_state.cc
  runtime.cc
  xthread.cc)
# The runtime hands its file system to the SDK's file wrappers, starts the SDK's
# C-runtime clock at set-up and stops the graphics stand-in's vertical blanks as
# it goes; the two static libraries depend on each other, through chains of
# up to three steps (runtime, presentation, presenter).
target_link_libraries(rex PUBLIC sdk)
set_property(TARGET rex PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
