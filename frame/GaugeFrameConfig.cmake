# The frame as a CMake package, for a gauge author's own repository:
#
#   cmake_minimum_required(VERSION 3.25)
#   project(my_gauges C CXX RC)
#   find_package(GaugeFrame REQUIRED)   # -DGaugeFrame_DIR=<this repository>/frame
#   add_subdirectory(my_gauge)          # add_gauge_module(MY_GAUGE ...) as in gauges/*/
#
# configured with -DCMAKE_TOOLCHAIN_FILE=<this repository>/cmake/mingw-i686.cmake.
# It gives add_gauge_module and the bitmaps/ folder check, with the settings
# this repository builds its own modules with, so that a gauge builds here
# as it does in gauges/: the same bytes from the same sources and tools.
include_guard(GLOBAL)
if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4 OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "GaugeFrame: modules are 32-bit Windows DLLs built by MinGW-w64's i686 g++: configure with "
                      "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/../cmake/mingw-i686.cmake")
endif()
# The records' designated initializers and constinit need C++20.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
if(NOT DEFINED MODULE_OUTPUT_DIR)
  set(MODULE_OUTPUT_DIR ${CMAKE_BINARY_DIR}/modules)
endif()
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/gauge_frame)
set(GaugeFrame_FOUND TRUE)
