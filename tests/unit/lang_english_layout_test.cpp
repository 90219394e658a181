// The dialogs of the English edition, from the language library and from the
// program's own templates translated by the language file: their texts fit their
// controls, measured with each control's own font, and every access key of the
// Chinese dialogs has an English one, unique within its dialog.
#include "lang_test_support.h"

#include "lang/dialog_localizer.h"
#include "lang/language_resources.h"
#include "support/text.h"

#include <ctype.h>
#include <richedit.h>

#include <string>
#include <vector>

namespace {

const char* const kDialogs[] = {"SETUPDLG", "DONEDLG", "CONTEXTITEMS"};
// Room a check box or push button needs beside its text.
const int kButtonMargin = 6;

INT_PTR CALLBACK SilentDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

bool IsRichEdit(HWND window) {
    std::string className = ClassOf(window);
    return className == "RICHEDIT" || className == "RichEdit20A";
}

// The text's size when laid out in the control's width, with its own font.
SIZE TextSize(HWND control, const std::string& text, int width, bool wrap) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT rect = {0, 0, width, 0};
    DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Every child text that does not fit, described for the failure message.
std::vector<std::string> TextsThatDoNotFit(HWND dialog) {
    std::vector<std::string> misfits;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char text[kPathSize] = "";
        GetWindowTextA(child, text, sizeof(text));
        std::string className = ClassOf(child);
        if (text[0] == '\0' || IsRichEdit(child)) {
            continue;  // empty, or scrolls
        }
        RECT client;
        GetClientRect(child, &client);
        LONG type = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
        bool isStatic = className == "Static";
        bool isGroup = !isStatic && type == BS_GROUPBOX;
        int width = client.right;
        if (!isStatic && !isGroup) {
            width -= kButtonMargin;
            if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) {
                width -= GetSystemMetrics(SM_CXMENUCHECK);
            }
        }
        SIZE size = TextSize(child, text, width, isStatic);
        if (size.cx > width || (isStatic && size.cy > client.bottom)) {
            misfits.push_back("\"" + std::string(text) + "\": " + std::to_string(size.cx) + "x" +
                              std::to_string(size.cy) + " in " + std::to_string(width) + "x" +
                              std::to_string(client.bottom));
        }
    }
    return misfits;
}

// A dialog from a module's template, translated by the language file when one is given,
// as the program's dialog hook does it.
HWND CreateTranslatedDialog(HINSTANCE module, const LanguageResources* language, const char* name) {
    HWND dialog = CreateDialogParamA(module, name, nullptr, SilentDialogProc, 0);
    if (dialog != nullptr && language != nullptr) {
        LocalizeDialog(*language, dialog, name, false);
    }
    return dialog;
}

// The access key of a control text: the character after a single "&" ("&&" shows an
// ampersand), in upper case; 0 when there is none.
char AccessKey(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return static_cast<char>(toupper(static_cast<unsigned char>(text[i + 1])));
            }
            ++i;
        }
    }
    return 0;
}

// The texts of the dialog's children, in template order; the rich edit control's text
// is no label and has no access key.
std::vector<std::string> LabelTexts(HWND dialog) {
    std::vector<std::string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char text[kPathSize] = "";
        if (!IsRichEdit(child)) {
            GetWindowTextA(child, text, sizeof(text));
        }
        texts.push_back(text);
    }
    return texts;
}

class EnglishDialogsTest : public langtest::LanguageTest {
  protected:
    void SetUp() override {
        LanguageTest::SetUp();
        richEdit_ = LoadLibraryA("riched32.dll");
        std::string library = langtest::LibraryFolder("english") + "\\vxalng.dll";
        library_ = LoadLibraryA(library.c_str());
        ASSERT_NE(nullptr, library_) << library;
        std::string file = langtest::LibraryFolder("english") + "\\uninstall.lng";
        english_.Load(file.c_str());
        ASSERT_TRUE(english_.IsLoaded()) << file;
    }
    void TearDown() override {
        FreeLibrary(library_);
        FreeLibrary(richEdit_);
        LanguageTest::TearDown();
    }

    struct Source {
        const char* name;
        HINSTANCE module;
        const LanguageResources* language;
    };
    // The library's own dialogs, and the program's translated by the language file.
    std::vector<Source> EnglishSources() const {
        return {{"language library", library_, nullptr},
                {"language file", GetModuleHandleA(nullptr), &english_}};
    }

    HMODULE richEdit_ = nullptr;
    HMODULE library_ = nullptr;
    LanguageResources english_;
};

TEST_F(EnglishDialogsTest, TextsFitTheirControls) {
    for (const Source& source : EnglishSources()) {
        for (const char* name : kDialogs) {
            SCOPED_TRACE(std::string(source.name) + " " + name);
            HWND dialog = CreateTranslatedDialog(source.module, source.language, name);
            ASSERT_NE(nullptr, dialog);
            for (const std::string& misfit : TextsThatDoNotFit(dialog)) {
                ADD_FAILURE() << "does not fit: " << misfit;
            }
            DestroyWindow(dialog);
        }
    }
}

TEST_F(EnglishDialogsTest, AccessKeysAreKeptAndUniqueInEachDialog) {
    for (const char* name : kDialogs) {
        HWND chineseDialog = CreateTranslatedDialog(GetModuleHandleA(nullptr), nullptr, name);
        ASSERT_NE(nullptr, chineseDialog) << name;
        std::vector<std::string> chinese = LabelTexts(chineseDialog);
        DestroyWindow(chineseDialog);
        for (const Source& source : EnglishSources()) {
            SCOPED_TRACE(std::string(source.name) + " " + name);
            HWND dialog = CreateTranslatedDialog(source.module, source.language, name);
            ASSERT_NE(nullptr, dialog);
            std::vector<std::string> english = LabelTexts(dialog);
            DestroyWindow(dialog);
            ASSERT_EQ(chinese.size(), english.size());
            std::string keys;
            for (size_t i = 0; i < english.size(); ++i) {
                char key = AccessKey(english[i]);
                if (AccessKey(chinese[i]) != 0) {
                    EXPECT_NE(0, key) << "no access key: \"" << english[i] << "\"";
                }
                if (key != 0) {
                    EXPECT_EQ(std::string::npos, keys.find(key))
                        << "access key " << key << " again in \"" << english[i] << "\"";
                    keys += key;
                }
            }
        }
    }
}

}  // namespace
