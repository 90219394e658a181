// Deletion at the next restart of an entry that is in use.
#ifndef VEXLOR_UNINSTALL_RESTART_DELETION_H
#define VEXLOR_UNINSTALL_RESTART_DELETION_H

// On the NT family through MoveFileExA; on the 9x family as a "NUL" line, with
// the short form of the name, in the section "Rename" of "wininit.ini" in the
// Windows folder. True only when the deletion is recorded: a restart removes
// the entry. A deletion that an earlier run recorded is not recorded again.
bool ScheduleDeletion(const char* fullName);

// On the 9x family, finishes a rewrite of "wininit.ini" that a run left
// unfinished when it was cut off, so that the restart finds every line.
void FinishWininitRewrite();

#endif
