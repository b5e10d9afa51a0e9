# Shared compile settings for every Mergecamp target.
add_library(mergecamp_options INTERFACE)
add_library(Mergecamp::Options ALIAS mergecamp_options)
target_compile_options(mergecamp_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  # The same floating-point results in every build, so seeded runs reproduce.
  -ffp-contract=off)
if(MERGECAMP_WARNINGS_AS_ERRORS)
  target_compile_options(mergecamp_options INTERFACE -Werror)
endif()
if(NOT MERGECAMP_DEBUG_INFO MATCHES "^(full|lines)$")
  message(FATAL_ERROR "MERGECAMP_DEBUG_INFO must be full or lines, not '${MERGECAMP_DEBUG_INFO}'")
endif()
# Line tables are enough for sanitizer reports and backtraces, and cost much less to compile and
# link than full debug info; CI asks for them (scripts/build.sh).
if(MERGECAMP_DEBUG_INFO STREQUAL "lines" AND CMAKE_BUILD_TYPE MATCHES "^(Debug|RelWithDebInfo)$")
  target_compile_options(mergecamp_options INTERFACE -g1)
endif()
# lld links the big test executables several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld MERGECAMP_HAS_LLD)
if(MERGECAMP_HAS_LLD)
  target_link_options(mergecamp_options INTERFACE -fuse-ld=lld)
endif()
if(MERGECAMP_SANITIZE)
  target_compile_options(mergecamp_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(mergecamp_options INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang-14's function-type check cannot assemble coroutine frames ("Cannot represent a
    # difference across sections"); g++ has no such check, so both compilers check the same.
    target_compile_options(mergecamp_options INTERFACE -fno-sanitize=function)
  endif()
endif()

# mergecamp_unity_by_folder(TARGET SOURCES...) compiles the target's sources in batches of
# MERGECAMP_UNITY_BATCH files of one folder each. A batch parses the shared headers and
# instantiates the shared templates once instead of once a file, which takes a third of the
# compile time; batching within a folder means a new file moves only its own folder's batches,
# so file-local names (keep them in a named namespace) meet the same few neighbours.
function(mergecamp_unity_by_folder target)
  set(sources ${ARGN})
  list(SORT sources)
  set(folder "")
  set(count 0)
  set(batch 0)
  foreach(source IN LISTS sources)
    get_filename_component(dir ${source} DIRECTORY)
    if(NOT dir STREQUAL folder OR count EQUAL MERGECAMP_UNITY_BATCH)
      set(folder ${dir})
      set(count 0)
      math(EXPR batch "${batch} + 1")
    endif()
    math(EXPR count "${count} + 1")
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "batch_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ takes every batched file for a header and flags its coroutine frames, which hold the
    # file's own (anonymous-namespace) types; in a batch that is no fault.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# mergecamp_layer(NAME DIR ALIAS DEPS...) makes one library from every source under DIR, so
# adding a file never needs a CMake edit. A layer without sources yet is an interface target.
function(mergecamp_layer name dir alias)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE mergecamp_options)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  add_library(${alias} ALIAS ${name})
  if(sources AND MERGECAMP_UNITY_SOURCES)
    mergecamp_unity_by_folder(${name} ${sources})
  endif()
  if(sources)
    target_compile_definitions(${name} PRIVATE MERGECAMP_VERSION="${PROJECT_VERSION}")
    # The sanitizer build optimises only the engine, where the frame loop spends its time: the
    # suite runs at nearly the speed of an all -O1 build, while the other layers compile about
    # 2.5 times faster at -O0 (clang with the sanitizers). Long fuzzing runs use the fuzz preset,
    # which optimises every layer.
    if(MERGECAMP_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug" AND name STREQUAL "mergecamp_engine")
      target_compile_options(${name} PRIVATE -O1)
    endif()
  endif()
endfunction()
