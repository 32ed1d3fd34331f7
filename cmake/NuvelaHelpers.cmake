# nuvela_library(<target> DIR <folder> [DEPS ...]): a static library of every .cpp file in
# the folder (not its subfolders), with src/ as the include root.
function(nuvela_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()  # a folder whose sources are not written yet
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# nuvela_test(<name> SOURCES ... DEPS ... [LABELS ...]): one GoogleTest program, its cases
# registered with CTest one by one.
function(nuvela_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_dependencies(${name} nuvela_bundle)
  # Labels go on the test folder: the discovered tests' property list cannot carry a list
  # of labels as one value.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABELS})
  # Parameterised cases are named by their name generators alone, never by a dump of
  # their parameter's bytes.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 120
    TEST_PREFIX "${name}."
    PROPERTIES TIMEOUT 300
               ENVIRONMENT "NUVELA_RESOURCES=${CMAKE_BINARY_DIR}/bin/resources")
endfunction()

# nuvela_qt_library(<target> DIR <folder> [DEPS ...]): as nuvela_library, with moc run on
# the folder's Q_OBJECT classes.
function(nuvela_qt_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  nuvela_library(${target} DIR ${ARG_DIR} DEPS ${ARG_DEPS})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()
