// The outcome of a run, kept for the whole process and shared by the setup and
// the uninstall: the exit code that the process ends with, and the lock that
// keeps a second setup or uninstall out while this one lasts. The run's log is
// in run_log.h.
#ifndef VEXLOR_SUPPORT_RUN_OUTCOME_H
#define VEXLOR_SUPPORT_RUN_OUTCOME_H

#include <windows.h>

// ERROR_SUCCESS until a part of the run sets another.
int RunExitCode();
void SetRunExitCode(int code);

// Takes the lock of that name for the rest of the process, waiting up to wait
// milliseconds while another process holds it; true when this run may go on. A
// lock that a run which was cut off left behind is taken over, as is the lock
// of a run that ends while this one waits; false only while another process
// holds it. From Vista on the lock lies in a namespace that only administrators
// and the system can create or enter; elsewhere, and where the system lacks such
// namespaces, it is named across the sessions of a system that has them.
bool TakeRunLock(const char* name, DWORD wait);

#endif
