// Adding a line to an arbitrary "wininit.ini" text in a buffer of arbitrary
// size: never beyond the buffer, and every byte that was there stays.
#include "uninstall/wininit_text.h"
#include "code_page.h"

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the buffer's size (1 to 4096 bytes).
    int bufferSize = 1 + ((data[0] | (data[1] << 8)) % 4096);
    std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t split = input.find('\0');
    std::string text = input.substr(0, split);
    std::string name = split == std::string::npos ? "C:\\A.TMP" : input.substr(split + 1);
    name = name.substr(0, 1023).c_str();
    if (text.size() >= static_cast<size_t>(bufferSize)) {
        text.resize(bufferSize - 1);
    }
    std::vector<char> buffer(bufferSize);
    memcpy(buffer.data(), text.c_str(), text.size() + 1);
    bool added = AddRenameLine(buffer.data(), bufferSize, name.c_str());
    size_t length = strnlen(buffer.data(), bufferSize);
    if (length >= static_cast<size_t>(bufferSize)) {
        __builtin_trap();  // not terminated within its buffer
    }
    std::string result(buffer.data(), length);
    if (!added) {
        if (result != text) {
            __builtin_trap();  // a refused line changed the text
        }
        return 0;
    }
    // Taking the new line (and the line end put before it) out gives the old text back.
    std::string line = "NUL=" + name + "\r\n";
    size_t at = result.find(line);
    while (at != std::string::npos) {
        std::string rest = result.substr(0, at) + result.substr(at + line.size());
        if (rest == text || rest == text + "\r\n[Rename]\r\n" || rest == text + "[Rename]\r\n" ||
            (at >= 2 && rest.substr(0, at - 2) + rest.substr(at) == text)) {
            return 0;
        }
        at = result.find(line, at + 1);
    }
    __builtin_trap();  // a byte of the old text was lost or changed
}
