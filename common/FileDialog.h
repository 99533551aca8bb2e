// The GTK+ 2 file selection dialog that both programs use to ask for a file name.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Defined by each program, which stores main's arguments there before its first dialog.
extern int g_argc;
extern char** g_argv;

// The name that the last OK click copied out of the dialog; empty when nothing was chosen.
extern char g_FileName[512];

// Show the dialog and wait for it to close. Return 1 after copying the chosen name with its
// terminating zero into name (a buffer of 512 bytes), 0 with name untouched otherwise.
int OpenFileDialog(char* name);
int SaveFileDialog(char* name); // the same dialog, used to choose the file to write

#ifdef __cplusplus
}
#endif
