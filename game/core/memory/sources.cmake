qvr1_area_sources(game_core
  mem_heap.cc)
