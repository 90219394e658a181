// The optional language file "uninstall.lng": translations keyed by a CRC-32 of
// the kind, the context and the original text.
#ifndef VEXLOR_LANG_LANGUAGE_RESOURCES_H
#define VEXLOR_LANG_LANGUAGE_RESOURCES_H

enum class TranslationKind { Message = 0, DialogText = 1 };

class LanguageResources {
  public:
    LanguageResources() = default;
    ~LanguageResources();
    LanguageResources(const LanguageResources&) = delete;
    LanguageResources& operator=(const LanguageResources&) = delete;

    // Reads the messages section of the named file (beside the program when the
    // name has no backslash), then decides the layout direction.
    void Load(const char* name);
    bool IsLoaded() const { return Text != nullptr; }
    // Writes the translation of source, or source itself, into destination
    // (which may be source) without writing more than destinationSize bytes.
    void Translate(const char* source, char* destination, int destinationSize, const char* context,
                   TranslationKind kind) const;

    bool RightToLeft = false;

  private:
    char* Text = nullptr;
    int TextLength = 0;
};

extern LanguageResources Language;

#endif
