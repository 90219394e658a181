#include "lang/crc32.h"

namespace {

const unsigned int kPolynomial = 0xEDB88320u;
unsigned int CrcTable[256];

void BuildCrcTable() {
    for (unsigned int value = 0; value < 256; ++value) {
        unsigned int entry = value;
        for (int bit = 0; bit < 8; ++bit) {
            entry = (entry & 1) != 0 ? (entry >> 1) ^ kPolynomial : entry >> 1;
        }
        CrcTable[value] = entry;
    }
}

}  // namespace

unsigned int Crc32(unsigned int crc, const void* data, unsigned int length) {
    if (CrcTable[1] == 0) {
        BuildCrcTable();
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (unsigned int i = 0; i < length; ++i) {
        crc = CrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}
