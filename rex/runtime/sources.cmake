# The runtime object with its kernel state and guest threads, its entry image,
# and the archive mod cache with the archive views it serves.
qvr1_area_sources(rex
  afs_archive.cc
  afs_mod_cache.cc
  afs_mod_view.cc
  kernel_state.cc
  runtime.cc
  xthread.cc)
qvr1_fuzzed_sources(afs_archive.cc afs_mod_cache.cc afs_mod_view.cc)
