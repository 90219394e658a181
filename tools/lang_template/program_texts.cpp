#include "tools/lang_template/program_texts.h"

#include <stdio.h>

#include <set>
#include <string>

#include "lang/dialog_localizer.h"
#include "resources/resource_ids.h"
#include "support/text.h"

namespace {

// The messages that are formats of one path.
const int kMessagesWithPath[] = {MSG_DELETE_BY_HAND, MSG_LIST_NOT_OPENED};

class TextList {
  public:
    void Add(TextRole role, TranslationKind kind, const std::string& context,
             const std::string& original, const std::string& label) {
        ProgramText text{role, kind, context, original, label};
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
    for (int id = MSG_DISPLAY_NAME; id <= MSG_HELP_TEXT; ++id) {
        char text[kMessageSize] = "";
        LoadStringA(instance, id, text, sizeof(text));
        list.Add(MessageRole(id), TranslationKind::Message, "", text,
                 "message " + std::to_string(id));
    }
}

std::string WindowText(HWND window) {
    char text[kPathSize] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

void AddDialog(TextList& list, HINSTANCE instance, const char* name) {
    const std::string dialogName = name;
    list.Add(TextRole::SizeEntry, TranslationKind::DialogText, name, "",
             dialogName + " size, horizontal*vertical percent");
    HWND dialog = CreateDialogParamA(instance, name, nullptr, SilentDialogProc, 0);
    if (dialog == nullptr) {
        fprintf(stderr, "The dialog %s cannot be created, error %lu\n", name, GetLastError());
        return;
    }
    list.Add(TextRole::DialogText, TranslationKind::DialogText, name, WindowText(dialog),
             dialogName + " title");
    HWND first = GetWindow(dialog, GW_CHILD);
    HWND child = first;
    for (int count = 0; child != nullptr && count < kMaxLocalizedChildren; ++count) {
        std::string text = WindowText(child);
        if (!text.empty()) {
            list.Add(TextRole::DialogText, TranslationKind::DialogText, name, text,
                     dialogName + " control " + std::to_string(GetDlgCtrlID(child)));
        }
        child = GetWindow(child, GW_HWNDNEXT);
        if (child == first) {
            break;
        }
    }
    DestroyWindow(dialog);
}

}  // namespace

INT_PTR CALLBACK SilentDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

bool PrepareToReadProgramTexts() {
    if (GetACP() != kProgramCodePage) {
        fprintf(stderr, "The keys need ANSI code page %u; this system has %u\n", kProgramCodePage,
                GetACP());
        return false;
    }
    if (LoadLibraryA("riched32.dll") == nullptr) {
        fprintf(stderr, "riched32.dll cannot be loaded\n");
        return false;
    }
    return true;
}

std::vector<ProgramText> ReadProgramTexts(HINSTANCE instance) {
    TextList list;
    AddMessages(list, instance);
    list.Add(TextRole::Direction, TranslationKind::DialogText, "LTR", "LTR", "direction");
    for (const char* name : kDialogNames) {
        AddDialog(list, instance, name);
    }
    return list.Texts();
}
