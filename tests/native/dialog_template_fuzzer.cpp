// Dialog templates and string table blocks as a damaged language library may
// hold them: reading them never leaves the data.
#include "lang/resource_texts.h"

#include <stddef.h>
#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int length = size > 65536 ? 65536 : static_cast<int>(size);
    DialogTemplateReader reader;
    ResourceText text;
    if (OpenDialogTemplate(data, length, reader, text)) {
        DialogItem item;
        while (ReadDialogItem(reader, item)) {
        }
    }
    for (int index = 0; index < kStringsPerBlock; ++index) {
        FindBlockString(data, length, index, text);
    }
    return 0;
}
