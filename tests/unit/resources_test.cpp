// The program's own resources, read back from the module they are linked into:
// the string table, the three dialog templates, the icons and the manifest.
#include "resources/resource_ids.h"

#include "harness/built_in_messages.h"
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

using harness::Gbk;

// MAKELANGID of Chinese and simplified Chinese is language 2052. Every lookup here asks for that
// language exactly.
const WORD kChineseSimplified = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
// Size in bytes of each buffer a text is read into; longer texts would be cut.
const int kStringSize = 512;
// String resources are stored sixteen to a block, with block id = id / 16 + 1. For example, id 100
// is in block 7.
const int kStringsPerBlock = 16;

HMODULE Module() {
    // The null module is the running executable, so the resources checked are the ones linked into
    // the test program itself.
    return GetModuleHandleA(nullptr);
}

TEST(ResourcesTest, StringTableHoldsTheExactTexts) {
    for (const harness::BuiltInMessage& c : harness::kBuiltInMessages) {
        SCOPED_TRACE(c.id);
        char text[kStringSize] = "";
        // LoadStringA returns the length without the terminator, which is compared here with the
        // byte count of the Gbk form.
        int length = LoadStringA(Module(), c.id, text, sizeof(text));
        std::string expected = Gbk(c.utf8);
        EXPECT_EQ(length, static_cast<int>(expected.size()));
        EXPECT_EQ(std::string(text), expected) << harness::Hex(text);
        // Checks the language tag as well as the text: the block holding this id must exist in
        // language 2052.
        EXPECT_NE(
            FindResourceExA(Module(), RT_STRING, MAKEINTRESOURCEA(c.id / kStringsPerBlock + 1),
                            kChineseSimplified),
            nullptr);
    }
}

TEST(ResourcesTest, HomePageIsAWebAddress) {
    char text[kStringSize] = "";
    ASSERT_GT(LoadStringA(Module(), MSG_HOME_PAGE, text, sizeof(text)), 0);
    EXPECT_EQ(strncmp(text, "http", 4), 0) << text;
    EXPECT_EQ(strchr(text, ' '), nullptr) << text;
}

// ---- dialog templates ----------------------------------------------------

struct Item {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
};

struct Header {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::vector<Item> items;
    WORD pointSize = 0;
    std::string font;
};

std::string Narrow(const WCHAR* wide) {
    char text[kStringSize] = "";
    // Converted with the ANSI code page, so the comparisons with Gbk texts hold only where that
    // code page gives the same bytes.
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    return text;
}

// Steps over a menu or class field: 0, 0xFFFF and an ordinal, or a text.
const WCHAR* SkipNameOrOrdinal(const WCHAR* field) {
    // 0xFFFF marks an ordinal in the next WORD, so two words are skipped. Otherwise a terminated
    // text follows, and an empty one, a single 0, moves one word.
    if (field[0] == 0xFFFF) {
        return field + 2;
    }
    return field + wcslen(field) + 1;
}

const BYTE* AlignToDword(const BYTE* base, const BYTE* position) {
    // Rounds the offset from the template's start up to a multiple of four: 13 gives 16, and 16
    // stays 16.
    return base + ((position - base + 3) & ~3);
}

// A DLGTEMPLATE: styles, position, caption and font, and each item's style,
// position and identifier.
bool ReadHeader(const char* name, Header& header) {
    // Only the language-2052 template is accepted. A template that exists only in another language
    // gives false.
    HRSRC found = FindResourceExA(Module(), RT_DIALOG, name, kChineseSimplified);
    if (found == nullptr) {
        return false;
    }
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(Module(), found)));
    DLGTEMPLATE dialog;
    // Copied out of the resource into a local struct rather than read through a cast pointer.
    memcpy(&dialog, bytes, sizeof(dialog));
    header.style = dialog.style;
    header.x = dialog.x;
    header.y = dialog.y;
    header.cx = dialog.cx;
    header.cy = dialog.cy;
    // In a DLGTEMPLATE the menu, class and caption arrays follow the fixed header directly. The
    // font fields come after them only when DS_SETFONT is set.
    const WCHAR* field = reinterpret_cast<const WCHAR*>(bytes + sizeof(DLGTEMPLATE));
    field = SkipNameOrOrdinal(field);  // menu
    field = SkipNameOrOrdinal(field);  // class
    header.caption = Narrow(field);
    field += wcslen(field) + 1;
    if (dialog.style & DS_SETFONT) {
        header.pointSize = field[0];
        header.font = Narrow(field + 1);
        // One word of point size, then the face name and its terminator.
        field += 1 + wcslen(field + 1) + 1;
    }
    for (WORD i = 0; i < dialog.cdit; ++i) {
        // Every item template starts on a DWORD boundary counted from the template's start.
        const BYTE* start = AlignToDword(bytes, reinterpret_cast<const BYTE*>(field));
        DLGITEMTEMPLATE item;
        memcpy(&item, start, sizeof(item));
        header.items.push_back({item.style, item.x, item.y, item.cx, item.cy, item.id});
        field = reinterpret_cast<const WCHAR*>(start + sizeof(DLGITEMTEMPLATE));
        field = SkipNameOrOrdinal(field);  // class
        field = SkipNameOrOrdinal(field);  // text
        // Creation data is a WORD count followed by that many bytes. With a count of 0, the next
        // item follows the count word, after alignment.
        field = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(field + 1) + *field);
    }
    return true;
}

struct HeaderCase {
    const char* name;
    DWORD style;
    short x, y, cx, cy;
    const char* caption;
};

TEST(ResourcesTest, DialogTemplateHeaders) {
    // Style shared by all three dialogs; two of them add DS_CENTER.
    const DWORD kDialogStyle =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    const HeaderCase cases[] = {
        {"SETUPDLG", kDialogStyle | DS_CENTER, 53, 46, 331, 233, "Vexlor 简体中文版安装"},
        {"CONTEXTITEMS", kDialogStyle, 42, 45, 243, 188, "关联菜单项目"},
        {"DONEDLG", kDialogStyle | DS_CENTER, 53, 46, 331, 228, "Vexlor 简体中文版安装"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Header header;
        ASSERT_TRUE(ReadHeader(c.name, header)) << "no template in language 2052";
        EXPECT_EQ(header.style, c.style);
        EXPECT_EQ(header.x, c.x);
        EXPECT_EQ(header.y, c.y);
        EXPECT_EQ(header.cx, c.cx);
        EXPECT_EQ(header.cy, c.cy);
        EXPECT_EQ(header.caption, Gbk(c.caption));
        EXPECT_EQ(header.pointSize, 9);
        EXPECT_EQ(header.font, Gbk("宋体"));
    }
}

// Each kind stands for one class and one exact template style, looked up in kKindForms.
enum Kind { Push, DefaultPush, HiddenPush, CheckBox, GroupBox, Line, Label, Centred, RichEdit };

struct Control {
    // An id of -1 is stored as the WORD 0xFFFF, which is what both checks compare against.
    int id;
    Kind kind;
    int x, y, cx, cy;
    const char* text;  // UTF-8; nullptr: the implementer's own wording
};

struct KindForm {
    Kind kind;
    const char* className;
    // Compared for equality, so any extra or missing style bit in the template fails the check.
    DWORD style;  // in the template
};

const DWORD kChild = WS_CHILD | WS_VISIBLE;
const KindForm kKindForms[] = {
    {Push, "Button", kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {DefaultPush, "Button", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    // Shown by the program where it applies.
    {HiddenPush, "Button", WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP},
    {CheckBox, "Button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {GroupBox, "Button", kChild | BS_GROUPBOX},
    {Line, "Static", kChild | SS_ETCHEDHORZ},
    {Label, "Static", kChild | SS_LEFT | WS_GROUP},
    {Centred, "Static", kChild | SS_CENTER | WS_GROUP},
    {RichEdit, "RICHEDIT",
     kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_TABSTOP},
};

// A linear search. The fallback to the first entry is not reached by any Kind, since each of the
// nine has an entry.
const KindForm& FormOf(Kind kind) {
    for (const KindForm& form : kKindForms) {
        if (form.kind == kind) {
            return form;
        }
    }
    return kKindForms[0];
}

// The line break here comes back from the rich edit control as CR or CR LF, and WithLineFeeds maps
// it back before comparing.
const char kExplanation[] =
    "   这些选项控制 Vexlor 集成到 Windows 中。第一组选项允许选择可以 Vexlor "
    "关联的文件类型。第二组让你选择 Vexlor 可执行文件链接的位置。而最后一组选项可以调节 Vexlor "
    "集成到 Windows 资源管理器中的属性。外壳整合提供方便的功能,像文件右键菜单的“解压”项目,"
    "所以通常没有禁止它的必要。\n    点击“帮助”按钮可以阅读关于这些选项的更多详细描述。";

// Entries follow the template's item order. The same order must hold for the created child
// windows, since both checks pair entries with items by index.
const Control kSetupControls[] = {
    {IDOK, Push, 111, 214, 50, 14, "确定"},
    {-1, GroupBox, 7, 5, 127, 132, "Vexlor 关联文件"},
    {5101, CheckBox, 16, 21, 37, 12, "VXA(&R)"},
    {5102, CheckBox, 16, 33, 37, 12, "ZIP(&Z)"},
    {5103, CheckBox, 16, 45, 37, 12, "CAB"},
    {5104, CheckBox, 16, 57, 37, 12, "ARJ"},
    {5105, CheckBox, 16, 69, 37, 12, "LZH"},
    {5106, CheckBox, 16, 81, 37, 12, "ACE"},
    {5107, CheckBox, 16, 93, 37, 12, "7-Zip"},
    {5108, CheckBox, 80, 21, 37, 12, "TAR"},
    {5109, CheckBox, 80, 33, 37, 12, "GZip"},
    {5110, CheckBox, 80, 45, 37, 12, "UUE"},
    {5111, CheckBox, 80, 57, 37, 12, "BZ2"},
    {5112, CheckBox, 80, 69, 37, 12, "JAR"},
    {5113, CheckBox, 80, 81, 37, 12, "ISO"},
    {5114, CheckBox, 80, 93, 37, 12, "Z"},
    {-1, Line, 8, 114, 127, 1, ""},
    {5121, Push, 16, 119, 50, 14, "全部选择(&A)"},
    {-1, GroupBox, 140, 5, 184, 57, "界面"},
    {5115, CheckBox, 148, 19, 170, 12, "在桌面创建 Vexlor 快捷方式(&D)"},
    {5116, CheckBox, 148, 31, 170, 12, "在开始菜单创建 Vexlor 快捷方式(&S)"},
    {5117, CheckBox, 148, 43, 170, 12, "创建 Vexlor 程序组(&P)"},
    {5118, CheckBox, 148, 78, 170, 12, "把 Vexlor 整合到资源管理器中(&I)"},
    {-1, GroupBox, 140, 65, 184, 72, "外壳整合设置"},
    {5119, CheckBox, 148, 90, 170, 12, "层叠右键关联菜单(&T)"},
    {5120, CheckBox, 148, 102, 170, 12, "在右键关联菜单中显示图标(&N)"},
    {9, Push, 169, 214, 50, 14, "帮助"},
    {-1, GroupBox, 7, 139, 317, 68, ""},
    {5122, RichEdit, 12, 147, 306, 55, kExplanation},
    {5123, Push, 148, 119, 100, 14, "选择关联菜单项目(&C)..."},
};

const Control kContextControls[] = {
    {-1, GroupBox, 7, 7, 229, 154, "选择显示在资源管理器右键菜单中的项目"},
    {101, CheckBox, 16, 21, 210, 12, "解压文件(&A)..."},
    {102, CheckBox, 16, 33, 210, 12, "解压到当前文件夹(&X)"},
    {103, CheckBox, 16, 45, 210, 12, "解压到<文件夹\\>(&E)"},
    {104, CheckBox, 16, 57, 210, 12, "解压每个压缩文件到单独的文件夹(&S)"},
    {105, CheckBox, 16, 69, 210, 12, "用 Vexlor 打开(用于自解压文件)"},
    {106, CheckBox, 16, 81, 210, 12, "添加到压缩文件中(&A)..."},
    {107, CheckBox, 16, 93, 210, 12, "添加到<压缩文件名>(&T)"},
    {108, CheckBox, 16, 105, 210, 12, "压缩到<压缩文件名>并 E-mail"},
    {109, CheckBox, 16, 117, 210, 12, "压缩并 E-mail..."},
    {110, CheckBox, 16, 129, 210, 12, "测试压缩文件(&R)"},
    {111, CheckBox, 16, 141, 210, 12, "转换压缩文件格式(&V)..."},
    {IDOK, DefaultPush, 35, 168, 50, 14, "确定"},
    {IDCANCEL, Push, 97, 168, 50, 14, "取消"},
    {9, Push, 158, 168, 50, 14, "帮助"},
};

const Control kDoneControls[] = {
    {IDOK, Push, 140, 209, 50, 14, "完成"},
    {-1, Label, 17, 14, 122, 8, "Vexlor 已经成功地安装到文件夹"},
    {5101, Label, 142, 14, 172, 8, ""},
    {-1, Label, 17, 33, 297, 16, "使用 Vexlor “选项”菜单中的“设置...”命令可以定制更多的选项。"},
    {-1, Label, 17, 53, 297, 16, "如果这是你第一次安装 Vexlor,请不要忘记阅读在线帮助。"},
    {5108, Label, 17, 74, 297, 22, nullptr},
    {5109, Label, 17, 101, 297, 16,
     "如果你不能确定你是否安装了最新的 Vexlor 版本,请访问 Vexlor 的主页。"},
    {-1, GroupBox, 8, 2, 314, 125, ""},
    {5102, Push, 11, 134, 70, 14, "运行 Vexlor(&R)"},
    {5103, Push, 84, 134, 60, 14, "阅读帮助(&H)"},
    {5104, Push, 146, 134, 60, 14, "查看许可(&L)"},
    {5105, Push, 208, 134, 60, 14, "价格列表(&P)"},
    {5106, Push, 269, 134, 50, 14, "主页(&M)"},
    {-1, GroupBox, 8, 152, 314, 50, ""},
    {5107, Centred, 17, 165, 297, 8, "感谢使用 Vexlor 简体中文版!"},
    {5110, HiddenPush, 105, 180, 120, 14, "设置默认程序(&D)..."},
};

// FALSE to WM_INITDIALOG too: no focus is set, so no push button turns default.
INT_PTR CALLBACK TrivialDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The rich edit control may hand its line break back as CR LF or CR.
std::string WithLineFeeds(std::string text) {
    std::string out;
    // CR LF and a lone CR both become LF, so a CR LF b CR c gives a LF b LF c.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

class ResourceDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char path[MAX_PATH];
        UINT length = GetSystemDirectoryA(path, sizeof(path));
        ASSERT_GT(length, 0u);
        // Loaded from the system directory so the RICHEDIT class exists before any dialog asks for
        // it. A failure is caught in CheckDialog rather than here, so the template checks still
        // run.
        richEdit_ = LoadLibraryA((std::string(path) + "\\riched32.dll").c_str());
    }
    static void TearDownTestSuite() {
        if (richEdit_ != nullptr) {
            FreeLibrary(richEdit_);
        }
    }

    // Checks a dialog twice: first its template as parsed from the resource, then the windows that
    // a real dialog built from it holds.
    void CheckDialog(const char* name, const Control* controls, size_t count) {
        Header header;
        ASSERT_TRUE(ReadHeader(name, header));
        // Asserted first so the index below stays within items.
        ASSERT_EQ(header.items.size(), count);
        for (size_t i = 0; i < count; ++i) {
            CheckTemplateItem(header.items[i], controls[i], i);
        }

        ASSERT_NE(richEdit_, nullptr);
        HWND dialog = CreateDialogParamA(Module(), name, nullptr, TrivialDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << "error " << GetLastError();
        std::vector<HWND> children;
        // The i-th child in this walk is compared with the i-th table entry, so the walk's order
        // must match the template's order.
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            children.push_back(child);
        }
        EXPECT_EQ(children.size(), count);
        // Bounded by both counts, so with a count mismatch the shared prefix is still compared.
        for (size_t i = 0; i < count && i < children.size(); ++i) {
            CheckShownControl(children[i], controls[i], i);
        }
        DestroyWindow(dialog);
    }

    void CheckTemplateItem(const Item& item, const Control& expected, size_t index) {
        SCOPED_TRACE(testing::Message() << "template item " << index << ", id " << expected.id);
        EXPECT_EQ(item.id, static_cast<WORD>(expected.id));
        EXPECT_EQ(item.style, FormOf(expected.kind).style) << std::hex << item.style;
        EXPECT_EQ(item.x, expected.x);
        EXPECT_EQ(item.y, expected.y);
        EXPECT_EQ(item.cx, expected.cx);
        EXPECT_EQ(item.cy, expected.cy);
    }

    void CheckShownControl(HWND child, const Control& expected, size_t index) {
        SCOPED_TRACE(testing::Message() << "control " << index << ", id " << expected.id);
        // GetDlgCtrlID gives the WORD identifier back as a positive int, so -1 is expected as
        // 0xFFFF.
        EXPECT_EQ(GetDlgCtrlID(child), expected.id == -1 ? 0xFFFF : expected.id);
        EXPECT_STRCASEEQ(harness::ClassName(child).c_str(), FormOf(expected.kind).className);
        std::string text = harness::Text(child);
        if (expected.text == nullptr) {
            // With no wording fixed, the text only has to be present.
            EXPECT_FALSE(text.empty());
        } else if (expected.kind == RichEdit) {
            EXPECT_EQ(WithLineFeeds(text), Gbk(expected.text));
        } else {
            EXPECT_EQ(text, Gbk(expected.text)) << harness::Hex(text);
        }
    }

    // Shared by all tests in the suite and released once in TearDownTestSuite.
    static HMODULE richEdit_;
};

HMODULE ResourceDialogTest::richEdit_ = nullptr;

TEST_F(ResourceDialogTest, SetupDialog) {
    CheckDialog("SETUPDLG", kSetupControls, sizeof(kSetupControls) / sizeof(kSetupControls[0]));
}

TEST_F(ResourceDialogTest, ContextItemsDialog) {
    CheckDialog("CONTEXTITEMS", kContextControls,
                sizeof(kContextControls) / sizeof(kContextControls[0]));
}

TEST_F(ResourceDialogTest, CompletionDialog) {
    CheckDialog("DONEDLG", kDoneControls, sizeof(kDoneControls) / sizeof(kDoneControls[0]));
}

// ---- icons and manifest --------------------------------------------------

#pragma pack(push, 2)
struct IconDirectoryEntry {
    // With two-byte packing an entry is 14 bytes, as stored in a group icon resource. Natural
    // alignment would pad it to 16 and misplace every entry after the first.
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    // The RT_ICON resource that holds this image.
    WORD id;
};
struct IconDirectory {
    // 6 bytes, followed directly by count entries.
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

BOOL CALLBACK FirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
    std::string* first = reinterpret_cast<std::string*>(param);
    *first = IS_INTRESOURCE(name) ? "#" : name;
    // Returning FALSE stops the enumeration after the first name. Integer ids are recorded as #.
    return FALSE;
}

TEST(ResourcesTest, IconGroups) {
    std::string first;
    EnumResourceNamesA(Module(), RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&first));
    EXPECT_EQ(first, "DELICON") << "the first icon group is the program file's icon";
    for (const char* name : {"DELICON", "VXAICON"}) {
        SCOPED_TRACE(name);
        HRSRC found = FindResourceExA(Module(), RT_GROUP_ICON, name, kChineseSimplified);
        ASSERT_NE(found, nullptr);
        const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(Module(), found)));
        IconDirectory directory;
        memcpy(&directory, bytes, sizeof(directory));
        bool small = false, big = false;
        for (WORD i = 0; i < directory.count; ++i) {
            IconDirectoryEntry entry;
            // Entries sit after the 6-byte header, 14 bytes apart, so entry 2 starts at byte 34.
            memcpy(&entry, bytes + sizeof(directory) + i * sizeof(entry), sizeof(entry));
            small = small || entry.width == 16;
            big = big || entry.width == 32;
        }
        EXPECT_TRUE(small && big) << "a 16 and a 32 pixel image";
        EXPECT_NE(LoadIconA(Module(), name), nullptr);
    }
}

// Systems before XP draw an icon through its mask alone: the corners of the
// box must be masked out, or they show black there.
TEST(ResourcesTest, IconMasksLeaveTheCornersTransparent) {
    for (const char* name : {"DELICON", "VXAICON"}) {
        for (int size : {16, 32, 48}) {
            SCOPED_TRACE(std::string(name) + " of " + std::to_string(size) + " pixels");
            // Asks for each size in turn. LoadImageA picks the closest image in the group and
            // stretches it when none has that size.
            HICON icon = static_cast<HICON>(LoadImageA(Module(), name, IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr);
            ICONINFO info = {};
            // GetIconInfo hands back its own mask and colour bitmaps, which the deletes below
            // free.
            ASSERT_TRUE(GetIconInfo(icon, &info));
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, info.hbmMask);
            // In the AND mask, white leaves the screen as it was and black lets the icon's colour
            // through, so the corner must be white and the centre black.
            EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the corner is drawn";
            EXPECT_EQ(GetPixel(dc, size / 2, size / 2), RGB(0, 0, 0)) << "the box is masked out";
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(info.hbmMask);
            DeleteObject(info.hbmColor);
            DestroyIcon(icon);
        }
    }
}

TEST(ResourcesTest, ManifestAsksForCommonControlsAndAdministrator) {
    // CREATEPROCESS_MANIFEST_RESOURCE_ID is the manifest that the loader applies to the program at
    // process start.
    HRSRC found = FindResourceA(Module(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(FindResourceExA(Module(), RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID,
                              MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)),
              nullptr)
        << "the manifest is language-neutral";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(Module(), found)));
    // The resource is bounded by its size, not by a terminator.
    std::string manifest(bytes, SizeofResource(Module(), found));
    size_t controls = manifest.find("\"Microsoft.Windows.Common-Controls\"");
    ASSERT_NE(controls, std::string::npos);
    // Searches from the Common-Controls name back to the opening < and on to the next >. So
    // identity holds only that one element, and the version found must be its own.
    size_t start = manifest.rfind('<', controls);
    std::string identity = manifest.substr(start, manifest.find('>', controls) - start);
    EXPECT_NE(identity.find("version=\"6.0.0.0\""), std::string::npos) << identity;
    EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}

}  // namespace
