# Which sources belong to a build, for the libraries, the test folders and
# the fuzz build alike: a file whose name ends in _win.cpp or _win_test.cpp
# is compiled only in the win build (TABULO_WIN), one ending in _posix.cpp or
# _posix_test.cpp only natively.

# tabulo_keep_sources(out file...): the files of this build.
function(tabulo_keep_sources out)
  set(keep "")
  foreach(f ${ARGN})
    if(f MATCHES "_win(_test)?\\.cpp$" AND NOT TABULO_WIN)
      continue()
    endif()
    if(f MATCHES "_posix(_test)?\\.cpp$" AND TABULO_WIN)
      continue()
    endif()
    list(APPEND keep ${f})
  endforeach()
  set(${out} ${keep} PARENT_SCOPE)
endfunction()

# tabulo_sources(out dir): the sources of this build in dir and its
# sub-folders; dir is absolute or relative to the top of the tree.
function(tabulo_sources out dir)
  if(NOT IS_ABSOLUTE ${dir})
    set(dir ${CMAKE_SOURCE_DIR}/${dir})
  endif()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  tabulo_keep_sources(keep ${all})
  set(${out} ${keep} PARENT_SCOPE)
endfunction()
