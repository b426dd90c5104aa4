// Started by the self-extractor's run step in the scenarios: records the
// folder it was started in and its command line in marker.txt there.
#include <windows.h>

#include <cstdio>

int main()
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    FILE* out = fopen("marker.txt", "wb");
    if (out == nullptr) {
        return 1;
    }
    fprintf(out, "%s\n%s\n", folder, GetCommandLineA());
    fclose(out);
    return 0;
}
