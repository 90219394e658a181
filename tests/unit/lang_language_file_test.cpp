/*
 * Tests how LanguageResources loads a language file and translates with it. Load searches a
 * bounded start of the file for the marker and reads the section after it, which ends at a size
 * limit or a NUL. Entries there of the form key="text" translate the program's texts through
 * Translate, and texts without an entry come back unchanged. Other tests cover where a bare file
 * name is looked for, reading a file that another handle has open, and how RightToLeft follows the
 * direction entry or a loaded language library.
 */
#include "lang_test_support.h"

#include "resources/resource_ids.h"
#include "support/text.h"

#include <string>

namespace {

using langtest::BuiltInText;
using langtest::LanguageTest;

const std::string kMarkerLine = "***messages***\r\n";

// Message lookups need only the source text; dialog texts also pass the dialog's name as context
// and TranslationKind::DialogText. The result is read back from a kPathSize buffer.
std::string Lookup(const LanguageResources& language, const std::string& source,
                   const char* context = nullptr, TranslationKind kind = TranslationKind::Message) {
    char destination[kPathSize];
    language.Translate(source.c_str(), destination, sizeof(destination), context, kind);
    return destination;
}

// Filler of line-ending text, so that a position in the file can be chosen to the byte.
std::string Filler(size_t length) {
    // Each time the size reaches 62 of a 64-byte group, the two bytes "\r\n" are added, so lines
    // are 62 x's plus a line break. The resize cuts off the last addition, which leaves a lone
    // "\r" when length is 63 mod 64.
    std::string filler;
    while (filler.size() < length) {
        filler += filler.size() % 64 == 62 ? "\r\n" : "x";
    }
    filler.resize(length);
    return filler;
}

using LanguageFileTest = LanguageTest;

TEST_F(LanguageFileTest, ExampleFileTranslatesTheProgramsMessages) {
    // The keys are computed from the code page 936 bytes of the built-in texts, so the test only
    // means something under that ANSI code page.
    ASSERT_EQ(936u, GetACP()) << "keys are those of code page 936";
    // A header line, the marker line, a ';' comment line, and then entries whose "\n" and "\""
    // escapes become a newline and a quote.
    std::string path =
        WriteFile("example.lng", "Uninstaller texts, English\r\n" + kMarkerLine +
                                     "; key=\"translated text\"\r\n"
                                     "9432898b=\"Uninstall complete\"\r\n"
                                     "3b590d53=\"You should delete\\n%s\\nby hand.\"\r\n"
                                     "c2989d97=\"Cannot open the list file \\\"%s\\\".\"\r\n"
                                     "31e0ff52=\"&Finish\"\r\n"
                                     "e08794f9=\"Cancel\"\r\n"
                                     "9b889d24=\"115*100\"\r\n");
    LanguageResources language;
    language.Load(path.c_str());
    ASSERT_TRUE(language.IsLoaded());
    EXPECT_EQ("Uninstall complete", Lookup(language, BuiltInText(MSG_UNINSTALL_DONE)));
    EXPECT_EQ("You should delete\n%s\nby hand.", Lookup(language, BuiltInText(MSG_DELETE_BY_HAND)));
    EXPECT_EQ("Cannot open the list file \"%s\".",
              Lookup(language, BuiltInText(MSG_LIST_NOT_OPENED)));
    // Dialog texts are looked up by their Chinese text together with the dialog name.
    EXPECT_EQ("&Finish",
              Lookup(language, harness::Gbk("完成"), "DONEDLG", TranslationKind::DialogText));
    EXPECT_EQ("Cancel",
              Lookup(language, harness::Gbk("取消"), "CONTEXTITEMS", TranslationKind::DialogText));
    // Even the empty text has an entry in the SETUPDLG context.
    EXPECT_EQ("115*100", Lookup(language, "", "SETUPDLG", TranslationKind::DialogText));
    // With no entry for it, the built-in text comes back unchanged.
    EXPECT_EQ(BuiltInText(MSG_CONFIRM_UNINSTALL),
              Lookup(language, BuiltInText(MSG_CONFIRM_UNINSTALL)));
    EXPECT_FALSE(language.RightToLeft);
}

TEST_F(LanguageFileTest, MarkerIsSearchedUpToByte130816) {
    const std::string entry = "9432898b=\"Found\"\r\n";
    struct Case {
        const char* name;
        size_t markerAt;
        // Only the 13-byte prefix is matched; the case list shows that a match counts only when at
        // least three bytes follow it, so "abc" loads and "ab" does not.
        std::string afterMarker;  // the bytes after the 13-byte marker "***messages**"
        bool found;
    };
    // 130816 is the last offset where the marker may start; one byte later it is no longer found.
    const Case cases[] = {
        {"at the start", 0, "*\r\n" + entry, true},
        {"across the first block boundary", 8180, "*\r\n" + entry, true},
        {"at the last searched byte", 130816, "*\r\n" + entry, true},
        {"one byte later", 130817, "*\r\n" + entry, false},
        {"three bytes after it", 130816, "abc", true},
        {"two bytes after it", 0, "ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path =
            WriteFile("marker.lng", Filler(c.markerAt) + "***messages**" + c.afterMarker);
        LanguageResources language;
        language.Load(path.c_str());
        EXPECT_EQ(c.found, language.IsLoaded());
        // A translation is expected only when the marker was found and the entry follows it; in
        // every other case the built-in text is expected.
        bool hasEntry = c.afterMarker.find(entry) != std::string::npos;
        EXPECT_EQ(c.found && hasEntry ? "Found" : BuiltInText(MSG_UNINSTALL_DONE),
                  Lookup(language, BuiltInText(MSG_UNINSTALL_DONE)));
    }
}

TEST_F(LanguageFileTest, SectionEndsAfter65536BytesOrAtANul) {
    const std::string inside = "9432898b=\"inside\"\r\n";
    const std::string beyond = "3b590d53=\"beyond\"\r\n";
    struct Case {
        const char* name;
        std::string section;
        bool insideFound;
    };
    // nearTheEnd is 16 + 65336 + 2 + 19 = 65373 bytes, so the padding of 65536 - 65373 = 163 bytes
    // plus "\r\n" puts beyond at byte 65538 counted from the marker, just past the limit.
    std::string nearTheEnd = kMarkerLine + Filler(65536 - 200) + "\r\n" + inside;
    const Case cases[] = {
        {"section longer than 65536 bytes",
         nearTheEnd + Filler(65536 - nearTheEnd.size()) + "\r\n" + beyond, true},
        {"NUL inside the section", kMarkerLine + inside + std::string(1, '\0') + "\r\n" + beyond,
         true},
        {"NUL before both", kMarkerLine + std::string(1, '\0') + "\r\n" + inside + beyond, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteFile("section.lng", "header\r\n" + c.section);
        LanguageResources language;
        language.Load(path.c_str());
        // A NUL ends the section but does not undo the load.
        ASSERT_TRUE(language.IsLoaded());
        EXPECT_EQ(c.insideFound ? "inside" : BuiltInText(MSG_UNINSTALL_DONE),
                  Lookup(language, BuiltInText(MSG_UNINSTALL_DONE)));
        // The beyond entry is never translated, whether the size limit or a NUL cut it off.
        EXPECT_EQ(BuiltInText(MSG_DELETE_BY_HAND),
                  Lookup(language, BuiltInText(MSG_DELETE_BY_HAND)));
    }
}

// Each of these cases leaves the message untranslated. The marker is matched case-sensitively, and
// a marker with no entries after it still counts as loaded.
TEST_F(LanguageFileTest, WithoutUsableFileNothingIsLoaded) {
    struct Case {
        const char* name;
        const char* file;  // null: none is written
        std::string bytes;
        bool loaded;
    };
    const Case cases[] = {
        {"missing file", nullptr, "", false},
        {"no marker", "plain.lng", "9432898b=\"x\"\r\n" + Filler(1000), false},
        {"uppercase marker", "upper.lng", "***MESSAGES***\r\n9432898b=\"x\"\r\n", false},
        {"empty file", "empty.lng", "", false},
        {"marker without entries", "bare.lng", kMarkerLine, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // When no file is written for a case, this path names a file that does not exist.
        std::string path = langtest::ScratchFolder() + "\\missing.lng";
        if (c.file != nullptr) {
            path = WriteFile(c.file, c.bytes);
        }
        LanguageResources language;
        language.Load(path.c_str());
        EXPECT_EQ(c.loaded, language.IsLoaded());
        EXPECT_EQ(BuiltInText(MSG_UNINSTALL_DONE),
                  Lookup(language, BuiltInText(MSG_UNINSTALL_DONE)));
    }
}

// A file name with no backslash is looked up in the program's build folder, not in the current
// folder.
TEST_F(LanguageFileTest, NameWithoutBackslashIsBesideTheProgram) {
    std::string name =
        std::string("lang-beside-") + harness::FamilyName(harness::CurrentFamily()) + ".lng";
    std::string path = harness::BuildFolder() + "\\" + name;
    ASSERT_TRUE(harness::WriteFileBytes(path, kMarkerLine + "9432898b=\"beside\"\r\n"));
    LanguageResources language;
    language.Load(name.c_str());
    // Deleting the file before the lookup shows that Load reads the entries into memory.
    DeleteFileA(path.c_str());
    EXPECT_EQ("beside", Lookup(language, BuiltInText(MSG_UNINSTALL_DONE)));
}

TEST_F(LanguageFileTest, FileOpenForWritingElsewhereIsRead) {
    std::string path = WriteFile("shared.lng", kMarkerLine + "9432898b=\"shared\"\r\n");
    // Another handle holds the file open for writing and allows read and write sharing, so Load
    // only reads the file if its own open allows others' write access.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    LanguageResources language;
    language.Load(path.c_str());
    CloseHandle(writer);
    EXPECT_EQ("shared", Lookup(language, BuiltInText(MSG_UNINSTALL_DONE)));
}

// Only an exact "RTL" entry sets RightToLeft. A loaded library whose dialogs are right-to-left
// sets it even when the entry says "LTR".
TEST_F(LanguageFileTest, LayoutDirection) {
    struct Case {
        const char* name;
        const char* library;  // folder of the language library, or null
        std::string entries;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"direction entry RTL", nullptr, "50a17ae8=\"RTL\"\r\n", true},
        {"lowercase rtl", nullptr, "50a17ae8=\"rtl\"\r\n", false},
        {"direction entry LTR", nullptr, "50a17ae8=\"LTR\"\r\n", false},
        {"no direction entry", nullptr, "9432898b=\"x\"\r\n", false},
        {"library without RTL dialog", "english", "50a17ae8=\"LTR\"\r\n", false},
        {"library with RTL dialog", "english-rtl", "50a17ae8=\"LTR\"\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.library != nullptr) {
            std::string folder = langtest::LibraryFolder(c.library) + "\\";
            LanguageLibrary.Load(GetModuleHandleA(nullptr), folder.c_str());
            // ResourceModule differs from ProgramInstance only while a language library is loaded.
            ASSERT_NE(ResourceModule, ProgramInstance) << "no library in " << folder;
        }
        std::string path = WriteFile("direction.lng", kMarkerLine + c.entries);
        LanguageResources language;
        language.Load(path.c_str());
        EXPECT_EQ(c.rightToLeft, language.RightToLeft);
        // Freeing the library after each case lets the next case start without one.
        LanguageLibrary.Free();
    }
}

TEST_F(LanguageFileTest, LibraryWithRtlDialogNeedsNoLanguageFile) {
    std::string folder = langtest::LibraryFolder("english-rtl") + "\\";
    LanguageLibrary.Load(GetModuleHandleA(nullptr), folder.c_str());
    LanguageResources language;
    // Even with no language file loaded, the library alone decides the direction.
    language.Load(langtest::kNowhere);
    EXPECT_FALSE(language.IsLoaded());
    EXPECT_TRUE(language.RightToLeft);
}

}  // namespace
