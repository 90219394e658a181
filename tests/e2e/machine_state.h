// Everything on the machine that a setup or an uninstall may change, taken as a
// whole: saved, put back in this process (far faster than a run of another
// program), and described line by line for a comparison to the byte.
#ifndef VEXLOR_TESTS_E2E_MACHINE_STATE_H
#define VEXLOR_TESTS_E2E_MACHINE_STATE_H

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/touched_keys.h"
#include "e2e/uninstall_support.h"
#include "harness/harness.h"

namespace uninstall_test {

// A file, or a folder with everything in it, as found.
struct PathState {
    bool exists = false;
    bool folder = false;
    DWORD attributes = 0;
    std::string bytes;
    std::map<std::string, PathState> children;  // by name as found
};

// Where the runs may change something: key trees, and files or folder trees.
struct Places {
    std::vector<KeyName> keys;
    std::vector<std::string> paths;
    // Saved and put back like the others, but left out of descriptions: what
    // a restart writes for its own record ("wininit.bak").
    std::vector<std::string> undescribed;
    // The starts of names that each run makes anew and that the comparisons
    // leave out: the NT family's script folders, a new one for each run, which
    // the script removes.
    std::vector<std::string> fresh;
};

// The program groups and the shortcuts outside them that the setup makes.
std::vector<std::string> ShellPlaces();

// The places of a setup and an uninstall in this installation: every key of
// TouchedKeys, the deletions pending at the next restart, the installation's
// root (its temp folder with the 9x family's clean-up script included), both
// program groups, the single shortcuts, and "wininit.ini" with the names beside
// it; and the NT family's script folders, as fresh names.
Places ChangedPlaces(const harness::Installation& installation);

class MachineState {
  public:
    static MachineState Capture(const Places& places);
    // Puts every place back as captured; only what differs is written.
    void Restore() const;
    // One line per key, value, file and folder, and per pending operation:
    // its place, a tab, and what is there.
    std::vector<std::string> Describe() const;

  private:
    Places places_;
    std::vector<std::optional<harness::KeyGuard::Node>> keys_;
    PendingValue pending_;
    std::vector<PathState> paths_;
};

// The lines of expected missing from actual ("- ") and those of actual that
// expected lacks ("+ "), each in its order; empty when the two are equal.
std::vector<std::string> Differences(const std::vector<std::string>& expected,
                                     const std::vector<std::string>& actual);

}  // namespace uninstall_test

#endif
