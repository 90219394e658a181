// The context menu items dialog "CONTEXTITEMS": which commands the shell extension
// shows, stored under the settings subkey "Setup\MenuItems" on confirmation.
#ifndef VEXLOR_SETUP_CONTEXT_ITEMS_DIALOG_H
#define VEXLOR_SETUP_CONTEXT_ITEMS_DIALOG_H

#include <windows.h>

const int kMenuItemCount = 11;
extern const char kMenuItemsKey[];
// Three parallel tables, one row per command: its check box, its value name and the
// value shown while none is stored.
extern const int kMenuItemBoxes[kMenuItemCount];
extern const char* const kMenuItemNames[kMenuItemCount];
extern const unsigned char kMenuItemDefaults[kMenuItemCount];

// Ends with 1 when confirmed (all eleven values written), 0 when cancelled (nothing written).
INT_PTR CALLBACK ContextItemsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
