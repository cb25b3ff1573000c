# Run by CPack on the staged tree before it becomes the package: the executables lose their
# symbols and the sections nothing reads at run time (.comment, .note), as Debian strips them.
file(GLOB_RECURSE executables "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(executable IN LISTS executables)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded
                          ${executable}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "strip failed on ${executable}")
  endif()
endforeach()
