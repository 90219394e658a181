/*
 * Collects the program's translatable texts from its own resources by loading each message string
 * and creating each dialog hidden. Each text gets a role, key text, label and the text as this
 * system shows it. TextList keeps only the first text for each key. PrepareToReadProgramTexts
 * loads riched32.dll and initializes the common controls, and it must succeed before
 * ReadProgramTexts creates any dialog.
 */
#include "tools/lang_template/program_texts.h"

#include <stdio.h>

#include <set>
#include <string>

#include "lang/dialog_localizer.h"
#include "lang/key_text.h"
#include "resources/resource_ids.h"
#include "support/text.h"

namespace {

// The messages that are formats of one path.
const int kMessagesWithPath[] = {MSG_DELETE_BY_HAND, MSG_LIST_NOT_OPENED, MSG_UNINSTALL_UNFINISHED,
                                 MSG_START_BY_HAND, MSG_FOLDER_KEPT};

class TextList {
  public:
    void Add(TextRole role, TranslationKind kind, const std::string& context,
             const std::string& original, const std::string& label, const std::string& shown) {
        ProgramText text{role, kind, context, original, label, shown};
        // insert reports false for a key already present, so later duplicates are dropped.
        if (keys_.insert(KeyOf(text)).second) {
            texts_.push_back(text);
        }
    }
    std::vector<ProgramText> Texts() const { return texts_; }

  private:
    std::set<std::string> keys_;
    std::vector<ProgramText> texts_;
};

TextRole MessageRole(int id) {
    for (int withPath : kMessagesWithPath) {
        if (id == withPath) {
            return TextRole::MessageWithPath;
        }
    }
    return TextRole::Message;
}

void AddMessages(TextList& list, HINSTANCE instance) {
    // LoadStringA returns 0 for ids in the range that have no string, and those ids are skipped.
    for (int id = MSG_FIRST; id <= MSG_LAST; ++id) {
        char shown[kMessageSize] = "";
        // An id of the range that the program has no text for is no message.
        if (LoadStringA(instance, id, shown, sizeof(shown)) == 0) {
            continue;
        }
        char original[kMessageSize];
        // The key text comes from the message's id and its shown text, not from the shown text
        // alone.
        MakeMessageKeyText(instance, id, shown, original, sizeof(original));
        list.Add(MessageRole(id), TranslationKind::Message, "", original,
                 "message " + std::to_string(id), shown);
    }
}

std::string WindowText(HWND window) {
    char text[kPathSize] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

void AddDialog(TextList& list, HINSTANCE instance, const char* name) {
    const std::string dialogName = name;
    // The size entry is added before the dialog is created, so it is listed even when creation
    // fails. Its original is empty.
    list.Add(TextRole::SizeEntry, TranslationKind::DialogText, name, "",
             dialogName + " size, horizontal*vertical percent", "");
    // The dialog has no parent and SilentDialogProc handles nothing. It exists only to be read and
    // is destroyed right after.
    HWND dialog = CreateDialogParamA(instance, name, nullptr, SilentDialogProc, 0);
    if (dialog == nullptr) {
        fprintf(stderr, "The dialog %s cannot be created, error %lu\n", name, GetLastError());
        return;
    }
    for (const DialogText& text : ReadDialogTexts(instance, name, dialog)) {
        std::string label = text.window == dialog
                                ? dialogName + " title"
                                : dialogName + " control " + std::to_string(text.id);
        list.Add(TextRole::DialogText, TranslationKind::DialogText, name, text.original, label,
                 text.shown);
    }
    DestroyWindow(dialog);
}

}  // namespace

// Returning FALSE for every message leaves all handling to the dialog manager's defaults.
INT_PTR CALLBACK SilentDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

bool PrepareToReadProgramTexts() {
    // Keys are computed in kKeyCodePage, so reading is refused when this system lacks it.
    if (!IsValidCodePage(kKeyCodePage)) {
        fprintf(stderr, "The keys are computed in code page %u, which this system lacks\n",
                kKeyCodePage);
        return false;
    }
    if (LoadLibraryA("riched32.dll") == nullptr) {
        fprintf(stderr, "riched32.dll cannot be loaded\n");
        return false;
    }
    // The progress window's bar.
    HMODULE controls = LoadLibraryA("comctl32.dll");
    auto initialize = controls != nullptr
                          ? reinterpret_cast<void(WINAPI*)()>(reinterpret_cast<void*>(
                                GetProcAddress(controls, "InitCommonControls")))
                          : nullptr;
    if (initialize == nullptr) {
        fprintf(stderr, "comctl32.dll cannot be loaded\n");
        return false;
    }
    initialize();
    return true;
}

std::vector<DialogText> ReadDialogTexts(HINSTANCE instance, const char* name, HWND dialog) {
    DialogKeyTexts keys;
    OpenDialogKeyTexts(keys, instance, name, dialog);
    std::vector<DialogText> texts;
    std::string shown = WindowText(dialog);
    char original[kPathSize];
    // The title comes first, with control id 0, which is how AddDialog labels it.
    MakeTitleKeyText(keys, shown.c_str(), original, sizeof(original));
    texts.push_back(DialogText{dialog, 0, original, shown});
    HWND first = GetWindow(dialog, GW_CHILD);
    HWND child = first;
    // At most kMaxLocalizedChildren children are read, stopping at null or when GW_HWNDNEXT wraps
    // back to the first child.
    for (int count = 0; child != nullptr && count < kMaxLocalizedChildren; ++count) {
        shown = WindowText(child);
        MakeNextChildKeyText(keys, shown.c_str(), original, sizeof(original));
        // A child whose key text is empty is not listed.
        if (original[0] != '\0') {
            texts.push_back(DialogText{child, GetDlgCtrlID(child), original, shown});
        }
        child = GetWindow(child, GW_HWNDNEXT);
        if (child == first) {
            break;
        }
    }
    return texts;
}

std::vector<ProgramText> ReadProgramTexts(HINSTANCE instance) {
    TextList list;
    AddMessages(list, instance);
    // The direction entry uses "LTR" as its context, original and shown text.
    list.Add(TextRole::Direction, TranslationKind::DialogText, "LTR", "LTR", "direction", "LTR");
    for (const char* name : kDialogNames) {
        AddDialog(list, instance, name);
    }
    return list.Texts();
}
