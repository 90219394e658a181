#include "lang/crc32.h"

namespace {

const unsigned int kPolynomial = 0xEDB88320u;
const int kBitsPerByte = 8;

}  // namespace

// Bit by bit, without a table: the keys are taken of some hundred short texts, and a table
// built on first use would be built by whichever of the program's two threads translated first.
unsigned int Crc32(unsigned int crc, const void* data, unsigned int length) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (unsigned int i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < kBitsPerByte; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ kPolynomial : crc >> 1;
        }
    }
    return crc;
}
