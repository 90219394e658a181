/*
 * Measures each translated dialog text against the control that shows it. MeasureDialogTexts
 * creates every dialog in kDialogNames from the instance's resources and reads its texts before
 * LocalizeDialog applies the language. It then measures each child control's translated text in
 * that control's font against its client area. A text is skipped when its key has no entry line or
 * when its control scrolls. Each result becomes a TextFit that carries the entry's line, and each
 * dialog is destroyed afterwards.
 */
#include "tools/lang_template/dialog_fit.h"

#include "lang/dialog_localizer.h"
#include "support/text.h"
#include "tools/lang_template/program_texts.h"

namespace {

// Room a check box or push button needs beside its text.
const int kButtonMargin = 6;
const int kClassNameSize = 64;

bool IsClass(HWND window, const char* name) {
    char className[kClassNameSize] = "";
    // GetClassNameA truncates a longer class name to the buffer, and the comparison ignores case.
    GetClassNameA(window, className, sizeof(className));
    return lstrcmpiA(className, name) == 0;
}

// A rich edit control scrolls, so any text fits it.
bool Scrolls(HWND window) {
    return IsClass(window, "RICHEDIT") || IsClass(window, "RichEdit20A");
}

// The text's size when laid out in the given width, with the control's own font.
SIZE TextSize(HWND control, const char* text, int width, bool wrap) {
    // DT_CALCRECT only measures: it sets the rectangle to the text's extent. With DT_WORDBREAK the
    // text wraps at the width and the height grows; with DT_SINGLELINE the width becomes the whole
    // line's width. The control's font replaces the DC's default, and the old object is put back
    // before release.
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT rect = {0, 0, width, 0};
    DrawTextA(dc, text, -1, &rect, DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
    return size;
}

// The width left for the text: a button's or check box's less its box and margin.
int TextWidth(HWND control, bool isStatic) {
    RECT client;
    GetClientRect(control, &client);
    LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    if (isStatic || type == BS_GROUPBOX) {
        return client.right;
    }
    // For a check box with a 100-pixel client and a 13-pixel check mark, the width is 100 - 6 - 13
    // = 81.
    int width = client.right - kButtonMargin;
    if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) {
        width -= GetSystemMetrics(SM_CXMENUCHECK);
    }
    return width;
}

void MeasureControl(const DialogText& control, const char* dialogName,
                    const LanguageFileCheck& check, std::vector<TextFit>& fits) {
    ProgramText text{
        TextRole::DialogText, TranslationKind::DialogText, dialogName, control.original, "",
        control.shown};
    // A LineOf result of 0 is taken to mean the file has no entry for this text.
    int line = check.LineOf(KeyOf(text));
    if (line == 0 || Scrolls(control.window)) {
        return;
    }
    char translated[kPathSize] = "";
    GetWindowTextA(control.window, translated, sizeof(translated));
    bool isStatic = IsClass(control.window, "Static");
    RECT client;
    GetClientRect(control.window, &client);
    int width = TextWidth(control.window, isStatic);
    SIZE size = TextSize(control.window, translated, width, isStatic);
    TextFit fit;
    fit.line = line;
    fit.dialog = dialogName;
    fit.control = control.id;
    fit.neededWidth = size.cx;
    fit.neededHeight = size.cy;
    fit.roomWidth = width;
    fit.roomHeight = client.bottom;
    // Width is always compared, but height only for statics, whose text wraps. A static with room
    // 120 x 16 and a text that wraps to 120 x 26 does not fit.
    fit.fits = size.cx <= width && (!isStatic || size.cy <= client.bottom);
    fits.push_back(fit);
}

void MeasureDialog(HINSTANCE instance, const LanguageResources& language, const char* name,
                   const LanguageFileCheck& check, std::vector<TextFit>& fits) {
    // The dialog is created modeless and without a parent. If creation fails, that dialog adds no
    // measurements.
    HWND dialog = CreateDialogParamA(instance, name, nullptr, SilentDialogProc, 0);
    if (dialog == nullptr) {
        return;
    }
    // The texts are read before localising, so each one keeps its original for the key. The
    // dialog's own window, its caption, is not measured.
    std::vector<DialogText> texts = ReadDialogTexts(instance, name, dialog);
    LocalizeDialog(language, dialog, name, false);
    for (const DialogText& text : texts) {
        if (text.window != dialog) {
            MeasureControl(text, name, check, fits);
        }
    }
    DestroyWindow(dialog);
}

}  // namespace

// This is the screen's vertical pixels per inch, for example 96 at 100 percent.
int CurrentScale() {
    HDC screen = GetDC(nullptr);
    int scale = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return scale;
}

std::vector<TextFit> MeasureDialogTexts(HINSTANCE instance, const LanguageResources& language,
                                        const LanguageFileCheck& check) {
    std::vector<TextFit> fits;
    for (const char* name : kDialogNames) {
        MeasureDialog(instance, language, name, check, fits);
    }
    return fits;
}
