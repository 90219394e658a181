#include "lang/messages.h"

#include "lang/key_text.h"
#include "lang/language_library.h"
#include "lang/language_resources.h"
#include "support/text.h"

#include <windows.h>

namespace {

const int kRingSize = 8;
char MessageRing[kRingSize][kMessageSize];
int RingPosition = 0;

}  // namespace

const char* GetMessageText(int id) {
    if (++RingPosition == kRingSize) {
        RingPosition = 0;
    }
    char* buffer = MessageRing[RingPosition];
    buffer[0] = '\0';
    // The language file's keys are computed from the program's own texts, so the
    // library is not consulted while a language file is loaded.
    if (Language.IsLoaded()) {
        LoadStringA(ProgramInstance, id, buffer, kMessageSize);
        char keyText[kMessageSize];
        MakeMessageKeyText(ProgramInstance, id, buffer, keyText, sizeof(keyText));
        Language.Translate(keyText, buffer, buffer, kMessageSize, nullptr,
                           TranslationKind::Message);
    } else if (LoadStringA(ResourceModule, id, buffer, kMessageSize) == 0) {
        LoadStringA(ProgramInstance, id, buffer, kMessageSize);
    }
    return buffer;
}

int ShowMessage(const char* text, unsigned int style) {
    return MessageBoxA(nullptr, text, GetMessageText(MSG_UNINSTALL_CAPTION),
                       style | MB_SETFOREGROUND);
}
