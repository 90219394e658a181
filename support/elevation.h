// Whether the program runs with rights that the user's own programs lack.
#ifndef VEXLOR_SUPPORT_ELEVATION_H
#define VEXLOR_SUPPORT_ELEVATION_H

#include <windows.h>

// True when the program runs with an administrator's full token that has a
// limited twin, which the user's desktop and programs run with: since Vista,
// with the consent prompt on. False on the 9x family, on NT before 6.0, and
// where the consent prompt is off.
bool RunsElevatedBesideUser();

// True when the program runs as LocalSystem, LocalService or NetworkService, as
// a deployment tool's service starts it: whatever it starts would run as that
// account on the user's desktop. False on the 9x family.
bool RunsAsServiceAccount();
// Whether the account is one of those three.
bool IsServiceAccount(PSID account);

#endif
