#include "lang/dialog_localizer.h"

#include "harness/harness.h"
#include "lang/language_library.h"
#include "lang/language_resources.h"
#include "resources/resource_ids.h"
#include "setup/dialog_hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The key of a dialog text in a language file: CRC-32 of "$", the dialog name and the text.
std::string DialogKey(const std::string& dialogName, const std::string& text) {
    std::string bytes = "$" + dialogName + text;
    unsigned int crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
        }
    }
    char key[16];
    snprintf(key, sizeof(key), "%08x", ~crc);
    return key;
}

struct Entry {
    std::string dialogName;
    std::string text;  // "" for the dialog's size entry
    std::string translation;
};

// The direction entry that lays the dialogs out right to left.
const char kRightToLeftLine[] = "50a17ae8=\"RTL\"\r\n";

// A language file written for one test and loaded into a language object of its own;
// extraLines are added as they stand.
class LanguageFile {
  public:
    explicit LanguageFile(const std::vector<Entry>& entries, const std::string& extraLines = "") {
        char folder[MAX_PATH];
        GetTempPathA(sizeof(folder), folder);
        path_ = std::string(folder) + "ui_localizer_test.lng";
        std::string bytes = "Test translations\r\n***messages***\r\n" + extraLines;
        for (const Entry& entry : entries) {
            bytes += DialogKey(entry.dialogName, entry.text) + "=\"" + entry.translation + "\"\r\n";
        }
        harness::WriteFileBytes(path_, bytes);
        language.Load(path_.c_str());
    }
    ~LanguageFile() { DeleteFileA(path_.c_str()); }

    LanguageResources language;

  private:
    std::string path_;
};

RECT Rect(int left, int top, int right, int bottom) {
    RECT rect = {left, top, right, bottom};
    return rect;
}

struct GeometryCase {
    const char* name;
    int horizontal;
    int vertical;
    RECT child;
    SIZE dialog;
    ScaledRect place;
};

// Window 0,0,300,200 with a client area of 294 x 175 and a dialog frame border of 3.
TEST(DialogLocalizerTest, ScalesDialogAndChildren) {
    const GeometryCase cases[] = {
        {"115*100 worked example", 115, 100, Rect(13, 40, 63, 54), {345, 201}, {11, 17, 58, 15}},
        {"100*100 keeps everything", 100, 100, Rect(13, 40, 63, 54), {301, 201}, {10, 17, 51, 15}},
        {"x*100 shrinks to the frame", 0, 100, Rect(13, 40, 63, 54), {7, 201}, {0, 17, 0, 15}},
        {"truncates toward zero", 115, 150, Rect(-1, 10, 9, 20), {345, 288}, {-4, -19, 12, 16}},
        {"200*50", 200, 50, Rect(13, 40, 63, 54), {595, 113}, {20, 8, 102, 7}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        RECT client = Rect(0, 0, 294, 175);
        DialogFrame frame = MeasureDialogFrame(Rect(0, 0, 300, 200), client);
        EXPECT_EQ(7, frame.frameX);
        EXPECT_EQ(26, frame.frameY);
        SIZE size = ScaleDialogSize(frame, client, c.horizontal, c.vertical);
        EXPECT_EQ(c.dialog.cx, size.cx);
        EXPECT_EQ(c.dialog.cy, size.cy);
        ScaledRect place =
            ScaleChildRect(frame, frame.frameY - 3, c.child, c.horizontal, c.vertical);
        EXPECT_EQ(c.place.x, place.x);
        EXPECT_EQ(c.place.y, place.y);
        EXPECT_EQ(c.place.width, place.width);
        EXPECT_EQ(c.place.height, place.height);
    }
}

// Products beyond 32 bits: 294 x 10,000,000 and 175 x 50,000,000 still give exact
// sizes; sizes beyond 32 bits stop at the largest and the smallest int.
TEST(DialogLocalizerTest, HugePercentagesDoNotOverflow) {
    struct Case {
        int horizontal;
        int vertical;
        SIZE dialog;
    };
    const Case cases[] = {
        {10000000, 50000000, {29400007, 87500026}},
        {2000000000, -2000000000, {2147483647, -2147483647 - 1}},
    };
    RECT client = Rect(0, 0, 294, 175);
    DialogFrame frame = MeasureDialogFrame(Rect(0, 0, 300, 200), client);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        SIZE size = ScaleDialogSize(frame, client, c.horizontal, c.vertical);
        EXPECT_EQ(c.dialog.cx, size.cx);
        EXPECT_EQ(c.dialog.cy, size.cy);
    }
    EXPECT_EQ(50500000, ScaleListHeight(Rect(0, 20, 10, 120), 50000000));
}

TEST(DialogLocalizerTest, ListHeightOfADropDownComboBox) {
    EXPECT_EQ(101, ScaleListHeight(Rect(0, 20, 10, 120), 100));
    EXPECT_EQ(50, ScaleListHeight(Rect(0, 20, 10, 120), 50));
}

struct ScaleCase {
    const char* entry;  // nullptr: no size entry
    bool scaled;
    int horizontal;
    int vertical;
};

TEST(DialogLocalizerTest, ReadsTheSizeEntry) {
    const ScaleCase cases[] = {
        {nullptr, false, 100, 100}, {"115*100", true, 115, 100}, {"100*100", false, 100, 100},
        {"120", false, 100, 100},   {"x*100", true, 0, 100},     {" -5*+7", true, -5, 7},
        {"*", true, 0, 0},          {"90*80*70", true, 90, 80},  {"100*100px", false, 100, 100},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "no entry");
        std::vector<Entry> entries;
        if (c.entry != nullptr) {
            entries.push_back({"SETUPDLG", "", c.entry});
        }
        entries.push_back({"DONEDLG", "", "50*50"});
        LanguageFile file(entries);
        ASSERT_TRUE(file.language.IsLoaded());
        int horizontal = 1;
        int vertical = 1;
        EXPECT_EQ(c.scaled, GetDialogScale(file.language, "SETUPDLG", horizontal, vertical));
        EXPECT_EQ(c.horizontal, horizontal);
        EXPECT_EQ(c.vertical, vertical);
    }
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// Registers the class of the setup dialog's explanation for as long as it lives.
class RichEditLibrary {
  public:
    RichEditLibrary() : module_(LoadLibraryA("riched32.dll")) {}
    ~RichEditLibrary() { FreeLibrary(module_); }

  private:
    HMODULE module_;
};

// A dialog made from the program's own template, destroyed at the end of the test.
class TemplateDialog : private RichEditLibrary {
  public:
    explicit TemplateDialog(const char* name, DLGPROC procedure = QuietDialogProc)
        : window(CreateDialogParamA(GetModuleHandleA(nullptr), name, nullptr, procedure, 0)) {}
    ~TemplateDialog() { DestroyWindow(window); }

    std::vector<HWND> Children() const {
        std::vector<HWND> children;
        for (HWND child = GetWindow(window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            children.push_back(child);
        }
        return children;
    }
    RECT ClientRectOf(HWND child) const {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    HWND window;
};

std::string WindowText(HWND window) {
    char text[1024];
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

TEST(DialogLocalizerTest, TranslatesTitleAndTextsButNotEmptyTexts) {
    TemplateDialog dialog("CONTEXTITEMS");
    ASSERT_NE(nullptr, dialog.window);
    LanguageFile file({
        {"CONTEXTITEMS", harness::Gbk("关联菜单项目"), "Context menu items"},
        {"CONTEXTITEMS", harness::Gbk("取消"), "Cancel"},
        {"SETUPDLG", harness::Gbk("确定"), "wrong dialog"},
        // The size entry's key is the empty text: an empty child text must not take it.
        {"CONTEXTITEMS", "", "100*100"},
    });
    HWND emptyStatic = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, dialog.window, nullptr,
                                     nullptr, nullptr);
    LocalizeDialog(file.language, dialog.window, "CONTEXTITEMS", false);
    EXPECT_EQ("Context menu items", WindowText(dialog.window));
    EXPECT_EQ("Cancel", WindowText(GetDlgItem(dialog.window, IDCANCEL)));
    EXPECT_EQ(harness::Gbk("确定"), WindowText(GetDlgItem(dialog.window, IDOK)));
    EXPECT_EQ("", WindowText(emptyStatic));
}

// Keys written out as a translator's file has them, for texts of the program's own templates.
TEST(DialogLocalizerTest, FindsTheKeysOfTheFileFormat) {
    LanguageFile file({},
                      "9b889d24=\"115*100\"\r\n"    // size entry of SETUPDLG
                      "e08794f9=\"Cancel\"\r\n"     // "取消" in CONTEXTITEMS
                      "31e0ff52=\"&Finish\"\r\n");  // "完成" in DONEDLG
    int horizontal = 0;
    int vertical = 0;
    EXPECT_TRUE(GetDialogScale(file.language, "SETUPDLG", horizontal, vertical));
    EXPECT_EQ(115, horizontal);
    EXPECT_EQ(100, vertical);
    TemplateDialog items("CONTEXTITEMS");
    TemplateDialog done("DONEDLG");
    ASSERT_NE(nullptr, items.window);
    ASSERT_NE(nullptr, done.window);
    LocalizeDialog(file.language, items.window, "CONTEXTITEMS", false);
    LocalizeDialog(file.language, done.window, "DONEDLG", false);
    EXPECT_EQ("Cancel", WindowText(GetDlgItem(items.window, IDCANCEL)));
    EXPECT_EQ("&Finish", WindowText(GetDlgItem(done.window, IDOK)));
}

// A dialog whose template cannot be found, or whose children are not that template's
// items, is keyed by the texts its windows show.
TEST(DialogLocalizerTest, DialogWithoutItsTemplateIsKeyedByItsWindowTexts) {
    const struct {
        const char* name;
        const char* templateName;
    } cases[] = {
        {"another dialog's template", "CONTEXTITEMS"},
        {"no template", "NOSUCHDIALOG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateDialog done("DONEDLG");
        ASSERT_NE(nullptr, done.window);
        LanguageFile file({
            {c.templateName, harness::Gbk("Vexlor 简体中文版安装"), "Vexlor Setup"},
            {c.templateName, harness::Gbk("完成"), "&Finish"},
        });
        LocalizeDialog(file.language, done.window, c.templateName, false);
        EXPECT_EQ("Vexlor Setup", WindowText(done.window));
        EXPECT_EQ("&Finish", WindowText(GetDlgItem(done.window, IDOK)));
    }
}

TEST(DialogLocalizerTest, PageKeepsItsTitleAndSize) {
    TemplateDialog dialog("CONTEXTITEMS");
    LanguageFile file({
        {"CONTEXTITEMS", harness::Gbk("关联菜单项目"), "Context menu items"},
        {"CONTEXTITEMS", harness::Gbk("取消"), "Cancel"},
        {"CONTEXTITEMS", "", "200*200"},
    });
    RECT before;
    GetWindowRect(dialog.window, &before);
    LocalizeDialog(file.language, dialog.window, "CONTEXTITEMS", true);
    RECT after;
    GetWindowRect(dialog.window, &after);
    EXPECT_EQ(harness::Gbk("关联菜单项目"), WindowText(dialog.window));
    EXPECT_EQ("Cancel", WindowText(GetDlgItem(dialog.window, IDCANCEL)));
    EXPECT_EQ(before.right - before.left, after.right - after.left);
    EXPECT_EQ(before.bottom - before.top, after.bottom - after.top);
}

TEST(DialogLocalizerTest, WithoutLanguageFileNothingChanges) {
    TemplateDialog dialog("SETUPDLG");
    LanguageResources empty;
    std::vector<std::string> texts;
    std::vector<RECT> places;
    for (HWND child : dialog.Children()) {
        texts.push_back(WindowText(child));
        places.push_back(dialog.ClientRectOf(child));
    }
    std::string title = WindowText(dialog.window);
    LocalizeDialog(empty, dialog.window, "SETUPDLG", false);
    EXPECT_EQ(title, WindowText(dialog.window));
    std::vector<HWND> children = dialog.Children();
    ASSERT_EQ(texts.size(), children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i], WindowText(children[i]));
        RECT place = dialog.ClientRectOf(children[i]);
        EXPECT_EQ(places[i].left, place.left);
        EXPECT_EQ(places[i].top, place.top);
    }
}

// Children keep their place relative to the client area: doubling the width doubles every
// left edge and the client width; doubling the height doubles the distances between children.
TEST(DialogLocalizerTest, ScalesARealDialogInClientCoordinates) {
    struct Case {
        const char* entry;
        int horizontal;
        int vertical;
    };
    const Case cases[] = {{"200*100", 2, 1}, {"100*200", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TemplateDialog dialog("DONEDLG");
        LanguageFile file({{"DONEDLG", "", c.entry}});
        RECT clientBefore;
        GetClientRect(dialog.window, &clientBefore);
        std::vector<RECT> before;
        for (HWND child : dialog.Children()) {
            before.push_back(dialog.ClientRectOf(child));
        }
        LocalizeDialog(file.language, dialog.window, "DONEDLG", false);
        RECT clientAfter;
        GetClientRect(dialog.window, &clientAfter);
        // Every scaled extent carries one pixel more than it had.
        EXPECT_EQ(clientBefore.right * c.horizontal + 1, clientAfter.right);
        EXPECT_EQ(clientBefore.bottom * c.vertical + 1, clientAfter.bottom);
        std::vector<HWND> children = dialog.Children();
        ASSERT_EQ(before.size(), children.size());
        RECT firstAfter = dialog.ClientRectOf(children[0]);
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            RECT after = dialog.ClientRectOf(children[i]);
            EXPECT_EQ(before[i].left * c.horizontal, after.left);
            EXPECT_EQ((before[i].top - before[0].top) * c.vertical, after.top - firstAfter.top);
            EXPECT_EQ((before[i].right - before[i].left + 1) * c.horizontal,
                      after.right - after.left);
        }
    }
}

// The language that LocalizingDialogProc applies, set around each dialog's creation:
// WM_SETFONT carries no creation parameter.
const LanguageResources* HookLanguage = nullptr;
const char* HookDialogName = nullptr;

// As the program's dialog hook: the layout direction once the font is set, before any
// control exists, then the translation and the size entry.
INT_PTR CALLBACK LocalizingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_SETFONT) {
        SetRtlLayout(*HookLanguage, dialog);
    } else if (message == WM_INITDIALOG) {
        LocalizeDialog(*HookLanguage, dialog, HookDialogName, false);
        return TRUE;
    }
    return FALSE;
}

// A child's place measured from the dialog window's leading edge: its left edge left to
// right, its right edge right to left.
struct Place {
    int lead;
    int top;
    int width;
    int height;
};

bool operator==(const Place& a, const Place& b) {
    return a.lead == b.lead && a.top == b.top && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << "{lead " << place.lead << ", top " << place.top << ", " << place.width << " x "
               << place.height << "}";
}

std::vector<Place> PlacesFromTheLeadingEdge(HWND dialog) {
    bool mirrored = (GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    RECT window;
    GetWindowRect(dialog, &window);
    std::vector<Place> places;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        int lead = mirrored ? window.right - rect.right : rect.left - window.left;
        places.push_back(
            {lead, rect.top - window.top, rect.right - rect.left, rect.bottom - rect.top});
    }
    places.push_back({0, 0, window.right - window.left, window.bottom - window.top});
    return places;
}

std::vector<Place> LocalizedPlaces(const char* dialogName, const LanguageFile& file,
                                   bool mirrored) {
    HookLanguage = &file.language;
    HookDialogName = dialogName;
    TemplateDialog dialog(dialogName, LocalizingDialogProc);
    EXPECT_NE(nullptr, dialog.window);
    if (dialog.window == nullptr) {
        return {};
    }
    bool isMirrored = (GetWindowLongA(dialog.window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    EXPECT_EQ(mirrored, isMirrored);
    return PlacesFromTheLeadingEdge(dialog.window);
}

// Scaled right to left, every control is the mirror image of its place left to right.
TEST(DialogLocalizerTest, RightToLeftWithASizeEntryIsTheMirrorImage) {
    const char* const dialogs[] = {"SETUPDLG", "DONEDLG", "CONTEXTITEMS"};
    const char* const entries[] = {"130*120", "85*90"};
    for (const char* name : dialogs) {
        for (const char* entry : entries) {
            SCOPED_TRACE(std::string(name) + " " + entry);
            std::vector<Place> leftToRight;
            {
                LanguageFile file({{name, "", entry}});
                leftToRight = LocalizedPlaces(name, file, false);
            }
            LanguageFile file({{name, "", entry}}, kRightToLeftLine);
            ASSERT_TRUE(file.language.RightToLeft);
            std::vector<Place> rightToLeft = LocalizedPlaces(name, file, true);
            ASSERT_EQ(leftToRight.size(), rightToLeft.size());
            for (size_t i = 0; i < leftToRight.size(); ++i) {
                EXPECT_EQ(leftToRight[i], rightToLeft[i]) << "child " << i;
            }
        }
    }
}

TEST(DialogLocalizerTest, ADropDownComboBoxKeepsRoomForItsList) {
    TemplateDialog dialog("CONTEXTITEMS");
    HWND dropDown = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 120,
                                  dialog.window, nullptr, nullptr, nullptr);
    HWND simple = CreateWindowA("ComboBox", "", WS_CHILD | CBS_SIMPLE, 0, 0, 100, 120,
                                dialog.window, nullptr, nullptr, nullptr);
    RECT dropDownBefore;
    RECT simpleBefore;
    RECT list;
    GetWindowRect(dropDown, &dropDownBefore);
    GetWindowRect(simple, &simpleBefore);
    SendMessageA(dropDown, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    LanguageFile file({{"CONTEXTITEMS", "", "100*200"}});
    LocalizeDialog(file.language, dialog.window, "CONTEXTITEMS", false);
    RECT simpleAfter;
    GetWindowRect(simple, &simpleAfter);
    EXPECT_EQ((simpleBefore.bottom - simpleBefore.top + 1) * 2,
              simpleAfter.bottom - simpleAfter.top);
    RECT listAfter;
    SendMessageA(dropDown, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&listAfter));
    EXPECT_GT(listAfter.bottom - listAfter.top, list.bottom - list.top);
}

TEST(DialogLocalizerTest, LeavesChildrenBeyondTheBoundAlone) {
    const int kChildren = kMaxLocalizedChildren + 8;
    HWND parent =
        CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    for (int i = 0; i < kChildren; ++i) {
        CreateWindowA("STATIC", "t", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    }
    LanguageFile file({{"MANY", "t", "T"}});
    LocalizeDialog(file.language, parent, "MANY", true);
    int translated = 0;
    int untouched = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::string text = WindowText(child);
        translated += text == "T";
        untouched += text == "t";
    }
    EXPECT_EQ(kMaxLocalizedChildren, translated);
    EXPECT_EQ(kChildren - kMaxLocalizedChildren, untouched);
    DestroyWindow(parent);
}

// On a system of code page 1252 the setup dialog shows "??" for both "确定" and "帮助": each
// still gets its own translation, keyed by its text in the template, and a text without an
// entry keeps what the system shows.
TEST(WesternLocaleDialogLocalizerTest, KeysOfTheTemplatesTexts) {
    ASSERT_EQ(1252u, GetACP());
    TemplateDialog dialog("SETUPDLG");
    ASSERT_NE(nullptr, dialog.window);
    LanguageFile file({
        {"SETUPDLG", harness::Gbk("Vexlor 简体中文版安装"), "Vexlor Setup"},
        {"SETUPDLG", harness::Gbk("确定"), "OK"},
        {"SETUPDLG", harness::Gbk("帮助"), "Help"},
    });
    LocalizeDialog(file.language, dialog.window, "SETUPDLG", false);
    EXPECT_EQ("Vexlor Setup", WindowText(dialog.window));
    EXPECT_EQ("OK", WindowText(GetDlgItem(dialog.window, IDOK)));
    EXPECT_EQ("Help", WindowText(GetDlgItem(dialog.window, IDC_HELP_BUTTON)));
    EXPECT_EQ("\?\?\?\?(&A)", WindowText(GetDlgItem(dialog.window, IDC_SELECT_ALL)));
}

// Loads a language library of the fixtures for as long as it lives.
class FixtureLibrary {
  public:
    explicit FixtureLibrary(const char* folder) {
        LanguageLibrary.Load(GetModuleHandleA(nullptr),
                             (harness::FixtureFolder() + "\\" + folder + "\\").c_str());
    }
    ~FixtureLibrary() { LanguageLibrary.Free(); }
};

// A language library may hold its dialogs as extended templates; their texts are keys too.
// A dialog made as the program's from the library's template in memory (as the progress
// window is) takes its keys from that template, not from the program's own of that name,
// whose items do not match the library's.
TEST(WesternLocaleDialogLocalizerTest, KeysOfAnExtendedTemplate) {
    FixtureLibrary library("extended-dialogs");
    ASSERT_NE(ResourceModule, ProgramInstance);
    ResourceBytes libraryTemplate;
    ASSERT_TRUE(FindResourceBytes(ResourceModule, "CONTEXTITEMS", RT_DIALOG, libraryTemplate));
    struct Case {
        const char* name;
        std::function<HWND()> make;
        const ResourceBytes* dialogTemplate;
    };
    const Case cases[] = {
        {"made from the library",
         [] {
             return CreateDialogParamA(ResourceModule, "CONTEXTITEMS", nullptr, QuietDialogProc, 0);
         },
         nullptr},
        {"made as the program's from the template in memory",
         [&] {
             return CreateDialogIndirectParamA(
                 ProgramInstance, static_cast<const DLGTEMPLATE*>(libraryTemplate.data), nullptr,
                 QuietDialogProc, 0);
         },
         &libraryTemplate},
    };
    LanguageFile file({
        {"CONTEXTITEMS", harness::Gbk("关联菜单项目"), "Context menu items"},
        {"CONTEXTITEMS", harness::Gbk("确定"), "OK"},
        {"CONTEXTITEMS", harness::Gbk("取消"), "Cancel"},
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = c.make();
        ASSERT_NE(nullptr, dialog);
        LocalizeDialog(file.language, dialog, "CONTEXTITEMS", false, c.dialogTemplate);
        EXPECT_EQ("Context menu items", WindowText(dialog));
        EXPECT_EQ("OK", WindowText(GetDlgItem(dialog, IDOK)));
        EXPECT_EQ("Cancel", WindowText(GetDlgItem(dialog, IDCANCEL)));
        DestroyWindow(dialog);
    }
}

}  // namespace
