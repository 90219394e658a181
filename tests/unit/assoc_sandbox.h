// The part of the registry and of the test program's folder that associations
// touch, saved for one test and put back exactly afterwards.
#ifndef VEXLOR_TESTS_UNIT_ASSOC_SANDBOX_H
#define VEXLOR_TESTS_UNIT_ASSOC_SANDBOX_H

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace assoc {

// Every extension of the archive types, in table order.
std::vector<std::string> ArchiveExtensions();
// ".v00" to ".v99".
std::vector<std::string> VolumeExtensions();

// The value's text, or "<missing>".
std::string ReadText(HKEY root, const std::string& key, const char* value);
// Creates the key (and its parents) with nothing in it.
void PutKey(HKEY root, const std::string& key);
// A REG_SZ value with its terminator, creating the key.
void PutText(HKEY root, const std::string& key, const char* value, const std::string& text);
void PutDword(HKEY root, const std::string& key, const char* value, DWORD number);
// A value of any type with exactly these bytes, creating the key.
void PutValue(HKEY root, const std::string& key, const char* value, DWORD type,
              const std::string& bytes);

// Saves the archive and volume extension keys, the settings key, the machine's
// records, and sets the New menu template files beside the test program aside;
// starts from none of them and puts everything back on destruction.
class AssociationSandbox {
  public:
    AssociationSandbox();
    ~AssociationSandbox();
    AssociationSandbox(const AssociationSandbox&) = delete;
    AssociationSandbox& operator=(const AssociationSandbox&) = delete;

    // Deletes every extension key, volume key, the settings key and the records.
    void Clear() const;
    // The full path of a template file beside the test program.
    static std::string TemplatePath(const char* fileName);

  private:
    std::vector<std::unique_ptr<harness::KeyGuard>> guards_;
};

}  // namespace assoc

#endif
