# Runs first in "cmake --install": notes what the prefix held in the places
# the installation writes to (the folders, and the files of the MIME
# database and the desktop entry folder), so that the uninstall
# (cmake/Uninstall.cmake) takes back exactly what the installation added:
# the folders it made, and the caches it made rather than brought up to date.
#   RECORD  the file the notes go to, in the build tree
# An installation over one of this build that is still in place keeps the
# notes of the first, which saw the prefix as it was.
cmake_minimum_required(VERSION 3.20)
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(NORMAL_PATH prefix)
string(REGEX REPLACE "/$" "" prefix "${prefix}")

get_filename_component(build_dir "${RECORD}" DIRECTORY)
set(manifest "${build_dir}/install_manifest.txt")
if(EXISTS "${RECORD}" AND EXISTS "${manifest}")
  file(STRINGS "${RECORD}" first LIMIT_COUNT 1)
  if(first STREQUAL "prefix=${prefix}")
    file(STRINGS "${manifest}" earlier)
    foreach(path IN LISTS earlier)
      if(EXISTS "${path}")
        return()
      endif()
    endforeach()
  endif()
endif()

set(lines "prefix=${prefix}")
foreach(folder IN ITEMS "" /bin /share /share/applications /share/icons)
  if(IS_DIRECTORY "${prefix}${folder}")
    list(APPEND lines "dir=${prefix}${folder}")
  endif()
endforeach()
foreach(folder IN ITEMS /share/mime /share/icons/hicolor /share/tessaline)
  if(IS_DIRECTORY "${prefix}${folder}")
    list(APPEND lines "dir=${prefix}${folder}")
    file(GLOB_RECURSE inside LIST_DIRECTORIES true "${prefix}${folder}/*")
    foreach(path IN LISTS inside)
      if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        list(APPEND lines "dir=${path}")
      elseif(folder STREQUAL "/share/mime")
        list(APPEND lines "file=${path}")
      endif()
    endforeach()
  endif()
endforeach()
file(GLOB entries "${prefix}/share/applications/*")
foreach(path IN LISTS entries)
  if(NOT IS_DIRECTORY "${path}")
    list(APPEND lines "file=${path}")
  endif()
endforeach()
list(JOIN lines "\n" text)
file(WRITE "${RECORD}" "${text}\n")
