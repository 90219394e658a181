#!/usr/bin/python3
"""Gettext catalogues of the program's texts, for the translators' own tools.

  lang_po.py po LISTING OUT.po            the catalogue of the texts in a listing
                                          that "lang_template --list" wrote
  lang_po.py translations FILE.po LIST    the listing of a catalogue's translations,
                                          from which "lang_template --from" writes
                                          the language file

An entry of a catalogue holds the key of a text as its context (msgctxt), the
Chinese original as its msgid, the translation as its msgstr, and extracted
comments that say where the text appears and what a translation must keep.
scripts/lang runs both steps together with the tool.
"""

import datetime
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


def write_catalogue(listing, path):
    catalogue = polib.POFile()
    catalogue.header = "The texts of uninstall.exe, the set-up and uninstall companion of Vexlor."
    catalogue.metadata = {
        "Project-Id-Version": "Vexlor uninstall.exe",
        "PO-Revision-Date": datetime.datetime.now(datetime.timezone.utc).strftime(
            "%Y-%m-%d %H:%M%z"),
        "Last-Translator": "",
        "Language-Team": "",
        "Language": "",
        "MIME-Version": "1.0",
        "Content-Type": "text/plain; charset=UTF-8",
        "Content-Transfer-Encoding": "8bit",
    }
    texts = read_listing(listing)
    for text in texts:
        catalogue.append(catalogue_entry(text))
    catalogue.save(path)
    translated = sum(1 for text in texts if text["translation"])
    print("{0}: {1} texts, {2} translated".format(path, len(texts), translated))
    return 0


def write_translations(path, listing):
    """Fuzzy and obsolete entries are left out, as msgfmt leaves them out; an entry
    without a key is no text of the program, and stops the conversion."""
    entries = [entry for entry in polib.pofile(path) if not entry.obsolete and entry.msgstr]
    keyless = [entry for entry in entries if not entry.msgctxt]
    for entry in keyless:
        print("{0}:{1}: an entry without a key (msgctxt): no text of the program".format(
            path, entry.linenum), file=sys.stderr)
    if keyless:
        return 1
    with open(listing, "w", encoding="utf-8", newline="\n") as out:
        out.write("# key\ttranslation\n")
        for entry in entries:
            if entry.fuzzy:
                print("{0}:{1}: the fuzzy translation of {2} is left out".format(
                    path, entry.linenum, entry.msgctxt), file=sys.stderr)
            else:
                out.write(write_field(entry.msgctxt) + "\t" + write_field(entry.msgstr) + "\n")
    return 0


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "po":
        return write_catalogue(arguments[1], arguments[2])
    if len(arguments) == 3 and arguments[0] == "translations":
        return write_translations(arguments[1], arguments[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
