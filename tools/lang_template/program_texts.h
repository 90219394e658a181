// Every text of the program that a language file translates, with the key the
// program computes for it: messages as loaded from its own string table, dialog
// texts as its dialogs show them when created from its own module and read
// through the ANSI window interface. The keys depend on the ANSI code page.
#ifndef VEXLOR_TOOLS_LANG_TEMPLATE_PROGRAM_TEXTS_H
#define VEXLOR_TOOLS_LANG_TEMPLATE_PROGRAM_TEXTS_H

#include <windows.h>

#include <vector>

#include "tools/lang_template/language_file_check.h"

// The code page the program's keys are made in.
const UINT kProgramCodePage = 936;
const char* const kDialogNames[] = {"SETUPDLG", "DONEDLG", "CONTEXTITEMS"};

// True when the texts can be read here: under the program's code page, with
// riched32.dll loaded. Otherwise says why on the standard error stream.
bool PrepareToReadProgramTexts();

// The messages, the direction entry, then for each dialog its size entry, its
// title and its control texts; a text that a dialog shows twice is listed once.
// The setup dialog's explanation is a rich edit control: call the above first.
std::vector<ProgramText> ReadProgramTexts(HINSTANCE instance);

// For creating a dialog that nothing drives.
INT_PTR CALLBACK SilentDialogProc(HWND, UINT, WPARAM, LPARAM);

#endif
