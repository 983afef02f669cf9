# Each folder of the source tree is one static library whose sources are the folder's own
# .cpp files. Folders are included by path from the project root ("foundation/SxPropertySet.h").
add_library(murovel_warnings INTERFACE)
target_compile_options(murovel_warnings INTERFACE -Wall -Wextra)

function(murovel_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} juce_lib PRIVATE murovel_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} juce_lib)
  endif()
endfunction()
