// The accounts as which the program starts nothing on the user's desktop.
#include "support/elevation.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "harness/harness.h"

namespace {

// LocalSystem, LocalService and NetworkService, and no other account: not the
// groups or users that an administrator's token holds, nor a SID that shares
// only a part of theirs.
TEST(ElevationTest, ServiceAccountsAreTheSystemsThree) {
    if (harness::CurrentFamily() != harness::Family::Nt) {
        GTEST_SKIP() << "the 9x family has no accounts to make a SID from";
    }
    const struct {
        const char* sid;
        bool service;
    } cases[] = {
        {"S-1-5-18", true},              // LocalSystem
        {"S-1-5-19", true},              // LocalService
        {"S-1-5-20", true},              // NetworkService
        {"S-1-5-17", false},             // the web server's anonymous account
        {"S-1-5-21", false},             // the first number after the three
        {"S-1-5-32-544", false},         // Administrators
        {"S-1-5-21-1-2-3-1000", false},  // a user
        {"S-1-5-18-1", false},           // LocalSystem's number, and one more
        {"S-1-16-18", false},            // the number of LocalSystem, from another authority
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sid);
        PSID sid = nullptr;
        ASSERT_TRUE(ConvertStringSidToSidA(c.sid, &sid)) << GetLastError();
        EXPECT_EQ(c.service, IsServiceAccount(sid));
        LocalFree(sid);
    }
}

}  // namespace
