// English texts fit their controls: the dialogs of the English language
// library, and the program's own dialogs with the English language file's
// texts, measured with each control's own font.
#include "lang_test_support.h"

#include "lang/language_resources.h"
#include "support/text.h"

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
        if (text[0] == '\0' || className == "RICHEDIT" || className == "RichEdit20A") {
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

void ExpectEnglishFits(HINSTANCE module, const LanguageResources* language) {
    for (const char* name : kDialogs) {
        SCOPED_TRACE(name);
        HWND dialog = CreateDialogParamA(module, name, nullptr, SilentDialogProc, 0);
        ASSERT_NE(nullptr, dialog);
        for (HWND child = GetWindow(dialog, GW_CHILD); language != nullptr && child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char text[kPathSize] = "";
            GetWindowTextA(child, text, sizeof(text));
            if (text[0] != '\0') {
                language->Translate(text, text, sizeof(text), name, TranslationKind::DialogText);
                SetWindowTextA(child, text);
            }
        }
        for (const std::string& misfit : TextsThatDoNotFit(dialog)) {
            ADD_FAILURE() << "does not fit: " << misfit;
        }
        DestroyWindow(dialog);
    }
}

class EnglishLayoutTest : public langtest::LanguageTest {
  protected:
    void SetUp() override {
        LanguageTest::SetUp();
        richEdit_ = LoadLibraryA("riched32.dll");
    }
    void TearDown() override {
        FreeLibrary(richEdit_);
        LanguageTest::TearDown();
    }
    HMODULE richEdit_ = nullptr;
};

TEST_F(EnglishLayoutTest, LibraryDialogs) {
    std::string path = langtest::LibraryFolder("english") + "\\vxalng.dll";
    HMODULE library = LoadLibraryA(path.c_str());
    ASSERT_NE(nullptr, library) << path;
    ExpectEnglishFits(library, nullptr);
    FreeLibrary(library);
}

TEST_F(EnglishLayoutTest, ProgramDialogsWithTheLanguageFile) {
    LanguageResources english;
    std::string path = langtest::LibraryFolder("english") + "\\uninstall.lng";
    english.Load(path.c_str());
    ASSERT_TRUE(english.IsLoaded()) << path;
    ExpectEnglishFits(GetModuleHandleA(nullptr), &english);
}

}  // namespace
