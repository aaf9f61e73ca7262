qvr1_area_sources(game_core
  mesh_buffer.cc
  resource_lists.cc
  shared_ref.cc)
