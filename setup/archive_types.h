// The fourteen archive types Vexlor can be associated with. The row number is
// the index of the type's flag in SetupOptions, and the setup dialog's boxes
// follow the same order.
#ifndef VEXLOR_SETUP_ARCHIVE_TYPES_H
#define VEXLOR_SETUP_ARCHIVE_TYPES_H

#include "setup/setup_options.h"

// The program identifiers that associated extensions point at.
extern const char kArchiveProgId[];      // "Vexlor": every type but ZIP
extern const char kZipProgId[];          // "Vexlor.ZIP"
extern const char kRecoveryProgId[];     // "Vexlor.REV": recovery volumes, claimed by ".rev"
extern const char kRecoveryExtension[];  // ".rev"

struct ArchiveType {
    const char* extensions;  // dot-led items, the primary extension first: ".gz.tgz"
    const char* progId;
};

extern const ArchiveType ArchiveTypeTable[kArchiveTypeCount];

// An extension of the table, its leading dot included.
const int kExtensionSize = 16;

// Copies the first item of a dot-led extension list into extension and returns
// the rest of the list; nullptr when the list is empty. An item runs from its
// dot to the next dot, so an extension never holds a dot of its own.
const char* NextExtension(const char* list, char* extension, int size);
// The first item of a row's list: the extension that names the row's settings.
void PrimaryExtension(int row, char* extension, int size);
// "Setup\<ext>" under the settings key: the saved choice of a type (by its
// primary extension) and the previous-owner record of every extension.
bool FormatSetupKey(const char* extension, char* keyPath, int size);

#endif
