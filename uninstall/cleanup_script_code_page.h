// The command interpreter reads the clean-up script in the OEM code page, while
// the program's paths are in the ANSI code page; where the two differ, the ANSI
// bytes of a non-ASCII character name another file in the script.
#ifndef VEXLOR_UNINSTALL_CLEANUP_SCRIPT_CODE_PAGE_H
#define VEXLOR_UNINSTALL_CLEANUP_SCRIPT_CODE_PAGE_H

// The path as the script must name it: in the OEM code page, or as its short
// (8.3) form there when one of its characters has no OEM form. The path must
// exist. False, with dest empty, when neither names it exactly.
bool ToInterpreterPath(const char* path, char* dest, int size);

#endif
