qvr1_area_sources(game_core
  path_map.cc
  reloc_entries.cc
  reloc_file.cc
  reloc_model.cc
  run_once.cc)
