// Registration of the Explorer shell extension "vxaext.dll".
#ifndef VEXLOR_SETUP_SHELL_EXTENSION_H
#define VEXLOR_SETUP_SHELL_EXTENSION_H

#include "setup/setup_options.h"

// Writes the extension's entries when Explorer integration is on, removes them when off.
void ApplyShellExtension(const SetupOptions& options);

#endif
