# Fails unless every compiled object of each library given in LIBS (a list of archives) calls
# the coverage and the address-sanitizer hooks. Arguments: -DLIBS=<a;b> -DNM=<nm>.
foreach(lib IN LISTS LIBS)
  execute_process(COMMAND ${NM} -A -u "${lib}" OUTPUT_VARIABLE undefined RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${lib}")
  endif()
  string(REGEX MATCHALL "[^\n:]+\\.o:" objects "${undefined}")
  list(REMOVE_DUPLICATES objects)
  foreach(obj IN LISTS objects)
    # An assembled source (the libraries' entry points, jumps through their slots) is no
    # compiled code: nothing in it to instrument.
    if(obj MATCHES "\\.S\\.o:$")
      continue()
    endif()
    string(REGEX MATCH "${obj}[^\n]*__sanitizer_cov_" cov "${undefined}")
    string(REGEX MATCH "${obj}[^\n]*__asan_" asan "${undefined}")
    if(NOT cov OR NOT asan)
      message(FATAL_ERROR "${lib}: ${obj} is built without the fuzzing instrumentation")
    endif()
  endforeach()
  message(STATUS "${lib}: instrumented")
endforeach()
