// The question asked before an existing file is replaced (template 104).
// Lives on the caller's stack for one question; only `choice` is read back.
#pragma once

#include "pathutil/pathutil.h"
#include "ui/dialog_base.h"

class ReplaceDialog : public DialogBase {
public:
    explicit ReplaceDialog(const char* existingPath);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    char fileName[kPathSize];
    // 0 "&Oui", 1 "&Tous", 2 "&Non", 3 "&Annuler" (a ReplaceChoice). Closing
    // the box from its title bar or with Alt+F4 answers "&Annuler".
    int choice = 0;
};
