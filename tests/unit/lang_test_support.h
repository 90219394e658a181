// Shared by the localisation tests: a scratch folder per test family, language
// files written into it, and the program-wide language objects put back to
// "nothing loaded" around each test.
#ifndef VEXLOR_TESTS_UNIT_LANG_TEST_SUPPORT_H
#define VEXLOR_TESTS_UNIT_LANG_TEST_SUPPORT_H

#include "harness/harness.h"
#include "lang/language_library.h"
#include "lang/language_resources.h"

#include <gtest/gtest.h>

#include <string>

namespace langtest {

// Not a folder that holds a language library or file.
const char kNowhere[] = "C:\\vexlor tests\\no such folder\\x";

inline std::string ScratchFolder() {
    return std::string("C:\\vexlor tests\\lang-") + harness::FamilyName(harness::CurrentFamily());
}

// The folder of a built language library: "english" or "english-rtl".
inline std::string LibraryFolder(const char* name) {
    return harness::BuildFolder() + "\\" + name;
}

inline void ResetLanguage() {
    LanguageLibrary.Load(GetModuleHandleA(nullptr), kNowhere);
    Language.Load(kNowhere);
}

class LanguageTest : public testing::Test {
  protected:
    void SetUp() override {
        harness::RemoveTree(ScratchFolder());
        ASSERT_TRUE(harness::MakeFolders(ScratchFolder()));
        ResetLanguage();
    }
    void TearDown() override {
        ResetLanguage();
        harness::RemoveTree(ScratchFolder());
    }

    // Writes the bytes as a file of the scratch folder; returns its full path.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        std::string path = ScratchFolder() + "\\" + name;
        EXPECT_TRUE(harness::WriteFileBytes(path, bytes)) << path;
        return path;
    }
};

// A built-in message as the program's own string table gives it.
inline std::string BuiltInText(int id) {
    char text[512] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
    return text;
}

}  // namespace langtest

#endif
