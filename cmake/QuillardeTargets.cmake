# One small helper per kind of test.

# Logic tests: GoogleTest, linked against the core library only.
function(add_core_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE quillarde_core quillarde_test_support GTest::gtest
                        GTest::gtest_main)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "LC_ALL=fr_FR.UTF-8")
endfunction()

# Window tests: QtTest on the offscreen platform, one executable per window, each with a
# settings folder of its own so that neither the user's view options nor another test's reach it.
function(add_ui_test name)
  qt_add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE quillarde_ui quillarde_test_support Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=fr_FR.UTF-8;QUILLARDE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}"
    TIMEOUT 300)
endfunction()
