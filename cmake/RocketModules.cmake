# Headers almost every source includes, precompiled once per target when RM_PCH is on. Only the
# standard library and GLM: a source that forgets one of its own includes still fails the plain build.
set(rm_pch_headers <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <vector> <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp>)
function(rm_pch target)
  if(RM_PCH)
    target_precompile_headers(${target} PRIVATE ${rm_pch_headers} ${ARGN})
  endif()
endfunction()

# rm_module(NAME DIR [DEPS ...]): a static library of every .cpp under DIR (not recursive).
function(rm_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no sources in ${dir}")
  endif()
  add_library(${name} STATIC ${srcs})
  rm_pch(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# rm_test_dir(DIR DEPS ...): one test executable for every .cpp under tests/DIR.
function(rm_test_dir dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "tests/${dir}: no test sources")
  endif()
  string(REPLACE "/" "_" tname "test_${dir}")
  add_executable(${tname} ${srcs})
  rm_pch(${tname} <gtest/gtest.h>)
  target_link_libraries(${tname} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(SANITIZE)
    target_link_libraries(${tname} PRIVATE rm_sanitizer_defaults)
  endif()
  # Discovery hands each property a single value, so the environment (a list) is set on the
  # discovered tests by a file that ctest reads after theirs.
  gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60)
  set(env_file "${CMAKE_CURRENT_BINARY_DIR}/${tname}_env.cmake")
  file(WRITE "${env_file}" "if(${tname}_TESTS)\n"
    "  set_tests_properties(\${${tname}_TESTS} PROPERTIES ENVIRONMENT [==[${RM_TEST_ENV}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_file}")
endfunction()
