/*
 * Unit tests for how setup takes over archive file extensions and how uninstall hands them back. A
 * test sets up keys under HKEY_CLASSES_ROOT and, where needed, an owner record under
 * Software\Vexlor\Setup\<extension>, either in the machine's hive or the current user's. It then
 * calls ApplyAssociations: with types ticked this runs as setup, and with kAllOff it runs as the
 * hand-back. Afterwards it compares values, or whole key dumps from harness::DumpKey, against what
 * should hold. Most tests work inside an AssociationSandbox and call Clear between table cases, so
 * each case starts from an empty registry state.
 */
#include "assoc_sandbox.h"
#include "harness/harness.h"
#include "registry/registry.h"
#include "setup/archive_types.h"
#include "setup/associations.h"
#include "support/system.h"
#include "support/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using assoc::AssociationSandbox;
using assoc::PutDword;
using assoc::PutKey;
using assoc::PutText;
using assoc::PutValue;
using assoc::ReadText;

// The classes root is the only hive whose extension keys these tests plant and check; record keys
// go to HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER instead.
const HKEY kClasses = HKEY_CLASSES_ROOT;
// The tests expect ReadText to yield this text for a value or key that is absent, and RecordNumber
// returns it too. It therefore stands apart from an empty string, which means a value that is
// present but empty.
const char kMissing[] = "<missing>";

// Builds setup options with the given type rows ticked and Explorer integration on or off. Every
// flag not named stays 0, since the options start zeroed. For example, TypesOn({kGzip}, true) sets
// Flags[8] and Flags[kShellExtensionFlag] to 1.
SetupOptions TypesOn(std::initializer_list<int> rows, bool shellExtension) {
    SetupOptions options = {};
    for (int row : rows) {
        options.Flags[row] = 1;
    }
    // The shell-extension flag is written last, so a row index equal to kShellExtensionFlag in the
    // list would be overridden by this argument.
    options.Flags[kShellExtensionFlag] = shellExtension ? 1 : 0;
    return options;
}

// All flags 0: no type ticked. Passing this to ApplyAssociations runs the hand-back for every
// extension.
const SetupOptions kAllOff = {};
// Row indices into ArchiveTypeTable. ExtensionListsSplitAtEachDot confirms them: row 0 is ".vxa",
// row 1 is ".zip" and row 8 is ".gz", whose row also holds ".tgz".
const int kVxa = 0, kZip = 1, kGzip = 8;

// Where a previous owner's record lies: under the machine's own key, or in the
// settings key of whoever ran an earlier version's setup.
enum class RecordPlace { Machine, User };
// Loops over both places run each hand-back case once per hive.
const RecordPlace kRecordPlaces[] = {RecordPlace::Machine, RecordPlace::User};

// The Machine place maps to HKEY_LOCAL_MACHINE, where setup writes its own records. The User place
// maps to HKEY_CURRENT_USER, where records of an earlier version are planted.
HKEY RecordRoot(RecordPlace place) {
    return place == RecordPlace::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Only used to label SCOPED_TRACE output, so a failure shows which hive held the record.
const char* PlaceName(RecordPlace place) {
    return place == RecordPlace::Machine ? "machine's record" : "earlier version's record";
}

// The record for ".gz" lies at Software\Vexlor\Setup\.gz, under whichever root RecordRoot picks.
std::string RecordKey(const std::string& extension) {
    return std::string("Software\\Vexlor\\Setup\\") + extension;
}

// The four values of a record, written as a setup writes them.
void PutRecord(RecordPlace place, const std::string& extension, DWORD exist, const char* type,
               const char* content, const char* shellNew) {
    // Exist is stored as a DWORD; the other three are text, and an empty string is written as an
    // empty value, not left out.
    const HKEY root = RecordRoot(place);
    PutDword(root, RecordKey(extension), "Exist", exist);
    PutText(root, RecordKey(extension), "Type", type);
    PutText(root, RecordKey(extension), "Content", content);
    PutText(root, RecordKey(extension), "ShellNew", shellNew);
}

// The machine's record, which the setup writes.
std::string Record(const std::string& extension, const char* value) {
    // Reads only the machine's record, because the tests expect setup to write there even when it
    // started from a user record.
    return ReadText(HKEY_LOCAL_MACHINE, RecordKey(extension), value);
}

// GetRegDword falls back to 99 when Exist cannot be read, and that is reported as kMissing. So a
// stored 99 would also read as missing, while 0 and 1 come back as "0" and "1".
std::string RecordNumber(const std::string& extension) {
    DWORD number = GetRegDword(HKEY_LOCAL_MACHINE, RecordKey(extension).c_str(), "Exist", 99);
    return number == 99 ? kMissing : std::to_string(number);
}

// Checks the key under HKEY_CLASSES_ROOT only; it says nothing about the values in it.
bool Exists(const std::string& key) {
    return RegKeyExists(kClasses, key.c_str());
}

// The template bytes as the file format defines them.
std::string VxaTemplate() {
    // Expected contents of the VXA template, compared byte for byte against what setup writes. The
    // first 7 bytes also serve as the signature checked in the program image.
    const unsigned char bytes[] = {0x56, 0x78, 0x61, 0x21, 0x1A, 0x07, 0x00, 0xCF, 0x90, 0x73,
                                   0x00, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

std::string ZipTemplate() {
    // A 22-byte string of zeros with only its first four bytes set. The ZIP signature test below
    // uses those four bytes.
    std::string bytes(22, '\0');
    bytes[0] = 0x50, bytes[1] = 0x4B, bytes[2] = 0x05, bytes[3] = 0x06;
    return bytes;
}

// A New menu entry as harness::DumpKey shows it.
std::string FileNameEntry(const std::string& path) {
    // Builds the DumpKey text for a ShellNew key holding only a FileName. REG_SZ data is dumped
    // with its terminating NUL, so one NUL is appended before the hex.
    return "[]\n\"FileName\" = REG_SZ: " + harness::Hex(path + std::string(1, '\0')) + "\n";
}

// Builds the DumpKey text for a ShellNew key holding only a binary Data value, the form used where
// template files are not written.
std::string DataEntry(const std::string& bytes) {
    return "[]\n\"Data\" = REG_BINARY: " + harness::Hex(bytes) + "\n";
}

// Each row may list several extensions. The flat list has 22 entries, and PrimaryExtension yields
// the first extension of each row; for example row 8 gives ".gz" ahead of ".tgz".
TEST(ArchiveTypesTest, ExtensionListsSplitAtEachDot) {
    const std::vector<std::string> expected = {
        ".vxa", ".zip", ".cab", ".arj", ".lzh",  ".lha", ".ace", ".7z",  ".tar", ".gz", ".tgz",
        ".uue", ".xxe", ".uu",  ".bz2", ".tbz2", ".bz",  ".tbz", ".jar", ".iso", ".z",  ".taz"};
    // The order matters, since the vector comparison is element by element.
    EXPECT_EQ(expected, assoc::ArchiveExtensions());
    const char* const primaries[kArchiveTypeCount] = {".vxa", ".zip", ".cab", ".arj", ".lzh",
                                                      ".ace", ".7z",  ".tar", ".gz",  ".uue",
                                                      ".bz2", ".jar", ".iso", ".z"};
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        char extension[kExtensionSize];
        PrimaryExtension(row, extension, sizeof(extension));
        EXPECT_STREQ(primaries[row], extension) << "row " << row;
        // Row kZip is the only row whose program identifier differs; every other row uses
        // "Vexlor".
        EXPECT_STREQ(row == kZip ? "Vexlor.ZIP" : "Vexlor", ArchiveTypeTable[row].progId);
    }
}

// The table says IsAssociated matches the default value against "Vexlor" or "Vexlor.ZIP" ignoring
// case. Other identifiers, trailing blanks, an empty default and a missing default all count as
// not associated.
TEST(AssociationsTest, IsAssociatedIgnoresCaseOnlyOfTheTwoProgramIds) {
    struct Case {
        const char* name;
        const char* owner;  // nullptr: no default value
        bool associated;
    };
    const Case cases[] = {
        {"own identifier", "Vexlor", true},   {"zip identifier in other case", "VEXLOR.zip", true},
        {"lower case", "vexlor", true},       {"recovery identifier", "Vexlor.REV", false},
        {"trailing blank", "Vexlor ", false}, {"other program", "WinThing.Archive", false},
        {"empty default", "", false},         {"no default value", nullptr, false},
    };
    AssociationSandbox sandbox;
    // Checked before the loop, when no ".gz" key exists yet.
    EXPECT_FALSE(IsAssociated(".gz")) << "no key";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds ".gz" from nothing. A Content Type is always present, so the key
        // exists even in the "no default value" case.
        harness::DeleteKeyTree(kClasses, ".gz");
        PutText(kClasses, ".gz", "Content Type", "application/gzip");
        if (c.owner != nullptr) {
            PutText(kClasses, ".gz", "", c.owner);
        }
        EXPECT_EQ(c.associated, IsAssociated(".gz"));
    }
}

// Each case describes the previous state of ".gz" and the four record values that setup must write
// to the machine's record. In ShellNew, "*" marks an entry that had only a NullFile, and a
// FileName takes precedence over a NullFile.
TEST(AssociationsTest, TakeOverRecordsThePreviousOwner) {
    struct Case {
        const char* name;
        const char* owner;  // nullptr: no key at all
        const char* contentType;
        const char* fileName;
        const char* nullFile;
        const char* recordedExist;
        const char* recordedType;
        const char* recordedContent;
        const char* recordedShellNew;
    };
    // A "NullFile" is read into 10 bytes, its terminator included.
    const std::string fittingNullFile(9, 'n');
    // The fitting string is 9 chars plus terminator, which is 10 bytes. The long string needs 11
    // bytes, so its NullFile cannot be read and the case expects an empty ShellNew record.
    const std::string longNullFile(10, 'n');
    const Case cases[] = {
        {"no key", nullptr, nullptr, nullptr, nullptr, "0", "", "", ""},
        {"owner with content type", "Other.Gz", "application/gzip", nullptr, nullptr, "1",
         "Other.Gz", "application/gzip", ""},
        {"key without default value", "", nullptr, nullptr, nullptr, "1", "", "", ""},
        {"file name", "Other.Gz", nullptr, "C:\\t\\new.gz", nullptr, "1", "Other.Gz", "",
         "C:\\t\\new.gz"},
        {"null file only", "Other.Gz", nullptr, nullptr, "x", "1", "Other.Gz", "", "*"},
        {"empty file name and null file", "Other.Gz", nullptr, "", "", "1", "Other.Gz", "", "*"},
        {"file name wins over null file", "Other.Gz", nullptr, "a.gz", "", "1", "Other.Gz", "",
         "a.gz"},
        {"null file that fits", "Other.Gz", nullptr, nullptr, fittingNullFile.c_str(), "1",
         "Other.Gz", "", "*"},
        {"null file too long to read", "Other.Gz", nullptr, nullptr, longNullFile.c_str(), "1",
         "Other.Gz", "", ""},
    };
    // The sandbox is created once, and Clear resets it between cases.
    AssociationSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.Clear();
        if (c.owner != nullptr) {
            // Written for every non-null owner, so an owner of "" still leaves a key without a
            // default value. That is why the "key without default value" case records Exist 1 with
            // an empty Type.
            PutText(kClasses, ".gz", "PerceivedType", "compressed");
        }
        if (c.owner != nullptr && c.owner[0] != '\0') {
            PutText(kClasses, ".gz", "", c.owner);
        }
        if (c.contentType != nullptr) {
            PutText(kClasses, ".gz", "Content Type", c.contentType);
        }
        if (c.fileName != nullptr) {
            PutText(kClasses, ".gz\\ShellNew", "FileName", c.fileName);
        }
        if (c.nullFile != nullptr) {
            PutText(kClasses, ".gz\\ShellNew", "NullFile", c.nullFile);
        }
        // Setup with the gzip row ticked and Explorer integration on.
        ApplyAssociations(TypesOn({kGzip}, true));
        EXPECT_EQ(c.recordedExist, RecordNumber(".gz"));
        EXPECT_EQ(c.recordedType, Record(".gz", "Type"));
        EXPECT_EQ(c.recordedContent, Record(".gz", "Content"));
        EXPECT_EQ(c.recordedShellNew, Record(".gz", "ShellNew"));
        // After takeover, the default names Vexlor and the previous Content Type is gone; the
        // record keeps it instead.
        EXPECT_EQ("Vexlor", ReadText(kClasses, ".gz", ""));
        EXPECT_EQ(kMissing, ReadText(kClasses, ".gz", "Content Type"));
        // Only the VXA and ZIP types have New menu entries of Vexlor's.
        EXPECT_EQ(c.fileName ? c.fileName : kMissing,
                  ReadText(kClasses, ".gz\\ShellNew", "FileName"));
        // Every extension of the row is taken over on its own.
        EXPECT_EQ("Vexlor", ReadText(kClasses, ".tgz", ""));
        // ".tgz" had no key in any case, so its own record says 0.
        EXPECT_EQ("0", RecordNumber(".tgz"));
    }
}

// Setup runs a second time while ".gz" already names Vexlor (in capitals) and carries a new
// Content Type. That second state must not replace the first record, so the hand-back still has
// "Other.Gz".
TEST(AssociationsTest, RepeatedSetupKeepsTheFirstRecord) {
    AssociationSandbox sandbox;
    PutText(kClasses, ".gz", "", "Other.Gz");
    ApplyAssociations(TypesOn({kGzip}, false));
    PutText(kClasses, ".gz", "", "VEXLOR");
    PutText(kClasses, ".gz", "Content Type", "application/x-vexlor-test");
    ApplyAssociations(TypesOn({kGzip}, false));
    // The first owner survives the second setup.
    EXPECT_EQ("Other.Gz", Record(".gz", "Type"));
    EXPECT_EQ("Vexlor", ReadText(kClasses, ".gz", ""));
    // The second setup still removes the Content Type added in between.
    EXPECT_EQ(kMissing, ReadText(kClasses, ".gz", "Content Type"));
}

// Each case pairs the current owner and a record with what the hand-back must leave. A record
// value of nullptr means the record is missing. The last four fields are the expected default,
// Content Type, FileName and NullFile, with kMissing for absent values.
TEST(AssociationsTest, HandBackRestoresTheRecord) {
    struct Case {
        const char* name;
        const char* currentOwner;
        // The record; nullptr: value missing.
        const char* exist;
        const char* type;
        const char* content;
        const char* shellNew;
        bool keyStays;
        const char* owner;
        const char* contentType;
        const char* fileName;
        const char* nullFile;
    };
    // Before each case the key holds the default c.currentOwner, "text/old", FileName "C:\old.gz"
    // and NullFile "keep". The expected fields therefore show which of these the hand-back
    // replaces, removes or leaves.
    const Case cases[] = {
        {"other owner", "Vexlor", "1", "Other.Gz", "application/gzip", "C:\\t\\new.gz", true,
         "Other.Gz", "application/gzip", "C:\\t\\new.gz", "keep"},
        {"null file mark", "Vexlor", "1", "Other.Gz", "", "*", true, "Other.Gz", kMissing, kMissing,
         ""},
        {"no record", "Vexlor", nullptr, nullptr, nullptr, nullptr, true, "", kMissing, kMissing,
         "keep"},
        {"record names Vexlor", "Vexlor", "1", "vexlor.ZIP", "", "", true, "", kMissing, kMissing,
         "keep"},
        // What another program added since the takeover stays, and so does the key then.
        {"did not exist", "VEXLOR.zip", "0", "", "", "", true, kMissing, "text/old", "C:\\old.gz",
         "keep"},
        {"owned by another program", "Other.Now", "1", "Other.Gz", "", "", true, "Other.Now",
         "text/old", "C:\\old.gz", "keep"},
    };
    AssociationSandbox sandbox;
    // Every case runs once with the record in the machine's hive and once in the user's hive.
    for (RecordPlace place : kRecordPlaces) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + PlaceName(place));
            sandbox.Clear();
            PutText(kClasses, ".gz", "", c.currentOwner);
            PutText(kClasses, ".gz", "Content Type", "text/old");
            PutText(kClasses, ".gz\\ShellNew", "FileName", "C:\\old.gz");
            PutText(kClasses, ".gz\\ShellNew", "NullFile", "keep");
            if (c.exist != nullptr) {
                // Converts the one-digit text to its number, for example "1" gives 1.
                PutRecord(place, ".gz", c.exist[0] - '0', c.type, c.content, c.shellNew);
            }
            // The whole settings key is dumped before the hand-back so that its being left
            // unchanged can be checked after.
            std::string record = harness::DumpKey(RecordRoot(place), kSettingsKey);
            ApplyAssociations(kAllOff);
            EXPECT_EQ(c.keyStays, Exists(".gz"));
            EXPECT_EQ(c.owner, ReadText(kClasses, ".gz", ""));
            EXPECT_EQ(c.contentType, ReadText(kClasses, ".gz", "Content Type"));
            EXPECT_EQ(c.fileName, ReadText(kClasses, ".gz\\ShellNew", "FileName"));
            EXPECT_EQ(c.nullFile, ReadText(kClasses, ".gz\\ShellNew", "NullFile"));
            // The hand-back reads the record but leaves it in place, in both hives.
            EXPECT_EQ(record, harness::DumpKey(RecordRoot(place), kSettingsKey)) << "record kept";
        }
    }
}

// Any program of the user who ran an earlier version's setup can change the
// record it left in that user's settings; the uninstall runs with the rights of
// an administrator and writes what it reads into the machine's classes, for
// every user. So a type that runs what it opens, a content type that is no
// media type, and a whole New menu entry never come back from there.
TEST(AssociationsTest, AnEarlierVersionsRecordIsCheckedBeforeItGoesBack) {
    // The record sits in the user's hive, planted as an earlier version would have left it. The
    // cases expect a type that runs what it opens to come back as an empty default, whatever its
    // letter case, and a content type that is not a single type/subtype token to be left out.
    struct Case {
        const char* name;
        const char* type;
        const char* content;
        const char* owner;
        const char* contentType;
    };
    const Case cases[] = {
        {"another archiver", "Other.Gz", "application/x-gzip", "Other.Gz", "application/x-gzip"},
        {"program files", "exefile", "application/gzip", "", "application/gzip"},
        {"batch files, in other letters", "BATFILE", "", "", kMissing},
        {"registry files", "regfile", "", "", kMissing},
        {"scripts", "vbsfile", "", "", kMissing},
        {"shortcuts", "lnkfile", "", "", kMissing},
        {"content type with a parameter", "Other.Gz", "text/plain; charset=x", "Other.Gz",
         kMissing},
        {"content type without subtype", "Other.Gz", "gzip", "Other.Gz", kMissing},
        {"content type with blanks", "Other.Gz", "application/x gzip", "Other.Gz", kMissing},
    };
    AssociationSandbox sandbox;
    // Each case starts with ".gz" naming Vexlor, so the hand-back acts on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.Clear();
        PutText(kClasses, ".gz", "", "Vexlor");
        PutRecord(RecordPlace::User, ".gz", 1, c.type, c.content, "");
        ApplyAssociations(kAllOff);
        EXPECT_EQ(c.owner, ReadText(kClasses, ".gz", ""));
        EXPECT_EQ(c.contentType, ReadText(kClasses, ".gz", "Content Type"));
    }
}

// An earlier version's record here has more than the four values: a Previous subkey with a
// ShellNew Command, and a NewMenu flag. The hand-back must rebuild the New menu entry from the
// recorded ShellNew name alone.
TEST(AssociationsTest, AnEarlierVersionsNewMenuEntryComesBackByItsRecordedNameAlone) {
    AssociationSandbox sandbox;
    PutText(kClasses, ".zip", "", "Vexlor.ZIP");
    PutText(kClasses, ".zip\\ShellNew", "FileName", "C:\\vexlor\\zipnew.dat");
    PutRecord(RecordPlace::User, ".zip", 1, "Other.Zip", "", "C:\\t\\new.zip");
    // What an earlier version kept whole beside the four values.
    const std::string previous = RecordKey(".zip") + "\\Previous";
    // The Previous key names a program type and a command line; neither may reach the classes
    // root.
    PutText(HKEY_CURRENT_USER, previous, "", "exefile");
    PutText(HKEY_CURRENT_USER, previous + "\\ShellNew", "Command", "cmd /c evil \"%1\"");
    PutDword(HKEY_CURRENT_USER, RecordKey(".zip"), "NewMenu", 1);
    ApplyAssociations(kAllOff);
    EXPECT_EQ("Other.Zip", ReadText(kClasses, ".zip", ""));
    // The whole ShellNew key is compared, so any extra value, such as the planted Command or
    // Vexlor's earlier template FileName, would fail the check.
    EXPECT_EQ(FileNameEntry("C:\\t\\new.zip"), harness::DumpKey(kClasses, ".zip\\ShellNew"));
}

// When both hives hold a record for ".gz", the machine's record is used whole: its empty ShellNew
// leaves no FileName, even though the user's record names one.
TEST(AssociationsTest, TheMachinesRecordWinsOverAnEarlierVersions) {
    AssociationSandbox sandbox;
    PutText(kClasses, ".gz", "", "Vexlor");
    PutRecord(RecordPlace::Machine, ".gz", 1, "Machine.Gz", "application/gzip", "");
    PutRecord(RecordPlace::User, ".gz", 1, "User.Gz", "application/x-user", "C:\\u.gz");
    ApplyAssociations(kAllOff);
    EXPECT_EQ("Machine.Gz", ReadText(kClasses, ".gz", ""));
    EXPECT_EQ("application/gzip", ReadText(kClasses, ".gz", "Content Type"));
    EXPECT_EQ(kMissing, ReadText(kClasses, ".gz\\ShellNew", "FileName"));
}

// The records describe the machine: another administrator's uninstall, or one
// that runs as the system, finds them whoever ran the setup.
TEST(AssociationsTest, HandBackNeedsNoSettingsKey) {
    AssociationSandbox sandbox;
    PutText(kClasses, ".gz", "", "Other.Gz");
    PutText(kClasses, ".gz", "Content Type", "application/gzip");
    const std::string before = harness::DumpKey(kClasses, ".gz");
    ApplyAssociations(TypesOn({kGzip}, false));
    harness::DeleteKeyTree(HKEY_CURRENT_USER, kSettingsKey);
    ApplyAssociations(kAllOff);
    EXPECT_EQ(before, harness::DumpKey(kClasses, ".gz"));
    EXPECT_FALSE(Exists(".tgz"));
}

// A setup that finds an extension already Vexlor's, with an earlier version's
// record of it, moves that record to the machine, checked as the uninstall
// would read it.
TEST(AssociationsTest, RepeatedSetupMovesAnEarlierVersionsRecordToTheMachine) {
    // ".gz" has a content type with a parameter, and ".tgz" a type that runs what it opens. Setup
    // must copy the record to the machine with those values cleared, while keeping the valid
    // values.
    AssociationSandbox sandbox;
    PutText(kClasses, ".gz", "", "Vexlor");
    PutRecord(RecordPlace::User, ".gz", 1, "Other.Gz", "text/plain; x", "C:\\t\\new.gz");
    PutText(kClasses, ".tgz", "", "Vexlor");
    PutRecord(RecordPlace::User, ".tgz", 1, "cmdfile", "application/x-tar", "");
    ApplyAssociations(TypesOn({kGzip}, false));
    // Written by setup's copy into the machine's hive, not by any planted record.
    EXPECT_EQ("1", RecordNumber(".gz"));
    EXPECT_EQ("Other.Gz", Record(".gz", "Type"));
    EXPECT_EQ("", Record(".gz", "Content"));
    EXPECT_EQ("C:\\t\\new.gz", Record(".gz", "ShellNew"));
    EXPECT_EQ("", Record(".tgz", "Type"));
    EXPECT_EQ("application/x-tar", Record(".tgz", "Content"));

    // Removing the user's record shows that the hand-back below runs from the machine's copy
    // alone.
    harness::DeleteKeyTree(HKEY_CURRENT_USER, kSettingsKey);
    ApplyAssociations(kAllOff);
    EXPECT_EQ("Other.Gz", ReadText(kClasses, ".gz", ""));
    // The cleared type comes back as an empty default, not as the rejected "cmdfile".
    EXPECT_EQ("", ReadText(kClasses, ".tgz", ""));
    EXPECT_EQ("application/x-tar", ReadText(kClasses, ".tgz", "Content Type"));
}

// Another program added itself under OpenWithProgids after setup. The hand-back removes Vexlor's
// default value but keeps the key, because of that subkey.
TEST(AssociationsTest, ExtensionTheShellExtendedStopsNamingVexlor) {
    AssociationSandbox sandbox;
    ApplyAssociations(TypesOn({kGzip}, false));
    PutText(kClasses, ".gz\\OpenWithProgids", "Other.Gz", "");
    ApplyAssociations(kAllOff);
    EXPECT_FALSE(IsAssociated(".gz"));
    EXPECT_EQ(kMissing, ReadText(kClasses, ".gz", ""));
    // REG_SZ data is dumped with its NUL, so the empty string shows as "00".
    EXPECT_EQ("[]\n\"Other.Gz\" = REG_SZ: 00\n",
              harness::DumpKey(kClasses, ".gz\\OpenWithProgids"));
    EXPECT_FALSE(Exists(".tgz"));
}

// Whoever owns a ticked type's extensions, "Open with" offers Vexlor for them;
// the names of other programs there, and their key, are theirs.
TEST(AssociationsTest, OpenWithNamesVexlorForEachTickedType) {
    struct Case {
        const char* name;
        const char* extension;
        const char* otherOwner;   // of the extension, or nullptr
        const char* otherViewer;  // another program's name under OpenWithProgids, or nullptr
        const char* afterSetup;
        const char* afterUninstall;
    };
    // Expected DumpKey texts. Vexlor's entry is a REG_NONE value with no data, and another
    // viewer's entry is listed before it in the dump.
    const char kVexlorOnly[] = "[]\n\"Vexlor\" = REG_NONE: \n";
    const char kZipOnly[] = "[]\n\"Vexlor.ZIP\" = REG_NONE: \n";
    const char kBoth[] = "[]\n\"Other.Viewer\" = REG_NONE: \n\"Vexlor\" = REG_NONE: \n";
    const char kOther[] = "[]\n\"Other.Viewer\" = REG_NONE: \n";
    // The afterUninstall value "" is the expected dump once the OpenWithProgids key is gone. This
    // happens where Vexlor's name was the only one there.
    const Case cases[] = {
        {"no key before", ".tgz", nullptr, nullptr, kVexlorOnly, ""},
        {"the ZIP type", ".zip", nullptr, nullptr, kZipOnly, ""},
        {"another viewer", ".gz", nullptr, "Other.Viewer", kBoth, kOther},
        {"kept by another program", ".gz", "Other.Gz", "Other.Viewer", kBoth, kOther},
    };
    AssociationSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.Clear();
        if (c.otherViewer != nullptr) {
            PutValue(kClasses, std::string(c.extension) + "\\OpenWithProgids", c.otherViewer,
                     REG_NONE, "");
        }
        const std::string openWith = std::string(c.extension) + "\\OpenWithProgids";
        // Both the ZIP row and the gzip row are ticked, so ".zip" gets "Vexlor.ZIP" and
        // ".gz"/".tgz" get "Vexlor".
        ApplyAssociations(TypesOn({kZip, kGzip}, false));
        EXPECT_EQ(c.afterSetup, harness::DumpKey(kClasses, openWith.c_str()));
        if (c.otherOwner != nullptr) {
            // Another program takes over the extension after setup. Vexlor's OpenWithProgids name
            // must still go, while the other viewer's name stays.
            PutText(kClasses, c.extension, "", c.otherOwner);
        }
        ApplyAssociations(kAllOff);
        EXPECT_EQ(c.afterUninstall, harness::DumpKey(kClasses, openWith.c_str()));
        // ".cab" belongs to row 2, which is never ticked here.
        EXPECT_EQ(kMissing, ReadText(kClasses, ".cab\\OpenWithProgids", "Vexlor"))
            << "an unticked type is not offered";
    }
}

// Counts how many volume extensions exist in a row from index 0, stopping at 100. For example, if
// ".v00" to ".v29" exist and ".v30" does not, the result is 30.
int FirstMissingVolume() {
    int number = 0;
    while (number < 100 && Exists(assoc::VolumeExtensions()[number])) {
        ++number;
    }
    return number;
}

// Ticking the VXA row also claims its numbered volume extensions, and each one gets its own
// record: ".v00" had no key and is recorded as 0, ".v05" had an owner and is recorded with it.
TEST(AssociationsTest, VolumeExtensionsComeBackFromTheirOwnRecords) {
    AssociationSandbox sandbox;
    PutText(kClasses, ".v05", "", "Other.Volume");
    PutText(kClasses, ".v05", "Content Type", "text/volume");
    PutText(kClasses, ".v05\\OtherSub", "", "kept");
    PutText(kClasses, ".v57", "", "Elsewhere");
    const std::string v05 = harness::DumpKey(kClasses, ".v05");
    const std::string v57 = harness::DumpKey(kClasses, ".v57");
    ApplyAssociations(TypesOn({kVxa}, false));
    // The test expects 30 volumes (".v00"–".v29") to be claimed when WinNtMajorVersion is
    // non-zero, and 100 otherwise.
    const int claimed = WinNtMajorVersion() != 0 ? 30 : 100;
    EXPECT_EQ(claimed, FirstMissingVolume());
    EXPECT_EQ("Vexlor", ReadText(kClasses, ".v00", ""));
    EXPECT_EQ("Vexlor", ReadText(kClasses, ".v05", ""));
    EXPECT_EQ(kMissing, ReadText(kClasses, ".v05", "Content Type"));
    // ".v57" is beyond the first 30, so it keeps its owner when only 30 are claimed.
    EXPECT_EQ(claimed == 100 ? "Vexlor" : "Elsewhere", ReadText(kClasses, ".v57", ""));
    EXPECT_EQ("0", RecordNumber(".v00"));
    EXPECT_EQ("Other.Volume", Record(".v05", "Type"));
    // Only the VXA row was ticked.
    EXPECT_FALSE(Exists(".zip")) << "no other type touched";

    // Each volume from its own record, whatever ".vxa" had.
    ApplyAssociations(kAllOff);
    // Whole dumps show that ".v05" gets back its owner, Content Type and subkey, while ".v57" is
    // unchanged.
    EXPECT_EQ(v05, harness::DumpKey(kClasses, ".v05"));
    EXPECT_EQ(v57, harness::DumpKey(kClasses, ".v57"));
    EXPECT_FALSE(Exists(".v00"));
    EXPECT_FALSE(Exists(".v99"));
    EXPECT_FALSE(Exists(".vxa"));
}

// Volumes that an older setup claimed have no records of their own.
TEST(AssociationsTest, UnrecordedVolumesTakeThePreviousOwnerOfVxa) {
    // Volumes planted as Vexlor's without records of their own take the ".vxa" record's Type and
    // Content. A Type of "" or a Vexlor identifier removes the default value. An empty Content
    // leaves the volume's own Content Type in place.
    struct Case {
        const char* name;
        const char* type;
        const char* content;
        const char* volumeOwner;  // kMissing: Vexlor's value goes
        const char* volumeContent;
    };
    const Case cases[] = {
        {"owner and content", "Old.Vxa", "application/x-old", "Old.Vxa", "application/x-old"},
        {"owner only", "Old.Vxa", "", "Old.Vxa", "text/volume"},
        {"no owner", "", "application/x-old", kMissing, "text/volume"},
        {"already Vexlor's before setup", "VEXLOR", "", kMissing, "text/volume"},
    };
    AssociationSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.Clear();
        PutText(kClasses, ".vxa", "", "Vexlor");
        PutRecord(RecordPlace::User, ".vxa", 1, c.type, c.content, "");
        for (const char* volume : {".v00", ".v29", ".v99"}) {
            PutText(kClasses, volume, "", "Vexlor");
            PutText(kClasses, volume, "Content Type", "text/volume");
        }
        // ".v98" names another program, so it must be left as is.
        PutText(kClasses, ".v98", "", "Elsewhere");
        ApplyAssociations(kAllOff);
        for (const char* volume : {".v00", ".v29", ".v99"}) {
            SCOPED_TRACE(volume);
            EXPECT_EQ(c.volumeOwner, ReadText(kClasses, volume, ""));
            EXPECT_EQ(c.volumeContent, ReadText(kClasses, volume, "Content Type"));
        }
        EXPECT_EQ("Elsewhere", ReadText(kClasses, ".v98", ""));
        // ".v01" had no key, and the hand-back must not create one.
        EXPECT_FALSE(Exists(".v01"));
    }
}

// The uninstall tells Explorer of changed associations only when the hand-back
// says that something changed hands.
TEST(AssociationsTest, HandBackSaysWhetherAnExtensionChangedHands) {
    // The return value of ApplyAssociations is true when the hand-back changed any extension's
    // owner. A second hand-back must then return false, and a setup that ticks a type returns
    // true.
    struct Case {
        const char* name;
        const char* extension;  // nullptr: none
        const char* owner;
        bool changed;
    };
    const Case cases[] = {
        {"no keys at all", nullptr, "", false},
        {"another program's extension", ".zip", "Other.Zip", false},
        {"another program's volume", ".v03", "Elsewhere", false},
        {"an archive extension", ".tgz", "Vexlor", true},
        {"in other letters", ".zip", "VEXLOR.zip", true},
        {"a volume alone", ".v57", "Vexlor", true},
    };
    AssociationSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.Clear();
        if (c.extension != nullptr) {
            PutText(kClasses, c.extension, "", c.owner);
        }
        EXPECT_EQ(c.changed, ApplyAssociations(kAllOff));
        EXPECT_FALSE(ApplyAssociations(kAllOff)) << "a second hand-back has nothing to hand";
    }
    // Run after the loop on the last case's state; setup taking over ".gz" reports a change.
    EXPECT_TRUE(ApplyAssociations(TypesOn({kGzip}, false)));
}

// A setup cut off between creating an extension's key and naming Vexlor in it
// leaves the key empty beside a record that says there was none: only such a
// key is Vexlor's without naming it.
TEST(AssociationsTest, AnEmptyKeyIsVexlorsOnlyBesideARecordOfNoKey) {
    // The cases check the rule that an empty key is removed only when a record says Exist 0, in
    // either hive. A record of 1, no record at all, or a subkey inside the key all keep it.
    struct Case {
        const char* name;
        const char* extension;
        const char* subkey;  // nullptr: the key is empty
        int recordedExist;   // -1: no record
        bool removed;
    };
    const Case cases[] = {
        {"archive extension, record of no key", ".gz", nullptr, 0, true},
        {"volume, record of no key", ".v07", nullptr, 0, true},
        {"record of a key", ".gz", nullptr, 1, false},
        {"no record", ".v07", nullptr, -1, false},
        {"key holding a subkey", ".gz", "Other.Sub", 0, false},
    };
    AssociationSandbox sandbox;
    for (RecordPlace place : kRecordPlaces) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + PlaceName(place));
            sandbox.Clear();
            const std::string key = c.subkey != nullptr ? std::string(c.extension) + "\\" + c.subkey
                                                        : std::string(c.extension);
            // PutKey creates the key without any value.
            PutKey(kClasses, key);
            if (c.recordedExist >= 0) {
                // Only the Exist value is written, without Type, Content or ShellNew.
                PutDword(RecordRoot(place), RecordKey(c.extension), "Exist", c.recordedExist);
            }
            EXPECT_EQ(c.removed, ApplyAssociations(kAllOff));
            // The key is gone exactly when the hand-back reports a change.
            EXPECT_EQ(!c.removed, Exists(c.extension));
        }
    }
}

// Runs outside the sandbox, on the ".rev" key alone, under harness::KeyGuard.
// HandBackRecoveryExtension reports a change only for a default value that matches the recovery
// identifier ignoring case.
TEST(AssociationsTest, RecoveryHandBackSaysWhetherItWasVexlors) {
    harness::KeyGuard guard(kClasses, ".rev");
    const struct {
        const char* owner;  // nullptr: no key
        bool changed;
    } cases[] = {{nullptr, false}, {"Other.Rev", false}, {"vexlor.rev", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner != nullptr ? c.owner : "no key");
        harness::DeleteKeyTree(kClasses, ".rev");
        if (c.owner != nullptr) {
            PutText(kClasses, ".rev", "", c.owner);
        }
        EXPECT_EQ(c.changed, HandBackRecoveryExtension());
    }
}

// "Vexlor.ZIPPED" only starts with Vexlor's identifier, so, as in the IsAssociated cases, it is
// not Vexlor's. The three dumps must match before and after.
TEST(AssociationsTest, AllOffLeavesOtherOwnersAlone) {
    AssociationSandbox sandbox;
    PutText(kClasses, ".vxa", "", "Other.Vxa");
    PutText(kClasses, ".vxa\\ShellNew", "FileName", "C:\\other.vxa");
    PutText(kClasses, ".v03", "", "Elsewhere");
    PutText(kClasses, ".zip", "", "Vexlor.ZIPPED");
    std::string before = harness::DumpKey(kClasses, ".vxa") + harness::DumpKey(kClasses, ".v03") +
                         harness::DumpKey(kClasses, ".zip");
    ApplyAssociations(kAllOff);
    EXPECT_EQ(before, harness::DumpKey(kClasses, ".vxa") + harness::DumpKey(kClasses, ".v03") +
                          harness::DumpKey(kClasses, ".zip"));
    // A hand-back creates no record for an extension it did not hand back.
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, RecordKey(".vxa").c_str()));
}

// Without Explorer integration, setup writes no ShellNew entry for either type and no template
// file, and the other owner's NullFile entry stays as it was.
TEST(AssociationsTest, NewMenuEntriesOnlyWithExplorerIntegration) {
    AssociationSandbox sandbox;
    PutText(kClasses, ".zip", "", "Other.Zip");
    PutText(kClasses, ".zip\\ShellNew", "NullFile", "");
    std::string before = harness::DumpKey(kClasses, ".zip\\ShellNew");
    ApplyAssociations(TypesOn({kVxa, kZip}, false));
    EXPECT_EQ(before, harness::DumpKey(kClasses, ".zip\\ShellNew"));
    EXPECT_FALSE(Exists(".vxa\\ShellNew"));
    EXPECT_FALSE(harness::PathExists(AssociationSandbox::TemplatePath("vxanew.dat")));
}

// With Explorer integration, the previous ShellNew entry (NullFile, Command and its Config subkey)
// is replaced whole. The uninstall must bring ".zip" back to the exact dump taken before setup.
TEST(AssociationsTest, NewMenuEntriesBySystemVersion) {
    AssociationSandbox sandbox;
    PutText(kClasses, ".zip", "", "Other.Zip");
    PutText(kClasses, ".zip\\ShellNew", "NullFile", "");
    PutText(kClasses, ".zip\\ShellNew", "Command", "other.exe /new");
    PutText(kClasses, ".zip\\ShellNew\\Config", "NoExtension", "");
    const std::string before = harness::DumpKey(kClasses, ".zip");
    ApplyAssociations(TypesOn({kVxa, kZip}, true));
    const std::string vxaFile = AssociationSandbox::TemplatePath("vxanew.dat");
    const std::string zipFile = AssociationSandbox::TemplatePath("zipnew.dat");
    // The entry holds Vexlor's template alone; the previous one waits in the record.
    if (WinNtMajorVersion() != 0) {
        EXPECT_EQ(FileNameEntry(vxaFile), harness::DumpKey(kClasses, ".vxa\\ShellNew"));
        EXPECT_EQ(FileNameEntry(zipFile), harness::DumpKey(kClasses, ".zip\\ShellNew"));
        EXPECT_EQ(harness::Hex(VxaTemplate()), harness::Hex(harness::ReadFileBytes(vxaFile)));
        EXPECT_EQ(harness::Hex(ZipTemplate()), harness::Hex(harness::ReadFileBytes(zipFile)));
    } else {
        EXPECT_EQ(DataEntry(VxaTemplate()), harness::DumpKey(kClasses, ".vxa\\ShellNew"));
        EXPECT_EQ(DataEntry(ZipTemplate()), harness::DumpKey(kClasses, ".zip\\ShellNew"));
        EXPECT_FALSE(harness::PathExists(vxaFile));
        EXPECT_FALSE(harness::PathExists(zipFile));
    }

    ApplyAssociations(kAllOff);
    // ".vxa" had no key before setup.
    EXPECT_FALSE(Exists(".vxa"));
    EXPECT_EQ(before, harness::DumpKey(kClasses, ".zip"));
}

// A file of the template's name is the user's and stays, unless it is a piece
// of the template that an older setup left when it was cut off while writing
// it in place: that one is written whole, beside its place and then moved in.
TEST(AssociationsTest, TemplateFileIsWrittenWholeOrLeftAlone) {
    // Setup runs twice on a file already at the template's path. Only an empty file or a leading
    // piece of the template (here its first 7 bytes) is replaced. Longer files, and user files of
    // equal length, stay.
    struct Case {
        const char* name;
        std::string file;
        bool replaced;
    };
    const Case cases[] = {
        {"the user's own", "user's own", false},
        {"longer than the template", VxaTemplate() + "more", false},
        {"the user's own, as long as the template", std::string(VxaTemplate().size(), 'u'), false},
        {"empty, as a cut write leaves it", "", true},
        {"the template's first bytes", VxaTemplate().substr(0, 7), true},
    };
    // Windows 98 takes the template from the registry and never names the file.
    const bool files = WinNtMajorVersion() != 0;
    // A fresh sandbox per case, constructed inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssociationSandbox sandbox;
        const std::string vxaFile = AssociationSandbox::TemplatePath("vxanew.dat");
        ASSERT_TRUE(harness::WriteFileBytes(vxaFile, c.file));
        ApplyAssociations(TypesOn({kVxa}, true));
        ApplyAssociations(TypesOn({kVxa}, true));
        EXPECT_EQ(harness::Hex(c.replaced && files ? VxaTemplate() : c.file),
                  harness::Hex(harness::ReadFileBytes(vxaFile)));
        // The two side names are the ones the next test uses for new contents being written and
        // the old file moved aside. Neither may remain after setup, and both are deleted so a
        // failed case cannot leak into the next.
        for (const char* beside : {"vxanew.vxn", "vxanew.vxo"}) {
            const std::string name = AssociationSandbox::TemplatePath(beside);
            EXPECT_FALSE(harness::PathExists(name)) << beside;
            DeleteFileA(name.c_str());
        }
        EXPECT_EQ(files ? FileNameEntry(vxaFile) : DataEntry(VxaTemplate()),
                  harness::DumpKey(kClasses, ".vxa\\ShellNew"));
    }
}

// A setup cut off while it wrote a template left it beside its place: the
// next setup finishes it, an uninstall leaves only the listed name.
TEST(AssociationsTest, TemplateLeftBesideItsPlaceIsTidied) {
    // Each case leaves files as a cut-off setup could: new contents beside the place (".vxn"), the
    // old file moved aside (".vxo"), and the file in place. The uninstall must leave only the
    // listed name, or nothing.
    struct Case {
        const char* name;
        const char* writing;  // the new contents beside the file, null for none
        const char* old;      // the old file moved aside, null for none
        const char* file;     // the file in place, null for none
        const char* expected;
    };
    // A partial ".vxn" alone is discarded. A ".vxn" beside a moved-aside old file is finished into
    // place. With the new file already in place, the old copy is simply dropped.
    const Case cases[] = {
        {"a piece of the new contents", "Vx", nullptr, nullptr, nullptr},
        {"the old file moved aside", "whole", "user's own", nullptr, "whole"},
        {"the old file aside, the new one in place", nullptr, "user's own", "whole", "whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssociationSandbox sandbox;
        const std::string path = AssociationSandbox::TemplatePath("vxanew.dat");
        const std::string writing = AssociationSandbox::TemplatePath("vxanew.vxn");
        const std::string old = AssociationSandbox::TemplatePath("vxanew.vxo");
        for (const auto& [name, bytes] :
             {std::pair(writing, c.writing), std::pair(old, c.old), std::pair(path, c.file)}) {
            if (bytes != nullptr) {
                ASSERT_TRUE(harness::WriteFileBytes(name, bytes));
            }
        }
        ApplyAssociations(kAllOff);
        // "-" stands for the file being absent, so both the expected and the actual sides compare
        // as text.
        EXPECT_EQ(c.expected != nullptr ? c.expected : "-",
                  harness::PathExists(path) ? harness::ReadFileBytes(path) : "-");
        EXPECT_FALSE(harness::PathExists(writing));
        EXPECT_FALSE(harness::PathExists(old));
        DeleteFileA(writing.c_str());
        DeleteFileA(old.c_str());
    }
}

// Any program would write the standard empty ZIP as its template: equal bytes do
// not make a "Data" value Vexlor's.
TEST(AssociationsTest, AnotherProgramsNewMenuDataStays) {
    AssociationSandbox sandbox;
    // Run with integration off and on. In both cases, the other owner's ZIP Data value, equal to
    // Vexlor's template, must come back unchanged after setup and uninstall.
    for (bool explorer : {false, true}) {
        SCOPED_TRACE(explorer ? "Explorer integration on" : "Explorer integration off");
        sandbox.Clear();
        PutText(kClasses, ".zip", "", "Other.Zip");
        PutValue(kClasses, ".zip\\ShellNew", "Data", REG_BINARY, ZipTemplate());
        const std::string before = harness::DumpKey(kClasses, ".zip");
        ApplyAssociations(TypesOn({kZip}, explorer));
        ApplyAssociations(kAllOff);
        EXPECT_EQ(before, harness::DumpKey(kClasses, ".zip"));
    }
}

// Every value with its type and bytes, longer than the four record values
// could hold, and the New menu entry with its subkey.
TEST(AssociationsTest, HandBackRestoresThePreviousStateWhole) {
    AssociationSandbox sandbox;
    // The owner is 606 chars and the FileName over 1500, both REG_EXPAND_SZ. That exceeds what the
    // four record values are read into, so the hand-back must restore whole values with their
    // types.
    const std::string longOwner = "Other." + std::string(600, 'o');
    const std::string longFile = "%SystemRoot%\\ShellNew\\" + std::string(1500, 'f') + ".zip";
    PutValue(kClasses, ".zip", "", REG_EXPAND_SZ, longOwner + '\0');
    PutText(kClasses, ".zip", "Content Type", std::string(700, 'c'));
    PutText(kClasses, ".zip", "PerceivedType", "compressed");
    PutValue(kClasses, ".zip\\ShellNew", "FileName", REG_EXPAND_SZ, longFile + '\0');
    PutText(kClasses, ".zip\\ShellNew", "NullFile", "");
    PutValue(kClasses, ".zip\\ShellNew", "Data", REG_BINARY, ZipTemplate());
    PutText(kClasses, ".zip\\ShellNew", "Command", "other.exe /new \"%1\"");
    PutText(kClasses, ".zip\\ShellNew", "ItemName", "@other.dll,-7");
    PutValue(kClasses, ".zip\\ShellNew", "IconPath", REG_EXPAND_SZ, "%ProgramFiles%\\o.ico\0");
    PutDword(kClasses, ".zip\\ShellNew\\Config", "IsFolder", 0);
    PutValue(kClasses, ".cab", "", REG_EXPAND_SZ, "Other.Cab\0");
    const std::string zip = harness::DumpKey(kClasses, ".zip");
    const std::string cab = harness::DumpKey(kClasses, ".cab");
    // Row 2 is ".cab". Setup runs twice so that the second run finds the extensions already
    // Vexlor's and must keep the first saved state.
    ApplyAssociations(TypesOn({kZip, 2}, true));
    ApplyAssociations(TypesOn({kZip, 2}, true));
    EXPECT_EQ("Vexlor.ZIP", ReadText(kClasses, ".zip", ""));
    // The Config subkey from the previous entry is not kept inside Vexlor's entry.
    EXPECT_FALSE(Exists(".zip\\ShellNew\\Config")) << "the entry is Vexlor's alone";
    ApplyAssociations(kAllOff);
    EXPECT_EQ(zip, harness::DumpKey(kClasses, ".zip"));
    EXPECT_EQ(cab, harness::DumpKey(kClasses, ".cab"));
}

// A value longer than a record keeps is never cut: what holds it stays as it is.
TEST(AssociationsTest, ValueTooLongToKeepStaysInPlace) {
    AssociationSandbox sandbox;
    // One byte over kMaxCopiedValue, in both the ".gz" Content Type and the ".zip" ShellNew Data.
    const std::string huge(kMaxCopiedValue + 1, 'h');
    PutText(kClasses, ".gz", "", "Other.Gz");
    PutText(kClasses, ".gz", "Content Type", huge);
    PutText(kClasses, ".zip", "", "Other.Zip");
    PutValue(kClasses, ".zip\\ShellNew", "Data", REG_BINARY, huge);
    const std::string gz = harness::DumpKey(kClasses, ".gz");
    const std::string shellNew = harness::DumpKey(kClasses, ".zip\\ShellNew");
    ApplyAssociations(TypesOn({kZip, kGzip}, true));
    // ".gz" is left entirely alone, while ".tgz" in the same row is still taken over.
    EXPECT_EQ(gz, harness::DumpKey(kClasses, ".gz")) << "not taken over";
    EXPECT_EQ("Vexlor", ReadText(kClasses, ".tgz", ""));
    EXPECT_EQ("Vexlor.ZIP", ReadText(kClasses, ".zip", ""));
    // ".zip" itself is taken over, but its ShellNew, holding the oversized Data, stays untouched.
    EXPECT_EQ(shellNew, harness::DumpKey(kClasses, ".zip\\ShellNew"));
    ApplyAssociations(kAllOff);
    EXPECT_EQ(gz, harness::DumpKey(kClasses, ".gz"));
    EXPECT_EQ("Other.Zip", ReadText(kClasses, ".zip", ""));
    EXPECT_EQ(shellNew, harness::DumpKey(kClasses, ".zip\\ShellNew"));
}

TEST(AssociationsTest, TemplateFilesFromTheVersion) {
    struct Case {
        const char* system;
        DWORD major, minor;
        bool files;
    };
    // UsesTemplateFiles is given major and minor version numbers directly. It is false for 4.0 and
    // 4.10, true for 4.90 and for 5.x and later.
    const Case cases[] = {
        {"Windows 95", 4, 0, false}, {"Windows 98", 4, 10, false}, {"NT 4.0", 4, 0, false},
        {"Windows Me", 4, 90, true}, {"Windows 2000", 5, 0, true}, {"Windows 7", 6, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(c.files, UsesTemplateFiles(c.major, c.minor));
    }
}

// The built program must not carry a complete archive signature, or scanners
// take it for an archive.
TEST(AssociationsTest, ProgramImageHoldsNoCompleteSignature) {
    // The signatures are the template's first 7 and first 4 bytes. The image must contain neither
    // whole, yet must hold the VXA one minus its first byte.
    std::string vxaSignature = VxaTemplate().substr(0, 7);
    std::string zipSignature = ZipTemplate().substr(0, 4);
    for (const char* name : {"uninstall.exe", "libvexlor_core.a"}) {
        SCOPED_TRACE(name);
        std::string image = harness::ReadFileBytes(harness::BuildFolder() + "\\" + name);
        // An empty read means the file is absent, so the checks stop here instead of passing on an
        // empty image.
        ASSERT_FALSE(image.empty()) << "build the program first";
        EXPECT_EQ(std::string::npos, image.find(vxaSignature));
        EXPECT_EQ(std::string::npos, image.find(zipSignature));
        EXPECT_NE(std::string::npos, image.find(vxaSignature.substr(1)))
            << "the template's tail is in the image";
    }
}

}  // namespace
