// The optional language file "uninstall.lng": translations keyed by a CRC-32 of
// the kind, the context and the original text.
#ifndef VEXLOR_LANG_LANGUAGE_RESOURCES_H
#define VEXLOR_LANG_LANGUAGE_RESOURCES_H

#include "lang/language_table.h"

class LanguageResources : public LanguageTable {
  public:
    // Reads the messages section of the named file (beside the program when the
    // name has no backslash), then decides the layout direction.
    void Load(const char* name);

    bool RightToLeft = false;

  private:
    void ReadMessagesSection(const char* name);
    void DetectLayoutDirection();
};

extern LanguageResources Language;

#endif
