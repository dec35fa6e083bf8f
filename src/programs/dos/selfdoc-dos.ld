/* The DOS viewer's load module, in two parts that begin on paragraphs.

   The code segment: DOS points CS at the load module's first paragraph, so
   code offsets begin at 0x0000. The entry and the text that typing the
   program file shows, the layout record, the start-up routine, then the
   compiled code, and nothing else: the code reads no byte of its own
   segment.

   The data segment: everything the code reads or writes, constants
   included, at the addresses it has from 0x0100 on, right behind the code
   in the file. Read-only data, data and zeroed data (all stored in the
   file, so nothing needs clearing at start-up), then the title row
   template. The document block begins right behind it; the maker appends
   it and points SS, and through it DS and ES, at this segment.

   The two parts' addresses overlap, as two segments' offsets do; their
   places in the file do not. So the link runs with --no-check-sections,
   which would also pass overlapping file places: the parts are placed one
   behind the other here and nowhere else. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(dos_entry)

dos_segment_base = 0;

SECTIONS
{
    .code 0x0000 : AT(0x0000) {
        KEEP(*(.entry))
        *(.text .text.*)
        . = ALIGN(16);
    }
    /* The paragraph of the load module where data address 0x0100 lies. */
    dos_data_paragraph = SIZEOF(.code) / 16;

    .data 0x0100 : AT(SIZEOF(.code)) {
        *(.rodata .rodata.*)
        *(.data .data.*)
        *(.bss .bss.*)
        *(COMMON)
        KEEP(*(.title))
    }
    dos_document_block = .;

    /* Nothing runs constructors: any would be an error. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "the DOS viewer has static constructors, which nothing runs")
    ASSERT(dos_layout == 0x013D, "the layout record must lie at 0x013D")
    ASSERT(dos_document_block < 0xF000, "the DOS viewer leaves no room for a document")
    /* Typing the program file shows what comes before the end-of-file byte
       of the text behind the entry: the displacement of the entry's call is
       among it and must hold no 0x1A. */
    ASSERT(((dos_start_viewer - 3) & 0xFF) != 0x1A && ((dos_start_viewer - 3) >> 8) != 0x1A,
           "the entry's call holds the end-of-file byte")

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
