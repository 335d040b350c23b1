# tv_add_test(<name> SOURCES ... LABELS ... [LIBS ...] [TIMEOUT s] [ENV K=V ...])
# One QtTest executable, one ctest entry, run offscreen with a home folder of its own,
# so that no two tests share a store, a key file or a Documents folder.
function(tv_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LABELS;LIBS;ENV" ${ARGN})
  if(NOT T_LABELS)
    message(FATAL_ERROR "test ${name} needs a LABELS entry")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tolvaren_app tolvaren_test_support Qt6::Test ${T_LIBS})
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env
    QT_QPA_PLATFORM=offscreen HOME=${home} XDG_CONFIG_HOME=${home}/.config
    XDG_DATA_HOME=${home}/.local/share XDG_CACHE_HOME=${home}/.cache
    TOLVAREN_TEST_HOME=${home} ${T_ENV}
    ${CMAKE_COMMAND} -DHOME=${home} -DEXE=$<TARGET_FILE:${name}> -P ${CMAKE_SOURCE_DIR}/cmake/run_test.cmake)
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT})
endfunction()
