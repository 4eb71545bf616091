set(SEASIDE_SANITIZE "" CACHE STRING "Sanitizers for every target: address,undefined or thread")
option(SEASIDE_FUZZ "Build the libFuzzer targets in fuzz/, with AddressSanitizer and UBSan (clang only)" OFF)

if(SEASIDE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SEASIDE_FUZZ needs clang for libFuzzer (configure with CXX=clang++)")
  endif()
  if(SEASIDE_SANITIZE AND NOT SEASIDE_SANITIZE STREQUAL "address,undefined")
    message(FATAL_ERROR "SEASIDE_FUZZ goes with address,undefined only")
  endif()
  set(SEASIDE_SANITIZE "address,undefined")
  # Coverage for everything the targets reach; only the targets themselves link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(SEASIDE_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "SEASIDE_SANITIZE is for gcc and clang")
  endif()
  # Any finding ends the run with a failure instead of a line in a log nobody reads.
  add_compile_options(-fsanitize=${SEASIDE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${SEASIDE_SANITIZE})
endif()
