# The flag registry: typed flags, their text forms, the command line, the
# environment and TOML configuration files.
qvr1_area_sources(rex
  command_line.cc
  config_file.cc
  config_format.cc
  config_limits.cc
  flag_text.cc
  registry.cc
  runtime_flags.cc
  toml_text.cc)
find_package(tomlplusplus REQUIRED GLOBAL)
target_link_libraries(rex PUBLIC tomlplusplus::tomlplusplus)
qvr1_fuzzed_sources(config_file.cc config_format.cc config_limits.cc toml_text.cc)
