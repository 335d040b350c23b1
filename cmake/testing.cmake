# tv_add_test(<name> SOURCES ... LABELS ... [FLOOR core|print|logic|ui|app] [LIBS ...] [TIMEOUT s] [ENV K=V ...])
# One QtTest executable, one ctest entry, run offscreen with a home folder of its own, so that
# no two tests share a store, a key file or a Documents folder.
#
# A test links the floor it tests and nothing above it: by default the floor of its folder
# (tests/core → core, tests/core/print → print, tests/ui → ui, tests/features and tests/app →
# app); a feature's controller test says FLOOR logic. Tests of core, print and logic link no
# Qt Widgets (the layer check reads their binaries).
function(tv_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT;FLOOR" "SOURCES;LABELS;LIBS;ENV" ${ARGN})
  if(NOT T_LABELS)
    message(FATAL_ERROR "test ${name} needs a LABELS entry")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  if(NOT T_FLOOR)
    file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    if(where MATCHES "^core/print")
      set(T_FLOOR print)
    elseif(where MATCHES "^(core|testing|assets)(/|$)")
      set(T_FLOOR core)
    elseif(where MATCHES "^ui(/|$)")
      set(T_FLOOR ui)
    else()
      set(T_FLOOR app)
    endif()
  endif()
  if(T_FLOOR STREQUAL "core")
    set(floor_libs tolvaren_core tolvaren_test_support)
  elseif(T_FLOOR STREQUAL "print")
    set(floor_libs tolvaren_print tolvaren_test_support)
  elseif(T_FLOOR STREQUAL "logic")
    set(floor_libs tolvaren_logic tolvaren_test_support)
  elseif(T_FLOOR STREQUAL "ui")
    set(floor_libs tolvaren_ui tolvaren_test_support_ui)
  elseif(T_FLOOR STREQUAL "app")
    set(floor_libs tolvaren_app tolvaren_test_support_app)
  else()
    message(FATAL_ERROR "test ${name}: unknown FLOOR ${T_FLOOR}")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${floor_libs} Qt6::Test ${T_LIBS})
  set_property(GLOBAL APPEND PROPERTY TV_TESTS_${T_FLOOR} ${name})
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env
    QT_QPA_PLATFORM=offscreen HOME=${home} XDG_CONFIG_HOME=${home}/.config
    XDG_DATA_HOME=${home}/.local/share XDG_CACHE_HOME=${home}/.cache
    TOLVAREN_TEST_HOME=${home} ${T_ENV}
    ${CMAKE_COMMAND} -DHOME=${home} -DEXE=$<TARGET_FILE:${name}> -P ${CMAKE_SOURCE_DIR}/cmake/run_test.cmake)
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT})
endfunction()
