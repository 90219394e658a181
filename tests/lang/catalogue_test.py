#!/usr/bin/python3
"""The translator's tools as a translator runs them (scripts/lang): gettext
catalogues written and read back, and the check of a file for a Western system."""

import os
import shutil
import subprocess
import tempfile
import unittest

import polib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANG = os.path.join(ROOT, "scripts", "lang")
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


def lang(*arguments):
    return subprocess.run([LANG, *arguments], capture_output=True, text=True)


def msgfmt_check(path):
    return subprocess.run(["msgfmt", "--check", "-o", os.devnull, path],
                          capture_output=True, text=True, env=HOST)


def entry_lines(path, codec):
    """The lines of a language file that begin with a key and "=", decoded."""
    with open(path, "rb") as file:
        lines = file.read().decode(codec).split("\r\n")
    return {line for line in lines if len(line) > 9 and line[8] == "=" and
            all(c in "0123456789abcdef" for c in line[:8])}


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
        texts = polib.pofile(catalogue)
        for entry in texts:
            if entry.msgctxt == "762298c1":
                entry.msgstr = "确定 OK"
            if entry.msgctxt == "5a9e34c5":
                entry.msgstr = "Hilfe"
        texts.save(catalogue)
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
