#include "lang/dialog_localizer.h"

#include "harness/harness.h"
#include "lang/language_resources.h"

#include <gtest/gtest.h>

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

// A language file written for one test and loaded into a language object of its own.
class LanguageFile {
  public:
    explicit LanguageFile(const std::vector<Entry>& entries) {
        char folder[MAX_PATH];
        GetTempPathA(sizeof(folder), folder);
        path_ = std::string(folder) + "ui_localizer_test.lng";
        std::string bytes = "Test translations\r\n***messages***\r\n";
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

TEST(DialogLocalizerTest, KeyOfTheSizeEntryMatchesTheFileFormat) {
    EXPECT_EQ("9b889d24", DialogKey("SETUPDLG", ""));
}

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

TEST(DialogLocalizerTest, HugePercentagesDoNotOverflow) {
    RECT client = Rect(0, 0, 294, 175);
    DialogFrame frame = MeasureDialogFrame(Rect(0, 0, 300, 200), client);
    SIZE size = ScaleDialogSize(frame, client, 2000000000, -2000000000);
    EXPECT_GT(size.cx, 0);
    EXPECT_LT(size.cy, 0);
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

// A dialog made from the program's own template, destroyed at the end of the test.
class TemplateDialog {
  public:
    explicit TemplateDialog(const char* name)
        : window(CreateDialogParamA(GetModuleHandleA(nullptr), name, nullptr, QuietDialogProc, 0)) {
    }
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

}  // namespace
