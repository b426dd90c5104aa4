/*
 * Windows terminal queries, using the C runtime's _isatty and the console screen buffer behind
 * stderr.
 */
#include "tools/console/terminal.h"

#include <io.h>
#include <stdio.h>
#include <windows.h>

bool StderrIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

bool StdinIsTerminal()
{
    return _isatty(_fileno(stdin)) != 0;
}

int TerminalColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) {
        // This is the visible window's width, not the buffer's. When stderr is no console, the
        // call fails and the width falls back to 80.
        int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns >= 20)
            return columns;
    }
    return 80;
}

bool ConsoleTakesUtf8()
{
    return GetACP() == CP_UTF8;
}
