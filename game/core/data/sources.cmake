qvr1_area_sources(game_core
  reloc_entries.cc
  reloc_file.cc
  reloc_model.cc
  run_once.cc)
