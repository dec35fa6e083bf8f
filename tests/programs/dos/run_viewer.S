/* RUNVIEW.COM, a helper of the DOSBox test: places the keys of KEYS.BIN
   (pairs of scan code and character, at most 15, what the BIOS keyboard
   buffer holds) in the keyboard buffer with keyboard function 05h, runs
   VIEWER.EXE, and as soon as it ends writes the text screen as video
   memory holds it (segment 0xB800, 80 x 25 pairs of character and
   attribute), then the cursor's row and column, to SCREEN.BIN. Doing all
   three in one program keeps the command shell from writing to the screen
   between the viewer's end and the dump. */
    .code16
    .text
    .globl _start
_start:
    mov $stack_top, %sp
    mov $0x4A, %ah              /* keep 8 KiB, free the rest for the viewer */
    mov $0x0200, %bx
    int $0x21

    mov $0x3D00, %ax            /* open KEYS.BIN for reading */
    mov $keys_name, %dx
    int $0x21
    jc run
    mov %ax, %bx
    mov $0x3F, %ah              /* read up to 30 bytes */
    mov $30, %cx
    mov $keys, %dx
    int $0x21
    jc run
    shr $1, %ax
    mov %ax, %di                /* the number of keys */
    mov $0x3E, %ah
    int $0x21
    mov $keys, %si
next_key:
    test %di, %di
    jz run
    mov (%si), %ch              /* scan code */
    mov 1(%si), %cl             /* character */
    mov $0x05, %ah
    int $0x16
    add $2, %si
    dec %di
    jmp next_key

run:
    mov %cs, %ax
    mov %ax, exec_tail+2
    mov %ax, exec_fcb1+2
    mov %ax, exec_fcb2+2
    mov $exec_block, %bx
    mov $viewer_name, %dx
    mov $0x4B00, %ax            /* load and run */
    int $0x21
    mov %cs, %ax                /* DOS keeps nothing across the run */
    mov %ax, %ds
    mov %ax, %es
    mov %ax, %ss
    mov $stack_top, %sp
    cld

    mov $0x03, %ah              /* where the cursor stands */
    xor %bh, %bh
    int $0x10
    mov %dh, cursor
    mov %dl, cursor+1
    mov $0x3C, %ah              /* create SCREEN.BIN */
    xor %cx, %cx
    mov $screen_name, %dx
    int $0x21
    jc done
    mov %ax, %bx
    push %ds
    mov $0xB800, %ax
    mov %ax, %ds
    xor %dx, %dx
    mov $4000, %cx
    mov $0x40, %ah
    int $0x21
    pop %ds
    mov $2, %cx
    mov $cursor, %dx
    mov $0x40, %ah
    int $0x21
    mov $0x3E, %ah
    int $0x21
done:
    int $0x20

keys_name:
    .asciz "KEYS.BIN"
viewer_name:
    .asciz "VIEWER.EXE"
screen_name:
    .asciz "SCREEN.BIN"
cursor:
    .byte 0, 0
tail:
    .byte 0, 0x0D
fcb:
    .fill 16, 1, 0
exec_block:
    .word 0                     /* the shell's environment */
exec_tail:
    .word tail, 0
exec_fcb1:
    .word fcb, 0
exec_fcb2:
    .word fcb, 0
keys:
    .fill 32, 1, 0
    .balign 2
    .fill 512, 1, 0
stack_top:
