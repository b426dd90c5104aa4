/* A small Win32 program to which the tests append an archive, as the
   packer appends one to the self-extractor. It holds the main header's
   signature followed by a large value, as the stub's own code does, and
   exits with 7 so that the tests can tell it still runs with an archive
   behind it. */
#include <windows.h>

static volatile const unsigned char decoy[] = {0x4D, 0x56, 0x01, 0x02, 0xC3, 0x90, 0x4D, 0x56};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    return decoy[0] == 0x4D ? 7 : 0;
}
