// The changes of an uncut run as its log ("/log") names them, one per change
// that the test build counts, and the stop points chosen among them.
#ifndef VEXLOR_TESTS_E2E_CHANGE_LOG_H
#define VEXLOR_TESTS_E2E_CHANGE_LOG_H

#include <string>
#include <vector>

#include "e2e/machine_state.h"

namespace uninstall_test {

// The change lines of a log, in order, without their time stamps.
std::vector<std::string> ChangeLines(const std::string& logPath);

// The key ("HKCR\.zip") or file that a change line names, and for a move its
// new name too. A file named without a folder lies in the current folder.
std::vector<std::string> NamesOf(const std::string& change);

// True when name is place or lies below it, in any letter case.
bool IsUnder(const std::string& name, const std::string& place);
// True when name lies in one of the places (a key or a full file name); a
// bare file name counts as one in the folder.
bool IsInPlaces(const std::string& name, const Places& places, const std::string& folder);

// Chooses the stop points that a test tries:
//   unset      the point right after the first change of each kind, and
//              kDefaultSpread more spread evenly (what scripts/test runs);
//   "all"      every one, or for more than kEveryStopPointLimit changes every
//              one up to kEveryStopPointsUpTo and kSpreadAboveThat spread evenly
//              above (scripts/stop-points --all);
//   a number   that many spread evenly;
//   "at:12,40" those (to look at one again).
const char kStopPointsVariable[] = "VEXLOR_STOP_POINTS";
const long kDefaultSpread = 4;
const long kEveryStopPointLimit = 600;
const long kEveryStopPointsUpTo = 300;
const long kSpreadAboveThat = 300;

// The stop points among the changes (1 is the point right after the first
// one), and in words how they were chosen.
struct Selection {
    std::vector<long> points;
    std::string name;
};
Selection SelectStopPoints(const std::vector<std::string>& changes, const Places& places);

}  // namespace uninstall_test

#endif
