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
# The Chinese windows' own texts, drawn in code page 936 before every language file's: the
# setup's dialogs, and the progress window and two closing messages of the uninstall.
CHINESE = {
    "setup": ["direction\tLTR", "title\tVexlor 简体中文版安装", "5121\t全部选择(&A)"],
    "context-items": ["direction\tLTR", "title\t关联菜单项目", "2\t取消"],
    # Drawn as Windows 10 draws it, with the button that opens its page of default programs.
    "done": ["direction\tLTR", "title\tVexlor 简体中文版安装", "1\t完成",
             "5110\t设置默认程序(&D)..."],
    "progress": ["direction\tLTR", "title\t卸载 Vexlor",
                 "5130\t正在从你的计算机中删除 Vexlor，请稍候……"],
    "removed": ["title\t卸载 Vexlor", "65535\tVexlor 已经成功地从你的计算机中删除。"],
    "folder-kept": ["title\t卸载 Vexlor",
                    "65535\tVexlor 已经删除，但安装文件夹 C:\\Program Files\\Vexlor "
                    "仍然保留：其中有不是由 Vexlor 安装的文件。"],
}
# The text of the completion dialog's bold line (5107) and of a line in the dialog's own font
# (5109) in the Arabic case.
ARABIC = "شكرا لاستخدام البرنامج"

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
    {
        "name": "right to left in code page 1256, the bold line in the file's letters",
        "lines": ["***messages***", '50a17ae8="RTL"', '569b6593="تثبيت Vexlor"',
                  'cb006dcd="{0}"'.format(ARABIC), '705ba770="{0}"'.format(ARABIC),
                  '31e0ff52="&إنهاء"'],
        "code page": "cp1256",
        "options": ["--code-page", "1256"],
        "said": "is drawn as a system of code page 1256 shows it, as --code-page says",
        "texts": {
            "done": ["direction\tRTL", "title\tتثبيت Vexlor", "5107\t" + ARABIC,
                     "5109\t" + ARABIC],
        },
        "bold line": True,
    },
]


def grey_pixels(picture, place):
    """The rows of grey values of the picture within the place (left, top, right, bottom)."""
    left, top, right, bottom = place
    data = subprocess.run(["/usr/bin/convert", picture, "-crop",
                           "{0}x{1}+{2}+{3}".format(right - left, bottom - top, left, top),
                           "+repage", "-colorspace", "gray", "-depth", "8", "pgm:-"],
                          capture_output=True, check=True).stdout
    magic, size, depth, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return [list(pixels[row * width:(row + 1) * width]) for row in range(height)]


def letters(picture, place):
    """The ink of a line of text: its width, and how much of it each row holds, from the
    first row with ink to the last."""
    rows = grey_pixels(picture, place)
    background = max(max(row) for row in rows)
    ink = [[value < background - 96 for value in row] for row in rows]
    columns = [x for x in range(len(ink[0])) if any(row[x] for row in ink)]
    counts = [sum(row) for row in ink]
    filled = [y for y, count in enumerate(counts) if count]
    if not columns:
        return 0, []
    return columns[-1] - columns[0] + 1, counts[filled[0]:filled[-1] + 1]


def resampled(counts, length):
    return [counts[i * len(counts) // length] for i in range(length)]


def correlation(a, b):
    mean_a, mean_b = sum(a) / len(a), sum(b) / len(b)
    cross = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    spread = (sum((x - mean_a) ** 2 for x in a) * sum((y - mean_b) ** 2 for y in b)) ** 0.5
    return cross / spread if spread else 0


def free_display():
    """A display number that no X server holds."""
    return next(str(number) for number in range(90, 200)
                if not os.path.exists("/tmp/.X{0}-lock".format(number)))


class ScreenshotTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vexlor-screenshots-")
        self.addCleanup(shutil.rmtree, self.folder)

    def expect_dialogs(self, shots, language, expected):
        for dialog in expected:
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
                if case.get("bold line"):
                    self.expect_bold_letters(os.path.join(shots, "translated-done"))

    def expect_bold_letters(self, name):
        """The bold line shows the letters that the line in the dialog's own font shows, in
        bold: about as wide, with the ink in the same rows (a font of another character set
        drew a box for each byte, as wide again, with its ink in the top and bottom rows)."""
        with open(name + ".places") as lines:
            places = {int(fields[0]): tuple(map(int, fields[1:5]))
                      for fields in (line.split("\t") for line in lines)}
        bold_width, bold_rows = letters(name + ".png", places[5107])
        plain_width, plain_rows = letters(name + ".png", places[5109])
        self.assertGreater(plain_width, 0, "the line in the dialog's font shows nothing")
        self.assertTrue(0.9 <= bold_width / plain_width <= 1.5,
                        "the bold line is {0} pixels wide, the same text in the dialog's font "
                        "{1}".format(bold_width, plain_width))
        length = min(len(bold_rows), len(plain_rows))
        likeness = correlation(resampled(bold_rows, length), resampled(plain_rows, length))
        self.assertGreater(likeness, 0.8, "ink by row: bold {0}, in the dialog's font {1}".format(
            bold_rows, plain_rows))


if __name__ == "__main__":
    unittest.main(verbosity=2)
