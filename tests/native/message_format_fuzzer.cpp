// The formatter over arbitrary formats and arguments, into a destination of
// exactly the size it is given.
#include "lang/message_format.h"
#include "code_page.h"

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte chooses the code page and the destination's size (1 to 512 bytes).
    UseDoubleByteCodePage((data[0] & 1) != 0);
    int destinationSize = 1 + ((data[0] >> 1) | (data[1] << 7)) % 512;
    std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t split = input.find('\0');
    std::string format = input.substr(0, split);
    std::string argument = split == std::string::npos ? "" : input.substr(split + 1);
    argument = argument.c_str();
    std::vector<char> destination(destinationSize);
    bool complete =
        FormatMessageText(destination.data(), destinationSize, format.c_str(), argument.c_str());
    size_t length = strnlen(destination.data(), destinationSize);
    if (length >= static_cast<size_t>(destinationSize)) {
        __builtin_trap();  // not terminated within its buffer
    }
    // A complete result holds the format with "%%" halved and the first "%s" replaced.
    if (complete && length > format.size() + argument.size()) {
        __builtin_trap();
    }
    return 0;
}
