# add_gauge_folders(): adds every gauges/<folder>/ that has a CMakeLists.txt
# (each makes one module with add_gauge_module), sets GAUGE_FOLDERS to their
# folder names, and writes ${CMAKE_BINARY_DIR}/gauge_modules.txt, the one list
# of the deliverable modules that release, reference, tests and benchmark
# read: a line per module, "MODULE<TAB>gauges/<folder><TAB>first|second".
# The folders are globbed with CONFIGURE_DEPENDS, so that the build after a
# new folder appears configures again and has its target at once.
function(add_gauge_folders)
  file(GLOB gauge_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/gauges/*/CMakeLists.txt)
  get_property(before GLOBAL PROPERTY GAUGE_MODULES)
  set(folders "")
  foreach(gauge_list ${gauge_lists})
    get_filename_component(folder ${gauge_list} DIRECTORY)
    get_filename_component(folder_name ${folder} NAME)
    add_subdirectory(${folder} ${CMAKE_BINARY_DIR}/gauges/${folder_name})
    list(APPEND folders ${folder_name})
  endforeach()
  get_property(after GLOBAL PROPERTY GAUGE_MODULES)
  list(REMOVE_ITEM after ${before} "")
  set(listing "")
  foreach(module ${after})
    get_target_property(source_dir ${module} SOURCE_DIR)
    get_target_property(generation ${module} GAUGE_GENERATION)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${source_dir})
    string(APPEND listing "${module}\t${folder}\t${generation}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/gauge_modules.txt CONTENT "${listing}")
  set(GAUGE_FOLDERS ${folders} PARENT_SCOPE)
endfunction()
