# ppp_library(NAME [DIRS folders...] [FILES sources...] [EXCLUDE folders...]
#             [EXCLUDE_FILES sources...] [DEPS targets...] [PRIVATE_DEPS targets...])
# A static library of every .cpp/.c in the current folder and its sub-folders
# (or in the DIRS named, relative to the current folder; or only the FILES
# named, relative to it too), but those under the EXCLUDE folders and the
# EXCLUDE_FILES (relative to the current folder too, each the sources of a
# library of its own that this one links); an interface target
# while there are no sources yet, so that dependants link either way. DEPS are
# dependencies the library's headers expose, PRIVATE_DEPS those only its
# sources use.
function(ppp_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE;EXCLUDE_FILES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIRS)
    list(TRANSFORM ARG_DIRS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE dirs)
  endif()
  set(sources)
  if(ARG_FILES)
    list(TRANSFORM ARG_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    foreach(dir ${dirs})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
      list(APPEND sources ${found})
    endforeach()
  endif()
  foreach(dir ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  foreach(file ${ARG_EXCLUDE_FILES})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# ppp_test(NAME [EACH] [BARE] [DIR folders...] [LIBS targets...]
#          [LABELS labels...] [COST seconds]): one GoogleTest executable of
# every .cpp in the current folder (or in the DIR folders below it), linked
# with the LIBS and the shared test doubles (but for a BARE program, which
# links only its LIBS and the test framework, so that nothing of the engine
# comes with the doubles), its tests registered with
# ctest one by one and labelled (`ctest -L gameplay` runs the tests that play
# the game). With PPP_TEST_WHOLE_PROGRAMS the program is one ctest test that
# runs all of its tests in one process instead (starting a sanitized program
# costs more than most of its tests), but for an EACH program, whose tests
# are long enough to be worth running side by side. COST is about how long
# the program (or each of an EACH program's tests) runs, so that ctest starts
# the long ones first.
function(ppp_test name)
  cmake_parse_arguments(ARG "EACH;BARE" "COST" "DIR;LIBS;LABELS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    list(TRANSFORM ARG_DIR PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE dirs)
  endif()
  set(sources)
  foreach(dir ${dirs})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # PPP_UNITY_TESTS compiles a test program's sources a batch at a time, so
  # that the test framework's headers and templates are compiled once a batch
  # instead of once a file: a third of the compile time under the sanitizers.
  if(PPP_UNITY_TESTS)
    # Types of a test file's unnamed namespace used by its test classes are
    # local to that file, as they are in a build a file at a time; the
    # warning is meant for types declared in headers.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  if(ARG_BARE)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ppp_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  # Fixture and sample-content folders, also compiled in for runs outside ctest.
  target_compile_definitions(${name} PRIVATE
    PPP_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    PPP_CONTENT_BUILD_DIR="${PROJECT_BINARY_DIR}/content")
  set(properties)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_COST)
    list(APPEND properties COST ${ARG_COST})
  endif()
  # The game's cache (compiled description scripts) stays in the build
  # folder instead of the user's.
  list(APPEND properties ENVIRONMENT "PPP_CONTENT_DIR=${PROJECT_BINARY_DIR}/content"
    ENVIRONMENT_MODIFICATION "XDG_CACHE_HOME=set:${PROJECT_BINARY_DIR}/test-cache")
  if(PPP_TEST_WHOLE_PROGRAMS AND NOT ARG_EACH)
    # --gtest_brief prints only the failures.
    add_test(NAME ${name} COMMAND ${name} --gtest_also_run_disabled_tests --gtest_brief=1
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ${properties})
  endif()
endfunction()

# The project's warnings, for C++ and C sources of one target; -Werror too
# when PPP_WERROR is on (scripts/test turns it on). Headers of other projects
# are included as system headers (imported targets), so their warnings stay
# out. -Wconversion and -Wsign-conversion are left out: over the image codecs
# and the platform layer they flagged only sizes and indices already checked.
set(PPP_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wshadow -Wdouble-promotion -Wcast-align -Wnull-dereference)
set(PPP_CXX_WARNINGS -Wnon-virtual-dtor -Woverloaded-virtual)
function(ppp_warnings target)
  set(flags ${PPP_WARNINGS})
  if(PPP_WERROR)
    list(APPEND flags -Werror)
  endif()
  target_compile_options(${target} PRIVATE ${flags} $<$<COMPILE_LANGUAGE:CXX>:${PPP_CXX_WARNINGS}>)
endfunction()

# ppp_warnings for every target built from our sources in FOLDER and the
# folders below it.
function(ppp_warnings_everywhere folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      ppp_warnings(${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub ${folders})
    ppp_warnings_everywhere(${sub})
  endforeach()
endfunction()
