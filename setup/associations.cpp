#include "setup/associations.h"

void ApplyAssociations(const SetupOptions&) {}
bool IsAssociated(const char*) { return false; }
