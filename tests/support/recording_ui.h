// Test stand-ins for everything the user sees during an extraction: every
// box, question and status line is recorded, and the questions get scripted
// answers. Installing one makes it the process's user interface.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "report/user_interface.h"
#include "report/message_text.h"

struct RecordedMessage {
    WindowHandle owner;
    std::string text;
    std::string title;
    int kind;
};

class RecordingUi : public UserInterface {
public:
    RecordingUi() { SetUserInterface(this); }
    ~RecordingUi() { SetUserInterface(nullptr); }

    int ShowMessage(WindowHandle owner, const char* text, const char* title, int kind) override
    {
        messages.push_back({owner, text, title, kind});
        return 1;
    }
    bool AskYesNo(WindowHandle owner, const char* text, const char* title) override
    {
        questions.push_back(std::string(title) + "|" + text);
        questionOwners.push_back(owner);
        return yesNoAnswer;
    }
    bool AskOkCancel(WindowHandle, const char* text, const char* title) override
    {
        questions.push_back(std::string(title) + "|" + text);
        return okCancelAnswer;
    }
    int AskReplace(WindowHandle owner, const char* existingPath) override
    {
        replaceQuestions.push_back(existingPath);
        replaceOwners.push_back(owner);
        if (replaceAnswers.empty())
            return ReplaceYes;
        int answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }

    std::vector<RecordedMessage> messages;
    std::vector<std::string> questions;
    std::vector<WindowHandle> questionOwners;
    bool yesNoAnswer = true;
    bool okCancelAnswer = false;
    std::vector<std::string> replaceQuestions;
    std::vector<WindowHandle> replaceOwners;
    std::deque<int> replaceAnswers;
};

struct DisplayEvent {
    char what; // 'S' status, 'P' progress
    int kind;
    int stringId;
    uint32_t value;
    std::string text;
};

class RecordingDisplay : public ProgressDisplay {
public:
    void ShowStatus(StatusLine line, int stringId, const char* text) override
    {
        events.push_back({'S', line, stringId, 0, text});
    }
    void ShowProgress(ProgressChange change, uint32_t value) override
    {
        events.push_back({'P', change, 0, value, ""});
    }
    WindowHandle Window() override { return window; }

    // Progress events since the last status line, as "range:N" and "step".
    std::vector<std::string> ProgressAfter(const std::string& statusText) const
    {
        std::vector<std::string> found;
        bool inside = false;
        for (const DisplayEvent& e : events) {
            if (e.what == 'S') {
                inside = e.text == statusText;
                continue;
            }
            if (!inside)
                continue;
            if (e.kind == 0)
                found.push_back("range:" + std::to_string(e.value));
            else if (e.kind == 1)
                found.push_back("step");
        }
        return found;
    }
    std::vector<std::string> StatusTexts() const
    {
        std::vector<std::string> texts;
        for (const DisplayEvent& e : events) {
            if (e.what == 'S')
                texts.push_back(e.text);
        }
        return texts;
    }

    WindowHandle window = reinterpret_cast<WindowHandle>(0x5150);
    std::vector<DisplayEvent> events;
};

// The text a message of string `id` with `argument` reads.
inline std::string MessageText(int id, const std::string& argument)
{
    char format[256] = {};
    PlatformLoadString(id, format, sizeof format);
    char text[1024];
    FormatMessageText(text, sizeof text, format, argument.c_str());
    return text;
}

// Files are handed to the core in its own path form (backslashes); the
// tests' own file access wants the native form.
inline std::string NativePath(std::string corePath)
{
#ifndef _WIN32
    for (char& c : corePath) {
        if (c == '\\')
            c = '/';
    }
#endif
    return corePath;
}
