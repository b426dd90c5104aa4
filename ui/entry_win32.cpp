// The stub's process entry, in place of the C run time's start-up code. That
// code (about 8 KB of the stub's file with its unwind tables and sections)
// serves what the stub does not use: main's argument vectors, thread-local
// data, pseudo-relocations (the link refuses them), floating point set-up
// and signal handlers. msvcrt.dll initialises itself when it is loaded.
// What is left to do here: the static constructors, WinMain's arguments and
// the process's end.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand);

// The linker's table of static constructors: a first word, the constructors,
// a null.
extern "C" void (*__CTOR_LIST__[])();

namespace {

void RunStaticConstructors()
{
    unsigned count = 0;
    while (__CTOR_LIST__[count + 1] != nullptr) {
        ++count;
    }
    // Last first, as GCC's own start-up runs them.
    while (count != 0) {
        __CTOR_LIST__[count]();
        --count;
    }
}

// The command line after the program's name: a quoted name ends at the next
// quote, an unquoted one at the first blank.
char* ArgumentsOf(char* line)
{
    const bool quoted = *line == '"';
    if (quoted) {
        ++line;
    }
    while (*line != 0 && (quoted ? *line != '"' : *line != ' ' && *line != '\t')) {
        ++line;
    }
    if (quoted && *line == '"') {
        ++line;
    }
    while (*line == ' ' || *line == '\t') {
        ++line;
    }
    return line;
}

} // namespace

// Static objects register their destructors here. The process ends with
// ExitProcess, which releases what they hold; none of them writes anything
// that would be lost, so they are not run.
extern "C" int atexit(void (*)())
{
    return 0;
}

// The name the linker gives a GUI program's entry. On i686 the system calls
// it with the stack aligned to 4 bytes only.
extern "C" __attribute__((force_align_arg_pointer)) void WinMainCRTStartup()
{
    RunStaticConstructors();
    STARTUPINFOA startup;
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int showCommand =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
    ExitProcess(static_cast<UINT>(
        WinMain(GetModuleHandleA(nullptr), nullptr, ArgumentsOf(GetCommandLineA()), showCommand)));
}
