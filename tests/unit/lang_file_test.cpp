/*
 * Tests the File wrapper: opening an existing file by its ANSI or wide name, the error it records,
 * reading, seeking from the three origins, and closing under a SaveFilePos guard. Each test writes
 * its file into the scratch folder through the fixture's WriteFile and opens it with OpenExisting.
 * The checks read the public fields LastError, Handle, FileName, FileNameW and CloseCount
 * directly. Which name gets used depends on the system family, so two tests branch on
 * harness::CurrentFamily().
 */
#include "lang_test_support.h"

#include "support/file.h"

#include <string>

namespace {

using langtest::LanguageTest;

using FileTest = LanguageTest;

// Ten bytes give round positions: reads of 4 and then 6 reach the end, and offsets from the end
// count back from 10.
const char kTenBytes[] = "0123456789";

// A missing file and a file held open elsewhere both fail to open, but only the missing one sets
// LastError.
TEST_F(FileTest, OpenFailures) {
    std::string missing = langtest::ScratchFolder() + "\\missing.txt";
    File file;
    EXPECT_FALSE(file.OpenExisting(missing.c_str(), nullptr, true, false));
    EXPECT_EQ(kFileNotFound, file.LastError);

    std::string locked = WriteFile("locked.txt", kTenBytes);
    // Share mode 0 makes every other open fail while holder stays open; the expected result is a
    // failure that leaves LastError at kFileNoError and Handle invalid.
    HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    File lockedFile;
    EXPECT_FALSE(lockedFile.OpenExisting(locked.c_str(), nullptr, true, false));
    EXPECT_EQ(kFileNoError, lockedFile.LastError);
    EXPECT_EQ(INVALID_HANDLE_VALUE, lockedFile.Handle);
    CloseHandle(holder);
}

// The ANSI name points at an existing file and the wide name at a missing one, so the outcome
// shows which name was used. On NT the wide name is tried and is not found; on the 9x family the
// ANSI name opens the file and both names are still stored.
TEST_F(FileTest, WideNameIsUsedOnTheNtFamilyOnly) {
    std::string path = WriteFile("ansi.txt", kTenBytes);
    std::string missing = langtest::ScratchFolder() + "\\wide.txt";
    std::wstring missingWide(missing.begin(), missing.end());
    File file;
    bool opened = file.OpenExisting(path.c_str(), missingWide.c_str(), true, false);
    if (harness::CurrentFamily() == harness::Family::Nt) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(kFileNotFound, file.LastError);
    } else {
        ASSERT_TRUE(opened);
        EXPECT_EQ(path, file.FileName);
        EXPECT_EQ(missingWide, file.FileNameW);
    }
}

TEST_F(FileTest, NamesOfTheOpenFile) {
    std::string path = WriteFile("names.txt", kTenBytes);
    File byAnsi;
    ASSERT_TRUE(byAnsi.OpenExisting(path.c_str(), nullptr, false, false));
    EXPECT_EQ(path, byAnsi.FileName);
    // Opened by ANSI name alone, the wide name stays empty; opened on NT by wide name alone, the
    // ANSI name is filled in to match.
    EXPECT_STREQ(L"", byAnsi.FileNameW);
    if (harness::CurrentFamily() == harness::Family::Nt) {
        std::wstring wide(path.begin(), path.end());
        File byWide;
        ASSERT_TRUE(byWide.OpenExisting(nullptr, wide.c_str(), false, false));
        EXPECT_EQ(path, byWide.FileName);
        EXPECT_EQ(wide, byWide.FileNameW);
    }
}

TEST_F(FileTest, ReadingAndPositions) {
    std::string path = WriteFile("read.txt", kTenBytes);
    File file;
    ASSERT_TRUE(file.OpenExisting(path.c_str(), nullptr, true, false));
    char buffer[32] = "";
    EXPECT_EQ(4, file.Read(buffer, 4));
    EXPECT_EQ(4, file.GetPosition());
    EXPECT_EQ(6, file.Read(buffer, sizeof(buffer)));
    // Reading at the end returns 0 and leaves LastError at kFileNoError.
    EXPECT_EQ(0, file.Read(buffer, sizeof(buffer))) << "the end of the file is no failure";
    EXPECT_EQ(kFileNoError, file.LastError);

    struct Move {
        long long offset;
        int origin;
        long long expected;
    };
    // Traced on the 10-byte file: 3 from the start gives 3, +2 from the current gives 5, -4 from
    // the end gives 6, -2 from the current gives 4, and 0 from the end gives 10.
    const Move moves[] = {
        {3, kFromStart, 3},    {2, kFromCurrent, 5}, {-4, kFromEnd, 6},
        {-2, kFromCurrent, 4}, {0, kFromEnd, 10},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE("offset " + std::to_string(move.offset) + " from " +
                     std::to_string(move.origin));
        EXPECT_TRUE(file.SetPosition(move.offset, move.origin));
        EXPECT_EQ(move.expected, file.GetPosition());
    }
    // -20 from the end of 10 bytes would be -10, so the move is refused.
    EXPECT_FALSE(file.SetPosition(-20, kFromEnd)) << "before the start of the file";
}

TEST_F(FileTest, ClosingAndSavedPositions) {
    std::string path = WriteFile("close.txt", kTenBytes);
    File file;
    // SetPosition and Close both succeed on a file that was never opened, and that Close already
    // counts once.
    EXPECT_TRUE(file.SetPosition(5, kFromStart)) << "a closed file accepts any position";
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(1, file.CloseCount);

    ASSERT_TRUE(file.OpenExisting(path.c_str(), nullptr, true, false));
    file.SetPosition(3, kFromStart);
    {
        // When the guard's scope ends, position 3 comes back and the move to 8 is undone.
        SaveFilePos saved(file);
        file.SetPosition(8, kFromStart);
    }
    EXPECT_EQ(3, file.GetPosition());

    {
        // CloseCount counts every call, closed file or not, which makes 3. Because the file is
        // closed and reopened inside the scope, the guard leaves the new position 7 in place
        // rather than restoring 3.
        SaveFilePos saved(file);
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(3, file.CloseCount);
        ASSERT_TRUE(file.OpenExisting(path.c_str(), nullptr, true, false));
        file.SetPosition(7, kFromStart);
    }
    EXPECT_EQ(7, file.GetPosition()) << "a file closed in between keeps its position";
}

}  // namespace
