# The distribution's hardening flags, as Debian builds its own packages: stack protector,
# format checks, fortified libc calls, read-only relocations and immediate binding. Only the
# hardening flags are taken from dpkg-buildflags; the build type keeps its own optimisation and
# debug flags. A Debug build has no optimisation, which fortified calls need.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(hardening_default ON)
else()
  set(hardening_default OFF)
endif()
option(QUILLARDE_HARDENING "Build with the distribution's hardening flags" ${hardening_default})
if(QUILLARDE_HARDENING AND DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-Wl,-z,")
        add_link_options(${flag})
      elseif(flag MATCHES "^(-fstack-|-fcf-protection|-D_FORTIFY_SOURCE|-Wformat|-Werror=format)")
        add_compile_options(${flag})
      endif()
    endforeach()
  endforeach()
endif()
