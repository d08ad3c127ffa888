// The BIOS data area at 0040:0000, by the offsets of what the programs
// read there.
#ifndef TAVIK_REALMODE_BIOSDATA_H
#define TAVIK_REALMODE_BIOSDATA_H

#include <stdint.h>

const uint16_t BiosData = 0x40;  // its segment

const uint16_t BiosColumns = 0x4A;    // word: the text columns (its low byte is read)
const uint16_t BiosPageStart = 0x4E;  // word: the shown page's offset in video memory
const uint16_t BiosCursors = 0x50;    // 8 words: each page's cursor, column and row
const uint16_t BiosPage = 0x62;       // byte: the shown page
const uint16_t BiosLastRow = 0x84;    // byte: the last text row (EGA and later)

#endif
