# The entry image loader: XEX2 containers, AES-128 from the system crypto
# library, LZX through the decoder in libmspack's static archive (its LZX entry
# points are not exported by the shared library).
find_package(OpenSSL REQUIRED COMPONENTS Crypto GLOBAL)
find_library(QVR1_MSPACK_STATIC libmspack.a REQUIRED)
find_path(QVR1_MSPACK_INCLUDE mspack.h REQUIRED)

set(loader_sources
  aes_key_list.cc
  lzx_decoder.cc
  pe_headers.cc
  xex_crypto.cc
  xex_headers.cc
  xex_image_decoder.cc
  xex_loader.cc)
qvr1_area_sources(rex ${loader_sources})
target_include_directories(rex PRIVATE ${QVR1_MSPACK_INCLUDE})
target_link_libraries(rex PRIVATE OpenSSL::Crypto ${QVR1_MSPACK_STATIC})
# The whole loader reads the entry image, outside data.
qvr1_fuzzed_sources(${loader_sources})
