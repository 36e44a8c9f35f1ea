# The lint fails a sheet whose list default names a record past its master in m1, and passes
# the master's last record: a copy of the installation whose KI_WL sheet defaults the corner
# nail to WK_KGTAI record 14 (m1's last), then to 15.
# Arguments: -DFORMLINT=<formlint> -DFORMS=<forms-install> -DM1=<master set m1> -DTMP=<folder>
file(READ ${FORMS}/wsr/ki_wl.ws sheet)
foreach(record 14 15)
  file(REMOVE_RECURSE ${TMP})
  file(COPY ${FORMS}/wsr ${FORMS}/wvr ${FORMS}/scr DESTINATION ${TMP})
  # The corner nail's item line ends ", 1, 4, s, <default>, 26, 5" (ASCII after its CP932 label).
  string(REGEX REPLACE ", 1, 4, s, [0-9]+, 26, 5" ", 1, 4, s, ${record}, 26, 5" changed "${sheet}")
  if(changed STREQUAL sheet AND NOT sheet MATCHES ", 1, 4, s, ${record}, 26, 5")
    message(FATAL_ERROR "ki_wl.ws has no corner nail item")
  endif()
  file(WRITE ${TMP}/wsr/ki_wl.ws "${changed}")
  execute_process(COMMAND ${FORMLINT} ${TMP} ${M1} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  file(REMOVE_RECURSE ${TMP})
  if(record EQUAL 14 AND NOT rc EQUAL 0)
    message(FATAL_ERROR "formlint failed a default naming m1's last nail record:\n${err}")
  endif()
  if(record EQUAL 15 AND rc EQUAL 0)
    message(FATAL_ERROR "formlint passed a default naming a nail record m1 lacks")
  endif()
  if(record EQUAL 15 AND NOT err MATCHES "wsr/ki_wl.ws item 3 [^\n]*: default names record 15 of WK_KGTAI, which m1 gives 14")
    message(FATAL_ERROR "formlint did not name the default past the master:\n${err}")
  endif()
endforeach()
