# The guest-record kernels, built once for every x86-64 host and once for AVX
# hosts (chosen at run time; both give the same bits).
qvr1_area_sources(game_core
  record_kernels_baseline.cc
  record_kernels_avx.cc)
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/record_kernels_avx.cc" PROPERTIES COMPILE_OPTIONS -mavx)
