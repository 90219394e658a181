/*
 * Keeps the archive types as rows of dot-led extension lists with the program identifier each is
 * associated with, and splits a list into its items one call at a time, giving the rest of the
 * list to the next call, so callers can walk every extension or take a row's primary one.
 */
#include "setup/archive_types.h"

#include "support/text.h"

const char kArchiveProgId[] = "Vexlor";
const char kZipProgId[] = "Vexlor.ZIP";
const char kRecoveryProgId[] = "Vexlor.REV";
const char kRecoveryExtension[] = ".rev";

const ArchiveType ArchiveTypeTable[kArchiveTypeCount] = {
    {".vxa", kArchiveProgId},              // VXA
    {".zip", kZipProgId},                  // ZIP
    {".cab", kArchiveProgId},              // CAB
    {".arj", kArchiveProgId},              // ARJ
    {".lzh.lha", kArchiveProgId},          // LZH
    {".ace", kArchiveProgId},              // ACE
    {".7z", kArchiveProgId},               // 7-Zip
    {".tar", kArchiveProgId},              // TAR
    {".gz.tgz", kArchiveProgId},           // GZip
    {".uue.xxe.uu", kArchiveProgId},       // UUE
    {".bz2.tbz2.bz.tbz", kArchiveProgId},  // BZ2
    {".jar", kArchiveProgId},              // JAR
    {".iso", kArchiveProgId},              // ISO
    {".z.taz", kArchiveProgId},            // Z
};

const char* NextExtension(const char* list, char* extension, int size) {
    if (list[0] == '\0') {
        return nullptr;
    }
    // For ".gz.tgz" the count stops at the second dot with length 3: extension gets ".gz" and the
    // rest is ".tgz", whose call returns the final "\0", and the next call then gives nullptr.
    int length = 1;  // the item's own leading dot
    while (list[length] != '\0' && list[length] != '.') {
        ++length;
    }
    FormatText(extension, size, "%.*s", length, list);
    return list + length;
}

void PrimaryExtension(int row, char* extension, int size) {
    NextExtension(ArchiveTypeTable[row].extensions, extension, size);
}

bool FormatSetupKey(const char* extension, char* keyPath, int size) {
    return FormatText(keyPath, size, "Setup\\%s", extension);
}
