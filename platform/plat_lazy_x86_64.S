// The entry points of the drawing, text-layout and display libraries' routines (x86-64): each
// listed routine is a jump through its slot. A slot first holds its entry's bind step, which
// hands the slot to plat_lazy_bind (plat_lazy.cpp: the library loaded, the routine looked up
// and put in the slot) with the caller's argument registers kept, then jumps to the routine:
// the call goes on as if made to it directly, variadic calls too (al and the vector registers
// are kept). Later calls jump straight to the routine.
#if defined(__CET__)
#include <cet.h>
#else
#define _CET_ENDBR
#endif

  .section .data.rel.local,"aw"
  .p2align 3
  .globl plat_lazy_slots
  .hidden plat_lazy_slots
plat_lazy_slots:

  .text
.macro PLAT_LAZY_ENTRY name
  .globl \name
  .hidden \name
  .type \name, @function
  .p2align 4
\name:
  _CET_ENDBR
  jmp *.Lslot_\name(%rip)
.Lbind_\name:
  _CET_ENDBR
  leaq .Lslot_\name(%rip), %r11
  jmp plat_lazy_enter
  .size \name, . - \name
  .pushsection .data.rel.local,"aw"
.Lslot_\name:
  .quad .Lbind_\name
  .popsection
.endm

#define PLAT_LAZY_LIB(id, what)
#define PLAT_LAZY_FN(id, fn) PLAT_LAZY_ENTRY fn
#include "platform/plat_lazy_list.h"

  .pushsection .data.rel.local,"aw"
  .globl plat_lazy_slots_end
  .hidden plat_lazy_slots_end
plat_lazy_slots_end:
  .popsection

// The slot in r11; the caller's arguments in rdi, rsi, rdx, rcx, r8, r9, xmm0-7, and in al the
// number of vector registers a variadic call uses. The stack is as the caller left it (16-byte
// aligned but for the return address), so 184 bytes of saved registers align it for the call.
  .p2align 4
  .type plat_lazy_enter, @function
plat_lazy_enter:
  .cfi_startproc
  _CET_ENDBR
  subq $184, %rsp
  .cfi_adjust_cfa_offset 184
  movaps %xmm0, 0(%rsp)
  movaps %xmm1, 16(%rsp)
  movaps %xmm2, 32(%rsp)
  movaps %xmm3, 48(%rsp)
  movaps %xmm4, 64(%rsp)
  movaps %xmm5, 80(%rsp)
  movaps %xmm6, 96(%rsp)
  movaps %xmm7, 112(%rsp)
  movq %rdi, 128(%rsp)
  movq %rsi, 136(%rsp)
  movq %rdx, 144(%rsp)
  movq %rcx, 152(%rsp)
  movq %r8, 160(%rsp)
  movq %r9, 168(%rsp)
  movq %rax, 176(%rsp)
  movq %r11, %rdi
  call plat_lazy_bind
  movq %rax, %r11
  movaps 0(%rsp), %xmm0
  movaps 16(%rsp), %xmm1
  movaps 32(%rsp), %xmm2
  movaps 48(%rsp), %xmm3
  movaps 64(%rsp), %xmm4
  movaps 80(%rsp), %xmm5
  movaps 96(%rsp), %xmm6
  movaps 112(%rsp), %xmm7
  movq 128(%rsp), %rdi
  movq 136(%rsp), %rsi
  movq 144(%rsp), %rdx
  movq 152(%rsp), %rcx
  movq 160(%rsp), %r8
  movq 168(%rsp), %r9
  movq 176(%rsp), %rax
  addq $184, %rsp
  .cfi_adjust_cfa_offset -184
  jmp *%r11
  .cfi_endproc
  .size plat_lazy_enter, . - plat_lazy_enter

  .section .note.GNU-stack,"",@progbits
