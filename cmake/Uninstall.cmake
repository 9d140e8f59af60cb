# Takes back an installation: removes every file the last
# "cmake --install" of this build wrote (its install_manifest.txt), the
# folders of the program's own data it leaves empty, and the registration
# the installed program made for the user running this (a desktop entry,
# the file types and icons naming that program); then brings the MIME
# database and desktop entry cache up to date, as the installation did, so
# that no file type stays registered to a program that is gone.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P Uninstall.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (cmake --install writes it)")
endif()
file(STRINGS "${MANIFEST}" installed)

set(program)
set(mime_folder)
set(applications_folder)
set(data_folder)
set(icons)
set(failed)
set(removed 0)
foreach(path IN LISTS installed)
  if(path MATCHES "^(.*/share)/mime/packages/tessaline\\.xml$")
    set(mime_folder "${CMAKE_MATCH_1}/mime")
  elseif(path MATCHES "^(.*/share)/applications/tessaline\\.desktop$")
    set(applications_folder "${CMAKE_MATCH_1}/applications")
  elseif(path MATCHES "^(.*/share/tessaline)/")
    set(data_folder "${CMAKE_MATCH_1}")
  elseif(path MATCHES "/share/icons/(hicolor/.*)$")
    list(APPEND icons "${CMAKE_MATCH_1}")
  elseif(path MATCHES "/bin/tessaline$")
    set(program "${path}")
  endif()
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
      list(APPEND failed "${path}")
    else()
      math(EXPR removed "${removed} + 1")
    endif()
  endif()
endforeach()

# The program's data folder goes as far as it is empty now; what a person
# put there stays.
if(data_folder AND IS_DIRECTORY "${data_folder}")
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${data_folder}/*")
  list(SORT folders ORDER DESCENDING)
  foreach(folder IN LISTS folders ITEMS "${data_folder}")
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      file(GLOB entries "${folder}/*" "${folder}/.*")
      if(NOT entries)
        file(REMOVE_RECURSE "${folder}")
      endif()
    endif()
  endforeach()
endif()

# Runs a cache's tool, whose notes (a folder the desktop does not search)
# are shown only when it fails.
function(update_cache)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE notes ERROR_VARIABLE notes)
  if(NOT status EQUAL 0)
    message(WARNING "${ARGN} failed:\n${notes}")
  endif()
endfunction()

# A staged installation (DESTDIR) leaves the caches to the package's own
# scripts, as the installation does.
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(UPDATE_MIME_DATABASE update-mime-database)
  find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
  set(mime_folders ${mime_folder})
  set(applications_folders ${applications_folder})

  # The user's registration of this very program, made when it ran from a
  # prefix the desktop does not search.
  if(NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
    set(data_home "$ENV{XDG_DATA_HOME}")
  elseif(NOT "$ENV{HOME}" STREQUAL "")
    set(data_home "$ENV{HOME}/.local/share")
  endif()
  set(entry "${data_home}/applications/tessaline.desktop")
  if(program AND data_home AND EXISTS "${entry}")
    file(STRINGS "${entry}" lines)
    if("X-Tessaline-Registration=user" IN_LIST lines AND "TryExec=${program}" IN_LIST lines)
      file(REMOVE "${entry}" "${data_home}/mime/packages/tessaline.xml")
      foreach(icon IN LISTS icons)
        file(REMOVE "${data_home}/icons/${icon}")
      endforeach()
      list(APPEND mime_folders "${data_home}/mime")
      list(APPEND applications_folders "${data_home}/applications")
    endif()
  endif()

  foreach(folder IN LISTS mime_folders)
    if(UPDATE_MIME_DATABASE AND IS_DIRECTORY "${folder}/packages")
      update_cache(${UPDATE_MIME_DATABASE} "${folder}")
    endif()
  endforeach()
  foreach(folder IN LISTS applications_folders)
    if(UPDATE_DESKTOP_DATABASE AND IS_DIRECTORY "${folder}")
      update_cache(${UPDATE_DESKTOP_DATABASE} -q "${folder}")
    endif()
  endforeach()
endif()

if(failed)
  list(JOIN failed "\n  " names)
  message(FATAL_ERROR "These installed files could not be removed (run as the user who installed):\n  ${names}")
endif()
message(STATUS "Uninstall: removed ${removed} installed files")
