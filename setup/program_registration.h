// Registrations made on every confirmed setup, whatever the choices: the
// application path, the program identifiers and the uninstall entry.
#ifndef VEXLOR_SETUP_PROGRAM_REGISTRATION_H
#define VEXLOR_SETUP_PROGRAM_REGISTRATION_H

void WriteAppPath();
void WriteProgIds();
void WriteUninstallEntry();

#endif
