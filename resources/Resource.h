#pragma once
// Resource and command numbers of the program (welvetrix.res beside it uses the same numbers).

#include "framework/core/WinTypes.h"

inline constexpr UINT IDR_MAINFRAME = 128; // menu, toolbar, accelerators, icon, document strings
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDB_SPLASH_PROGRESS = 148; // progress window of long operations, 400 x 240
inline constexpr UINT IDB_SPLASH_START = 156;    // start-up picture of the main window, 299 x 200

inline constexpr UINT ID_CHOOSE_WELL_LOG = 32782;
inline constexpr UINT ID_OPEN_MAP_FILE = 32783;
inline constexpr UINT ID_SAVE_MAP_FILE = 32784;

// The connection dialog.
inline constexpr UINT IDD_CONNECT_DATABASE = 104;
inline constexpr UINT IDC_CONNECT = 1000; // also the dialog's result when a connection was made
inline constexpr UINT IDC_DATA_SOURCES = 1007;
inline constexpr UINT IDC_USER_ID = 1010;
inline constexpr UINT IDC_PASSWORD = 1011;
inline constexpr UINT IDC_CHANGE_PASSWORD = 3;
inline constexpr UINT IDC_QUICK_DICTIONARY_LOAD = 10502;
inline constexpr UINT IDC_BACKUP_DATABASE = 10503;
inline constexpr UINT IDS_CONNECT_MISSING_LOGIN = 1002;
inline constexpr UINT IDS_CONNECT_REFUSED = 1003;
inline constexpr UINT IDS_CONNECT_ERROR = 1004;
