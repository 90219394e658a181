// Numbered messages MSG_FIRST to MSG_LAST in the user's language.
#ifndef VEXLOR_LANG_MESSAGES_H
#define VEXLOR_LANG_MESSAGES_H

#include "resources/resource_ids.h"

// The text of a message in one of eight rotating 512-byte buffers: a caller may
// hold up to eight results at once and copies one it keeps longer.
const char* GetMessageText(int id);

// A message box of the program: no owner, the caption message 5104, brought to
// the foreground; style adds the buttons and the icon. The button chosen.
int ShowMessage(const char* text, unsigned int style);

#endif
