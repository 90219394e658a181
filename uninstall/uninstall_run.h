// The uninstall run: confirmation, removal of registrations, list-driven deletion
// and the self-deleting clean-up script.
#ifndef VEXLOR_UNINSTALL_UNINSTALL_RUN_H
#define VEXLOR_UNINSTALL_UNINSTALL_RUN_H

void RunUninstall();

#endif
