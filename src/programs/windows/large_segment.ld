/* The large layout's Windows viewer: its segment section behind every
   other, in the file and in memory, so that mkselfdoc can grow it to the
   document's size. */
SECTIONS
{
  .selfdoc BLOCK(__section_alignment__) :
  {
    *(.selfdoc)
  }
}
INSERT AFTER .reloc;
