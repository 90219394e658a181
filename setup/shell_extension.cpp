#include "setup/shell_extension.h"

void ApplyShellExtension(const SetupOptions&) {}
