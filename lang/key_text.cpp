/*
 * Builds the texts that translation keys are computed from: a text as its resource stores it,
 * converted to the key code page, or else the text as the ANSI interfaces show it. For a dialog,
 * OpenDialogKeyTexts reads the template and checks that its items match the dialog's first
 * children by id; only then do MakeTitleKeyText and MakeNextChildKeyText take their key texts from
 * the template's caption and items. The reader inside DialogKeyTexts advances by one item per
 * child call, so the calls must follow the children in GetWindow order, one for each child.
 */
#include "lang/key_text.h"

#include "lang/dialog_localizer.h"
#include "lang/language_library.h"
#include "support/inline_helper.h"
#include "support/text.h"

#include <string.h>

namespace {

// The units are copied out: the resource data makes no promise of their alignment.
INLINE_HELPER bool ConvertToCodePage(const ResourceText& text, UINT codePage, char* keyText,
                                     int size) {
    WCHAR wide[kPathSize];
    // A text longer than the local buffer, an empty output or a code page the system lacks falls
    // back to the ANSI text.
    if (text.units == nullptr || text.length > kPathSize || size <= 0 ||
        !IsValidCodePage(codePage)) {
        return false;
    }
    keyText[0] = '\0';
    if (text.length == 0) {
        return true;
    }
    memcpy(wide, text.units, text.length * sizeof(WCHAR));
    BOOL usedDefault = FALSE;
    // One byte is kept for the terminator. A result too large gives 0, and a character the code
    // page lacks sets usedDefault: both fall back.
    int written = WideCharToMultiByte(codePage, 0, wide, text.length, keyText, size - 1, nullptr,
                                      &usedDefault);
    if (written <= 0 || usedDefault) {
        return false;
    }
    keyText[written] = '\0';
    return true;
}

// The dialog's first children carry the ids of the template's items, in order. A classic
// template stores 16 bits of each id.
bool MatchesChildren(DialogTemplateReader items, HWND dialog) {
    // items is a copy, so this check leaves the reader in DialogKeyTexts at the first item.
    HWND child = GetWindow(dialog, GW_CHILD);
    DialogItem item;
    for (int count = 0; count < kMaxLocalizedChildren && ReadDialogItem(items, item); ++count) {
        if (child == nullptr) {
            return false;
        }
        unsigned int id = static_cast<unsigned int>(GetDlgCtrlID(child));
        // A classic template holds 16 bits of each id; an id of 0x10005 there compares as 5.
        if ((items.extended ? id : id & 0xFFFF) != item.id) {
            return false;
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // More children than items still match; a count of items left below zero does not.
    return items.itemsLeft >= 0;
}

}  // namespace

void MakeKeyText(const ResourceText* stored, const char* ansiText, char* keyText, int size,
                 UINT codePage) {
    if (stored == nullptr || !ConvertToCodePage(*stored, codePage, keyText, size)) {
        CopyText(keyText, size, ansiText);
    }
}

void MakeMessageKeyText(HINSTANCE module, int id, const char* ansiText, char* keyText, int size,
                        UINT codePage) {
    ResourceBytes block;
    ResourceText stored;
    bool found =
        FindResourceBytes(module, MAKEINTRESOURCEA(id / kStringsPerBlock + 1), RT_STRING, block) &&
        FindBlockString(block.data, block.size, id % kStringsPerBlock, stored);
    MakeKeyText(found ? &stored : nullptr, ansiText, keyText, size, codePage);
}

void OpenDialogKeyTexts(DialogKeyTexts& texts, const ResourceBytes* dialogTemplate, HWND dialog,
                        UINT codePage) {
    texts.codePage = codePage;
    // The template must be present, readable and match the dialog; otherwise every key comes from
    // the window texts.
    texts.matched = dialogTemplate != nullptr &&
                    OpenDialogTemplate(dialogTemplate->data, dialogTemplate->size, texts.items,
                                       texts.caption) &&
                    MatchesChildren(texts.items, dialog);
}

void OpenDialogKeyTexts(DialogKeyTexts& texts, HINSTANCE module, const char* name, HWND dialog,
                        UINT codePage) {
    ResourceBytes dialogTemplate;
    bool found = FindResourceBytes(module, name, RT_DIALOG, dialogTemplate);
    OpenDialogKeyTexts(texts, found ? &dialogTemplate : nullptr, dialog, codePage);
}

void MakeTitleKeyText(const DialogKeyTexts& texts, const char* windowText, char* keyText,
                      int size) {
    MakeKeyText(texts.matched ? &texts.caption : nullptr, windowText, keyText, size,
                texts.codePage);
}

void MakeNextChildKeyText(DialogKeyTexts& texts, const char* windowText, char* keyText, int size) {
    DialogItem item;
    // This reading moves the reader on; once the items run out, the remaining children use their
    // window texts.
    bool stored = texts.matched && ReadDialogItem(texts.items, item);
    MakeKeyText(stored ? &item.text : nullptr, windowText, keyText, size, texts.codePage);
}
