qvr1_area_sources(game_core
  display_config.cc
  part_queues.cc)
