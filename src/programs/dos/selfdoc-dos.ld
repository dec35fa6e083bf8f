/* The DOS viewer's load module: one flat image that DOS places at offset
   0x0100 of the program's segment. The entry, then code, read-only data,
   data and zeroed data (all stored in the file, so nothing needs clearing at
   start-up), then the title row template. The document block begins right
   behind it; the maker appends it. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(dos_entry)

dos_segment_base = 0;

SECTIONS
{
    . = 0x0100;
    .image : {
        KEEP(*(.entry))
        *(.text .text.*)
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
    ASSERT(dos_layout == 0x023D, "the layout record must lie at 0x023D")
    ASSERT(dos_document_block < 0xF000, "the DOS viewer leaves no room for a document")

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
