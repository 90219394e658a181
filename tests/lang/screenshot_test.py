#!/usr/bin/python3
"""The translator's pictures (scripts/screenshots): the dialogs of a language file drawn
as a system of its code page draws them, their texts read back from the dialogs."""

import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCREENSHOTS = os.path.join(ROOT, "scripts", "screenshots")
DIALOGS = ("setup", "context-items", "done")

# The Chinese dialogs' own texts, drawn in code page 936 before every language file's.
CHINESE = {
    "setup": ["direction\tLTR", "title\tVexlor 简体中文版安装", "5121\t全部选择(&A)"],
    "context-items": ["direction\tLTR", "title\t关联菜单项目", "2\t取消"],
    "done": ["direction\tLTR", "title\tVexlor 简体中文版安装", "1\t完成"],
}

# Each case: a language file (its lines, the code page of its bytes), the options, what the
# run says of the code page, and lines that each dialog's texts hold.
CASES = [
    {
        "name": "code page named by the first line",
        "lines": ["Language file of uninstall.exe in code page 1251. The line above each entry "
                  "names", "***messages***", 'bcb507a6="Установка Vexlor"',
                  '735f1a20="Выбрать &все"', '259392d5="Пункты меню"', 'e08794f9="Отмена"',
                  '569b6593="Установка Vexlor"', '31e0ff52="&Готово"'],
        "code page": "cp1251",
        "options": [],
        "said": "is drawn as a system of code page 1251 shows it, as its first line names",
        "texts": {
            "setup": ["direction\tLTR", "title\tУстановка Vexlor", "5121\tВыбрать &все"],
            "context-items": ["direction\tLTR", "title\tПункты меню", "2\tОтмена"],
            "done": ["direction\tLTR", "title\tУстановка Vexlor", "1\t&Готово"],
        },
    },
    {
        "name": "code page given, right to left",
        "lines": ["***messages***", '50a17ae8="RTL"', 'bcb507a6="התקנת Vexlor"',
                  '735f1a20="בחר ה&כל"', '259392d5="פריטי תפריט"', 'e08794f9="ביטול"',
                  '569b6593="התקנת Vexlor"', '31e0ff52="&סיום"'],
        "code page": "cp1255",
        "options": ["--code-page", "1255"],
        "said": "is drawn as a system of code page 1255 shows it, as --code-page says",
        "texts": {
            "setup": ["direction\tRTL", "title\tהתקנת Vexlor", "5121\tבחר ה&כל"],
            "context-items": ["direction\tRTL", "title\tפריטי תפריט", "2\tביטול"],
            "done": ["direction\tRTL", "title\tהתקנת Vexlor", "1\t&סיום"],
        },
    },
]


def free_display():
    """A display number that no X server holds."""
    return next(str(number) for number in range(90, 200)
                if not os.path.exists("/tmp/.X{0}-lock".format(number)))


class ScreenshotTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vexlor-screenshots-")
        self.addCleanup(shutil.rmtree, self.folder)

    def expect_dialogs(self, shots, language, expected):
        for dialog in DIALOGS:
            with self.subTest(language + " " + dialog):
                name = os.path.join(shots, language + "-" + dialog)
                self.assertGreater(os.path.getsize(name + ".png"), 0)
                with open(name + ".txt", encoding="utf-8") as texts:
                    lines = texts.read().splitlines()
                self.assertEqual([], [line for line in expected[dialog] if line not in lines],
                                 "\n".join(lines))

    def test_language_file_is_drawn_in_its_code_page(self):
        for number, case in enumerate(CASES):
            with self.subTest(case["name"]):
                shots = os.path.join(self.folder, str(number))
                file = os.path.join(self.folder, "uninstall{0}.lng".format(number))
                with open(file, "wb") as out:
                    out.write("\r\n".join(case["lines"]).encode(case["code page"]) + b"\r\n")
                environment = dict(os.environ, SCREENSHOT_FOLDER=shots,
                                   SCREENSHOT_DISPLAY=free_display())
                run = subprocess.run([SCREENSHOTS, *case["options"], file], env=environment,
                                     capture_output=True, text=True)
                self.assertEqual(0, run.returncode, run.stdout + run.stderr)
                self.assertIn(file + " " + case["said"], run.stdout)
                self.expect_dialogs(shots, "chinese", CHINESE)
                self.expect_dialogs(shots, "translated", case["texts"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
