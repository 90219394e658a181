#include "setup/program_registration.h"

void WriteAppPath() {}
void WriteProgIds() {}
void WriteUninstallEntry() {}
