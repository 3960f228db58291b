# add_gauge_bitmaps(<module>): every file of the gauge's bitmaps/ folder
# becomes the bitmap resource its name numbers (bitmaps/4096.bmp is bitmap
# 4096), in a resource script written into the build folder. Before the
# resources are compiled, check_bitmaps.py refuses a file the host cannot
# draw and warns of a dark fringe around transparent black. The folder is
# globbed with CONFIGURE_DEPENDS, so an added or removed file is seen by the
# next build.
function(add_gauge_bitmaps module)
  set(folder ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*)
  set(script "")
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    if(name MATCHES "^([0-9]+)\\.[bB][mM][pP]$")
      string(APPEND script "${CMAKE_MATCH_1} BITMAP \"${file}\"\n")
    endif()
  endforeach()
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${module}_bitmaps.rc)
  file(CONFIGURE OUTPUT ${resource} CONTENT "${script}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${module}_bitmaps.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND python3 ${FRAME_DIR}/bitmaps/check_bitmaps.py ${folder} ${stamp}
    DEPENDS ${files} ${FRAME_DIR}/bitmaps/check_bitmaps.py
    COMMENT "Checking the bitmaps of ${module}"
    VERBATIM)
  target_sources(${module} PRIVATE ${resource})
  set_source_files_properties(${resource} PROPERTIES OBJECT_DEPENDS "${stamp};${files}")
endfunction()
