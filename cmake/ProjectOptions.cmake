# Compiler settings shared by every target of the project.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra)
# GCC warns when a class derives from a type of an anonymous namespace in an included
# file, which is meant for headers. In a unity build every source is an included file,
# so each test fixture in an anonymous namespace would be reported.
if(KALVERO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(project_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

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

# The tests that need no window run in the sanitizer build; a build that runs that one
# too (the README's test command) leaves them out of the normal build instead of
# building and running them twice.
option(KALVERO_CORE_TESTS "Build the tests that need no window" ON)

# A unit of test sources takes longer to compile than one of the programs' (the test
# macros generate much code), so a test target puts four sources in a unit, not CMake's
# eight, and its units spread over more cores.
set(KALVERO_TEST_UNITY_BATCH 4 CACHE STRING "Test sources compiled together as one unit")

# kalvero_add_test(<name> LABEL core|gui [OWN_MAIN] [MOC] SOURCES ... LIBS ... [DEFINITIONS ...])
# core: needs no window and runs in the sanitizer build too; gui: normal build only.
# OWN_MAIN: the test brings its own main instead of the shared one.
# MOC: a source declares a QObject class (Q_OBJECT), so the target runs moc.
function(kalvero_add_test name)
  cmake_parse_arguments(T "OWN_MAIN;MOC" "LABEL" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL core)
  endif()
  if(KALVERO_SANITIZE AND NOT T_LABEL STREQUAL "core")
    return()
  endif()
  if(NOT KALVERO_CORE_TESTS AND T_LABEL STREQUAL "core")
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${KALVERO_TEST_UNITY_BATCH})
  if(NOT T_MOC)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  kalvero_folder_includes(${name} PRIVATE ${folder})
  if(T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest ${T_LIBS} project_options)
  else()
    target_link_libraries(${name} PRIVATE test_support ${T_LIBS} project_options)
  endif()
  target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 300
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
