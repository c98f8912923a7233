# Debian's JUCE is de-bundled: zlib and the image codecs come from outside its modules. On Linux
# JUCE links them through pkg-config itself. Cross-built for Windows they are static libraries
# for the target (scripts/build-windows), and JUCE's FLAC and Ogg support, which we never use
# and which have no such library, stay off.
add_library(corvane_juce_system_libraries INTERFACE)
if(WIN32)
    find_package(ZLIB REQUIRED)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    target_link_libraries(corvane_juce_system_libraries INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
    target_compile_definitions(corvane_juce_system_libraries INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
elseif(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(corvane_juce_system_libraries INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
