# The include rule on the sample tree include_sample/ (run with cmake -P, SAMPLE names the
# tree): sound includes pass, each planted upward include is named once.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/kobu_layers.cmake)
kobu_layer_order("${SAMPLE}/layers.md" order)
kobu_include_violations("${order}" "${SAMPLE}" "${SAMPLE}/units.txt" bad)
list(SORT bad)
set(want
  "lo/lo.cpp includes pa/one/one.h"        # a base file including a program's header
  "pa/one/one.cpp includes pa/two/two.h"   # a library including a later one of its row
  "pa/two/two.cpp includes pb/pb.h")       # a program's library including a sibling's
if(NOT bad STREQUAL "${want}")
  string(REPLACE ";" "\n  " got "${bad}")
  message(FATAL_ERROR "upward includes found:\n  ${got}\nexpected exactly the three planted")
endif()
