/*
 * Builds a GTK error dialog and ties the caller's callback to the dialog's destroy signal. Any
 * response destroys the dialog, and destruction with the parent ends it too, so closing is tied to
 * destruction alone.
 */
#include "dialog.hpp"

#include <utility>

#include "application.hpp"
#include "native_window.hpp"

namespace hourloom::shell::platform {

void show_error_dialog(Application& app, const Window* parent, const std::string& title,
                       const std::string& message, const std::string& detail,
                       std::function<void()> closed) {
  GtkWidget* dialog = gtk_message_dialog_new(
      parent ? native_window(*parent) : nullptr,
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s", message.c_str());
  if (!detail.empty())
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  // A window of the application keeps it running until the user has read the message.
  gtk_window_set_application(GTK_WINDOW(dialog), app.native());
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  // Heap-owned by the signal connection: the destroy notify deletes it when the handler goes away,
  // whether or not it ever ran.
  auto* callback = new std::function<void()>(std::move(closed));
  g_signal_connect_data(
      dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
        // std::exchange empties the function before calling it, so closed runs at most once even
        // if destroy is emitted again.
        if (auto& done = *static_cast<std::function<void()>*>(data)) std::exchange(done, {})();
      }),
      callback, [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
      G_CONNECT_DEFAULT);
  gtk_widget_show(dialog);
}

}  // namespace hourloom::shell::platform
