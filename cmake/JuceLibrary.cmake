# The JUCE modules are compiled once, into one static library that every target links.
find_package(JUCE CONFIG REQUIRED)

add_library(juce_lib STATIC)
target_link_libraries(juce_lib
  PRIVATE juce::juce_gui_extra juce::juce_opengl
  PUBLIC  juce::juce_recommended_config_flags juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(juce_lib PUBLIC
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_STANDALONE_APPLICATION=1
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  INTERFACE $<TARGET_PROPERTY:juce_lib,COMPILE_DEFINITIONS>)
# Nobody debugs into JUCE here; without debug info the modules compile much faster.
target_compile_options(juce_lib PRIVATE -g0)
target_include_directories(juce_lib INTERFACE $<TARGET_PROPERTY:juce_lib,INCLUDE_DIRECTORIES>)
