# The cross build's tests: Windows programs, run under Wine in one fresh prefix that every test of
# a run shares. No GoogleTest is packaged for the cross compiler, so it is built here from
# Debian's sources of it, which name its targets GTest::gtest and GTest::gtest_main as the
# package does.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, built with the cross compiler")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(wine_state ${CMAKE_BINARY_DIR}/wine-prefix)
# The command that runs a Windows program of this build, for tests to put before it.
set(under_wine bash ${CMAKE_CURRENT_LIST_DIR}/wine.sh run ${wine_state})

add_test(NAME wine_prefix_up COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine.sh up ${wine_state})
set_tests_properties(wine_prefix_up PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
add_test(NAME wine_prefix_down COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine.sh down ${wine_state})
set_tests_properties(wine_prefix_down PROPERTIES FIXTURES_CLEANUP wine)

# One test per test program: discovering their cases would start Wine at build time.
function(add_wine_test name)
  add_test(NAME ${name} COMMAND ${under_wine} $<TARGET_FILE:${name}> ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
