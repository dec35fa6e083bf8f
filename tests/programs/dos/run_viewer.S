/* RUNVIEW.COM, a helper of the DOSBox test: sets the video mode MODE.BIN
   names, if there is one (its first byte the mode, a second byte 12h to
   load the 8 x 8 font, 50 rows on a VGA), places the keys of KEYS.BIN
   (pairs of scan code and character, at most 15, what the BIOS keyboard
   buffer holds) in the keyboard buffer with keyboard function 05h, runs
   VIEWER.EXE, and as soon as it ends writes the text screen as video
   memory holds it (segment 0xB800, 0xB000 in mode 7; 80 x 25 pairs of
   character and attribute), then the cursor's row and column, to
   SCREEN.BIN, and to VIDEO.BIN the video mode, the columns, the BIOS data
   area's rows less one, and the VGA attribute controller's mode register,
   whose bit 3 is set while attribute bit 7 blinks. Doing all of it in one
   program keeps the command shell from writing to the screen between the
   viewer's end and the dump. */
    .code16
    .text
    .globl _start
_start:
    mov $stack_top, %sp
    mov $0x4A, %ah              /* keep 8 KiB, free the rest for the viewer */
    mov $0x0200, %bx
    int $0x21

    mov $0x3D00, %ax            /* open MODE.BIN for reading */
    mov $mode_name, %dx
    int $0x21
    jc place_keys
    mov %ax, %bx
    mov $0x3F, %ah              /* read its two bytes */
    mov $2, %cx
    mov $start_mode, %dx
    int $0x21
    mov $0x3E, %ah
    int $0x21
    xor %ah, %ah                /* set the mode */
    mov start_mode, %al
    int $0x10
    cmpb $0x12, start_mode+1
    jne place_keys
    mov $0x1112, %ax            /* the 8 x 8 font */
    xor %bl, %bl
    int $0x10

place_keys:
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
    mov $0x0F, %ah              /* the mode and the columns */
    int $0x10
    mov %al, video
    mov %ah, video+1
    mov $0xB800, %cx            /* where the text screen lies */
    cmp $0x07, %al
    jne 1f
    mov $0xB000, %cx
1:  mov %cx, screen_segment
    push %ds
    mov $0x40, %ax              /* the BIOS data area's rows less one */
    mov %ax, %ds
    mov 0x84, %al
    pop %ds
    mov %al, video+2
    mov $0x3DA, %dx             /* the attribute controller's mode register */
    in %dx, %al
    mov $0x3C0, %dx
    mov $0x30, %al
    out %al, %dx
    inc %dx
    in %dx, %al
    mov %al, video+3
    mov $0x3DA, %dx
    in %dx, %al
    mov $0x3C, %ah              /* create SCREEN.BIN */
    xor %cx, %cx
    mov $screen_name, %dx
    int $0x21
    jc done
    mov %ax, %bx
    push %ds
    mov screen_segment, %ax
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
    mov $0x3C, %ah              /* create VIDEO.BIN */
    xor %cx, %cx
    mov $video_name, %dx
    int $0x21
    jc done
    mov %ax, %bx
    mov $4, %cx
    mov $video, %dx
    mov $0x40, %ah
    int $0x21
    mov $0x3E, %ah
    int $0x21
done:
    int $0x20

mode_name:
    .asciz "MODE.BIN"
keys_name:
    .asciz "KEYS.BIN"
video_name:
    .asciz "VIDEO.BIN"
start_mode:
    .byte 0, 0
video:
    .byte 0, 0, 0, 0
screen_segment:
    .word 0xB800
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
