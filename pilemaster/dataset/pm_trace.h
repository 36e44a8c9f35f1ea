// Trace and error lines of the pile master program: formatted onto the standard output, where
// a windowed run shows nothing, and flushed at once so that they keep their order with the
// data-file layer's own lines.
#pragma once

void pm_trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
