// The text a translation's key is computed from. The program's built-in texts
// are Chinese: on a system of another code page the ANSI interfaces turn them
// into question marks, which would give a text a key that no language file has
// and give texts of the same length one key. So the key is taken from each text
// as its resource stores it, converted to code page 936 on every system; on a
// system of code page 936 those are exactly the bytes the ANSI interfaces give.
// Where that conversion is not possible (a 9x system without the code page's
// table), the key is taken from the text as the ANSI interfaces deliver it.
#ifndef VEXLOR_LANG_KEY_TEXT_H
#define VEXLOR_LANG_KEY_TEXT_H

#include <windows.h>

#include "lang/resource_texts.h"

struct ResourceBytes;

// The code page of the program's own texts, in which keys are computed.
const UINT kKeyCodePage = 936;

// The key text of a stored text: the text in the key code page, or ansiText (the text as the
// ANSI interfaces deliver it) when the code page is missing, the text has a character that the
// code page lacks, or it does not fit. stored may be null: there is no stored text.
void MakeKeyText(const ResourceText* stored, const char* ansiText, char* keyText, int size,
                 UINT codePage = kKeyCodePage);

// The key text of message id of module; ansiText is the message as LoadStringA gives it.
void MakeMessageKeyText(HINSTANCE module, int id, const char* ansiText, char* keyText, int size,
                        UINT codePage = kKeyCodePage);

// A dialog's template, matched to the dialog's windows: the template's items are
// the dialog's first children, in order and by their ids. The title and each
// child then take their key texts from the template; a dialog whose template
// cannot be read or does not match takes them from its windows' texts.
struct DialogKeyTexts {
    DialogTemplateReader items;  // at the next child's item
    ResourceText caption;
    bool matched;
    UINT codePage;
};

// Reads the dialog's template, null when there is none, and matches it to the dialog made
// from it.
void OpenDialogKeyTexts(DialogKeyTexts& texts, const ResourceBytes* dialogTemplate, HWND dialog,
                        UINT codePage = kKeyCodePage);
// The same with the template name of module.
void OpenDialogKeyTexts(DialogKeyTexts& texts, HINSTANCE module, const char* name, HWND dialog,
                        UINT codePage = kKeyCodePage);
// The key text of the dialog's title; windowText is the title as the dialog shows it.
void MakeTitleKeyText(const DialogKeyTexts& texts, const char* windowText, char* keyText, int size);
// The key text of the next child, taken in the order of GetWindow from GW_CHILD on; windowText
// is the child's text as it shows it. Call it for every child, even one without a text.
void MakeNextChildKeyText(DialogKeyTexts& texts, const char* windowText, char* keyText, int size);

#endif
