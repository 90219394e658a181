#include "setup/shortcuts.h"

void ApplyShortcuts(const SetupOptions&, char*) {}
