// The texts by which the output names the engine's warnings (KW_WARN numbers 0-75), shared by
// the programs that list them.
#pragma once

// The text of warning n (CP932); "" for a number without a text or outside 0-75.
const char* warn_text(int n);
