// Every text of the program that a language file translates, with the key the
// program computes for it: messages from its own string table, dialog texts from
// its dialogs created from its own module, each keyed by the program's own rule
// (lang/key_text.h), so that the keys are the same under every code page.
#ifndef VEXLOR_TOOLS_LANG_TEMPLATE_PROGRAM_TEXTS_H
#define VEXLOR_TOOLS_LANG_TEMPLATE_PROGRAM_TEXTS_H

#include <windows.h>

#include <string>
#include <vector>

#include "tools/lang_template/language_file_check.h"

const char* const kDialogNames[] = {"SETUPDLG", "DONEDLG", "CONTEXTITEMS", "PROGRESSDLG"};

// True when the texts can be read here: with code page 936 installed, in which
// the keys are computed, riched32.dll loaded and the Common Controls' classes
// registered. Otherwise says why on the standard error stream.
bool PrepareToReadProgramTexts();

// The messages, the direction entry, then for each dialog its size entry, its
// title and its control texts; a text that a dialog shows twice is listed once.
// The setup dialog's explanation is a rich edit control: call the above first.
std::vector<ProgramText> ReadProgramTexts(HINSTANCE instance);

// A dialog's title or a child's text, keyed as the program keys it.
struct DialogText {
    HWND window;  // the dialog itself for its title
    int id;
    std::string original;  // the key text
    std::string shown;
};

// The title and then every child with a text of a dialog created from instance's template
// name, before anything translated it.
std::vector<DialogText> ReadDialogTexts(HINSTANCE instance, const char* name, HWND dialog);

// For creating a dialog that nothing drives.
INT_PTR CALLBACK SilentDialogProc(HWND, UINT, WPARAM, LPARAM);

#endif
