// Registrations made on every confirmed setup, whatever the choices: the
// application path, the program identifiers and the uninstall entry.
#ifndef VEXLOR_SETUP_PROGRAM_REGISTRATION_H
#define VEXLOR_SETUP_PROGRAM_REGISTRATION_H

// The keys under HKEY_LOCAL_MACHINE that the setup writes and the uninstall removes.
extern const char kAppPathKey[];
extern const char kUninstallKey[];
// Vexlor's program file, beside this program.
extern const char kVexlorProgram[];

void WriteAppPath();
void WriteProgIds();
void WriteUninstallEntry();

#endif
