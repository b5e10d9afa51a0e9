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
if(MERGECAMP_SANITIZE)
  target_compile_options(mergecamp_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(mergecamp_options INTERFACE -fsanitize=address,undefined)
endif()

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
  if(sources)
    target_compile_definitions(${name} PRIVATE MERGECAMP_VERSION="${PROJECT_VERSION}")
  endif()
endfunction()
