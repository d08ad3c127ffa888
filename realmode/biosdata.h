// The BIOS data area at 0040:0000, by the offsets of what the programs
// use there; C++ and assembly take them from here (offset.h).
#ifndef TAVIK_REALMODE_BIOSDATA_H
#define TAVIK_REALMODE_BIOSDATA_H

#include "realmode/offset.h"

SHARED_OFFSET(BiosData, 0x40)  // its segment

SHARED_OFFSET(BiosColumns, 0x4A)    // word: the text columns (its low byte is read)
SHARED_OFFSET(BiosPageStart, 0x4E)  // word: the shown page's offset in video memory
SHARED_OFFSET(BiosCursors, 0x50)    // 8 words: each page's cursor, column and row
SHARED_OFFSET(BiosPage, 0x62)       // byte: the shown page
SHARED_OFFSET(BiosBreak, 0x71)      // byte: bit 7 set by the BIOS at Ctrl-Break
SHARED_OFFSET(BiosLastRow, 0x84)    // byte: the last text row (EGA and later)

#endif
