// Shared by the test programs: driving the real program under Wine.
#ifndef VEXLOR_TESTS_HARNESS_HARNESS_H
#define VEXLOR_TESTS_HARNESS_HARNESS_H
#endif
