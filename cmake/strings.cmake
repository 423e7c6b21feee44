# The native copy of the string table, generated from res/strings.rc whenever
# it or res/resource.h changes, and compiled into the base library of both
# builds (the win tests compare it with the resources).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TABULO_STRINGS_CPP ${CMAKE_BINARY_DIR}/generated/base/stringtable_gen.cpp)
add_custom_command(OUTPUT ${TABULO_STRINGS_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/base
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen-native-strings.py
          ${CMAKE_SOURCE_DIR}/res/strings.rc ${CMAKE_SOURCE_DIR}/res/resource.h ${TABULO_STRINGS_CPP}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen-native-strings.py
          ${CMAKE_SOURCE_DIR}/res/strings.rc ${CMAKE_SOURCE_DIR}/res/resource.h
  VERBATIM)
target_sources(tabulo_base PRIVATE ${TABULO_STRINGS_CPP})
