/* The first bytes of the DOS program's code segment, as they lie from
   offset 0x0000: the call of the viewer, the way out it returns to, the
   text that typing the program file shows, the layout record that says
   where the title row, the document block and the data segment lie, and
   the start-up routine. Then the title row template, in the data segment. */
    .code16

    .section .entry, "ax"
    .globl dos_entry
dos_entry:
    call dos_start_viewer           /* 0x0000 */
    int $0x21                       /* 0x0003: terminate, AH=4Ch AL=0 */

/* 0x0005: seven lines of blanks and the end-of-file byte, 312 bytes in all,
   which puts the layout record at 0x013D. */
type_stub_text:
    .irp width, 36, 33, 48, 47, 53, 33, 47
    .fill \width, 1, 0x20
    .byte 0x0D, 0x0A
    .endr
    .byte 0x1A

/* 0x013D: the title row's address and the document block's, both in the
   data segment, then the paragraph of the load module where the data
   segment's address 0x0100 lies. The maker reads it; the viewer does not. */
    .globl dos_layout
dos_layout:
    .word dos_title_row
    .word dos_document_block
    .word dos_data_paragraph

/* 0x0143: DOS has set SS:SP to the top of the data segment, as the header
   asks. Make DS and ES that segment, clear the direction flag and the
   stack pointer's upper half before any compiled code runs, and come back
   with the function and exit code of the way out. */
    .globl dos_start_viewer
dos_start_viewer:
    mov %ss, %ax
    mov %ax, %ds
    mov %ax, %es
    movzwl %sp, %esp
    cld
    calll dos_main
    mov $0x4C00, %ax
    ret                             /* to the way out */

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
