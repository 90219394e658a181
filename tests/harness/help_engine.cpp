#include "harness/harness.h"

#include <gtest/gtest.h>

#include <string.h>

namespace harness {

namespace {

const char kHelpClass[] = "MS_WINHELP";
// The mark of a help request in WM_COPYDATA.
const ULONG_PTR kHelpRequestMark = 0x0A1DE505;
const DWORD kThreadWait = 5000;

// The request block that WinHelpA sends; the file name follows at ofsPath.
#pragma pack(push, 1)
struct HelpBlock {
    WORD size;
    WORD command;
    LONG data;
    LONG reserved;
    WORD ofsPath;
    WORD ofsData;
};
#pragma pack(pop)

// Requests without the mark or shorter than the header are rejected. memcpy copies the header out,
// avoiding unaligned reads of the packed block. strnlen keeps the file name inside cbData even
// when it lacks a terminator, and an ofsPath of 0 leaves the file empty.
bool ParseRequest(const COPYDATASTRUCT* copy, HelpRequest& request) {
    if (copy == nullptr || copy->dwData != kHelpRequestMark || copy->cbData < sizeof(HelpBlock)) {
        return false;
    }
    const char* bytes = static_cast<const char*>(copy->lpData);
    HelpBlock block;
    memcpy(&block, bytes, sizeof(block));
    request.command = block.command;
    request.data = static_cast<DWORD>(block.data);
    if (block.ofsPath != 0 && block.ofsPath < copy->cbData) {
        request.file.assign(bytes + block.ofsPath,
                            strnlen(bytes + block.ofsPath, copy->cbData - block.ofsPath));
    }
    return true;
}

LRESULT CALLBACK HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        // The engine pointer is stored only after CreateWindowA returns, so a message that comes
        // earlier finds null and is not recorded.
        HelpEngine* engine =
            reinterpret_cast<HelpEngine*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        HelpRequest request;
        if (engine != nullptr &&
            ParseRequest(reinterpret_cast<const COPYDATASTRUCT*>(lParam), request)) {
            engine->Record(request);
        }
        // Returns TRUE even for requests that were not recorded.
        return TRUE;
    }
    if (message == WM_DESTROY) {
        // Ends the message loop in ThreadMain, which lets the destructor's wait on the thread
        // finish.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HelpEngine::HelpEngine() {
    // The event is manual-reset and starts unsignaled; ThreadMain signals it once window_ is set
    // or has failed.
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, &threadId_);
    if (thread_ == nullptr || WaitForSingleObject(ready_, kThreadWait) != WAIT_OBJECT_0 ||
        window_ == nullptr) {
        ADD_FAILURE() << "the stand-in help engine did not start";
    }
}

HelpEngine::~HelpEngine() {
    if (window_ != nullptr) {
        // The window belongs to the engine thread, so it is closed by a posted message;
        // DefWindowProcA then destroys it.
        PostMessageA(window_, WM_CLOSE, 0, 0);
    }
    if (thread_ != nullptr) {
        if (WaitForSingleObject(thread_, kThreadWait) != WAIT_OBJECT_0) {
            // If closing does not end the thread in time, the fallback posts WM_QUIT straight to
            // its queue.
            PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
            WaitForSingleObject(thread_, kThreadWait);
        }
        CloseHandle(thread_);
    }
    if (ready_ != nullptr) {
        CloseHandle(ready_);
    }
}

DWORD WINAPI HelpEngine::ThreadMain(void* param) {
    HelpEngine* self = static_cast<HelpEngine*>(param);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HelpWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kHelpClass;
    RegisterClassA(&windowClass);  // already registered by an earlier engine: fine
    // The window is created on this thread, so its messages are dispatched by the loop below.
    self->window_ = CreateWindowA(kHelpClass, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (self->window_ != nullptr) {
        SetWindowLongPtrA(self->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Signals even on failure, so the constructor reports the failure at once instead of waiting
    // out kThreadWait.
    SetEvent(self->ready_);
    if (self->window_ == nullptr) {
        return 1;
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

void HelpEngine::Record(const HelpRequest& request) {
    // Called on the engine thread while the test thread may be reading, hence the lock.
    std::lock_guard<std::mutex> guard(lock_);
    requests_.push_back(request);
}

std::vector<HelpRequest> HelpEngine::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    // Returns a copy, so the caller can use it without holding the lock.
    return requests_;
}

bool HelpEngine::WaitForRequests(size_t count, DWORD timeoutMs) const {
    return WaitUntil([&] { return Requests().size() >= count; }, timeoutMs);
}

void HelpEngine::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    requests_.clear();
}

}  // namespace harness
