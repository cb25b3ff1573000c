# The version block the executable carries, made from the project's version when the build is
# configured, so that it cannot drift from it.
set(QUILLARDE_PRODUCT_VERSION_TEXT "1.0.0.0")
configure_file(${CMAKE_SOURCE_DIR}/src/platform/ExecutableVersion.cpp.in
               ${CMAKE_BINARY_DIR}/generated/ExecutableVersion.cpp @ONLY)
target_sources(quillarde_core PRIVATE ${CMAKE_BINARY_DIR}/generated/ExecutableVersion.cpp)
