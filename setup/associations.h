// File associations of the fourteen archive types: taken over with a record of
// each extension's previous owner, and handed back from that record.
#ifndef VEXLOR_SETUP_ASSOCIATIONS_H
#define VEXLOR_SETUP_ASSOCIATIONS_H

#include <windows.h>

#include "setup/setup_options.h"

// Associates every type that is on and hands back every type that is off.
// False when no extension changed hands: nothing was on and none was Vexlor's.
bool ApplyAssociations(const SetupOptions& options);
// Recovery volumes: ".rev" is claimed for "Vexlor.REV" on every setup, with a
// record of its previous state, and handed back from that record by the
// uninstall; false when it was not Vexlor's.
void ClaimRecoveryExtension();
bool HandBackRecoveryExtension();
// True when the extension's default value is "Vexlor" or "Vexlor.ZIP", in any letter case.
bool IsAssociated(const char* extension);
// True for the system versions whose New menu takes a template file (Windows Me,
// 2000 and later); the older ones take the template bytes from the registry.
bool UsesTemplateFiles(DWORD majorVersion, DWORD minorVersion);

#endif
