# The lint fails a sheet whose items do not fit: a copy of the installation whose KMM sheet
# is two rows too short for its last items.
# Arguments: -DFORMLINT=<formlint> -DFORMS=<forms-install> -DM1=<master set m1> -DTMP=<folder>
file(REMOVE_RECURSE ${TMP})
file(COPY ${FORMS}/wsr ${FORMS}/wvr ${FORMS}/scr DESTINATION ${TMP})
# The size line "64,15" (ASCII among the CP932 lines) becomes "64,13".
file(READ ${TMP}/wsr/kmm.ws kmm)
string(REPLACE "\n64,15" "\n64,13" cut "${kmm}")
if(cut STREQUAL kmm)
  message(FATAL_ERROR "kmm.ws has no size line 64,15")
endif()
file(WRITE ${TMP}/wsr/kmm.ws "${cut}")
execute_process(COMMAND ${FORMLINT} ${TMP} ${M1} RESULT_VARIABLE rc ERROR_VARIABLE err
                OUTPUT_QUIET)
file(REMOVE_RECURSE ${TMP})
if(rc EQUAL 0)
  message(FATAL_ERROR "formlint passed a sheet whose last rows lie outside its frame")
endif()
if(NOT err MATCHES "wsr/kmm.ws: item 9 [^\n]* row 13, [0-9]+ wide, is not inside the 64 x 13 sheet's frame")
  message(FATAL_ERROR "formlint did not name the item outside the frame:\n${err}")
endif()
