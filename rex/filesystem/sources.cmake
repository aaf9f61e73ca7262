qvr1_area_sources(rex
  executable_folder.cc
  file_replacement.cc
  file_size_limit.cc
  guest_path.cc
  host_file.cc
  host_path_device.cc
  virtual_file_system.cc)
