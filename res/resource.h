#pragma once

// Shared by the C++ sources and by tarnel.rc, so only preprocessor lines here.

#define IDD_ABOUTBOX            100
#define IDS_ABOUTBOX            101
#define IDS_CONTENT_CUT         103
#define IDS_CANNOT_HAND_OVER    106
#define IDD_TARNEL_DIALOG       102
#define IDD_TAB_TREE            104
#define IDD_TAB_VIEWS           105
#define IDR_MAINFRAME           128
#define IDR_MENU_SEARCH         130
#define IDR_MENU_OPTIONS        132
#define IDR_MENU_LIST           133

// The two panes are separate dialogs, so their ids may coincide.
#define IDC_SPLITTER            1000
#define IDC_TREE_GROUP          1001
#define IDC_VIEWS_GROUP         1004
#define IDC_EDIT_KEYWORD        1006
#define IDC_EDIT_FIND           1006
#define IDC_TREE_FOLDERS        1008
#define IDC_BTN_LIST            1009
#define IDC_BTN_CONTENT         1010
#define IDC_LIST_RESULTS        1012
#define IDC_EDIT_CONTENT        1013
#define IDC_BTN_SEARCH          1014
#define IDC_BTN_OPTIONS         1014

#define ID_SEARCH_NAME          32771
#define ID_SEARCH_CONTENT       32772
#define ID_FIND_FIRST           32773
#define ID_FIND_NEXT            32774
#define ID_SHOW_FILE            32775
#define ID_OPEN_NOTEPAD         32776
#define ID_OPEN_DEFAULT         32777
#define ID_OPEN_FOLDER          32778

// System menu command: the system keeps the low four bits for itself.
#define IDM_ABOUTBOX            0x0010

// Dialog initialisation data; the Windows headers have no name for this type.
#define RT_DLGINIT_TYPE         240

// The Windows headers document IDC_STATIC but do not define it.
#ifndef IDC_STATIC
#define IDC_STATIC              (-1)
#endif
