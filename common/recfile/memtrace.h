// Memory blocks, trace sink, standard message boxes and clipboard text.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Zero-filled block; nullptr when the memory cannot be had.
void* mem_alloc(size_t size);
void mem_free(void* p);
// Re-size a block from mem_alloc; the added part is not zeroed. nullptr on failure
// (the old block stays valid then).
void* mem_realloc(void* p, size_t size);
// The allocation seam: the zero-filled blocks of the arrays a program holds for a step (the
// model's records, the member-load tables, the engine's work blocks and wall-frame arrays,
// the foundation's arrays, the viewer's buffers) come from seam_alloc, which calls the
// allocator bound by seam_alloc_bind when there is one (a test injects failures through it,
// one seam for every module) and mem_alloc otherwise. Free the blocks with mem_free; binding
// nullptr puts mem_alloc back.
void* seam_alloc(size_t size);
void seam_alloc_bind(void* (*fn)(size_t));
// Local blocks: zero-filled; nullptr for size 0 or when the memory cannot be had.
void* lmem_alloc(size_t size);
void lmem_free(void* p);

// Debug texts of the system are formatted by their callers and handed here; discarded unless
// the environment variable KOBU_TRACE names a host file to append them to.
void trace_msg(const char* text);
// printf-style: formats the text and hands it to trace_msg.
void trace_msgf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void trace_vmsgf(const char* fmt, va_list ap);

// Standard message boxes (texts CP932). Captions: "！！！", fatal "エラー・・・強制終了しますか？".
int mbox_fatal(const char* text);  // OK ends the program with exit code 1; Cancel returns 0
int mbox_yesno(const char* text);  // 1 Yes, 0 No
int mbox_ync(const char* text);    // 1 Yes, 2 Cancel, 0 No
int mbox_warn(const char* text);   // 1 when OK was pressed

// Plain clipboard text. mode 0 read n bytes (no terminator added), 1 write after emptying,
// 2 write without emptying. 1 when done, 0 when the clipboard could not be opened or holds
// no text (mode 0).
int clip_text(int16_t mode, int16_t n, char* buffer);
