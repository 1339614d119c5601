#include "window.hpp"

#include <cstdio>

#include "compat.hpp"

namespace hourloom::shell::platform {

Window::Window(GtkApplication* app, const WindowConfig& config, WebKitWebView* view)
    : label_(config.label),
      window_(GTK_WINDOW(gtk_application_window_new(app))),
      view_(Ref<WebKitWebView>::share(WEBKIT_WEB_VIEW(g_object_ref_sink(view)))),
      theme_(config.theme),
      light_background_(config.light_background),
      dark_background_(config.dark_background) {
  g_object_unref(view);  // drop the sunk floating reference; share() holds ours
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, config.width, config.height);
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry geometry{};
    geometry.min_width = config.min_width;
    geometry.min_height = config.min_height;
    gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_position(window_, config.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorated);
  gtk_window_set_keep_above(window_, config.always_on_top);
  gtk_window_set_focus_on_map(window_, config.focused);
  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_.get()));
  gtk_widget_show(GTK_WIDGET(view_.get()));
  paint_background();

  destroy_ = SignalConnection(window_, "destroy", G_CALLBACK(&Window::on_destroy), this);
  view_close_ = SignalConnection(view_.get(), "close", G_CALLBACK(&Window::on_view_close), this);
  realize_ = SignalConnection(window_, "realize", G_CALLBACK(&Window::on_realize), this);
  terminated_ = SignalConnection(view_.get(), "web-process-terminated",
                                 G_CALLBACK(&Window::on_web_process_terminated), this);
  if (config.visible) show();
}

Window::~Window() {
  destroy_.disconnect();
  view_close_.disconnect();
  terminated_.disconnect();
  realize_.disconnect();
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void Window::show() {
  if (window_) gtk_widget_show(GTK_WIDGET(window_));
}

void Window::hide() {
  if (window_) gtk_widget_hide(GTK_WIDGET(window_));
}

void Window::focus() {
  if (window_) gtk_window_present(window_);
}

void Window::close() {
  if (window_) gtk_window_close(window_);
}

void Window::set_fullscreen(bool on) {
  if (!window_) return;
  if (on)
    gtk_window_fullscreen(window_);
  else
    gtk_window_unfullscreen(window_);
}

void Window::set_theme(std::optional<Theme> theme) {
  theme_ = theme;
  if (window_) on_realize(GTK_WIDGET(window_), this);
}

void Window::paint_background() {
  if (!window_) return;
  bool dark = theme_ == Theme::kDark;
  if (!theme_) {
    gboolean prefer_dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
                 nullptr);
    dark = prefer_dark;
  }
  const std::string& colour = dark ? dark_background_ : light_background_;
  GdkRGBA rgba;
  if (colour.empty() || !gdk_rgba_parse(&rgba, colour.c_str())) return;
  // The window shows where the view has not painted yet (a resize, say), the view where its
  // page has not.
  if (!background_) {
    background_ = Ref<GtkCssProvider>::adopt(gtk_css_provider_new());
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window_)),
                                   GTK_STYLE_PROVIDER(background_.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  const std::string css = "window { background-color: " + colour + "; }";
  gtk_css_provider_load_from_data(background_.get(), css.c_str(), -1, nullptr);
  compat::set_native_background(window_, rgba);
  webkit_web_view_set_background_color(view_.get(), &rgba);
}

void Window::on_realize(GtkWidget*, gpointer data) {
  auto* self = static_cast<Window*>(data);
  self->paint_background();  // the native window exists only now
  std::optional<bool> dark;
  if (self->theme_) dark = *self->theme_ == Theme::kDark;
  compat::set_theme_variant(self->window_, dark);
}

void Window::set_icon(GdkPixbuf* icon) {
  if (window_) gtk_window_set_icon(window_, icon);
}

void Window::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<Window*>(data);
  self->window_ = nullptr;
  if (auto callback = std::move(self->destroyed_)) callback();  // may delete `self`
}

void Window::on_web_process_terminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer data) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* self = static_cast<Window*>(data);
  std::fprintf(
      stderr, "hourloom: the page process of window \"%s\" %s\n", self->label_.c_str(),
      reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "crashed");
  // Reload the page in a new process, unless that keeps failing.
  if (self->reloads_.allow(CrashReloads::Clock::now())) webkit_web_view_reload(view);
}

void Window::on_view_close(WebKitWebView*, gpointer data) {
  auto* self = static_cast<Window*>(data);
  if (self->window_) gtk_widget_destroy(GTK_WIDGET(self->window_));
}

}  // namespace hourloom::shell::platform
