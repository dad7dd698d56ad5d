# ppp_library(NAME [DEPS targets...])
# A static library of every .cpp in the current folder; an interface target
# while the folder has no sources yet, so that dependants link either way.
function(ppp_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ppp_test(NAME [DIR folder] [LIBS targets...]): one GoogleTest executable of
# every .cpp in the current folder (or in DIR below it), its tests registered
# with ctest one by one.
function(ppp_test name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ppp_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # Fixture and sample-content folders, also compiled in for runs outside ctest.
  target_compile_definitions(${name} PRIVATE
    PPP_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    PPP_CONTENT_BUILD_DIR="${PROJECT_BINARY_DIR}/content")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "PPP_CONTENT_DIR=${PROJECT_BINARY_DIR}/content")
endfunction()
