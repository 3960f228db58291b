# The frame as a CMake package, for a gauge author's own repository:
#
#   cmake_minimum_required(VERSION 3.25)
#   project(my_gauges C CXX)
#   find_package(GaugeFrame REQUIRED)   # -DGaugeFrame_DIR=<this repository>/frame
#   add_subdirectory(my_gauge)          # add_gauge_module(MY_GAUGE ...) as in gauges/*/
#
# configured on Linux with -DCMAKE_TOOLCHAIN_FILE=<this repository>/cmake/mingw-i686.cmake,
# or on Windows in an MSYS2 MINGW32 shell, whose compilers are the native ones.
# It gives add_gauge_module and the bitmaps/ folder check, with the settings
# this repository builds its own modules with, so that a gauge built here
# draws as it does built in gauges/. (Its bytes differ in the image base, which
# the linker derives from the module's path relative to the gauge's build folder.)
include_guard(GLOBAL)
get_filename_component(GAUGE_FRAME_REPOSITORY ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows" OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4
   OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "GaugeFrame: modules are 32-bit Windows DLLs built by MinGW-w64's i686 g++: on Linux, "
                      "configure with -DCMAKE_TOOLCHAIN_FILE=${GAUGE_FRAME_REPOSITORY}/cmake/mingw-i686.cmake")
endif()
# Resource scripts: the version resource and the bitmaps.
enable_language(RC)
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
