/*
 * Translates a dialog's title and child texts by the language resources and, when the dialog's
 * size entry asks for it, rescales the dialog and every child by a horizontal and a vertical
 * percentage. LocalizeDialog reads the entry, measures the frame before any resize, resizes the
 * dialog, opens the template's key texts, translates the title, then walks the children in
 * GetWindow order, translating and moving each. Each child takes the next template item as its
 * key, so every child must pass through TranslateWindowText once, in that order. Scaling is
 * computed in 64 bits and clamped to int.
 */
#include "lang/dialog_localizer.h"

#include "lang/key_text.h"
#include "lang/language_library.h"
#include "lang/language_resources.h"
#include "support/text.h"
#include "support/strings.h"

#include <limits.h>
#include <string.h>

namespace {

// 100 percent leaves a size as it is; it is also the divisor of every scaled value.
const int kUnscaled = 100;
const char kComboBoxClass[] = "COMBOBOX";

// Saturates rather than wraps, so an extreme percentage gives a huge window, never a negative
// size.
int ClampToInt(long long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// The product is formed before the division, which truncates toward zero; it is
// kept in 64 bits so that a huge percentage from a language file cannot overflow.
long long ScaleWide(int value, int percent) {
    // Scale(75, 120) gives 9000 / 100 = 90; Scale(-7, 150) gives -1050 / 100 = -10, not -11.
    return static_cast<long long>(value) * percent / kUnscaled;
}

int Scale(int value, int percent) {
    return ClampToInt(ScaleWide(value, percent));
}

bool IsDropDownComboBox(HWND child) {
    char className[kPathSize];
    // A class name that cannot be read counts as no combo box.
    if (GetClassNameA(child, className, sizeof(className)) == 0) {
        return false;
    }
    if (CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, className, -1,
                       kComboBoxClass, -1) != CSTR_EQUAL) {
        return false;
    }
    // The low two style bits hold the combo box's type; every type but the simple one has a list
    // that drops down.
    const LONG_PTR kComboTypeMask = 3;
    return (GetWindowLongPtrA(child, GWL_STYLE) & kComboTypeMask) != CBS_SIMPLE;
}

// A window's rectangle in the dialog's client coordinates, as SetWindowPos takes them. They
// run from the dialog's leading edge, the right one when it is mirrored (right to left),
// where screen coordinates would measure from the wrong side; left to right they only
// shift every rectangle alike.
void GetRectInDialog(HWND window, HWND dialog, RECT& rect) {
    GetWindowRect(window, &rect);
    // Both corners are mapped as two points.
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
}

void ScaleChild(HWND dialog, HWND child, const DialogFrame& frame, int captionHeight,
                int horizontal, int vertical) {
    RECT rect;
    GetRectInDialog(child, dialog, rect);
    ScaledRect place = ScaleChildRect(frame, captionHeight, rect, horizontal, vertical);
    if (IsDropDownComboBox(child)) {
        RECT dropped = {};
        SendMessageA(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        // A drop-down combo box's window covers only its edit field, so its dropped list's height,
        // scaled alike, is added to the height it is given.
        place.height += ScaleListHeight(dropped, vertical);
    }
    SetWindowPos(child, nullptr, place.x, place.y, place.width, place.height,
                 SWP_NOZORDER | SWP_NOOWNERZORDER);
}

// A title is translated even when empty; a child without a text is left alone.
void TranslateWindowText(const LanguageResources& language, HWND window, const char* dialogName,
                         DialogKeyTexts& keys, bool isTitle) {
    char text[kPathSize];
    GetWindowTextA(window, text, sizeof(text));
    char keyText[kPathSize];
    if (isTitle) {
        MakeTitleKeyText(keys, text, keyText, sizeof(keyText));
    } else {
        MakeNextChildKeyText(keys, text, keyText, sizeof(keyText));
        // The item was still taken from the template before this return, which keeps the following
        // children on their own items.
        if (keyText[0] == '\0') {
            return;
        }
    }
    // The window's own text is the fallback and also receives the translation.
    language.Translate(keyText, text, text, sizeof(text), dialogName, TranslationKind::DialogText);
    SetWindowTextA(window, text);
}

}  // namespace

DialogFrame MeasureDialogFrame(const RECT& window, const RECT& client) {
    DialogFrame frame;
    frame.window = window;
    // With a window from 10 to 310 and a client right edge of 294, frameX is 301 - 294 = 7.
    frame.frameX = (window.right - window.left + 1) - client.right;
    frame.frameY = (window.bottom - window.top + 1) - client.bottom;
    return frame;
}

SIZE ScaleDialogSize(const DialogFrame& frame, const RECT& client, int horizontal, int vertical) {
    SIZE size;
    // A client width of 294 at 120 percent becomes 352; with frameX 7 the window is 359 wide.
    size.cx = ClampToInt(ScaleWide(client.right, horizontal) + frame.frameX);
    size.cy = ClampToInt(ScaleWide(client.bottom, vertical) + frame.frameY);
    return size;
}

ScaledRect ScaleChildRect(const DialogFrame& frame, int captionHeight, const RECT& child,
                          int horizontal, int vertical) {
    ScaledRect place;
    // With window.left 10 and frameX 7, half the frame (3) is taken off: a child at 20 lands at 7,
    // at 150 percent at 10.
    place.x = Scale(child.left - frame.window.left - frame.frameX / 2, horizontal);
    place.y = Scale(child.top - frame.window.top - captionHeight, vertical);
    // The +1 matches the frame's measure, so a child and the dialog are scaled by the same rule.
    place.width = Scale(child.right - child.left + 1, horizontal);
    place.height = Scale(child.bottom - child.top + 1, vertical);
    return place;
}

int ScaleListHeight(const RECT& droppedRect, int vertical) {
    return Scale(droppedRect.bottom - droppedRect.top + 1, vertical);
}

bool GetDialogScale(const LanguageResources& language, const char* dialogName, int& horizontal,
                    int& vertical) {
    char entry[kScaleEntrySize];
    entry[0] = '\0';
    // The lookup under the dialog's name, with an empty key and an empty fallback, gives the size
    // entry; without one the entry stays empty.
    language.Translate(entry, entry, sizeof(entry), dialogName, TranslationKind::DialogText);
    const char* star = FindByte(entry, '*');
    if (star != nullptr) {
        // "120*90" gives 120 and 90; the number before the star is read from the entry's start.
        horizontal = ReadNumber(entry);
        vertical = ReadNumber(star + 1);
    } else {
        // No star, or no entry at all, leaves the dialog unscaled.
        horizontal = kUnscaled;
        vertical = kUnscaled;
    }
    return horizontal != kUnscaled || vertical != kUnscaled;
}

bool GetDialogScale(const char* dialogName, int& horizontal, int& vertical) {
    return GetDialogScale(Language, dialogName, horizontal, vertical);
}

void LocalizeDialog(const LanguageResources& language, HWND dialog, const char* dialogName,
                    bool isPage, const ResourceBytes* dialogTemplate) {
    int horizontal = kUnscaled;
    int vertical = kUnscaled;
    bool scaling = GetDialogScale(language, dialogName, horizontal, vertical);

    RECT window;
    RECT client;
    // The dialog's own rectangle is taken in its client coordinates as well, the same ones its
    // children's rectangles use.
    GetRectInDialog(dialog, dialog, window);
    GetClientRect(dialog, &client);
    // Measured before the dialog is resized: the children's places are taken relative to this
    // frame.
    DialogFrame frame = MeasureDialogFrame(window, client);
    if (scaling && !isPage) {
        SIZE size = ScaleDialogSize(frame, client, horizontal, vertical);
        SetWindowPos(dialog, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    // The keys come from the template the dialog was made from: a dialog that the
    // language library lacks comes from the program.
    DialogKeyTexts keys;
    if (dialogTemplate != nullptr) {
        OpenDialogKeyTexts(keys, dialogTemplate, dialog);
    } else {
        // The module the dialog was made from, or the program's resources when the window reports
        // none.
        HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
        OpenDialogKeyTexts(keys, module != nullptr ? module : ResourceModule, dialogName, dialog);
    }
    if (!isPage) {
        // The title takes no template item, so it may come before the children without shifting
        // their keys.
        TranslateWindowText(language, dialog, dialogName, keys, true);
    }

    // The frame's vertical extent less one border: the caption and the top border above the client
    // area.
    int captionHeight = frame.frameY - GetSystemMetrics(SM_CYDLGFRAME);
    HWND first = GetWindow(dialog, GW_CHILD);
    HWND child = first;
    // At most kMaxLocalizedChildren children; the walk also stops where GetWindow would come round
    // to the first child again.
    for (int count = 0; child != nullptr && count < kMaxLocalizedChildren; ++count) {
        TranslateWindowText(language, child, dialogName, keys, false);
        if (scaling) {
            ScaleChild(dialog, child, frame, captionHeight, horizontal, vertical);
        }
        child = GetWindow(child, GW_HWNDNEXT);
        if (child == first) {
            break;
        }
    }
}

void LocalizeDialog(HWND dialog, const char* dialogName, bool isPage,
                    const ResourceBytes* dialogTemplate) {
    LocalizeDialog(Language, dialog, dialogName, isPage, dialogTemplate);
}
