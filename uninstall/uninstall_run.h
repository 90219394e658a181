// The uninstall run: confirmation, removal of registrations, list-driven deletion
// and the self-deleting clean-up script.
#ifndef VEXLOR_UNINSTALL_UNINSTALL_RUN_H
#define VEXLOR_UNINSTALL_UNINSTALL_RUN_H

// Records the exit code of the run (support/run_outcome.h): ERROR_SUCCESS when
// everything named is gone, ERROR_SUCCESS_REBOOT_REQUIRED when the rest goes at
// the next restart, ERROR_INSTALL_USEREXIT when the user declined, and
// ERROR_INSTALL_FAILURE when the list could not be read, an entry stays that
// was neither removed nor scheduled, or the clean-up script could not be
// started (the list then stays, so that running the program again finishes).
void RunUninstall();

#endif
