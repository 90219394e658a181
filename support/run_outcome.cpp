#include "support/run_outcome.h"

#include <windows.h>

#include "support/system.h"
#include "support/text.h"

namespace {

// The systems with sessions (2000 and later) keep a bare name to one session.
const char kAllSessions[] = "Global\\";
const int kSessionsFamilyVersion = 5;
const int kLockNameSize = 128;

int ExitCode = ERROR_SUCCESS;
// Held until the process ends, which releases it.
HANDLE RunLock = nullptr;

}  // namespace

int RunExitCode() {
    return ExitCode;
}

void SetRunExitCode(int code) {
    ExitCode = code;
}

bool TakeRunLock(const char* name, DWORD wait) {
    char fullName[kLockNameSize];
    const char* prefix = WinNtMajorVersion() >= kSessionsFamilyVersion ? kAllSessions : "";
    if (!FormatText(fullName, sizeof(fullName), "%s%s", prefix, name)) {
        return true;
    }
    HANDLE lock = CreateMutexA(nullptr, FALSE, fullName);
    if (lock == nullptr) {
        // Another user's run may hold it; any other failure leaves nobody to wait for.
        return GetLastError() != ERROR_ACCESS_DENIED;
    }
    DWORD state = WaitForSingleObject(lock, wait);
    if (state == WAIT_OBJECT_0 || state == WAIT_ABANDONED) {
        RunLock = lock;
        return true;
    }
    CloseHandle(lock);
    return false;
}
