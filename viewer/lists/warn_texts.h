// The texts by which the warnings list names the engine's warnings (KW_WARN numbers 0-75).
#pragma once

// The text of warning n (CP932); "" for a number without a text or outside 0-75.
const char* warn_text(int n);
