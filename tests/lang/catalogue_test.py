#!/usr/bin/python3
"""The translator's tools as a translator runs them (scripts/lang): gettext
catalogues written and read back, the check of files for Western and Japanese
systems, and the reports of catalogues that cannot be used."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import polib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANG = os.path.join(ROOT, "scripts", "lang")
BRIDGE = os.path.join(ROOT, "tools", "lang_template", "lang_po.py")
ENGLISH = os.path.join(ROOT, "resources", "english", "uninstall.lng")
HOST = dict(os.environ, LC_ALL="C.UTF-8")

# The entries of a hand-written file for a Western system, in code page 1252, that
# come back as they stand.
KEPT_ENTRIES = [
    'cf350c36="Vexlor entfernen"',
    '9432898b="Deinstallation abgeschlossen"',
    '3b590d53="Bitte l\u00f6schen Sie\\n%s\\nvon Hand."',
    '6162a643="Nach <&Ordner\\\\> entpacken"',
    'c815a251="Mit \\"Einstellungen...\\" im Men\u00fc \\"Optionen\\" l\u00e4sst sich mehr '
    'einstellen."',
    '5626720f="Vexlor-Archiv f\u00fcr gro\u00dfe Dateien"',
    'e70335f9="110*100"',
    '50a17ae8="LTR"',
]

# The whole file: a note before the marker, a free comment, a blank line, a plain
# quote inside a text (on line 13) and a key of no text (on line 14).
GERMAN_LINES = ["Deutsche \u00dcbersetzung von Hand", "***messages***", "; Freie Notiz",
                KEPT_ENTRIES[0], "", *KEPT_ENTRIES[1:],
                'f4b389ca="Das "OK""', 'deadbeef="\u00dcbrig"']

# Every entry the program reads comes back, the plain quote escaped; the key of no
# text is not kept.
GERMAN_ENTRIES_BACK = set(KEPT_ENTRIES) | {'f4b389ca="Das \\"OK\\""'}


def sjis(text):
    return text.encode("cp932")


# Japanese texts whose Shift-JIS bytes hold 0x5C, the byte of a backslash, as the second
# byte of "ソ" (83 5C) and "表" (95 5C): before the closing quote, before "n", before a line
# break, before a backslash of the text, and in a message that keeps its "%s". Beside each,
# its entry line as scripts/lang lng writes it: those bytes as they are, the line breaks and
# the backslash of the text escaped.
JAPANESE_TEXTS = [
    ("a9c64b3f", "Vexlor ヘルプ一覧表",
     b'a9c64b3f="' + sjis("Vexlor ヘルプ一覧表") + b'"'),
    ("f898c1d7", "VXA ソフト説明書", b'f898c1d7="' + sjis("VXA ソフト説明書") + b'"'),
    ("cf350c36", "Vexlor ソnet の削除", b'cf350c36="' + sjis("Vexlor ソnet の削除") + b'"'),
    ("3b590d53", "次の一覧表\n%s\nを手で削除して",
     b'3b590d53="' + sjis("次の一覧表") + b"\\n%s\\n" + sjis("を手で削除して") + b'"'),
    ("6162a643", "<フォルダ表\\>に解凍(&E)",
     b'6162a643="' + sjis("<フォルダ表") + b"\\\\" + sjis(">に解凍(&E)") + b'"'),
    ("5a9e34c5", "表示", b'5a9e34c5="' + sjis("表示") + b'"'),
]

CATALOGUE_HEADER = b'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'

# Catalogues that cannot be used, each with the lines that name its faults ("{0}": the file).
BROKEN_CATALOGUES = [
    ("no catalogue", b"Vexlor\n",
     ["{0}:1: not a gettext catalogue: the line does not fit the syntax of a catalogue"]),
    ("a quote not escaped", b'msgctxt "cf350c36"\nmsgid "a"\nmsgstr "Das "OK""\n',
     ["{0}:3: not a gettext catalogue: unescaped double quote found"]),
    ("not UTF-8",
     CATALOGUE_HEADER + b'msgctxt "cf350c36"\nmsgid "a"\nmsgstr "Vexlor l\xf6schen"\n',
     ["{0}:7: the byte 0xF6 at column 17 is no character of UTF-8, the catalogue's character "
      "set: save the catalogue in UTF-8"]),
    ("another program's catalogue", b'msgid "Open"\nmsgstr "Offnen"\n',
     ["{0}: no entry holds the key of a text of the program (msgctxt): make the catalogue "
      "with scripts/lang po"]),
    ("translations without their keys",
     b'msgctxt "cf350c36"\nmsgid "a"\nmsgstr "b"\n\nmsgid "c"\nmsgstr "d"\n\nmsgid "e"\n'
     b'msgstr "f"\n',
     ["{0}:5: an entry without a key (msgctxt): no text of the program",
      "{0}:8: an entry without a key (msgctxt): no text of the program"]),
]

# Files that cannot be read or written, each with all that scripts/lang or the bridge itself
# prints ("{0}": the test's folder).
FILE_FAULTS = [
    ("missing catalogue", [LANG, "lng", "{0}/missing.po", "{0}/out.lng"],
     "{0}/missing.po: cannot be read: no such file, or not one that may be read"),
    ("no folder for the catalogue", [LANG, "po", "{0}/none/out.po"],
     "{0}/none/out.po: cannot be written: the folder {0}/none does not exist"),
    ("a folder as the bridge's catalogue",
     [sys.executable, BRIDGE, "translations", "{0}", "{0}/listing.txt"],
     "{0}: cannot be read: Is a directory"),
]


def lang(*arguments):
    return subprocess.run([LANG, *arguments], capture_output=True, text=True)


def msgfmt_check(path):
    return subprocess.run(["msgfmt", "--check", "-o", os.devnull, path],
                          capture_output=True, text=True, env=HOST)


def entry_byte_lines(path):
    """The lines of a language file that begin with a key and "=", as bytes."""
    with open(path, "rb") as file:
        lines = file.read().split(b"\r\n")
    return {line for line in lines if len(line) > 9 and line[8:9] == b"=" and
            all(c in b"0123456789abcdef" for c in line[:8])}


def entry_lines(path, codec):
    """The lines of a language file that begin with a key and "=", decoded."""
    return {line.decode(codec) for line in entry_byte_lines(path)}


def translate(catalogue, texts):
    """Fills the catalogue's entries of the keys with their texts."""
    entries = polib.pofile(catalogue)
    for entry in entries:
        entry.msgstr = texts.get(entry.msgctxt, entry.msgstr)
    entries.save(catalogue)


class CatalogueTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vexlor-catalogues-")
        self.addCleanup(shutil.rmtree, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def run_lang(self, *arguments, status=0):
        run = lang(*arguments)
        self.assertEqual(status, run.returncode, run.stdout + run.stderr)
        return run

    def assert_accepted(self, catalogue):
        check = msgfmt_check(catalogue)
        self.assertEqual(0, check.returncode, check.stderr)

    def lines_naming(self, path, run):
        """What a run printed about the file, which never holds a traceback."""
        printed = run.stdout + run.stderr
        self.assertNotIn("Traceback", printed)
        return [line for line in printed.splitlines() if line.startswith(path)]

    def test_english_edition_comes_back_byte_for_byte(self):
        catalogue, back = self.path("english.po"), self.path("english.lng")
        self.run_lang("po", ENGLISH, catalogue)
        self.assert_accepted(catalogue)
        self.run_lang("lng", catalogue, back)
        with open(ENGLISH, "rb") as original, open(back, "rb") as written:
            self.assertEqual(original.read(), written.read())

    def test_empty_catalogue_says_where_each_text_appears_and_what_it_keeps(self):
        catalogue = self.path("empty.po")
        self.run_lang("po", catalogue)
        self.assert_accepted(catalogue)
        entries = {entry.msgctxt: entry for entry in polib.pofile(catalogue)}
        self.assertEqual([], [key for key, entry in entries.items() if entry.msgstr])
        path = entries["3b590d53"]
        self.assertEqual("你应该手动删除 %s", path.msgid)
        self.assertIn("c-format", path.flags)
        self.assertTrue(path.comment.startswith("Message 5106.\nKeep the one %s"), path.comment)
        self.assertEqual("Message 5107.", entries["3fd415ad"].comment)
        access = entries["ba83674d"]
        self.assertEqual("VXA(&R)", access.msgid)
        self.assertIn('The letter after "&" is the access key', access.comment)
        self.assertTrue(entries["e08794f9"].comment.startswith("CONTEXTITEMS control 2."))
        size = entries["9b889d24"]
        self.assertEqual("100*100", size.msgid)
        self.assertIn('"horizontal*vertical"', size.comment)
        self.assertEqual("LTR", entries["50a17ae8"].msgid)
        self.assertIn('"RTL"', entries["50a17ae8"].comment)

    def test_hand_written_western_file_keeps_every_entry_the_program_reads(self):
        original = self.path("deutsch.lng")
        with open(original, "wb") as file:
            file.write("\r\n".join(GERMAN_LINES).encode("cp1252") + b"\r\n")
        catalogue, back = self.path("deutsch.po"), self.path("back.lng")
        made = self.run_lang("po", "--code-page", "1252", original, catalogue)
        self.assertIn("deutsch.lng:14: the key deadbeef matches no text of the program: "
                      "not kept", made.stdout)
        self.assert_accepted(catalogue)
        self.assertEqual("Bitte löschen Sie\n%s\nvon Hand.",
                         {e.msgctxt: e for e in polib.pofile(catalogue)}["3b590d53"].msgstr)
        self.run_lang("lng", catalogue, back, "--code-page", "1252")
        self.assertEqual(GERMAN_ENTRIES_BACK, entry_lines(back, "cp1252"))
        self.run_lang("check", "--code-page", "1252", back, status=1)

    def test_characters_the_code_page_lacks_are_named_not_written(self):
        catalogue, back = self.path("mixed.po"), self.path("mixed.lng")
        self.run_lang("po", catalogue)
        translate(catalogue, {"762298c1": "确定 OK", "5a9e34c5": "Hilfe"})
        made = self.run_lang("lng", "--code-page", "1252", catalogue, back, status=1)
        self.assertIn("mixed.lng: SETUPDLG control 1 (key 762298c1): code page 1252 has no "
                      "U+786E U+5B9A: the entry is left out", made.stdout)
        self.assertEqual({'5a9e34c5="Hilfe"'}, entry_lines(back, "cp1252"))

    def test_check_names_a_byte_that_code_page_1252_lacks(self):
        file = self.path("bytes.lng")
        with open(file, "wb") as out:
            out.write(b'***messages***\r\ne08794f9="Abbrechen \x81"\r\n')
        run = self.run_lang("check", "--code-page", "1252", file, status=1)
        self.assertIn("bytes.lng:2: the byte 0x81 at column 21 is no character of code page "
                      "1252: save the file in code page 1252", run.stdout)

    def test_japanese_texts_keep_their_backslash_bytes_through_file_check_and_catalogue(self):
        catalogue, file, back = self.path("ja.po"), self.path("ja.lng"), self.path("back.po")
        self.run_lang("po", catalogue)
        translate(catalogue, {key: text for key, text, _ in JAPANESE_TEXTS})
        self.run_lang("lng", "--code-page", "932", catalogue, file)
        self.assertEqual({line for _, _, line in JAPANESE_TEXTS}, entry_byte_lines(file))
        # The texts left untranslated are the only faults: none is named on a line.
        check = self.run_lang("check", "--code-page", "932", file, status=1)
        faults = check.stdout.splitlines()[:-1]
        self.assertTrue(faults)
        self.assertEqual([], [fault for fault in faults
                              if not fault.startswith("ja.lng: no translation of ")])
        self.run_lang("po", "--code-page", "932", file, back)
        self.assertEqual({key: text for key, text, _ in JAPANESE_TEXTS},
                         {entry.msgctxt: entry.msgstr for entry in polib.pofile(back)
                          if entry.msgstr})

    def test_language_fills_the_header_that_msgfmt_checks(self):
        catalogue = self.path("ja.po")
        self.run_lang("po", "--language", "ja", catalogue)
        self.assertEqual("ja", polib.pofile(catalogue).metadata["Language"])
        check = msgfmt_check(catalogue)
        self.assertEqual((0, ""), (check.returncode, check.stderr))
        wrong = self.run_lang("po", "--language", "Japanese", catalogue, status=2)
        self.assertEqual(['{0}: the language "Japanese" is no language code such as ja, de or '
                          "pt_BR".format(catalogue)], self.lines_naming(catalogue, wrong))

    def test_catalogue_that_cannot_be_used_has_each_fault_named_on_one_line(self):
        for name, content, faults in BROKEN_CATALOGUES:
            with self.subTest(name):
                catalogue = self.path("broken.po")
                with open(catalogue, "wb") as file:
                    file.write(content)
                run = self.run_lang("lng", catalogue, self.path("out.lng"), status=2)
                self.assertEqual([fault.format(catalogue) for fault in faults],
                                 self.lines_naming(catalogue, run))
                self.assertFalse(os.path.exists(self.path("out.lng")))

    def test_file_that_cannot_be_read_or_written_is_named_on_one_line(self):
        for name, command, fault in FILE_FAULTS:
            with self.subTest(name):
                run = subprocess.run([part.format(self.folder) for part in command],
                                     capture_output=True, text=True, env=HOST)
                self.assertEqual(2, run.returncode, run.stdout + run.stderr)
                self.assertEqual([fault.format(self.folder)],
                                 (run.stdout + run.stderr).splitlines())


if __name__ == "__main__":
    unittest.main(verbosity=2)
