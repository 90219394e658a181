// Arbitrary bytes as a language file's messages section, then lookups: the
// program's own texts (which seed entries carry keys for) and texts taken from
// the input, into destinations of several sizes.
#include "lang/language_table.h"
#include "code_page.h"

#include <stdint.h>
#include <string.h>

#include <vector>

namespace {

const char* const kKnownSources[] = {
    "\xd0\xb6\xd4\xd8\xd2\xd1\xcd\xea\xb3\xc9",
    "\xc4\xe3\xd3\xa6\xb8\xc3\xca\xd6\xb6\xaf\xc9\xbe\xb3\xfd %s",
    "LTR",
    "",
    "text",
};
const char* const kContexts[] = {nullptr, "LTR", "SETUPDLG", "DONEDLG"};
const int kSizes[] = {1, 3, 200, 1024};

class FuzzedSection : public LanguageTable {
  public:
    FuzzedSection(const uint8_t* data, size_t size) {
        char* buffer = AllocateSection();
        size_t length = size < kSectionSize ? size : kSectionSize;
        memcpy(buffer, data, length);
        TakeSection(static_cast<int>(length));
    }
};

void LookUp(const LanguageTable& table, const char* source) {
    for (const char* context : kContexts) {
        TranslationKind kind =
            context == nullptr ? TranslationKind::Message : TranslationKind::DialogText;
        for (int size : kSizes) {
            std::vector<char> destination(size);
            table.Translate(source, destination.data(), size, context, kind);
            if (strnlen(destination.data(), size) >= static_cast<size_t>(size)) {
                __builtin_trap();  // not terminated within its buffer
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the code page: lead bytes change decoding and cuts.
    UseDoubleByteCodePage((data[0] & 1) != 0);
    FindSectionMarker(reinterpret_cast<const char*>(data), static_cast<int>(size));
    FuzzedSection table(data + 1, size - 1);
    for (const char* source : kKnownSources) {
        LookUp(table, source);
    }
    // Lookups of texts from the input itself: the NUL-separated pieces after the section's end.
    std::vector<char> rest(data + 1, data + size);
    rest.push_back('\0');
    const char* end = rest.data() + rest.size();
    const char* piece = rest.data() + strlen(rest.data()) + 1;
    for (int pieces = 0; pieces < 4 && piece < end; ++pieces) {
        LookUp(table, piece);
        piece += strlen(piece) + 1;
    }
    return 0;
}
