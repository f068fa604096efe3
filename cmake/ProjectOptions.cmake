# Compiler settings shared by every target of the project.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra)

# Debug information: line tables only (-g1) unless asked for in full. Backtraces and
# sanitizer reports keep their files and lines, and the code generated is the same
# either way (-g changes no instruction); only a debugger no longer shows local
# variables. The full set costs compile time on every source and makes the objects the
# linker reads several times larger.
option(KALVERO_FULL_DEBUG_INFO "Full debug information (-g) instead of line tables (-g1)" OFF)
if(NOT KALVERO_FULL_DEBUG_INFO)
  target_compile_options(project_options INTERFACE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()

# LLVM's linker, where installed, links the test programs in half the time of GNU ld.
option(KALVERO_LLD "Link with lld when it is installed" ON)
find_program(KALVERO_LLD_PROGRAM ld.lld)
if(KALVERO_LLD AND KALVERO_LLD_PROGRAM)
  target_link_options(project_options INTERFACE -fuse-ld=lld)
endif()
if(KALVERO_SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# kalvero_add_test(<name> LABEL core|gui SOURCES ... LIBS ...)
# core: needs no window and runs in the sanitizer build too; gui: normal build only.
function(kalvero_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL core)
  endif()
  if(KALVERO_SANITIZE AND NOT T_LABEL STREQUAL "core")
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  kalvero_folder_includes(${name} PRIVATE ${folder})
  target_link_libraries(${name} PRIVATE test_support ${T_LIBS} project_options)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 300
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
