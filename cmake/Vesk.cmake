# Small helpers shared by every folder's CMakeLists.

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt,
# so a new library or test folder needs no edit of its parent.
function(vesk_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# vesk_test(NAME <name> SOURCES <files...> LIBS <libs...> [LABELS <labels...>] [SCREEN [DPIS <dpi...>]
#           [SCREEN_SIZE <WxH>]] [SERIAL])
# One GoogleTest executable per library, registered with CTest. SCREEN: the tests run on a real X
# display (Xvfb with openbox, tests/support/XScreen.h) instead of the offscreen platform; with DPIS
# every test is registered once per font resolution (Xft.dpi), named with a ".dpi<N>" suffix. SERIAL:
# each test runs with no other test beside it (the whole program driven on its display, which a
# machine loaded by other tests would slow past a window manager's patience). SCREEN_SIZE: the display's
# size in pixels when not 1280x1024 (a small screen).
function(vesk_test)
  cmake_parse_arguments(T "SCREEN;SERIAL" "NAME;SCREEN_SIZE" "SOURCES;LIBS;LABELS;DPIS" ${ARGN})
  set(size_env)
  if(T_SCREEN_SIZE)
    set(size_env ENVIRONMENT_MODIFICATION "VESK_SCREEN_SIZE=set:${T_SCREEN_SIZE}")
  endif()
  set(serial)
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  if(T_SCREEN)
    set(main vesk_screentestmain)
  else()
    set(main vesk_testmain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vesk_testsupport ${main} Qt6::Test GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    VESK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VESK_STAGE_DIR="${VESK_STAGE_DIR}")
  if(NOT T_SCREEN)
    gtest_discover_tests(${T_NAME}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${T_LABELS}")
  elseif(NOT T_DPIS)
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "screen;${T_LABELS}" ${serial})
  else()
    foreach(dpi IN LISTS T_DPIS)
      gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_SUFFIX ".dpi${dpi}"
        PROPERTIES ENVIRONMENT "VESK_SCREEN_DPI=${dpi}" ${size_env} LABELS "screen;${T_LABELS}" ${serial})
    endforeach()
  endif()
endfunction()
