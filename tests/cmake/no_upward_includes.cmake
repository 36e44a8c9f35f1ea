# Fails when a source file of the layer table's folders includes a header of a layer that is
# not below its own (docs/architecture.md). Usage:
#   cmake -DROOT=<source dir> -DDOC=<layer document> -DUNITS=<units file> -P no_upward_includes.cmake
# The units file is the one the configure step writes (kobu_layer_units.txt).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/kobu_layers.cmake)
kobu_layer_order("${DOC}" order)
kobu_include_violations("${order}" "${ROOT}" "${UNITS}" bad)
if(bad)
  string(REPLACE ";" "\n  " text "${bad}")
  message(FATAL_ERROR "upward includes (a file includes only its own folder and the layers "
                      "below it, docs/architecture.md):\n  ${text}")
endif()
message(STATUS "${ROOT}: every include goes to the file's own folder or a lower layer")
