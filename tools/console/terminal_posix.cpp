/*
 * POSIX terminal queries, using isatty and the TIOCGWINSZ ioctl on stderr.
 */
#include "tools/console/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

bool StderrIsTerminal()
{
    return isatty(STDERR_FILENO) != 0;
}

bool StdinIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

int TerminalColumns()
{
    struct winsize size;
    // Widths under 20, such as 0, fall back to 80.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 20)
        return size.ws_col;
    return 80;
}
