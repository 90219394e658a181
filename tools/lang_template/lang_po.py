#!/usr/bin/python3
"""Gettext catalogues of the program's texts, for the translators' own tools.

  lang_po.py po LISTING OUT.po [--language LL]
                                          the catalogue of the texts in a listing
                                          that "lang_template --list" wrote, for the
                                          language LL (such as ja or pt_BR)
  lang_po.py translations FILE.po LIST    the listing of a catalogue's translations,
                                          from which "lang_template --from" writes
                                          the language file

An entry of a catalogue holds the key of a text as its context (msgctxt), the
Chinese original as its msgid, the translation as its msgstr, and extracted
comments that say where the text appears and what a translation must keep.
scripts/lang runs both steps together with the tool.

Input that cannot be used (a file that cannot be read or written, a catalogue that
is not in its character set, does not parse, or holds no keys of the program) is
named on one line per fault, with its line where known, and ends the run with
status 2.
"""

import codecs
import datetime
import re
import sys

import polib

# A size entry's original is empty, and PO keeps the empty msgid for its header.
SIZE_PLACEHOLDER = "100*100"

# The listings' escapes (see tools/lang_template/listing.h).
FIELD_ESCAPES = {"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}
ESCAPED_CHARACTERS = {character: "\\" + letter for letter, character in FIELD_ESCAPES.items()}

PATH_KEPT = ("Keep the one %s: the program puts a path there. Write %% for a "
             "percent sign.")
ACCESS_KEY = ('The letter after "&" is the access key: keep one "&" before a '
              'letter of the translation ("&&" shows an ampersand).')
SIZE_FORM = ('The size of the dialog in percent, "horizontal*vertical", such as '
             '"115*100" for a dialog 15 % wider. Its original is empty: "{0}" '
             "stands for it, since PO keeps the empty msgid for its header."
             ).format(SIZE_PLACEHOLDER)
DIRECTION_FORM = ('"RTL" lays the dialogs out right to left, for a language written '
                  'that way; "LTR" leaves them left to right.')

# A language as the Language header names it: ll or lll, then a country and a variant.
LANGUAGE_CODE = re.compile(r"[a-z]{2,3}(_[A-Z]{2})?(@[a-z0-9]+)?\Z")
# Where polib's "Syntax error in po file (line N): reason" puts the line and the reason.
SYNTAX_ERROR = re.compile(r"\(line (\d+)\)(?::\s*(.*))?")
UNUSABLE_INPUT = 2


class InputFault(Exception):
    """Input that stops the run; the text is its report line."""


def read_field(field):
    text = []
    characters = iter(field)
    for character in characters:
        if character == "\\":
            letter = next(characters, "")
            if letter not in FIELD_ESCAPES:
                raise ValueError("unknown escape \\" + letter)
            character = FIELD_ESCAPES[letter]
        text.append(character)
    return "".join(text)


def write_field(text):
    return "".join(ESCAPED_CHARACTERS.get(character, character) for character in text)


def read_listing(path):
    """The program's texts: dicts of key, role, label, original, line, translation."""
    names = ("key", "role", "label", "original", "line", "translation")
    texts = []
    with open(path, encoding="utf-8", newline="\n") as listing:
        for record in listing:
            record = record.rstrip("\n")
            if record and not record.startswith("#"):
                fields = [read_field(field) for field in record.split("\t")]
                texts.append(dict(zip(names, fields)))
    return texts


def comments_of(text):
    """Where the text appears and what its translation must keep."""
    role = text["role"]
    if role == "size":
        return SIZE_FORM
    if role == "direction":
        return "The layout direction. " + DIRECTION_FORM
    lines = [text["label"][0].upper() + text["label"][1:] + "."]
    if role == "message-with-path":
        lines.append(PATH_KEPT)
    if role == "dialog-text" and "&" in text["original"]:
        lines.append(ACCESS_KEY)
    return "\n".join(lines)


def catalogue_entry(text):
    entry = polib.POEntry(
        msgctxt=text["key"],
        msgid=text["original"] if text["role"] != "size" else SIZE_PLACEHOLDER,
        msgstr=text["translation"],
        comment=comments_of(text),
    )
    if text["role"] == "message-with-path":
        entry.flags.append("c-format")
    return entry


def save_catalogue(catalogue, path):
    try:
        catalogue.save(path)
    except OSError as error:
        raise InputFault("{0}: cannot be written: {1}".format(path, error.strerror))


def write_catalogue(listing, path, language=""):
    if language and not LANGUAGE_CODE.match(language):
        raise InputFault('{0}: the language "{1}" is no language code such as ja, de or '
                         "pt_BR".format(path, language))
    catalogue = polib.POFile()
    catalogue.header = "The texts of uninstall.exe, the set-up and uninstall companion of Vexlor."
    catalogue.metadata = {
        "Project-Id-Version": "Vexlor uninstall.exe",
        "PO-Revision-Date": datetime.datetime.now(datetime.timezone.utc).strftime(
            "%Y-%m-%d %H:%M%z"),
        "Last-Translator": "",
        "Language-Team": "",
        "Language": language,
        "MIME-Version": "1.0",
        "Content-Type": "text/plain; charset=UTF-8",
        "Content-Transfer-Encoding": "8bit",
    }
    try:
        texts = read_listing(listing)
    except (OSError, ValueError) as error:
        raise InputFault("{0}: not a listing of the program's texts: {1}".format(listing, error))
    for text in texts:
        catalogue.append(catalogue_entry(text))
    save_catalogue(catalogue, path)
    translated = sum(1 for text in texts if text["translation"])
    print("{0}: {1} texts, {2} translated".format(path, len(texts), translated))
    return 0


def undecodable(path, data, error):
    """The report of bytes that are no characters of the catalogue's character set."""
    line = data.count(b"\n", 0, error.start) + 1
    column = error.start - (data.rfind(b"\n", 0, error.start) + 1) + 1
    return ("{0}:{1}: the byte 0x{2:02X} at column {3} is no character of {4}, the "
            "catalogue's character set: save the catalogue in UTF-8").format(
                path, line, data[error.start], column, error.encoding.upper())


def read_catalogue(path):
    """The catalogue, decoded in the character set its header names (UTF-8 when none)."""
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        raise InputFault("{0}: cannot be read: {1}".format(path, error.strerror))
    encoding = codecs.lookup(polib.detect_encoding(path)).name
    try:
        text = data.decode(encoding)
    except UnicodeDecodeError as error:
        raise InputFault(undecodable(path, data, error))
    try:
        return polib.pofile(text)
    except (OSError, ValueError) as error:
        raise InputFault(syntax_error(path, error))


def syntax_error(path, error):
    """polib's report of a line it cannot parse, in the form of the other reports."""
    where = SYNTAX_ERROR.search(str(error))
    if where is None:
        return "{0}: not a gettext catalogue: {1}".format(path, error)
    reason = where.group(2) or "the line does not fit the syntax of a catalogue"
    return "{0}:{1}: not a gettext catalogue: {2}".format(path, where.group(1), reason)


def keyless_entries(path, catalogue):
    """A report line for each translation without a key, or one when no entry has any."""
    if not any(entry.msgctxt for entry in catalogue):
        return ["{0}: no entry holds the key of a text of the program (msgctxt): make the "
                "catalogue with scripts/lang po".format(path)]
    return ["{0}:{1}: an entry without a key (msgctxt): no text of the program".format(
        path, entry.linenum) for entry in catalogue
        if entry.msgstr and not entry.msgctxt and not entry.obsolete]


def write_translations(path, listing):
    """Fuzzy and obsolete entries are left out, as msgfmt leaves them out."""
    catalogue = read_catalogue(path)
    faults = keyless_entries(path, catalogue)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return UNUSABLE_INPUT
    entries = [entry for entry in catalogue if not entry.obsolete and entry.msgstr]
    lines = ["# key\ttranslation\n"]
    for entry in entries:
        if entry.fuzzy:
            print("{0}:{1}: the fuzzy translation of {2} is left out".format(
                path, entry.linenum, entry.msgctxt), file=sys.stderr)
        else:
            lines.append(write_field(entry.msgctxt) + "\t" + write_field(entry.msgstr) + "\n")
    try:
        with open(listing, "w", encoding="utf-8", newline="\n") as out:
            out.writelines(lines)
    except OSError as error:
        raise InputFault("{0}: cannot be written: {1}".format(listing, error.strerror))
    return 0


def main(arguments):
    command, rest = (arguments[0], arguments[1:]) if arguments else ("", [])
    try:
        if command == "po" and len(rest) == 2:
            return write_catalogue(*rest)
        if command == "po" and len(rest) == 4 and rest[2] == "--language":
            return write_catalogue(rest[0], rest[1], rest[3])
        if command == "translations" and len(rest) == 2:
            return write_translations(*rest)
    except InputFault as fault:
        print(fault, file=sys.stderr)
        return UNUSABLE_INPUT
    print(__doc__, file=sys.stderr)
    return UNUSABLE_INPUT


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
