/*
 * Builds a GTK application window around one web view and keeps both in a Native record that
 * Window owns through a unique pointer. The constructor applies the configuration, adds the view
 * and connects the destroy, close, realize and page-crash signals with the record as their data.
 * Destroy clears the window pointer, which the Window methods that touch the window check first,
 * and then runs the owner's callback. Backgrounds follow the chosen or preferred theme and are
 * repainted on realize and on set_theme. A crashed page is reloaded while the reload limiter
 * allows it.
 */
#include "window.hpp"

#include <cstdio>

#include "application.hpp"
#include "compat.hpp"
#include "crash_reloads.hpp"
#include "gobject.hpp"
#include "icon.hpp"
#include "native_window.hpp"
#include "web_context.hpp"

namespace hourloom::shell::platform {

// Holds the toolkit objects and the per-window state; each signal handler gets this record, not
// the Window, as its data.
struct Window::Native {
  // `view` may be floating; the window keeps a reference of its own.
  Native(GtkApplication* app, const WindowConfig& config, WebKitWebView* view);
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;
  ~Native();

  void paint_background();
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static void on_realize(GtkWidget*, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                        gpointer self);

  std::string label;
  GtkWindow* window = nullptr;  // owned by GTK's list of top-levels until destroyed
  Ref<WebKitWebView> view;
  SignalConnection destroy;
  SignalConnection view_close;
  SignalConnection realize;
  SignalConnection terminated;
  CrashReloads reloads{std::chrono::minutes(1), 3};  // reloads after a crash
  std::optional<Theme> theme;  // applied again whenever the native window is made
  std::string light_background, dark_background;
  Ref<GtkCssProvider> background;
  std::function<void()> destroyed;
};

Window::Native::Native(GtkApplication* app, const WindowConfig& config, WebKitWebView* new_view)
    : label(config.label),
      window(GTK_WINDOW(gtk_application_window_new(app))),
      view(Ref<WebKitWebView>::share(WEBKIT_WEB_VIEW(g_object_ref_sink(new_view)))),
      theme(config.theme),
      light_background(config.light_background),
      dark_background(config.dark_background) {
  g_object_unref(new_view);  // drop the sunk floating reference; share() holds ours
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  // A hint is set only when some minimum is positive, e.g. min_width 400 and min_height 0 limit
  // only the width.
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry geometry{};
    geometry.min_width = config.min_width;
    geometry.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_position(window, config.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorated);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_focus_on_map(window, config.focused);
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view.get()));
  gtk_widget_show(GTK_WIDGET(view.get()));
  // Painting here colours the view and the window's CSS before the first show; on_realize paints
  // again once the native window exists.
  paint_background();

  destroy = SignalConnection(window, "destroy", G_CALLBACK(&Native::on_destroy), this);
  view_close = SignalConnection(view.get(), "close", G_CALLBACK(&Native::on_view_close), this);
  realize = SignalConnection(window, "realize", G_CALLBACK(&Native::on_realize), this);
  terminated = SignalConnection(view.get(), "web-process-terminated",
                                G_CALLBACK(&Native::on_web_process_terminated), this);
  // Showing last realizes the window with every handler already connected, so on_realize applies
  // the theme the first time.
  if (config.visible) gtk_widget_show(GTK_WIDGET(window));
}

Window::Native::~Native() {
  // Handlers are disconnected before the window is destroyed, so on_destroy cannot run the owner's
  // callback from inside this destructor.
  destroy.disconnect();
  view_close.disconnect();
  terminated.disconnect();
  realize.disconnect();
  if (window) gtk_widget_destroy(GTK_WIDGET(window));
}

void Window::Native::paint_background() {
  if (!window) return;
  // An explicit theme wins; with none, GTK's prefer-dark setting decides, e.g. an unset theme with
  // prefer-dark TRUE picks dark_background.
  bool dark = theme == Theme::kDark;
  if (!theme) {
    gboolean prefer_dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
                 nullptr);
    dark = prefer_dark;
  }
  const std::string& colour = dark ? dark_background : light_background;
  GdkRGBA rgba;
  // An empty or unparsable colour leaves whatever was painted before untouched.
  if (colour.empty() || !gdk_rgba_parse(&rgba, colour.c_str())) return;
  // The window shows where the view has not painted yet (a resize, say), the view where its
  // page has not.
  if (!background) {
    // One provider is made per window and reloaded on later calls, so repainting never stacks
    // providers.
    background = Ref<GtkCssProvider>::adopt(gtk_css_provider_new());
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                   GTK_STYLE_PROVIDER(background.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  const std::string css = "window { background-color: " + colour + "; }";
  gtk_css_provider_load_from_data(background.get(), css.c_str(), -1, nullptr);
  compat::set_native_background(window, rgba);
  webkit_web_view_set_background_color(view.get(), &rgba);
}

void Window::Native::on_realize(GtkWidget*, gpointer data) {
  auto* self = static_cast<Native*>(data);
  self->paint_background();  // the native window exists only now
  // An unset theme is passed as an empty optional rather than as light.
  std::optional<bool> dark;
  if (self->theme) dark = *self->theme == Theme::kDark;
  compat::set_theme_variant(self->window, dark);
}

void Window::Native::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<Native*>(data);
  // Clearing the pointer first makes later Window calls and the destructor skip the destroyed
  // widget.
  self->window = nullptr;
  // Moving the callback out runs it at most once and keeps it alive while it deletes this record.
  if (auto callback = std::move(self->destroyed)) callback();  // may delete `self`
}

void Window::Native::on_web_process_terminated(WebKitWebView* view,
                                               WebKitWebProcessTerminationReason reason,
                                               gpointer data) {
  // Terminations requested through the API are expected, so they are neither logged nor reloaded.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* self = static_cast<Native*>(data);
  std::fprintf(
      stderr, "hourloom: the page process of window \"%s\" %s\n", self->label.c_str(),
      reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "crashed");
  // Reload the page in a new process, unless that keeps failing.
  if (self->reloads.allow(CrashReloads::Clock::now())) webkit_web_view_reload(view);
}

void Window::Native::on_view_close(WebKitWebView*, gpointer data) {
  auto* self = static_cast<Native*>(data);
  // The view's request to close destroys the window outright, without a delete-event, and the
  // destroy path then runs as usual.
  if (self->window) gtk_widget_destroy(GTK_WIDGET(self->window));
}

Window::Window(Application& app, const WindowConfig& config, const WebContext& web)
    : native_(std::make_unique<Native>(app.native(), config, web.new_view())) {}

Window::Window(Application& app, const WindowConfig& config, IsolatedView)
    : native_(std::make_unique<Native>(app.native(), config, new_isolated_view())) {}

Window::~Window() = default;

const std::string& Window::label() const {
  return native_->label;
}

void Window::load(const std::string& uri) {
  webkit_web_view_load_uri(native_->view.get(), uri.c_str());
}

void Window::show() {
  if (native_->window) gtk_widget_show(GTK_WIDGET(native_->window));
}

void Window::hide() {
  if (native_->window) gtk_widget_hide(GTK_WIDGET(native_->window));
}

void Window::focus() {
  if (native_->window) gtk_window_present(native_->window);
}

void Window::close() {
  if (native_->window) gtk_window_close(native_->window);
}

void Window::set_fullscreen(bool on) {
  if (!native_->window) return;
  if (on)
    gtk_window_fullscreen(native_->window);
  else
    gtk_window_unfullscreen(native_->window);
}

void Window::set_theme(std::optional<Theme> theme) {
  native_->theme = theme;
  // Calling the realize handler directly reapplies the background and the title-bar variant at
  // once while a window exists; the stored theme is also what later realizes use.
  if (native_->window) Native::on_realize(GTK_WIDGET(native_->window), native_.get());
}

void Window::set_icon(const Icon& icon) {
  if (native_->window) gtk_window_set_icon(native_->window, icon.native());
}

void Window::on_destroyed(std::function<void()> callback) {
  native_->destroyed = std::move(callback);
}

WebKitWebView* native_view(const Window& window) {
  // Both accessors go through the Native record; native_window returns null once the window has
  // been destroyed.
  return window.native().view.get();
}

GtkWindow* native_window(const Window& window) {
  return window.native().window;
}

}  // namespace hourloom::shell::platform
