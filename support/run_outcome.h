// The outcome of a run, kept for the whole process and shared by the setup and
// the uninstall: the exit code that the process ends with, and the lock that
// keeps a second setup or uninstall out while this one lasts. The run's log is
// in run_log.h.
#ifndef VEXLOR_SUPPORT_RUN_OUTCOME_H
#define VEXLOR_SUPPORT_RUN_OUTCOME_H

// ERROR_SUCCESS until a part of the run sets another.
int RunExitCode();
void SetRunExitCode(int code);

// Takes the lock of that name for the rest of the process; true when this run
// may go on. A lock that a run which was cut off left behind is taken over;
// false only while another process holds it. Named across the sessions of a
// system that has them.
bool TakeRunLock(const char* name);

#endif
