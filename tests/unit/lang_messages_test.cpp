/*
 * Tests GetMessageText: its built-in table, the ring of buffers its results live in, and which
 * source answers when a language file and a language library are both present. They also check
 * that a long translation is cut short and how texts and their keys behave on a Western code page,
 * where MakeMessageKeyText builds the key text. The state is global (Language, LanguageLibrary,
 * ResourceModule), so cases call langtest::ResetLanguage or LanguageLibrary.Free between steps.
 */
#include "lang_test_support.h"

#include "harness/built_in_messages.h"
#include "lang/key_text.h"
#include "lang/messages.h"
#include "support/text.h"

#include <set>
#include <string>

namespace {

using langtest::BuiltInText;
using langtest::LanguageTest;

// Loads the library from the named test folder; a successful load is recognized by ResourceModule
// no longer equalling ProgramInstance.
void UseLibrary(const char* folderName) {
    std::string folder = langtest::LibraryFolder(folderName) + "\\";
    LanguageLibrary.Load(GetModuleHandleA(nullptr), folder.c_str());
    ASSERT_NE(ResourceModule, ProgramInstance) << "no library in " << folder;
}

using MessagesTest = LanguageTest;

TEST_F(MessagesTest, BuiltInTexts) {
    for (const harness::BuiltInMessage& message : harness::kBuiltInMessages) {
        SCOPED_TRACE(message.id);
        EXPECT_EQ(harness::Gbk(message.utf8), GetMessageText(message.id));
    }
    EXPECT_STRNE("", GetMessageText(MSG_HOME_PAGE));
    // An unknown id gives an empty string, not a null pointer.
    EXPECT_STREQ("", GetMessageText(5099)) << "an id nobody holds";
}

// Eight calls in a row return eight distinct buffers, and each still holds its own text after all
// eight calls. The comparison pairs MSG_DISPLAY_NAME + i with entry i of kBuiltInMessages.
TEST_F(MessagesTest, NinthResultReusesTheFirstBuffer) {
    const char* results[9];
    for (int i = 0; i < 8; ++i) {
        results[i] = GetMessageText(MSG_DISPLAY_NAME + i);
    }
    std::set<const char*> buffers(results, results + 8);
    EXPECT_EQ(8u, buffers.size());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(harness::Gbk(harness::kBuiltInMessages[i].utf8), results[i])
            << "overwritten too early";
    }
    // The ninth call lands in the buffer of the first result and leaves the second one untouched.
    results[8] = GetMessageText(MSG_RESTART_NEEDED);
    EXPECT_EQ(results[0], results[8]);
    EXPECT_EQ(harness::Gbk(harness::kBuiltInMessages[1].utf8), results[1]);
}

TEST_F(MessagesTest, SourcesInOrderOfAuthority) {
    struct Case {
        const char* name;
        const char* library;  // null: none
        std::string entries;  // null language file when empty
        int id;
        std::string expected;
    };
    const std::string done = "9432898b=\"From the file\"\r\n";
    // A file entry wins over the library. Once a file is loaded, a message it lacks gets the
    // built-in text even when the library holds that message, and a library that lacks an id also
    // falls back to the built-in text.
    const Case cases[] = {
        {"library holds the id", "english", "", MSG_UNINSTALL_DONE, "Uninstall complete"},
        {"library lacks the id", "english-rtl", "", MSG_UNINSTALL_CAPTION,
         BuiltInText(MSG_UNINSTALL_CAPTION)},
        {"file translates", nullptr, done, MSG_UNINSTALL_DONE, "From the file"},
        {"file beats the library", "english", done, MSG_UNINSTALL_DONE, "From the file"},
        {"file without the entry, library with it", "english", done, MSG_CONFIRM_UNINSTALL,
         BuiltInText(MSG_CONFIRM_UNINSTALL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.library != nullptr) {
            UseLibrary(c.library);
        }
        if (!c.entries.empty()) {
            std::string path = WriteFile("messages.lng", "***messages***\r\n" + c.entries);
            Language.Load(path.c_str());
        }
        EXPECT_EQ(c.expected, GetMessageText(c.id));
        // Clears the file and the library so that no case's sources reach into the next one.
        langtest::ResetLanguage();
    }
}

TEST_F(MessagesTest, AfterFreeTheProgramsOwnTableAnswers) {
    std::string path = WriteFile("free.lng", "***messages***\r\n9432898b=\"Still translated\"\r\n");
    UseLibrary("english");
    EXPECT_STREQ("Uninstall Vexlor", GetMessageText(MSG_UNINSTALL_CAPTION));
    LanguageLibrary.Free();
    EXPECT_EQ(ResourceModule, ProgramInstance);
    EXPECT_EQ(BuiltInText(MSG_UNINSTALL_CAPTION), GetMessageText(MSG_UNINSTALL_CAPTION));
    // Freeing a second time changes nothing.
    LanguageLibrary.Free();
    EXPECT_EQ(ResourceModule, ProgramInstance);

    UseLibrary("english");
    // The file's entries outlive both the deletion of the file and the freeing of the library.
    Language.Load(path.c_str());
    DeleteFileA(path.c_str());
    LanguageLibrary.Free();
    EXPECT_STREQ("Still translated", GetMessageText(MSG_UNINSTALL_DONE));
}

TEST_F(MessagesTest, LongTranslationIsCutToTheRingBuffer) {
    // 300 two-byte characters plus "A" make 601 bytes, more than a result can hold.
    std::string chinese;
    for (int i = 0; i < 300; ++i) {
        chinese += harness::Gbk("完");
    }
    std::string path = WriteFile("long.lng", "***messages***\r\n9432898b=\"A" + chinese + "\"\r\n");
    Language.Load(path.c_str());
    std::string text = GetMessageText(MSG_UNINSTALL_DONE);
    // "A" and 255 two-byte characters: a cut at byte 511 would split the next one.
    EXPECT_EQ(511u, text.size());
    EXPECT_EQ("A" + chinese.substr(0, 510), text);
}

// On a system of code page 1252 the ANSI interfaces give the Chinese texts as question
// marks, so that 5102 ("Vexlor 中文帮助") and 5109 ("Vexlor 压缩文件") both read "Vexlor ????".
using WesternLocaleMessagesTest = LanguageTest;

// On this code page the Chinese characters of the built-in texts turn into question marks.
const UINT kWesternCodePage = 1252;
// No system has it, as a 9x system may lack the table of code page 936.
const UINT kMissingCodePage = 12345;

// The two texts read alike here, yet each keeps its own entry, so the keys are not computed from
// the text as this system shows it.
TEST_F(WesternLocaleMessagesTest, TextsOfTheSameLengthKeepTheirOwnTranslations) {
    ASSERT_EQ(kWesternCodePage, GetACP());
    std::string path = WriteFile("western.lng",
                                 "***messages***\r\n"
                                 "a9c64b3f=\"Vexlor help\"\r\n"       // 5102
                                 "5626720f=\"Vexlor archive\"\r\n");  // 5109
    Language.Load(path.c_str());
    EXPECT_STREQ("Vexlor help", GetMessageText(MSG_HELP_TITLE));
    EXPECT_STREQ("Vexlor archive", GetMessageText(MSG_ARCHIVE_TYPE));
    // Without an entry, the text as this system shows it.
    EXPECT_STREQ("Vexlor ???????", GetMessageText(MSG_DISPLAY_NAME));
}

// The key texts are the bytes of code page 936 on this system too; without that code page
// they are the texts as the ANSI interfaces deliver them, the keys as before.
TEST_F(WesternLocaleMessagesTest, KeyTextsWithAndWithoutCodePage936) {
    ASSERT_EQ(kWesternCodePage, GetACP());
    // The fallback path is tested with a code page the system does not have.
    ASSERT_FALSE(IsValidCodePage(kMissingCodePage));
    EXPECT_EQ("Vexlor ????", BuiltInText(MSG_ARCHIVE_TYPE));
    HINSTANCE program = GetModuleHandleA(nullptr);
    for (const harness::BuiltInMessage& message : harness::kBuiltInMessages) {
        SCOPED_TRACE(message.id);
        std::string shown = BuiltInText(message.id);
        char keyText[kMessageSize];
        // By default the key text is the code page 936 bytes, whatever the shown text is.
        MakeMessageKeyText(program, message.id, shown.c_str(), keyText, sizeof(keyText));
        EXPECT_EQ(harness::Gbk(message.utf8), keyText);
        // Without that code page, the key text is the shown text itself.
        MakeMessageKeyText(program, message.id, shown.c_str(), keyText, sizeof(keyText),
                           kMissingCodePage);
        EXPECT_EQ(shown, keyText);
    }
}

}  // namespace
