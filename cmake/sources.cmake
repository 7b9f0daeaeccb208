# Sources are found, not listed: adding a file needs no change to the build.

# Sets `out` to the C and C++ sources in and below `folder`. A subfolder with a CMakeLists.txt of its own is left out.
function(hxapi_find_sources out folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.c ${folder}/*.cpp)
  file(GLOB_RECURSE nestedLists CONFIGURE_DEPENDS ${folder}/*/CMakeLists.txt)
  foreach(nested IN LISTS nestedLists)
    cmake_path(GET nested PARENT_PATH nested)
    if(NOT nested STREQUAL folder)
      hxapi_remove_sources_below(sources ${nested})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Removes from the list variable `listName` the files in and below `folder`.
function(hxapi_remove_sources_below listName folder)
  set(kept "")
  foreach(source IN LISTS ${listName})
    cmake_path(IS_PREFIX folder ${source} isBelow)
    if(NOT isBelow)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${listName} ${kept} PARENT_SCOPE)
endfunction()
