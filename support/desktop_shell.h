// Starting a program, or opening a document, folder or web address, through the
// desktop's shell: the shell starts it, so that it runs as the user of the
// desktop and not with this program's rights. The calling thread must have COM
// (OLE) initialised.
#ifndef VEXLOR_SUPPORT_DESKTOP_SHELL_H
#define VEXLOR_SUPPORT_DESKTOP_SHELL_H

// file: a full path or a web address; folder: the folder it starts in, or null;
// arguments: those of a program, or null. False when no desktop shell answers,
// or it refused.
bool OpenThroughDesktopShell(const char* file, const char* folder, const char* arguments);

#endif
