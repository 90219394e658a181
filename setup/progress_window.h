// The window that an interactive uninstall shows from its confirmation to its
// end: a line that says Vexlor is being removed, and the system's progress bar.
// It runs on a thread of its own, so that it answers messages however long one
// step of the removal takes.
#ifndef VEXLOR_SETUP_PROGRESS_WINDOW_H
#define VEXLOR_SETUP_PROGRESS_WINDOW_H

// Shows the window, translated like every dialog, once it is ready; false when
// it cannot be shown (no Common Controls), and the run goes on without it.
// CloseProgressWindow follows in either case.
bool ShowProgressWindow();
// The share of the work done: done of total. Only notes it, at the cost of a
// store; the window draws it at most twenty times a second, and never moves back.
void ReportProgress(long long done, long long total);
// Fills the bar, and returns once the window shows it full.
void CompleteProgress();
// Closes the window, ends its thread and releases the Common Controls.
void CloseProgressWindow();

#endif
