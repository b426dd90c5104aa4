// The console the tools run in: whether a person is watching, and how wide
// a line is. Progress and questions only go to a terminal.
#pragma once

bool StderrIsTerminal();
bool StdinIsTerminal();
// Columns of the terminal on stderr; 80 when it cannot be told.
int TerminalColumns();
