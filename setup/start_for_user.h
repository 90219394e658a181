// Starting Vexlor and opening its documents, its home page and the new program
// group for the user once the setup is done.
#ifndef VEXLOR_SETUP_START_FOR_USER_H
#define VEXLOR_SETUP_START_FOR_USER_H

// path: the full path of a program, document or folder, or a web address, which
// is opened with its default verb. Where the program runs elevated beside the
// user's limited token, the desktop's shell alone starts it, so that it runs as
// the user: nothing starts with administrator rights then, and when the shell
// cannot start it the log says so and an interactive run tells the user what to
// open themselves. Where the program runs as a service account, nothing starts,
// and the log and the user are told the same way. Elsewhere the program starts
// it itself. arguments: those of a program, or null.
void StartForUser(const char* path, const char* arguments = nullptr);

#endif
