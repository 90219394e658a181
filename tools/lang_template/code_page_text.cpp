/*
 * Converts text among the system's ANSI code page, a given code page and UTF-8, always by way of
 * UTF-16 and always by the system's own conversion tables. ReadCodePageCharacters records which
 * single bytes and which lead and second byte pairs a code page defines. AnsiToUtf8 checks its
 * input against that record before it converts anything. Conversion out of UTF-16 refuses any
 * substitute character, and Utf8ToAnsi converts one character at a time so that it can name each
 * character that has no form.
 */
#include "tools/lang_template/code_page_text.h"

#include <stdio.h>

namespace {

// One flag per lead byte and second byte, at lead * 256 + second: lead 0x81 with second 0x40 sits
// at 0x8140.
const int kPairCount = 256 * 256;
// The first unit of a character outside the basic plane, which takes two units.
const WCHAR kFirstHighSurrogate = 0xD800;
const WCHAR kLastHighSurrogate = 0xDBFF;
// Subtracting this from the second unit of a pair leaves that unit's low ten bits.
const WCHAR kFirstLowSurrogate = 0xDC00;

// A byte that a code page leaves undefined comes back from the system's tables as a control
// character of this range, which no text of a language file holds.
bool IsC1Control(unsigned int c) {
    return c >= 0x80 && c <= 0x9F;
}

// MB_ERR_INVALID_CHARS makes the call return 0 on an invalid sequence, so bytes count as a
// character only when they decode to exactly one unit that is not a C1 control.
bool IsCharacter(UINT codePage, const char* bytes, int count) {
    WCHAR wide[2];
    int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, wide, 2);
    return units == 1 && !IsC1Control(wide[0]);
}

std::wstring ToWide(UINT codePage, const std::string& text) {
    // A size pass comes first; empty text skips both calls, since an input length of zero makes
    // the call fail. No flags are passed, so invalid bytes are not rejected here.
    int units = text.empty() ? 0
                             : MultiByteToWideChar(codePage, 0, text.data(),
                                                   static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(units, L'\0');
    if (units > 0) {
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                            units);
    }
    return wide;
}

// Converts without a substitute: false when a character has no form in the code page.
bool FromWide(UINT codePage, const WCHAR* wide, int units, std::string& text) {
    text.clear();
    if (units == 0) {
        return true;
    }
    BOOL usedDefault = FALSE;
    // For CP_UTF8, WideCharToMultiByte takes no default-character output and no flags, so
    // usedDefault stays FALSE there.
    BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
    DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int bytes =
        WideCharToMultiByte(codePage, flags, wide, units, nullptr, 0, nullptr, usedDefaultOut);
    if (bytes <= 0) {
        return false;
    }
    text.resize(bytes);
    WideCharToMultiByte(codePage, flags, wide, units, &text[0], bytes, nullptr, usedDefaultOut);
    // A C1 control is how an undefined byte comes back from the tables, so finding one in the
    // input counts as having no form.
    for (int i = 0; i < units; ++i) {
        if (codePage != CP_UTF8 && IsC1Control(wide[i])) {
            return false;
        }
    }
    // WC_NO_BEST_FIT_CHARS stops look-alike mappings, so any character without an exact form sets
    // usedDefault.
    return !usedDefault;
}

}  // namespace

// Byte 0 is tested in neither position. A lead byte gets no single flag; each of its 255 second
// bytes is tested as a pair instead.
CodePageCharacters ReadCodePageCharacters(UINT codePage) {
    CodePageCharacters characters;
    characters.codePage = codePage;
    characters.pairs.assign(kPairCount, false);
    for (int c = 1; c < 256; ++c) {
        char bytes[2] = {static_cast<char>(c), '\0'};
        if (!IsDBCSLeadByteEx(codePage, static_cast<BYTE>(c))) {
            characters.single[c] = IsCharacter(codePage, bytes, 1);
            continue;
        }
        characters.lead[c] = true;
        for (int second = 1; second < 256; ++second) {
            bytes[1] = static_cast<char>(second);
            characters.pairs[c * 256 + second] = IsCharacter(codePage, bytes, 2);
        }
    }
    return characters;
}

// The table decides validity first, because ToWide would pass undefined bytes through without
// failing.
bool AnsiToUtf8(const CodePageCharacters& characters, const std::string& ansi, std::string& utf8) {
    for (size_t i = 0; i < ansi.size();) {
        int length = CharacterLength(characters, ansi, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    std::wstring wide = ToWide(CP_ACP, ansi);
    return FromWide(CP_UTF8, wide.data(), static_cast<int>(wide.size()), utf8);
}

bool Utf8ToAnsi(const std::string& utf8, std::string& ansi, std::string& missing) {
    std::wstring wide = ToWide(CP_UTF8, utf8);
    ansi.clear();
    missing.clear();
    for (size_t i = 0; i < wide.size();) {
        // A high surrogate followed by any further unit is taken as a pair. A high surrogate in
        // last place is taken alone.
        int units =
            wide[i] >= kFirstHighSurrogate && wide[i] <= kLastHighSurrogate && i + 1 < wide.size()
                ? 2
                : 1;
        std::string character;
        if (FromWide(CP_ACP, wide.data() + i, units, character)) {
            ansi += character;
        } else {
            // U+1F600 arrives as D83D DE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
            unsigned int point = units == 1 ? wide[i]
                                            : 0x10000 + ((wide[i] - kFirstHighSurrogate) << 10) +
                                                  (wide[i + 1] - kFirstLowSurrogate);
            char name[16];
            // Names are joined by single spaces, as in "U+00E9 U+1F600". %04X pads short code
            // points to four digits, and a 16-byte buffer holds even " U+10FFFF".
            snprintf(name, sizeof(name), "%sU+%04X", missing.empty() ? "" : " ", point);
            missing += name;
        }
        i += units;
    }
    return missing.empty();
}

bool Recode(UINT from, UINT to, const std::string& text, std::string& recoded) {
    std::wstring wide = ToWide(from, text);
    return FromWide(to, wide.data(), static_cast<int>(wide.size()), recoded);
}
