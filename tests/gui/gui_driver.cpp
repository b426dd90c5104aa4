// Drives the real self-extractor under Wine through one scenario:
//   gui_driver SCENARIO STUB MARKER
//   gui_driver --pose NAME STUB MARKER [FOLDER]   (for scripts/screenshots.sh)
//   gui_driver --demo SETUP.EXE FOLDER   (for scripts/demo.sh)
// STUB is mrvstub.exe, MARKER the program the run step starts. Prints every
// check; exits 0 when all passed, 1 when one failed, 2 on a usage error.
#include <cstdio>
#include <cstring>

#include "tests/gui/scenario.h"

int RunPose(const char* name, const char* stub, const char* marker, const char* folder);
int RunDemo(const char* setup, const char* workFolder);

int main(int argc, char** argv)
{
    if ((argc == 5 || argc == 6) && strcmp(argv[1], "--pose") == 0) {
        return RunPose(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
    }
    if (argc == 4 && strcmp(argv[1], "--demo") == 0) {
        return RunDemo(argv[2], argv[3]);
    }
    const ScenarioEntry* tables[] = {mainScenarios,    replaceScenarios,    configurationScenarios,
                                     chooserScenarios, volumeScenarios,     plantingScenarios,
                                     switchScenarios,  responsiveScenarios, languageScenarios,
                                     startScenarios,   installerScenarios};
    if (argc == 2 && strcmp(argv[1], "--list") == 0) {
        for (const ScenarioEntry* table : tables) {
            for (const ScenarioEntry* entry = table; entry->name != nullptr; ++entry) {
                printf("%s\n", entry->name);
            }
        }
        return 0;
    }
    if (argc != 4) {
        fprintf(stderr, "usage: gui_driver SCENARIO STUB MARKER | --list\n");
        return 2;
    }
    for (const ScenarioEntry* table : tables) {
        for (const ScenarioEntry* entry = table; entry->name != nullptr; ++entry) {
            if (strcmp(entry->name, argv[1]) != 0) {
                continue;
            }
            Scenario scenario(entry->name, argv[2], argv[3]);
            entry->run(scenario);
            if (scenario.failures == 0) {
                printf("PASSED %s\n", entry->name);
                return 0;
            }
            printf("FAILED %s: %d check(s)\n", entry->name, scenario.failures);
            return 1;
        }
    }
    fprintf(stderr, "unknown scenario %s\n", argv[1]);
    return 2;
}
