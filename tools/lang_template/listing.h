// The files of the translator's tools besides language files: the listing of the
// program's texts that a gettext catalogue is made from, and the listing of a
// catalogue's translations that a language file is made from (both read and
// written by tools/lang_template/lang_po.py). UTF-8, one record a line, its
// fields apart by tabs, with backslash, tab, line feed and carriage return
// written as "\\", "\t", "\n" and "\r".
#ifndef VEXLOR_TOOLS_LANG_TEMPLATE_LISTING_H
#define VEXLOR_TOOLS_LANG_TEMPLATE_LISTING_H

#include <map>
#include <string>
#include <vector>

#include "tools/lang_template/language_file_check.h"

// The bytes of a whole file; false when it cannot be read.
bool ReadFileBytes(const char* name, std::string& bytes);

// A field as the listing writes it.
std::string ListingField(const std::string& text);
// The fields of a record; false when a field holds an escape the listings do not write.
bool ReadListingRecord(const std::string& line, std::vector<std::string>& fields);

// The name of a role in the listing of the program's texts.
const char* RoleName(TextRole role);

// The translations of a listing by their keys; false, with the line in error, when a record
// is not a key and a text.
bool ReadTranslations(const std::string& bytes, std::map<std::string, std::string>& translations,
                      int& errorLine);

#endif
