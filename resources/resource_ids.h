// Identifiers shared by the resource script and the code. Plain #defines, so
// that windres can read this file too.
#ifndef VEXLOR_RESOURCE_IDS_H
#define VEXLOR_RESOURCE_IDS_H

// Numbered messages of the string table. The table is kept in blocks of sixteen
// numbers, each with its own entry in the program file: a new message takes a
// free number of a block that the table already has.
#define MSG_FOLDER_KEPT 5100
#define MSG_DISPLAY_NAME 5101
#define MSG_HELP_TITLE 5102
#define MSG_MANUAL_TITLE 5103
#define MSG_UNINSTALL_CAPTION 5104
#define MSG_UNINSTALL_DONE 5105
#define MSG_DELETE_BY_HAND 5106
#define MSG_CONFIRM_UNINSTALL 5107
#define MSG_LIST_NOT_OPENED 5108
#define MSG_ARCHIVE_TYPE 5109
#define MSG_ZIP_ARCHIVE_TYPE 5110
#define MSG_RECOVERY_VOLUME_TYPE 5111
#define MSG_HOME_PAGE 5112
#define MSG_SHORTCUT_DESCRIPTION 5113
#define MSG_RESTART_NEEDED 5114
#define MSG_HELP_TEXT 5115
#define MSG_UNINSTALL_UNFINISHED 5116
#define MSG_ALREADY_RUNNING 5117
#define MSG_START_BY_HAND 5118
#define MSG_UNINSTALL_REMOVED 5119
// The range of the messages: the tools and tests enumerate every id in it.
#define MSG_FIRST MSG_FOLDER_KEPT
#define MSG_LAST MSG_UNINSTALL_REMOVED

// The help button of the setup and context-items dialogs.
#define IDC_HELP_BUTTON 9

// Setup dialog.
#define IDC_FIRST_ARCHIVE_BOX 5101
#define IDC_LAST_ARCHIVE_BOX 5114
#define IDC_DESKTOP_LINK 5115
#define IDC_STARTMENU_LINK 5116
#define IDC_PROGRAM_GROUP 5117
#define IDC_SHELL_EXTENSION 5118
#define IDC_CASCADED_MENU 5119
#define IDC_MENU_ICONS 5120
#define IDC_SELECT_ALL 5121
#define IDC_EXPLANATION 5122
#define IDC_CONTEXT_ITEMS 5123

// Completion dialog.
#define IDC_INSTALL_FOLDER 5101
#define IDC_RUN_VEXLOR 5102
#define IDC_READ_HELP 5103
#define IDC_VIEW_LICENSE 5104
#define IDC_PRICE_LIST 5105
#define IDC_HOME_PAGE 5106
#define IDC_THANKS 5107
#define IDC_PRODUCT_NOTE 5108
#define IDC_LATEST_HINT 5109
#define IDC_DEFAULT_PROGRAMS 5110

// Context menu items dialog: boxes 101 to 111.
#define IDC_FIRST_MENU_ITEM 101

// Progress window of the uninstall.
#define IDC_PROGRESS_TEXT 5130
#define IDC_PROGRESS_BAR 5131

#endif
