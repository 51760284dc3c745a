# Costs for ctest's scheduling: with -j, ctest starts the costliest tests first, so the cores run out of
# work together instead of one of them finishing a long test alone at the end. The figures are seconds
# measured in a RelWithDebInfo run (ctest's own record, Testing/Temporary/CTestCostData.txt, is empty in a
# fresh build). A test matching no pattern keeps cost 0 and runs after these.
set(velk_cost_patterns
  "^Levels/LevelReplay\\." 4
)
list(LENGTH velk_cost_patterns velk_cost_n)
math(EXPR velk_cost_last "${velk_cost_n} - 1")
foreach(velk_test IN LISTS velk_tests_TESTS)
  foreach(i RANGE 0 ${velk_cost_last} 2)
    math(EXPR j "${i} + 1")
    list(GET velk_cost_patterns ${i} velk_pattern)
    list(GET velk_cost_patterns ${j} velk_cost)
    if(velk_test MATCHES "${velk_pattern}")
      set_tests_properties("${velk_test}" PROPERTIES COST ${velk_cost})
      break()
    endif()
  endforeach()
endforeach()
