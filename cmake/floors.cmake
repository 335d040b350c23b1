# tv_floor(<target> <sources...>): one floor of the application as a shared library in data/.
# The host loads data/app.so by path; the floors below it are found beside it.
set(TV_DATA_DIR ${CMAKE_BINARY_DIR}/data)
include(${CMAKE_CURRENT_LIST_DIR}/precompiled_headers.cmake)

function(tv_floor target)
  string(REGEX REPLACE "^tolvaren_" "" floor ${target})
  if(TOLVAREN_FUZZ)
    # Linked into each fuzz target whole, with the sanitizers' runtime the fuzzer brings.
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    tv_precompile(${target} ${floor})
    return()
  endif()
  add_library(${target} SHARED ${ARGN})
  tv_precompile(${target} ${floor})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TV_DATA_DIR}
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
  # A symbol missing from the floors below is a link error here, not a failure at load.
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# tv_feature(LOGIC <files...>): called from features/<feature>/CMakeLists.txt. The files named
# (paths relative to the feature's folder; a .cpp brings its .h) are the feature's controllers
# and records, built into tolvaren_logic without Widgets; every other file of the folder is a
# page, view or route and goes into the application library.
function(tv_feature)
  cmake_parse_arguments(F "" "" "LOGIC" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(logic)
  foreach(f IN LISTS F_LOGIC)
    get_filename_component(stem ${f} NAME_WLE)
    get_filename_component(dir ${f} DIRECTORY)
    if(dir)
      set(stem ${dir}/${stem})
    endif()
    set(found FALSE)
    foreach(ext cpp h)
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.${ext})
      if(EXISTS ${path})
        list(APPEND logic ${path})
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "tv_feature: ${CMAKE_CURRENT_SOURCE_DIR}/${f} does not exist")
    endif()
  endforeach()
  set(pages ${all})
  if(logic)
    list(REMOVE_ITEM pages ${logic})
    target_sources(tolvaren_logic PRIVATE ${logic})
  endif()
  set_property(GLOBAL APPEND PROPERTY TV_FEATURE_PAGES ${pages})
endfunction()
