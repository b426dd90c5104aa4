// The console the tools run in: whether a person is watching, and how wide
// a line is. Progress and questions only go to a terminal.
#pragma once

bool StderrIsTerminal();
bool StdinIsTerminal();
// Columns of the terminal on stderr; 80 when it cannot be told.
int TerminalColumns();
#ifdef _WIN32
// Whether the text the program writes is UTF-8: when the process code page
// is (mrvx.exe's manifest asks for it). On POSIX names are UTF-8 already.
bool ConsoleTakesUtf8();
#endif
