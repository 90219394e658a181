// What the program's test build and the stop-point tests agree on.
#ifndef VEXLOR_TESTS_STOP_POINTS_STOP_POINT_H
#define VEXLOR_TESTS_STOP_POINTS_STOP_POINT_H

// The number of the change after which the process ends; none when unset.
const char kStopAfterVariable[] = "VEXLOR_STOP_AFTER";
// The file that a run which was not cut off writes its number of changes into.
const char kChangeTallyVariable[] = "VEXLOR_CHANGE_TALLY";
// The exit code of a process ended at a stop point.
const unsigned int kStoppedExitCode = 0xDEAD;

#endif
