#include "lang/language_resources.h"

#include "support/text.h"

#include <stdlib.h>

LanguageResources::~LanguageResources() {
    free(Text);
}

void LanguageResources::Load(const char*) {}

void LanguageResources::Translate(const char* source, char* destination, int destinationSize,
                                  const char*, TranslationKind) const {
    if (source != destination) {
        CopyText(destination, destinationSize, source);
    }
}
