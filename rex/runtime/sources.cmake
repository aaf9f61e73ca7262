# The runtime object, its entry image and the archive mod cache.
qvr1_area_sources(rex
  afs_archive.cc
  afs_mod_cache.cc
  runtime.cc)
