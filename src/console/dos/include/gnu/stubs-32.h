/* The C library's list of unimplemented functions for 32-bit code. The
   real-mode build uses no C library; its headers only want this file to
   exist. */
