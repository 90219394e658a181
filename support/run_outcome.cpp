#include "support/run_outcome.h"

#include <windows.h>

#include "support/private_folder.h"
#include "support/system.h"
#include "support/system_library.h"
#include "support/text.h"

namespace {

// The systems with sessions (2000 and later) keep a bare name to one session.
const char kAllSessions[] = "Global\\";
const int kSessionsFamilyVersion = 5;
// From Vista on the lock lies in a private namespace whose boundary names the
// Administrators group: only a token that holds the group can create it, and
// its security, that of the private folders, lets only Administrators and
// SYSTEM open it, so no user's program can take the lock first. The lock's
// name in it begins with the namespace's own.
const int kPrivateNamespaceVersion = 6;
const char kNamespaceName[] = "Vexlor";
// A run that ends between another's two calls takes its namespace with it:
// that one then creates it anew.
const int kNamespaceAttempts = 2;
const int kLockNameSize = 128;

typedef HANDLE(WINAPI CreateBoundaryFunction)(LPCSTR, ULONG);
typedef BOOL(WINAPI AddSidFunction)(HANDLE*, PSID);
typedef HANDLE(WINAPI CreateNamespaceFunction)(SECURITY_ATTRIBUTES*, void*, LPCSTR);
typedef HANDLE(WINAPI OpenNamespaceFunction)(void*, LPCSTR);

int ExitCode = ERROR_SUCCESS;
// Held until the process ends, which releases it.
HANDLE RunLock = nullptr;
// Open until the process ends: the namespace, and the lock in it, go with the
// last handle of it.
HANDLE LockNamespace = nullptr;

// True when the namespace is open. The boundary stays until the process ends.
bool OpenLockNamespace() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto createBoundary = reinterpret_cast<CreateBoundaryFunction*>(
        FindFunction(kernel, "CreateBoundaryDescriptorA"));
    auto addSid =
        reinterpret_cast<AddSidFunction*>(FindFunction(kernel, "AddSIDToBoundaryDescriptor"));
    auto create =
        reinterpret_cast<CreateNamespaceFunction*>(FindFunction(kernel, "CreatePrivateNamespaceA"));
    auto open =
        reinterpret_cast<OpenNamespaceFunction*>(FindFunction(kernel, "OpenPrivateNamespaceA"));
    if (createBoundary == nullptr || addSid == nullptr || create == nullptr || open == nullptr) {
        return false;
    }
    HANDLE boundary = createBoundary(kNamespaceName, 0);
    // The system only reads the descriptor and the group.
    auto security = const_cast<PrivateFolderSecurity*>(&kPrivateFolderSecurity);
    if (boundary == nullptr || !addSid(&boundary, &security->owner)) {
        return false;
    }
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), security, FALSE};
    for (int attempt = 0; attempt < kNamespaceAttempts && LockNamespace == nullptr; ++attempt) {
        LockNamespace = create(&attributes, boundary, kNamespaceName);
        if (LockNamespace == nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
            LockNamespace = open(boundary, kNamespaceName);
        }
    }
    return LockNamespace != nullptr;
}

// Where the system has no such namespace, or cannot open it, the lock keeps
// the name that every session sees.
bool GetLockName(const char* name, char* fullName, int size) {
    const int version = WinNtMajorVersion();
    if (version >= kPrivateNamespaceVersion && OpenLockNamespace()) {
        return FormatText(fullName, size, "%s\\%s", kNamespaceName, name);
    }
    const char* prefix = version >= kSessionsFamilyVersion ? kAllSessions : "";
    return FormatText(fullName, size, "%s%s", prefix, name);
}

}  // namespace

int RunExitCode() {
    return ExitCode;
}

void SetRunExitCode(int code) {
    ExitCode = code;
}

bool TakeRunLock(const char* name, DWORD wait) {
    char fullName[kLockNameSize];
    if (!GetLockName(name, fullName, sizeof(fullName))) {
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
