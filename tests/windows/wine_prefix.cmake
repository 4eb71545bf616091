# Runs Windows programs under Wine, all in one fresh prefix that every test of a run shares: it is
# made by the fixture's first test and removed by its last.
set(wine_script ${CMAKE_CURRENT_LIST_DIR}/wine.sh)
set(wine_state ${CMAKE_BINARY_DIR}/wine-prefix)
# The command that runs a Windows program, for tests to put before it: as a list and as words.
set(under_wine bash ${wine_script} run ${wine_state})
list(JOIN under_wine " " under_wine_words)

add_test(NAME wine_prefix_up COMMAND bash ${wine_script} up ${wine_state})
set_tests_properties(wine_prefix_up PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
add_test(NAME wine_prefix_down COMMAND bash ${wine_script} down ${wine_state})
set_tests_properties(wine_prefix_down PROPERTIES FIXTURES_CLEANUP wine)

# Every program run under Wine may start the prefix's desktop, bound to its own display or to none,
# and ends it when it ends: they take turns.
function(needs_wine name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_desktop)
endfunction()

# One test per test program: discovering their cases would start Wine at build time.
function(add_wine_test name program)
  add_test(NAME ${name} COMMAND ${under_wine} ${program} ${ARGN})
  needs_wine(${name})
endfunction()

# The same on an X server of the test's own, for what Wine shows a reader only with a display.
function(add_wine_test_on_a_display name program)
  add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/with-own-x-server.sh ${under_wine} ${program} ${ARGN})
  needs_wine(${name})
endfunction()
