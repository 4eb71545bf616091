# The cross build's tests: Windows programs, run under Wine. No GoogleTest is packaged for the
# cross compiler, so it is built here from Debian's sources of it, which name its targets
# GTest::gtest and GTest::gtest_main as the package does.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, built with the cross compiler")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

include(${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cmake)
