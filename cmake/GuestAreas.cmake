# Guest areas: one static library per area of tools/areas.txt, and the test and
# bench executables whose own files register guest functions. Each carries a
# generated registry source that defines the guest addresses of the functions
# it registers; tools/gen_registry.py writes all of them in one run. Every
# registering file registers its own functions when the program starts, so a
# program holds the registrations of the files it links, and no more.

set(QVR1_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

# The headers almost every file of the tree includes, precompiled once per area
# library and once for all test programs (QVR1_PRECOMPILED_HEADERS=ON). They pay
# only in a build file by file (QVR1_UNITY_BUILD=OFF): a batch of sixteen files reads
# its headers once, about as fast as loading the precompiled image, and the
# images cost their own build. Every file that uses one pays to load the whole
# image, so it holds only what most files need: the logging library stays out
# (rex/logging/log.h does not bring it), and so do <filesystem> and the mocking library.
option(QVR1_PRECOMPILED_HEADERS "Precompile the headers most files include" OFF)
set(QVR1_COMMON_HEADERS
  <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <memory> <mutex>
  <optional> <string> <string_view> <vector> <fmt/format.h>
  "${PROJECT_SOURCE_DIR}/rex/logging/format_instantiation.h")

function(qvr1_precompile target)
  if(QVR1_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${QVR1_COMMON_HEADERS} ${ARGN})
  endif()
endfunction()
set(QVR1_AREA_TABLE "${PROJECT_SOURCE_DIR}/tools/areas.txt")
set_property(GLOBAL PROPERTY QVR1_AREAS "")

function(qvr1_register_area_sources name kind target sources)
  set(registry "${QVR1_GENERATED_DIR}/registry_${name}.cc")
  target_sources(${target} PRIVATE ${registry})
  set_source_files_properties(${registry} PROPERTIES GENERATED TRUE)
  set_property(GLOBAL APPEND PROPERTY QVR1_AREAS ${name})
  set_property(GLOBAL PROPERTY QVR1_AREA_KIND_${name} ${kind})
  set_property(GLOBAL PROPERTY QVR1_AREA_SOURCES_${name} ${sources})
endfunction()

# qvr1_add_area(<name> SOURCES <files...> [DEPENDS <libs...>]): an area's library.
# DEPENDS names only areas before it in tools/areas.txt (and outside libraries).
function(qvr1_add_area name)
  cmake_parse_arguments(AREA "" "" "SOURCES;DEPENDS" ${ARGN})
  list(TRANSFORM AREA_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  add_library(${name} STATIC ${AREA_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  qvr1_precompile(${name})
  if(AREA_DEPENDS)
    target_link_libraries(${name} PUBLIC ${AREA_DEPENDS})
  endif()
  qvr1_register_area_sources(${name} library ${name} "${AREA_SOURCES}")
  add_dependencies(${name} qvr1_registries)
endfunction()

# qvr1_area_sources(<area> <files...>): adds sources (relative to the calling
# folder) to an area that already exists, for areas assembled from several folders.
function(qvr1_area_sources area)
  set(files ${ARGN})
  list(TRANSFORM files PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
  target_sources(${area} PRIVATE ${files})
  set_property(GLOBAL APPEND PROPERTY QVR1_AREA_SOURCES_${area} ${files})
endfunction()

# qvr1_fuzzed_sources(<files...>): marks files of the runtime and console library
# stand-ins (relative to the calling folder) that read outside data for a fuzz
# target: they compile on their own, out of the batches, so that the fuzz build,
# which leaves the stand-ins' batches untraced (bench/fuzz_coverage_ignorelist.txt),
# traces them.
function(qvr1_fuzzed_sources)
  set(files ${ARGN})
  list(TRANSFORM files PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
  set_source_files_properties(${files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# qvr1_fuzz_untraced_comparisons(<files...>): files (relative to the calling
# folder) whose comparisons the fuzz build does not trace, their edges still
# counted: code whose comparisons are of values decoded through tables and of
# loop indices, which libFuzzer's table of recent comparisons cannot steer, and
# of the sanitizers' own pointer checks. Such a file compiles on its own in the
# fuzz build only; other builds are unchanged.
function(qvr1_fuzz_untraced_comparisons)
  if(NOT CMAKE_CXX_FLAGS MATCHES "fuzzer-no-link")
    return()
  endif()
  set(files ${ARGN})
  list(TRANSFORM files PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
  set_property(SOURCE ${files} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
endfunction()

# qvr1_link_whole_program(<target>): links every file of every area of the
# program (the areas of tools/areas.txt outside tests/), so that functions
# reached only by guest address are there.
function(qvr1_link_whole_program target)
  file(STRINGS "${QVR1_AREA_TABLE}" lines REGEX "^[a-z]")
  set(areas "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z0-9_]+)[ ]+([^ ]+)" _ "${line}")
    set(area "${CMAKE_MATCH_1}")
    set(folder "${CMAKE_MATCH_2}")
    if(NOT folder MATCHES "^tests/" AND TARGET ${area})
      list(APPEND areas ${area})
    endif()
  endforeach()
  foreach(area IN LISTS areas)
    # The objects themselves, not the archive: a link takes from an archive only
    # the files whose symbols it needs. The archive still brings the area's own dependencies.
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${area}>)
    target_link_libraries(${target} PRIVATE ${area})
  endforeach()
endfunction()

# An executable whose own files register guest functions (test fixtures,
# benchmarks): its registrations take addresses from the range that test and
# bench programs share.
function(qvr1_add_area_executable name)
  cmake_parse_arguments(EXE "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM EXE_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  add_executable(${name} ${EXE_SOURCES})
  target_link_libraries(${name} PRIVATE ${EXE_LIBS})
  qvr1_register_area_sources(${name} executable ${name} "${EXE_SOURCES}")
  add_dependencies(${name} qvr1_registries)
endfunction()

# qvr1_libraries_below(<out> <targets...>): every library of the tree that the
# targets link, directly or through others, in link order.
function(qvr1_libraries_below out)
  set(pending ${ARGN})
  set(found "")
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(imported OR item IN_LIST found)
      continue()
    endif()
    list(APPEND found ${item})
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# qvr1_optimize_test_code(<target>): a test program's own files, and the
# precompiled headers they share, build at -O1 in the Release build: over half of their
# time goes to optimising GoogleTest's assertions, and the code under test stays
# at -O2 in the area libraries (arithmetic rounds the same at every level).
function(qvr1_optimize_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
endfunction()

# qvr1_add_test_suite(<name> SOURCES <files...> LIBS <libs...> [ENVIRONMENT <VAR=value...>]
#                     [PROPERTIES <test properties...>] [FILTER <GoogleTest filter>]):
# one GoogleTest program, run through CTest (FILTER: only its tests that match); PROPERTIES go to every test of it
# (for example RESOURCE_LOCK for tests that share a file, PROCESSORS for tests that
# keep more than one core busy), and so does the ENVIRONMENT. The software
# rasteriser (Mesa's llvmpipe) draws on the thread that calls GL (LP_NUM_THREADS=0)
# unless the ENVIRONMENT gives it threads: by default it starts a thread a core in
# every test, and those times CTest's jobs oversubscribe the machine many times over.
function(qvr1_add_test_suite name)
  cmake_parse_arguments(SUITE "" "FILTER" "SOURCES;LIBS;ENVIRONMENT;PROPERTIES" ${ARGN})
  # GoogleTest's archives go after every archive of the tree: it needs standard
  # library code that each of our objects also carries, and a link that met our
  # archives after GoogleTest's would take whole files of ours for it.
  qvr1_libraries_below(below ${SUITE_LIBS} qvr1_test_support qvr1_test_main)
  qvr1_add_area_executable(${name} SOURCES ${SUITE_SOURCES}
    LIBS ${SUITE_LIBS} qvr1_test_main qvr1_test_support ${below} GTest::gtest GTest::gmock)
  qvr1_optimize_test_code(${name})
  if(QVR1_PRECOMPILED_HEADERS)
    target_precompile_headers(${name} REUSE_FROM qvr1_test_pch)
  endif()
  set(filter)
  if(SUITE_FILTER)
    set(filter TEST_FILTER ${SUITE_FILTER})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter} PROPERTIES TIMEOUT 300 ${SUITE_PROPERTIES})
  set(environment ${SUITE_ENVIRONMENT})
  if(NOT environment MATCHES "(^|;)LP_NUM_THREADS=")
    list(APPEND environment LP_NUM_THREADS=0)
  endif()
  # gtest_discover_tests cannot give a property a list (CMake 3.25 flattens it), so
  # the environment reaches each test from a file CTest reads after the suite's
  # discovered tests (their names in ${name}_TESTS).
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(CONFIGURE OUTPUT "${environment_file}" @ONLY
    CONTENT "foreach(test IN LISTS @name@_TESTS)\n  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"@environment@\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
endfunction()

# Writes the manifest the generator reads and the table of every area's and
# executable's link dependencies that tools/check_layers.py checks.
function(qvr1_generate_registries)
  get_property(areas GLOBAL PROPERTY QVR1_AREAS)
  set(manifest "${QVR1_GENERATED_DIR}/areas.txt")
  set(manifest_text "")
  set(links_text "")
  set(all_sources "")
  set(outputs "")
  foreach(area IN LISTS areas)
    get_property(kind GLOBAL PROPERTY QVR1_AREA_KIND_${area})
    get_property(sources GLOBAL PROPERTY QVR1_AREA_SOURCES_${area})
    string(APPEND manifest_text "area ${area} ${kind}\n")
    foreach(src IN LISTS sources)
      string(APPEND manifest_text "${area} ${src}\n")
    endforeach()
    list(APPEND all_sources ${sources})
    list(APPEND outputs "${QVR1_GENERATED_DIR}/registry_${area}.cc")
  endforeach()
  file(MAKE_DIRECTORY "${QVR1_GENERATED_DIR}")
  file(CONFIGURE OUTPUT "${manifest}" CONTENT "${manifest_text}")
  # The registries are byproducts: the generator rewrites only those whose text
  # changes, and the build then rebuilds only what depends on those. The
  # depfile names the headers whose entry lists registered functions.
  add_custom_command(
    OUTPUT "${QVR1_GENERATED_DIR}/guest_registry.stamp"
    BYPRODUCTS ${outputs}
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/gen_registry.py"
            --manifest "${manifest}" --areas "${QVR1_AREA_TABLE}" --out "${QVR1_GENERATED_DIR}"
            --source-root "${PROJECT_SOURCE_DIR}" --depfile "${QVR1_GENERATED_DIR}/guest_registry.d"
    DEPFILE "${QVR1_GENERATED_DIR}/guest_registry.d"
    DEPENDS "${PROJECT_SOURCE_DIR}/tools/gen_registry.py" "${QVR1_AREA_TABLE}" "${manifest}" ${all_sources}
    COMMENT "Generating the guest registries"
    VERBATIM)
  add_custom_target(qvr1_registries DEPENDS "${QVR1_GENERATED_DIR}/guest_registry.stamp")
endfunction()

# Writes build/generated/links.txt: "<target> <source folder> <linked item>"
# for every library and executable of the tree, for the layer check.
function(qvr1_write_link_table)
  set(targets "")
  get_property(folders DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  set(queue ${folders})
  while(queue)
    list(POP_FRONT queue folder)
    get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND queue ${children})
    get_property(folder_targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS folder_targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY|INTERFACE_LIBRARY")
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${folder}")
        string(APPEND text "${target} ${relative} $<JOIN:$<TARGET_PROPERTY:${target},LINK_LIBRARIES>, >\n")
        string(APPEND text "${target} ${relative} $<JOIN:$<TARGET_PROPERTY:${target},INTERFACE_LINK_LIBRARIES>, >\n")
      endif()
    endforeach()
  endwhile()
  file(GENERATE OUTPUT "${QVR1_GENERATED_DIR}/links.txt" CONTENT "${text}")
endfunction()

# qvr1_embed_text(<target> <header> <namespace> <files...>): a header generated
# at build time under the build folder (included as "generated/<header>") that
# holds the files (relative to the calling folder) as string constants.
function(qvr1_embed_text target header namespace)
  set(files ${ARGN})
  list(TRANSFORM files PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
  set(output "${QVR1_GENERATED_DIR}/include/generated/${header}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/embed_text.py" "${output}" ${namespace} ${files}
    DEPENDS "${PROJECT_SOURCE_DIR}/tools/embed_text.py" ${files}
    COMMENT "Embedding ${header}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${header}" header_id)
  add_custom_target(qvr1_embed_${header_id} DEPENDS "${output}")
  add_dependencies(${target} qvr1_embed_${header_id})
  target_include_directories(${target} PUBLIC "${QVR1_GENERATED_DIR}/include")
endfunction()
