# One library per module folder. Sources are found by glob so that modules grow without
# every change touching a list; CONFIGURE_DEPENDS re-runs the glob when files come and go.
#
#   orvane_module(<target> [SHARED|OBJECT|MODULE] [DIRS <folders>...] [DEPS <public deps>...]
#                 [PRIVATE_DEPS <deps>...] [EXCLUDE <regex>...])
#
# Platform stand-ins are SHARED with every symbol visible, as the system frameworks they stand in for
# (one main queue, one notification center per process). Framework modules are static (PIC) and
# hidden; a deliverable decides what it exports. A folder with headers only gives an INTERFACE library.
# A MODULE is a library that another one loads at run time (orvane_loaded_library): hidden, and
# linked by nothing.
# Libraries and test binaries are unity builds (see orvane_unity); NO_UNITY compiles a target's
# files one by one.
option(ORVANE_UNITY_BUILD "Compile libraries and test binaries a few files per compiler run" ON)
set(ORVANE_UNITY_BATCH 8 CACHE STRING "Files compiled together in one unity-build compiler run")

# A unity build compiles each run of ORVANE_UNITY_BATCH files (in name order) as one translation
# unit: the headers they share are parsed and their templates instantiated once, not once per file.
# Names local to a file (anonymous namespaces, statics, file-level using-declarations and macros)
# are therefore visible to the files after it in its batch, and two files of one target must not
# define the same one: give file-local helpers names of their file (`CacheItemCase`, not `Case`).
# A file that cannot share (a macro it must define before its includes) is marked
# SKIP_UNITY_BUILD_INCLUSION.
function(orvane_unity target)
  if(ORVANE_UNITY_BUILD)
    # Named batches (CMake links them in name order; numbered ones it links last first), so that
    # the files' static initialisers, tests' registrations among them, run in file order as in a
    # build file by file.
    # The batches are made once the folder's CMakeLists.txt is read, with the files it took out.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # (A deferred call reads its arguments when it runs: the target's name goes in as text.)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL orvane_unity_batches [[${target}]])")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC takes the files a batch includes for headers, and a class of theirs with a member from
      # an anonymous namespace for one that every includer would define differently.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

function(orvane_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(index 0)
  foreach(source IN LISTS sources)
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(source MATCHES "\\.cpp$" AND NOT skip)
      math(EXPR batch "1000 + ${index} / ${ORVANE_UNITY_BATCH}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP "batch${batch}")
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
endfunction()

function(orvane_module target)
  cmake_parse_arguments(M "SHARED;OBJECT;MODULE;NO_UNITY" "" "DIRS;DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  set(headers ${sources})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  # What the package installs when a deliverable needs this module (cmake/Package.cmake).
  set_property(GLOBAL APPEND PROPERTY ORVANE_MODULES ${target})
  # Headers are included by their path from the source root, in the tree and once installed.
  set(include_dirs $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(NOT compiled)
    add_library(${target} INTERFACE ${sources})
    set_target_properties(${target} PROPERTIES ORVANE_HEADERS "${headers}")
    target_include_directories(${target} INTERFACE ${include_dirs})
    target_compile_features(${target} INTERFACE cxx_std_20)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
    return()
  endif()
  if(M_SHARED)
    add_library(${target} SHARED ${sources})
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  elseif(M_OBJECT)
    add_library(${target} OBJECT ${sources})
  elseif(M_MODULE)
    add_library(${target} MODULE ${sources})
    # Nothing links it, so a symbol it lacks would only show when it is loaded: the link says so.
    if(NOT ORVANE_SANITIZE AND NOT ORVANE_FUZZ)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  else()
    add_library(${target} STATIC ${sources})
  endif()
  set_target_properties(${target} PROPERTIES ORVANE_HEADERS "${headers}")
  if(NOT M_NO_UNITY)
    orvane_unity(${target})
  endif()
  target_include_directories(${target} PUBLIC ${include_dirs})
  target_compile_features(${target} PUBLIC cxx_std_20)
  # The project's warnings are for building it, not part of what its users link.
  target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS} $<BUILD_INTERFACE:orvane_warnings>)
endfunction()

# A module's bundle of resources: the files below <folder> that match the patterns (default: every
# file of its <localization>.lproj folders), copied into the build's resources root
# (${ORVANE_RESOURCES_BUILD_DIR}/<bundle>, kept up to date by <target>'s build) and installed with
# the package when a deliverable needs <target>. Foundation::Bundle finds the root beside the
# libraries, in the build tree as once installed.
#   orvane_resources(<target> <bundle> <folder> [PATTERNS <globs>...])
function(orvane_resources target bundle folder)
  cmake_parse_arguments(R "" "" "PATTERNS" ${ARGN})
  if(NOT R_PATTERNS)
    set(R_PATTERNS "*.lproj/*")
  endif()
  set(globs "")
  foreach(pattern IN LISTS R_PATTERNS)
    list(APPEND globs ${folder}/${pattern})
  endforeach()
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS RELATIVE ${folder} ${globs})
  set(copied "")
  foreach(resource IN LISTS resources)
    set(copy ${ORVANE_RESOURCES_BUILD_DIR}/${bundle}/${resource})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${folder}/${resource} ${copy}
      DEPENDS ${folder}/${resource})
    list(APPEND copied ${copy})
  endforeach()
  add_custom_target(${bundle}Resources ALL DEPENDS ${copied})
  add_dependencies(${target} ${bundle}Resources)
  set_property(TARGET ${target} APPEND PROPERTY ORVANE_RESOURCE_BUNDLES ${bundle})
endfunction()

# The targets linked by the given ones, directly or through others, the given ones first.
function(orvane_link_closure out)
  set(pending ${ARGN})
  set(seen "")
  while(pending)
    list(POP_FRONT pending target)
    string(REGEX REPLACE "^\\$<(LINK_ONLY|BUILD_INTERFACE|LINK_LIBRARY:[A-Z_]+,)(.*)>$" "\\2" target "${target}")
    if(target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link)
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The watches of process-wide hooks (Platform/Testing/ProcessHooks.h) a test binary compiles:
# tests/Hooks/<module>.cpp for every module it links, directly or through others.
function(orvane_test_hooks out)
  orvane_link_closure(linked ${ARGN})
  set(files "")
  foreach(target IN LISTS linked)
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/Hooks/${target}.cpp)
      list(APPEND files ${PROJECT_SOURCE_DIR}/tests/Hooks/${target}.cpp)
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A library that <target> loads at run time (dlopen) from its own folder: the MODULE <loaded>, whose
# file name <target>'s code reads from the macro <definition>. It is built with every program that
# links <target>, directly or through others (orvane_finish_targets), and installed with it
# (cmake/Package.cmake).
#   orvane_loaded_library(<target> <loaded> <definition>)
function(orvane_loaded_library target loaded definition)
  set_property(TARGET ${target} APPEND PROPERTY ORVANE_LOADED_LIBRARIES ${loaded})
  target_compile_definitions(${target} PRIVATE ${definition}="$<TARGET_FILE_NAME:${loaded}>")
endfunction()

# Called once every folder is added, for what holds across the targets of all folders:
# - each program depends on the libraries that the ones it links load (orvane_loaded_library), so
#   that building one program (a test binary, say) builds what it will load;
# - shared libraries and modules find each other through their installed search path ($ORIGIN) in
#   the build tree too (they all lie in one folder there as once installed): a build-tree path,
#   padded for the install to rewrite, would end in empty entries, which send the dynamic loader to
#   look for every library in the current folder first.
function(orvane_finish_targets)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
        set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
      elseif(type STREQUAL "EXECUTABLE")
        orvane_link_closure(linked ${target})
        foreach(library IN LISTS linked)
          get_property(loaded TARGET ${library} PROPERTY ORVANE_LOADED_LIBRARIES)
          if(loaded)
            add_dependencies(${target} ${loaded})
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
endfunction()

# One GoogleTest binary per module: tests/<name>/*.cpp.
#   orvane_test(<name> DEPS <libraries>... [THREADS] [CLOCK] [CLOCK_FILTER <gtest filter>]
#               [NO_UNITY] [SHARDS <count>])
# THREADS marks the binary for the ThreadSanitizer run (ctest label "threads"); CLOCK, for the runs
# at other times of day (label "clock", below), of the tests CLOCK_FILTER names (default: all).
# Every run is shuffled (GTEST_SHUFFLE): the test main prints the seed, and
# `--gtest_shuffle --gtest_random_seed=<seed>` with the shard's GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX replays the order.
# ctest runs each binary whole, split by GoogleTest's own sharding into SHARDS processes (default
# ORVANE_TEST_SHARDS) that run side by side: a process per test would cost more in start-ups than
# most tests take (a sanitized start-up alone is about half a second). To run one test, run the
# binary with --gtest_filter.
find_program(ORVANE_FAKETIME faketime)
set(ORVANE_TEST_SHARDS 4 CACHE STRING "Processes each test binary is split into under ctest")
add_custom_target(orvane_threaded_tests)
function(orvane_test name)
  cmake_parse_arguments(T "THREADS;CLOCK;NO_UNITY" "SHARDS;CLOCK_FILTER" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return() # a module whose tests are still to come
  endif()
  set(exe ${name}Tests)
  orvane_test_hooks(hooks PlatformTesting ${T_DEPS})
  add_executable(${exe} ${sources} ${hooks})
  target_link_libraries(${exe} PRIVATE ${T_DEPS} PlatformTesting GTest::gmock orvane_warnings)
  if(NOT T_NO_UNITY)
    orvane_unity(${exe})
  endif()
  # Test code is not what is measured: compiling it unoptimised takes a third less time.
  target_compile_options(${exe} PRIVATE -O0)
  # GoogleTest and the standard headers most tests use are parsed once per binary, not per file.
  # Not for GCC's unity batches: loading its large header image costs each batch more than parsing
  # the headers once does.
  if(NOT (ORVANE_UNITY_BUILD AND NOT T_NO_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
    target_precompile_headers(${exe} PRIVATE <gtest/gtest.h> <functional> <map> <memory> <optional>
      <string> <thread> <vector>)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # A precompiled header without a time stamp can be taken from the compiler cache.
    target_compile_options(${exe} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  target_compile_definitions(${exe} PRIVATE ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(labels ${name})
  if(T_THREADS)
    list(APPEND labels threads)
    add_dependencies(orvane_threaded_tests ${exe})
  endif()
  set(shards ${ORVANE_TEST_SHARDS})
  if(T_SHARDS)
    set(shards ${T_SHARDS})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test ${exe}.${number}of${shards})
    add_test(NAME ${test} COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${test} PROPERTIES LABELS "${labels}"
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};GTEST_SHUFFLE=1")
  endforeach()
  # The binaries with code that reads the time of day run again, whole, with the process's wall
  # clock set to the hours around the changes of day and of AM/PM (libfaketime; the monotonic clock
  # is left alone). Not in sanitized builds: the preloaded library must not come before theirs.
  if(T_CLOCK AND NOT ORVANE_SANITIZE AND ORVANE_FAKETIME)
    foreach(hour IN ITEMS 00:30 03:30 11:30 12:30 23:30)
      string(REPLACE ":" "" tag ${hour})
      set(test ${exe}.at${tag}UTC)
      set(filter "*")
      if(T_CLOCK_FILTER)
        set(filter "${T_CLOCK_FILTER}")
      endif()
      add_test(NAME ${test} COMMAND ${ORVANE_FAKETIME} "2026-03-14 ${hour}:00" $<TARGET_FILE:${exe}> --gtest_brief=1
        --gtest_filter=${filter})
      set_tests_properties(${test} PROPERTIES LABELS "${labels};clock"
        ENVIRONMENT "TZ=UTC;FAKETIME_DONT_FAKE_MONOTONIC=1;GTEST_SHUFFLE=1")
    endforeach()
  endif()
endfunction()
