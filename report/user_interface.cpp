#include "report/user_interface.h"

// One extraction runs at a time on one thread, so a plain pointer is enough.
static UserInterface* currentUserInterface = nullptr;

void SetUserInterface(UserInterface* ui)
{
    currentUserInterface = ui;
}

UserInterface* CurrentUserInterface()
{
    return currentUserInterface;
}
