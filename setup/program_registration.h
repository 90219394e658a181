// Registrations made on every confirmed setup, whatever the choices: the
// application path, the program identifiers and the uninstall entry.
#ifndef VEXLOR_SETUP_PROGRAM_REGISTRATION_H
#define VEXLOR_SETUP_PROGRAM_REGISTRATION_H

// The keys under HKEY_LOCAL_MACHINE that the setup writes and the uninstall removes.
extern const char kAppPathKey[];
extern const char kUninstallKey[];
// Vexlor's program file, beside this program.
extern const char kVexlorProgram[];
// Vexlor as Windows lists the programs that open files, in the machine's
// classes: its open command, names, the types it supports and the
// capabilities that the value kRegisteredAppName of RegisteredApplications names.
extern const char kApplicationKey[];
extern const char kRegisteredAppName[];

void WriteAppPath();
// The program identifiers, ".rev", and Vexlor's application registration.
void WriteProgIds();
void WriteUninstallEntry();
// The value that names Vexlor's capabilities; the keys go with the uninstall's
// removal of the program identifiers.
void RemoveCapabilities();
// Tells Explorer that associations changed, when the run changed any class.
void NotifyClassesChanged();

#endif
