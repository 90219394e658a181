#include "lang/language_resources.h"

#include "lang/language_library.h"
#include "support/file.h"
#include "support/system.h"
#include "support/strings.h"
#include "support/text.h"

namespace {

// The marker is searched in blocks that overlap by the marker's span, so it
// is found across a block boundary; the search ends at byte 130,816.
const int kSearchBlockSize = 8192;
const int kSearchBlockOverlap = 16;
const int kSearchBlockCount = 16;

// The file's position of the section's marker, or -1.
long long FindMarkerPosition(File& file) {
    char block[kSearchBlockSize];
    for (int blocks = 0; blocks < kSearchBlockCount; ++blocks) {
        long long position = file.GetPosition() & 0xFFFFFFFF;
        int count = file.Read(block, sizeof(block));
        if (count < kSearchBlockOverlap) {
            return -1;
        }
        int offset = FindSectionMarker(block, count);
        if (offset >= 0) {
            return position + offset;
        }
        if (count < kSearchBlockSize) {
            return -1;  // the end of the file: the overlap holds nothing untested
        }
        file.SetPosition(position + count - kSearchBlockOverlap, kFromStart);
    }
    return -1;
}

bool MakeLanguageFilePath(const char* name, char* path, int size) {
    if (FindByte(name, '\\') != nullptr) {
        return CopyText(path, size, name);
    }
    return PathBesideProgram(name, path, size);
}

}  // namespace

void LanguageResources::Load(const char* name) {
    // A second load replaces what the first one read.
    Release();
    RightToLeft = false;
    ReadMessagesSection(name);
    DetectLayoutDirection();
}

void LanguageResources::ReadMessagesSection(const char* name) {
    char path[kPathSize];
    if (!MakeLanguageFilePath(name, path, sizeof(path))) {
        return;
    }
    File file;
    if (!file.OpenExisting(path, nullptr, true, false)) {
        return;
    }
    long long marker = FindMarkerPosition(file);
    if (marker < 0 || !file.SetPosition(marker, kFromStart)) {
        return;
    }
    char* section = AllocateSection();
    if (section != nullptr) {
        TakeSection(file.Read(section, kSectionSize));
    }
}

void LanguageResources::DetectLayoutDirection() {
    if (FindResourceA(ResourceModule, "RTL", RT_DIALOG) != nullptr) {
        RightToLeft = true;
        return;
    }
    char direction[kPathSize];
    Translate("LTR", direction, sizeof(direction), "LTR", TranslationKind::DialogText);
    RightToLeft = TextEquals(direction, "RTL");
}
