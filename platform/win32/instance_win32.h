// The module whose resources the string lookups use. The program's entry
// stores its instance handle here; until then it is the executable itself.
#pragma once

void PlatformSetInstance(void* instance);
void* PlatformInstance();
