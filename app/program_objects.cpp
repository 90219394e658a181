// The program-wide objects, defined in one place so that they are built in this
// order before the entry point runs, and destroyed in the reverse order after it.
#include "lang/language_library.h"
#include "lang/language_resources.h"
#include "support/characters.h"
#include "support/error_reporter.h"
#include "support/system.h"

CodePageInfo LeadByteTable = ReadCodePageInfo();
ErrorRecord ErrorReporter;
ExtResource LanguageLibrary;
LanguageResources Language;
