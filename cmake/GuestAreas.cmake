# Guest areas: one static library per top-level area. Each area library
# carries a generated registry source holding its zero-terminated table of
# guest functions and its list of guest globals; the generator in tools/
# writes all of them in one run over every area's sources.

set(QVR1_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set_property(GLOBAL PROPERTY QVR1_AREAS "")

# qvr1_add_area(<name> SOURCES <files...> [DEPENDS <libs...>])
function(qvr1_add_area name)
  cmake_parse_arguments(AREA "" "" "SOURCES;DEPENDS" ${ARGN})
  set(registry "${QVR1_GENERATED_DIR}/registry_${name}.cc")
  list(TRANSFORM AREA_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  add_library(${name} STATIC ${AREA_SOURCES} ${registry})
  set_source_files_properties(${registry} PROPERTIES GENERATED TRUE)
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  # Every registering translation unit references its area's anchor, which
  # pulls the registry (and with it every registered function) into a link.
  target_compile_definitions(${name} PRIVATE QVR1_AREA_ANCHOR=qvr1_area_anchor_${name})
  if(AREA_DEPENDS)
    target_link_libraries(${name} PUBLIC ${AREA_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QVR1_AREAS ${name})
  # Areas of test doubles stay out of the program.
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" tests_position)
  if(NOT tests_position EQUAL 0)
    set_property(GLOBAL APPEND PROPERTY QVR1_LIBRARY_AREAS ${name})
  endif()
  set_property(GLOBAL PROPERTY QVR1_AREA_SOURCES_${name} ${AREA_SOURCES})
endfunction()

# The program's own source naming every library area's registry, so that a
# link brings in every area's registered functions (most are reached only by
# guest address). qvr1_link_all_areas(<target>) adds it to a target.
function(qvr1_link_all_areas target)
  set(anchors "${QVR1_GENERATED_DIR}/linked_areas.cc")
  target_sources(${target} PRIVATE ${anchors})
  set_source_files_properties(${anchors} PROPERTIES GENERATED TRUE)
  add_dependencies(${target} qvr1_registries)
endfunction()

# qvr1_area_sources(<area> <files...>): adds sources (relative to the calling
# folder) to an area that already exists, for areas assembled from several folders.
function(qvr1_area_sources area)
  set(files ${ARGN})
  list(TRANSFORM files PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
  target_sources(${area} PRIVATE ${files})
  set_property(GLOBAL APPEND PROPERTY QVR1_AREA_SOURCES_${area} ${files})
endfunction()

function(qvr1_generate_registries)
  get_property(areas GLOBAL PROPERTY QVR1_AREAS)
  set(manifest "${QVR1_GENERATED_DIR}/areas.txt")
  set(manifest_text "")
  set(all_sources "")
  set(outputs "")
  foreach(area IN LISTS areas)
    get_property(sources GLOBAL PROPERTY QVR1_AREA_SOURCES_${area})
    string(APPEND manifest_text "${area}\n")
    foreach(src IN LISTS sources)
      string(APPEND manifest_text "${area} ${src}\n")
    endforeach()
    list(APPEND all_sources ${sources})
    list(APPEND outputs "${QVR1_GENERATED_DIR}/registry_${area}.cc")
  endforeach()
  file(MAKE_DIRECTORY "${QVR1_GENERATED_DIR}")
  get_property(library_areas GLOBAL PROPERTY QVR1_LIBRARY_AREAS)
  foreach(area IN LISTS library_areas)
    string(APPEND manifest_text "library ${area}\n")
  endforeach()
  list(APPEND outputs "${QVR1_GENERATED_DIR}/linked_areas.cc")
  file(CONFIGURE OUTPUT "${manifest}" CONTENT "${manifest_text}")
  add_custom_command(
    OUTPUT ${outputs} "${QVR1_GENERATED_DIR}/guest_registry.stamp"
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/gen_registry.py"
            --manifest "${manifest}" --out "${QVR1_GENERATED_DIR}"
    DEPENDS "${PROJECT_SOURCE_DIR}/tools/gen_registry.py" "${manifest}" ${all_sources}
    COMMENT "Generating the guest function and global registries"
    VERBATIM)
  add_custom_target(qvr1_registries DEPENDS ${outputs})
  foreach(area IN LISTS areas)
    add_dependencies(${area} qvr1_registries)
  endforeach()
endfunction()


# An executable whose own files register guest functions (test fixtures,
# benchmarks) is an area of its own, with its own registry.
function(qvr1_add_area_executable name)
  cmake_parse_arguments(EXE "" "" "SOURCES;LIBS" ${ARGN})
  set(registry "${QVR1_GENERATED_DIR}/registry_${name}.cc")
  list(TRANSFORM EXE_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  add_executable(${name} ${EXE_SOURCES} ${registry})
  set_source_files_properties(${registry} PROPERTIES GENERATED TRUE)
  target_compile_definitions(${name} PRIVATE QVR1_AREA_ANCHOR=qvr1_area_anchor_${name})
  target_link_libraries(${name} PRIVATE ${EXE_LIBS})
  set_property(GLOBAL APPEND PROPERTY QVR1_AREAS ${name})
  set_property(GLOBAL PROPERTY QVR1_AREA_SOURCES_${name} ${EXE_SOURCES})
endfunction()

# qvr1_add_test_suite(<name> SOURCES <files...> LIBS <libs...> [PROPERTIES <test properties...>]):
# one GoogleTest program, run through CTest; PROPERTIES go to every test of it
# (for example RESOURCE_LOCK for tests that share a file).
function(qvr1_add_test_suite name)
  cmake_parse_arguments(SUITE "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  qvr1_add_area_executable(${name} SOURCES ${SUITE_SOURCES}
    LIBS ${SUITE_LIBS} qvr1_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${SUITE_PROPERTIES})
endfunction()
