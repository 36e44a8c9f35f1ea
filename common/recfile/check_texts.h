// The texts of the data check's findings, shared by the program that writes the findings
// (CHKRSL, the report CHECK.TXT) and the viewer that lists them: the message of each check
// code and the names of the number kinds a finding carries.
#pragma once

// The message of check code `code` (CP932; "" for a code without a message or outside 0-90).
const char* check_message(int code);
// The name of number kind k of a finding (CP932): 0 eight blanks, 1-13 the list or value the
// number counts, "" outside 0-13.
const char* check_value_name(int k);
