// CRC-32 of the IEEE 802.3 polynomial in its reflected form (the checksum of ZIP and PNG).
#ifndef VEXLOR_LANG_CRC32_H
#define VEXLOR_LANG_CRC32_H

// Feeds length bytes into the register crc. It neither sets the initial value
// nor complements the result, so that several pieces can be chained.
unsigned int Crc32(unsigned int crc, const void* data, unsigned int length);

#endif
