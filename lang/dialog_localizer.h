// Translation of a dialog's texts by the language file, and its size entry: a
// horizontal and a vertical percentage applied to the dialog and every child.
#ifndef VEXLOR_LANG_DIALOG_LOCALIZER_H
#define VEXLOR_LANG_DIALOG_LOCALIZER_H

#include <windows.h>

class LanguageResources;
struct ResourceBytes;

// A child is scaled within this many direct children of a dialog; the rest are left alone.
const int kMaxLocalizedChildren = 512;
// The buffer the size entry is read into.
const int kScaleEntrySize = 512;

// The frame of a dialog as measured before scaling: its window rectangle and the
// distance from the window's top-left corner to the client area's, as the
// dialog's size entry is applied to it. The window rectangle and the children's
// rectangles are given in the same coordinates: the dialog's client coordinates,
// so that a mirrored dialog is scaled as the mirror image of an unmirrored one.
struct DialogFrame {
    RECT window;
    int frameX;  // window width + 1 less the client width
    int frameY;  // window height + 1 less the client height
};

struct ScaledRect {
    int x;
    int y;
    int width;
    int height;
};

DialogFrame MeasureDialogFrame(const RECT& window, const RECT& client);
// The dialog's new outer size: its client area scaled, its frame kept.
SIZE ScaleDialogSize(const DialogFrame& frame, const RECT& client, int horizontal, int vertical);
// A child's new place in client coordinates; captionHeight is the frame's vertical
// extent less the dialog frame's border (SM_CYDLGFRAME).
ScaledRect ScaleChildRect(const DialogFrame& frame, int captionHeight, const RECT& child,
                          int horizontal, int vertical);
// The scaled height a drop-down combo box adds for its list.
int ScaleListHeight(const RECT& droppedRect, int vertical);

// The percentages of the dialog's size entry "horizontal*vertical"; true when one differs
// from 100. An entry without "*" counts as none.
bool GetDialogScale(const LanguageResources& language, const char* dialogName, int& horizontal,
                    int& vertical);
bool GetDialogScale(const char* dialogName, int& horizontal, int& vertical);

// Translates the dialog's title and child texts with dialogName as context and applies the
// size entry. The keys come from the template that the dialog was made from (see
// lang/key_text.h): dialogTemplate for one made from a template in memory, else the template
// of that name in the module that the dialog was made from. A page of a property sheet
// (isPage) keeps its own size and title.
void LocalizeDialog(const LanguageResources& language, HWND dialog, const char* dialogName,
                    bool isPage, const ResourceBytes* dialogTemplate = nullptr);
void LocalizeDialog(HWND dialog, const char* dialogName, bool isPage,
                    const ResourceBytes* dialogTemplate = nullptr);

#endif
