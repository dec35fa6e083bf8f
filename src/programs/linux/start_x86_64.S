/* The static program's entry on x86-64: the kernel's stack pointer to
   selfdoc_start, with the stack aligned for a call and no frame above. */
    .text
    .globl _start
    .type _start, @function
_start:
    xor %ebp, %ebp
    mov %rsp, %rdi
    and $-16, %rsp
    call selfdoc_start
    hlt
    .size _start, . - _start
    .section .note.GNU-stack, "", @progbits
