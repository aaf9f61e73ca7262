# The guest-record kernels, built for every x86-64 host, for AVX hosts and for
# AVX2/FMA hosts (chosen at run time; all give the same bits).
qvr1_area_sources(game_core
  record_kernels_baseline.cc
  record_kernels_avx.cc
  record_kernels_avx2_fma.cc)
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/record_kernels_avx.cc" PROPERTIES COMPILE_OPTIONS -mavx)
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/record_kernels_avx2_fma.cc" PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma")
