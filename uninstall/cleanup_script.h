// Writes the clean-up script and starts it hidden and detached, so that it
// removes the program file and the installation folder once the program has
// exited: on the NT family the system's command interpreter runs it from a new
// folder that only administrators can change, and the script removes that folder
// too; on the 9x family the interpreter that COMSPEC names runs it from the temp
// folder.
#ifndef VEXLOR_UNINSTALL_CLEANUP_SCRIPT_H
#define VEXLOR_UNINSTALL_CLEANUP_SCRIPT_H

// The script's file name.
extern const char kCleanupScriptName[];

// programPath: the program's own full path; listPath: the list of installed
// files, which the script removes before the folder. The current directory
// must be the installation folder; ".." becomes the current directory before
// the start. True when the script was started; a script that was written but
// could not be started is removed again, and the log says why.
bool WriteAndStartCleanupScript(const char* programPath, const char* listPath);

#endif
