/* The static program's entry on arm64: the kernel's stack pointer to
   selfdoc_start, with no frame above. */
    .text
    .globl _start
    .type _start, %function
_start:
    mov x29, #0
    mov x30, #0
    mov x0, sp
    bl selfdoc_start
    brk #0
    .size _start, . - _start
    .section .note.GNU-stack, "", %progbits
