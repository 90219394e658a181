// Writes a template language file for translators: the key of every built-in
// message and of every dialog text, each with its original text on a comment
// line above it and, as the entry's value, the original again to be replaced.
// The keys are those the program computes: messages as loaded from its own
// string table, dialog texts as the dialogs show them when created from its
// own module and read through the ANSI window interface. They depend on the
// ANSI code page, so the tool refuses to run under any other than 936.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "lang/language_table.h"
#include "resources/resource_ids.h"
#include "support/text.h"

namespace {

const UINT kProgramCodePage = 936;
const int kMaxChildren = 512;  // as the dialog localisation walks them
const char* const kDialogs[] = {"SETUPDLG", "DONEDLG", "CONTEXTITEMS"};

// A text as an entry's value or a comment: line breaks, quotes and backslashes escaped.
void WriteEscaped(FILE* out, const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
            case '\n':
                fputs("\\n", out);
                break;
            case '\r':
                fputs("\\r", out);
                break;
            case '\t':
                fputs("\\t", out);
                break;
            case '"':
                fputs("\\\"", out);
                break;
            case '\\':
                fputs("\\\\", out);
                break;
            default:
                fputc(*p, out);
        }
    }
}

// Keys already written, so that a text that occurs twice in one dialog is listed once.
struct KeyList {
    char keys[1024][kKeySize];
    int count = 0;

    bool Add(const char* key) {
        for (int i = 0; i < count; ++i) {
            if (strcmp(keys[i], key) == 0) {
                return false;
            }
        }
        if (count < 1024) {
            CopyText(keys[count++], kKeySize, key);
        }
        return true;
    }
};

KeyList Written;

void WriteEntry(FILE* out, const char* label, TranslationKind kind, const char* context,
                const char* text, const char* value) {
    char key[kKeySize];
    MakeTranslationKey(key, kind, context, text);
    if (!Written.Add(key)) {
        return;
    }
    fprintf(out, "; %s: \"", label);
    WriteEscaped(out, text);
    fprintf(out, "\"\r\n%s=\"", key);
    WriteEscaped(out, value);
    fputs("\"\r\n", out);
}

void WriteMessages(FILE* out, HINSTANCE instance) {
    fputs("\r\n; Messages\r\n", out);
    for (int id = MSG_DISPLAY_NAME; id <= MSG_RESTART_NEEDED; ++id) {
        char text[kMessageSize];
        LoadStringA(instance, id, text, sizeof(text));
        char label[32];
        FormatText(label, sizeof(label), "message %d", id);
        WriteEntry(out, label, TranslationKind::Message, nullptr, text, text);
    }
}

INT_PTR CALLBACK SilentDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

void WriteDialog(FILE* out, HINSTANCE instance, const char* name) {
    HWND dialog = CreateDialogParamA(instance, name, nullptr, SilentDialogProc, 0);
    if (dialog == nullptr) {
        fprintf(stderr, "The dialog %s cannot be created\n", name);
        return;
    }
    fprintf(out, "\r\n; Dialog %s\r\n", name);
    char label[64];
    FormatText(label, sizeof(label), "%s size, horizontal*vertical percent", name);
    WriteEntry(out, label, TranslationKind::DialogText, name, "", "100*100");
    char text[kPathSize];
    GetWindowTextA(dialog, text, sizeof(text));
    FormatText(label, sizeof(label), "%s title", name);
    WriteEntry(out, label, TranslationKind::DialogText, name, text, text);
    HWND first = GetWindow(dialog, GW_CHILD);
    HWND child = first;
    for (int count = 0; child != nullptr && count < kMaxChildren; ++count) {
        GetWindowTextA(child, text, sizeof(text));
        if (text[0] != '\0') {
            FormatText(label, sizeof(label), "%s control %d", name, GetDlgCtrlID(child));
            WriteEntry(out, label, TranslationKind::DialogText, name, text, text);
        }
        child = GetWindow(child, GW_HWNDNEXT);
        if (child == first) {
            break;
        }
    }
    DestroyWindow(dialog);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lang_template <language file to write>\n");
        return 2;
    }
    if (GetACP() != kProgramCodePage) {
        fprintf(stderr, "The keys need ANSI code page %u; this system has %u\n", kProgramCodePage,
                GetACP());
        return 1;
    }
    // The setup dialog's explanation is a rich edit control.
    if (LoadLibraryA("riched32.dll") == nullptr) {
        fprintf(stderr, "riched32.dll cannot be loaded\n");
        return 1;
    }
    FILE* out = fopen(argv[1], "wb");
    if (out == nullptr) {
        fprintf(stderr, "%s cannot be written\n", argv[1]);
        return 1;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    fputs(
        "Language file of uninstall.exe. Replace each entry's text between the quotes;\r\n"
        "the line above it shows the original. \\n \\r \\t \\\" \\\\ are escapes.\r\n"
        "***messages***\r\n",
        out);
    WriteMessages(out, instance);
    fputs("\r\n; Layout: \"RTL\" lays the dialogs out right to left\r\n", out);
    WriteEntry(out, "direction", TranslationKind::DialogText, "LTR", "LTR", "LTR");
    for (const char* name : kDialogs) {
        WriteDialog(out, instance, name);
    }
    bool written = fclose(out) == 0;
    return written ? 0 : 1;
}
