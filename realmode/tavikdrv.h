// TAVIKDRV's installation check on INT 2Fh, made by TAVIK and by TAVIKDRV
// itself and answered by the resident driver: AX as the call gives it
// (AH the driver's multiplex id, AL 0 the check), BX as TAVIK gives it to
// ask the driver to hold its replacements while it reads keys and to give
// them back on its way out, and what the answer holds in BX beside
// AL = FFh.  Assembly reads them from here too.
#ifndef TAVIK_REALMODE_TAVIKDRV_H
#define TAVIK_REALMODE_TAVIKDRV_H

#include "realmode/offset.h"

SHARED_OFFSET(TavikdrvCheck, 0xD400)
SHARED_OFFSET(TavikdrvHold, 1)
SHARED_OFFSET(TavikdrvGiveBack, 2)
SHARED_OFFSET(TavikdrvSignature, 0x544B)  // "TK"
// The standard ANSI driver's check, which TAVIK makes at its start and on
// which TAVIKDRV holds its replacements too.
SHARED_OFFSET(AnsiCheck, 0x1A00)

#endif
