// The shipped form of the seam. This file defines NoteChange and nothing else,
// so that the test build's counting form can stand in for it at link time.
#include "support/changes.h"

#include "support/run_log.h"

void NoteChange(Change change, const char* name, const char* detail, HKEY root) {
    LogChange(change, name, detail, root);
}
