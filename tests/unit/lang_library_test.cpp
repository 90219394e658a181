// The language library as the program loads it: read as data on the NT family, it
// still gives the program its icon, which the system loads through the library's handle.
#include "lang_test_support.h"

namespace {

using LanguageLibraryTest = langtest::LanguageTest;

TEST_F(LanguageLibraryTest, IconComesFromTheLibrary) {
    // A copy: on the 9x family its code runs and marks the folder.
    const std::string library = langtest::ScratchFolder() + "\\vxalng.dll";
    ASSERT_TRUE(CopyFileA((harness::FixtureFolder() + "\\planted-language\\vxalng.dll").c_str(),
                          library.c_str(), FALSE));
    LanguageLibrary.Load(GetModuleHandleA(nullptr), library.c_str());
    ASSERT_NE(ResourceModule, ProgramInstance) << "no library in " << library;
    EXPECT_NE(nullptr, LoadIconA(ResourceModule, "VXAICON"));
    EXPECT_EQ(nullptr, LoadIconA(ResourceModule, "NOSUCHICON"));
}

}  // namespace
