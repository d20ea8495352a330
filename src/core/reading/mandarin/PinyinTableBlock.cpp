// The pinyin table compiled at build time, linked in as it is: starting the program
// neither parses nor copies it, and only the pages a text looks up are ever read.
// The checksum is part of this file's text so that a compiler cache never reuses an
// object made from another table.
#include "pinyin-table-checksum.h"

asm("# pinyin table " VELLORA_PINYIN_TABLE_CHECKSUM "\n"
    "    .section .rodata.vellora_pinyin_table,\"a\"\n"
    "    .balign 16\n"
    "    .globl vellora_pinyin_table\n"
    "vellora_pinyin_table:\n"
    "    .incbin \"" VELLORA_PINYIN_TABLE_PATH "\"\n"
    "    .globl vellora_pinyin_table_end\n"
    "vellora_pinyin_table_end:\n"
    "    .previous\n");
