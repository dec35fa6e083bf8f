/* The first bytes of the DOS program image, as they lie from 0x0100 in the
   program's one segment: the call of the viewer, the terminate service it
   returns to, the text that typing the program file shows, and the layout
   record that says where the title row and the document block lie. Then
   the start-up routine and the title row template. */
    .code16

    .section .entry, "ax"
    .globl dos_entry
dos_entry:
    call dos_start_viewer           /* 0x0100 */
    int $0x20                       /* 0x0103: terminate */

/* 0x0105: seven lines of blanks and the end-of-file byte, 312 bytes in all,
   which puts the layout record at 0x023D. */
type_stub_text:
    .irp width, 36, 33, 48, 47, 53, 33, 47
    .fill \width, 1, 0x20
    .byte 0x0D, 0x0A
    .endr
    .byte 0x1A

/* 0x023D: the title row's address, then the document block's. */
    .globl dos_layout
dos_layout:
    .word dos_title_row
    .word dos_document_block

    .text
/* One segment for code, data and stack, the direction flag clear, and the
   stack pointer's upper half zero before any compiled code runs. */
dos_start_viewer:
    mov %cs, %ax
    mov %ax, %ds
    mov %ax, %es
    mov %ax, %ss
    movzwl %sp, %esp
    cld
    calll dos_main
    ret                             /* to the terminate service */

/* The title row template: a blank, 78 title places, a blank. The maker
   writes the title into it. It ends the program's data; the document block
   follows right behind it. */
    .section .title, "aw"
    .globl dos_title_row
dos_title_row:
    .byte 0
    .fill 78, 1, 0x20
    .byte 0

    .section .note.GNU-stack, "", @progbits
