// Test stand-ins for everything the user sees during an extraction: every
// box, question and status line is recorded, and the questions get scripted
// answers. A run is handed the one it reports to. Texts are worded as the
// program's boxes word them (its string table).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "report/message_reporter.h"
#include "report/message_text.h"
#include "report/user_interface.h"

struct RecordedMessage {
    WindowHandle owner;
    std::string text;
    std::string title;
    int kind;
    int stringId;
    std::string argument;
};

class RecordingUi : public UserInterface {
public:
    int ShowMessage(WindowHandle owner, const Message& message) override
    {
        char text[kComposedBufferSize];
        ComposeMessage(message, text, sizeof text);
        const char* title = MessageTitle(message.kind);
        messages.push_back({owner, text, title != nullptr ? title : "(none)", message.kind,
                            message.stringId, message.text});
        return 1;
    }
    bool AskYesNo(WindowHandle owner, const Message& question, int titleId) override
    {
        questions.push_back(Title(titleId) + "|" + QuestionText(question));
        questionOwners.push_back(owner);
        return yesNoAnswer;
    }
    bool AskOkCancel(WindowHandle, const Message& question, int titleId) override
    {
        questions.push_back(Title(titleId) + "|" + QuestionText(question));
        return okCancelAnswer;
    }
    static std::string Title(int titleId)
    {
        char title[kTitleBufferSize];
        PlatformLoadString(titleId, title, sizeof title);
        return title;
    }
    static std::string QuestionText(const Message& question)
    {
        char text[kFormatBufferSize];
        ComposeQuestion(question, text, sizeof text);
        return text;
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
        if (change == ProgressStep)
            ++steps;
    }
    WindowHandle Window() override { return window; }
    // The user's stop, once `stopAfterSteps` steps have been shown.
    bool StopRequested() override { return stopAfterSteps >= 0 && steps >= stopAfterSteps; }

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
    int steps = 0;
    int stopAfterSteps = -1; // -1: never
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
