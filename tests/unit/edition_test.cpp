// The layout of the structures that the program hands to the system is that of
// its edition: the clean-up script's interpreter is started with a
// STARTUPINFOA of 68 bytes on the shipped 32-bit edition.
#include <windows.h>

#include <gtest/gtest.h>

static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOA) == 68,
              "the 32-bit edition's STARTUPINFOA must be 68 bytes");

TEST(EditionTest, StartupInfoHasTheSizeOfTheEdition) {
    const unsigned expected = sizeof(void*) == 4 ? 68 : 104;
    EXPECT_EQ(expected, sizeof(STARTUPINFOA));
}
