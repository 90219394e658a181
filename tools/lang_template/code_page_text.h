// Texts between the code pages that the translator's tools meet: the ANSI code
// page of the system they run as, which a language file is written in; code page
// 936 of the program's originals; and UTF-8 of the gettext catalogues. The
// system's own tables decide, so that a tool run as a system of some code page
// finds the characters that such a system has.
#ifndef VEXLOR_TOOLS_LANG_TEMPLATE_CODE_PAGE_TEXT_H
#define VEXLOR_TOOLS_LANG_TEMPLATE_CODE_PAGE_TEXT_H

#include <windows.h>

#include <string>

#include "tools/lang_template/language_file_check.h"

// The characters of a code page as this system defines them.
CodePageCharacters ReadCodePageCharacters(UINT codePage);

// A text of the ANSI code page in UTF-8; false when a byte of it is no character there.
bool AnsiToUtf8(const CodePageCharacters& characters, const std::string& ansi, std::string& utf8);
// A UTF-8 text in the ANSI code page; false when characters have no form there, each of them
// then named in missing as "U+XXXX".
bool Utf8ToAnsi(const std::string& utf8, std::string& ansi, std::string& missing);
// A text of one code page in another; false when a character has no form there.
bool Recode(UINT from, UINT to, const std::string& text, std::string& recoded);

#endif
