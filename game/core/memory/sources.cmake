qvr1_area_sources(game_core
  alloc_hooks.cc
  mem_heap.cc
  pool.cc)
