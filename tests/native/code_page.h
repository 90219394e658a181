// Switches the lead-byte table between a single-byte code page and one shaped
// like GBK (lead bytes 0x81 to 0xFE), as code page 936 has it.
#ifndef VEXLOR_TESTS_NATIVE_CODE_PAGE_H
#define VEXLOR_TESTS_NATIVE_CODE_PAGE_H

#include "support/characters.h"

#include <string.h>

inline void UseDoubleByteCodePage(bool doubleByte) {
    memset(LeadByteTable.LeadByte, 0, sizeof(LeadByteTable.LeadByte));
    for (int c = 0x81; doubleByte && c <= 0xFE; ++c) {
        LeadByteTable.LeadByte[c] = 1;
    }
    LeadByteTable.MultiByteCodePage = doubleByte ? 1 : 0;
}

#endif
