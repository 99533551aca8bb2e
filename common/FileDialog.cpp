// The file selection dialog: one GTK+ 2 GtkFileSelection and a nested main loop per call.
#include "common/FileDialog.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

char g_FileName[512];

extern "C" {

static void file_ok_sel(GtkWidget* widget, gpointer data)
{
    (void)widget;
    const gchar* chosen = gtk_file_selection_get_filename(GTK_FILE_SELECTION(data));
    size_t length = chosen ? std::strlen(chosen) : 0;
    // A longer name would not fit the callers' 512-byte buffers; cutting it would name
    // another file, so it counts as not chosen.
    if (length >= sizeof(g_FileName))
    {
        std::fprintf(stderr, "File name longer than %zu characters refused\n", sizeof(g_FileName) - 1);
        return;
    }
    std::memcpy(g_FileName, chosen, length + 1);
}

static int RunFileDialog(char* name)
{
    g_FileName[0] = 0;

    // GTK+ would otherwise switch the process to the user's locale, and the scene files
    // read and written afterwards must keep "." as the decimal point. It may only be said
    // before the first gtk_init; a later call warns (the exporter asks twice).
    static bool started = false;
    if (!started)
        gtk_disable_setlocale();
    started = true;
    // gtk_init would end the process when there is no display.
    if (!gtk_init_check(&g_argc, &g_argv))
    {
        std::fprintf(stderr, "Could not open the file selection dialog: no display\n");
        return 0;
    }

    GtkWidget* dialog = gtk_file_selection_new("File selection");
    GtkFileSelection* selection = GTK_FILE_SELECTION(dialog);

    // Handlers of one signal run in the order of connection: an OK click copies the name,
    // then destroys the dialog.
    g_signal_connect(G_OBJECT(dialog), "destroy", G_CALLBACK(gtk_main_quit), NULL);
    g_signal_connect(G_OBJECT(selection->ok_button), "clicked", G_CALLBACK(file_ok_sel), dialog);
    g_signal_connect_swapped(G_OBJECT(selection->cancel_button), "clicked", G_CALLBACK(gtk_widget_destroy), dialog);
    g_signal_connect_swapped(G_OBJECT(selection->ok_button), "clicked", G_CALLBACK(gtk_widget_destroy), dialog);

    gtk_widget_show(dialog);
    gtk_main();
    // Let the dialog's unmapping reach the server before anything else opens a window.
    while (gtk_events_pending())
        gtk_main_iteration();

    if (g_FileName[0] == 0)
        return 0;
    std::strcpy(name, g_FileName);
    return 1;
}

int OpenFileDialog(char* name)
{
    return RunFileDialog(name);
}

int SaveFileDialog(char* name)
{
    return RunFileDialog(name);
}

} // extern "C"
