// The numbers of the module's resources and of the controls in its dialogs,
// in one place for the resource script, the saver and its tests. Only
// #define lines, so that the resource compiler reads them too.
#pragma once

// The icon.
#define IDI_POCKMARK 100

// The string table.
#define IDS_PROTECTEDKEY 1000
#define IDS_SETTINGSFILE 1001
#define IDS_SHAREDSECTION 1002
#define IDS_PASSWORDKEY 1003
#define IDS_MISMATCH 1004
#define IDS_CHANGEPASSWORDCAPTION 1005
#define IDS_WRONGOLDPASSWORD 1006
#define IDS_SAVERSECTION 1007
#define IDS_HELPFAIL 1008
#define IDS_HELPFILE 1009

// The change-password dialog.
#define IDD_CHANGEPASSWORD 2000
#define IDC_OLDLABEL 100
#define IDC_NEWLABEL 101
#define IDC_RETYPELABEL 102
#define IDC_OLDPASSWORD 104
#define IDC_NEWPASSWORD 105
#define IDC_RETYPEPASSWORD 106
#define IDC_PASSWORDHELP 109

// The password prompt and the incorrect-password notice; both show an icon.
#define IDD_PASSWORDPROMPT 2001
#define IDD_INVALIDPASSWORD 2002
#define IDC_PROMPTLABEL 103
#define IDC_PASSWORD 107
#define IDC_PROMPTICON 108

// The configuration dialog, with the drop shadows of its two group boxes.
#define IDD_CONFIGURE 2003
#define IDC_HOLESSCROLLBAR 101
#define IDC_SOUND 102
#define IDC_HOLESNUMBER 103
#define IDC_BULLETSBOX 104
#define IDC_PASSWORDBOX 105
#define IDC_BULLETSSHADOWBOTTOM 106
#define IDC_BULLETSSHADOWRIGHT 107
#define IDC_PASSWORDSHADOWBOTTOM 110
#define IDC_PASSWORDSHADOWRIGHT 111
#define IDC_SETPASSWORD 112
#define IDC_PROTECTED 113
