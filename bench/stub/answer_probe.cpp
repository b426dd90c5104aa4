// How quickly the self-extractor's window answers while it extracts: every 50 ms
// a WM_NULL is sent to the top window of class MRVSELF with a 200 ms limit, and
// the answers, the timeouts and the longest answer are counted until the window
// goes. A window that does not pump its messages during the extraction shows as
// timeouts here; Windows would mark it "not responding" after 5 s of that.
//
// usage: answer_probe.exe [CLASS]   (exit code 0, or 1 when no window came)
// Cross-built by bench/stub/run.sh, not part of the project's build.
#include <windows.h>

#include <stdio.h>

namespace {

const DWORD kFindLimitMs = 10000;
const DWORD kFindStepMs = 5;
const DWORD kAskStepMs = 50;
const UINT kAnswerLimitMs = 200;

double NowMs()
{
    static LARGE_INTEGER frequency;
    if (frequency.QuadPart == 0) {
        QueryPerformanceFrequency(&frequency);
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Polled often: with a tiny archive the window may live for well under a second.
HWND WaitForWindow(const char* className)
{
    const DWORD start = GetTickCount();
    for (;;) {
        HWND window = FindWindowA(className, nullptr);
        if (window != nullptr) {
            return window;
        }
        if (GetTickCount() - start > kFindLimitMs) {
            return nullptr;
        }
        Sleep(kFindStepMs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* className = argc > 1 ? argv[1] : "MRVSELF";
    HWND window = WaitForWindow(className);
    if (window == nullptr) {
        printf("probe: no window of class %s within %lu ms\n", className,
               static_cast<unsigned long>(kFindLimitMs));
        return 1;
    }
    const double seen = NowMs();
    unsigned answers = 0;
    unsigned timeouts = 0;
    double longestAnswer = 0;
    // From the last answer (or the window's appearance) to the next answer:
    // the time a user clicking the window would have waited at worst.
    double lastAnswerAt = seen;
    double longestSilence = 0;
    for (;;) {
        const double asked = NowMs();
        DWORD_PTR result = 0;
        SetLastError(0);
        const LRESULT sent = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL,
                                                 kAnswerLimitMs, &result);
        const double answered = NowMs();
        if (sent != 0) {
            ++answers;
            if (answered - asked > longestAnswer) {
                longestAnswer = answered - asked;
            }
            if (answered - lastAnswerAt > longestSilence) {
                longestSilence = answered - lastAnswerAt;
            }
            lastAnswerAt = answered;
        } else if (!IsWindow(window)) {
            break;
        } else {
            ++timeouts;
        }
        if (!IsWindow(window)) {
            break;
        }
        Sleep(kAskStepMs);
    }
    const double gone = NowMs();
    if (gone - lastAnswerAt > longestSilence) {
        longestSilence = gone - lastAnswerAt;
    }
    printf("probe: window seen %.1f s: %u answers, %u timeouts (over %u ms), longest answer %.1f "
           "ms, longest time without an answer %.1f ms\n",
           (gone - seen) / 1000.0, answers, timeouts, kAnswerLimitMs, longestAnswer,
           longestSilence);
    return 0;
}
