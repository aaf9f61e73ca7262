qvr1_area_sources(rex
  clock.cc
  critical_section.cc
  kernel_object.cc
  sync_objects.cc
  thread.cc
  wait.cc)
