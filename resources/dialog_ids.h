/* Ids of the dialog templates and their controls, in one place for the
   templates (resources/app.rc) and the code that drives them (ui/, and the
   GUI tests that press their buttons). Plain defines, as the resource
   compiler reads them too. */
#ifndef MRV_RESOURCES_DIALOG_IDS_H
#define MRV_RESOURCES_DIALOG_IDS_H

/* The main dialog. */
#define IDD_MAIN 103
#define IDC_SOURCE_LINE 1038
#define IDC_STATUS_LINE 1039
#define IDC_PROGRESS_BAR 1040
#define IDC_DESTINATION_LINE 1041
#define IDC_CHOOSE_FOLDER 1013
#define IDC_EXTRACT 1043
#define IDC_ABOUT 1044
#define IDC_HIDDEN_CANCEL 3

/* The replace question; its buttons end the dialog with their own ids. */
#define IDD_REPLACE 104
#define IDC_REPLACE_YES 6
#define IDC_REPLACE_NO 7
#define IDC_REPLACE_ALL 8
#define IDC_REPLACE_TEXT 1002
#define IDC_REPLACE_ICON 1003

/* The panel the folder chooser adds to the open-file dialog. */
#define IDD_CHOOSER_PANEL 115
#define IDC_CHOOSER_NOTE 1119
#define IDC_CHOOSER_PATH 1013

#endif
