// Adding a deletion at the next restart to the text of "wininit.ini" on the 9x
// family. The section "Rename" may hold many "NUL" lines, one per deletion, which
// the profile functions cannot write; so the text is edited here. Plain text
// processing, without Windows.
#ifndef VEXLOR_UNINSTALL_WININIT_TEXT_H
#define VEXLOR_UNINSTALL_WININIT_TEXT_H

// The largest "wininit.ini" the program edits; the restart processing of the 9x
// family does not read more either.
const int kWininitSize = 64 * 1024;

// Adds the line "NUL=<name>" to the section "Rename" of text (a NUL-terminated
// file of at most size-1 bytes), right under the section's header; adds the
// section at the end when there is none. Every line already there stays.
// False, with text unchanged, when the result does not fit.
bool AddRenameLine(char* text, int size, const char* name);

// True when the section "Rename" of text holds the line "NUL=<name>" (the key
// in any letter case, the name as AddRenameLine writes it).
bool HasRenameLine(const char* text, const char* name);

#endif
