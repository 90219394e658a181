// The context menu items dialog with stored values other than 0 and 1: what its
// boxes are handed, and what it saves back.
#include "harness/harness.h"
#include "registry/registry.h"
#include "resources/resource_ids.h"
#include "setup/context_items_dialog.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The value names of boxes 101 to 111, in order.
const char* const kValueNames[] = {"ExtrTo", "ExtrHere", "Extr",     "ExtrSep", "OpenSFX", "AddTo",
                                   "AddArc", "EmailArc", "EmailOpt", "Test",    "Convert"};

// The check state each box was last handed with BM_SETCHECK, by control id. Wine keeps
// a two-state box at 0 or 1 whatever it is handed, so the state it shows cannot tell.
std::map<int, WPARAM> HandedStates;

LRESULT CALLBACK RecordCheckStates(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == BM_SETCHECK) {
        HandedStates[GetDlgCtrlID(sent->hwnd)] = sent->wParam;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD Stored(const char* name) {
    return GetSettingDword("Setup\\MenuItems", name, 99);
}

TEST(ContextItemsValuesTest, AnyNonZeroValueIsOnAndSavedAsOne) {
    struct Case {
        DWORD stored;
        WPARAM handed;
        DWORD saved;
    };
    const Case cases[] = {
        {2, BST_CHECKED, 1}, {7, BST_CHECKED, 1},   {0x80000000u, BST_CHECKED, 1},
        {1, BST_CHECKED, 1}, {0, BST_UNCHECKED, 0},
    };
    const int count = sizeof(cases) / sizeof(cases[0]);
    harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
    harness::DeleteKeyTree(HKEY_CURRENT_USER, "Software\\Vexlor");
    for (int i = 0; i < count; ++i) {
        SetSettingDword("Setup\\MenuItems", kValueNames[i], cases[i].stored);
    }

    HandedStates.clear();
    HHOOK hook =
        SetWindowsHookExA(WH_CALLWNDPROC, RecordCheckStates, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "CONTEXTITEMS", nullptr,
                                     ContextItemsDialogProc, 0);
    UnhookWindowsHookEx(hook);
    ASSERT_NE(nullptr, dialog);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    DestroyWindow(dialog);

    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(cases[i].handed, HandedStates[IDC_FIRST_MENU_ITEM + i]);
        EXPECT_EQ(cases[i].saved, Stored(kValueNames[i]));
    }
}

}  // namespace
