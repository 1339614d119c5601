/*
 * Runs the desktop shell around the web page. Start-up begins three steps that may finish in any
 * order: reading the stored tokens, learning the backend origin (from settings, or from an
 * embedded backend started on the pool), and creating the main window on activation. Each step
 * ends in maybe_ready, which publishes the configuration to the page and releases the navigation
 * guard only once all three are done, and only the first time. The credential service, web context
 * and pool must exist before the window is built on them. Shutdown tears everything down in a
 * fixed order, and run turns the command line into an exit status.
 */
#include "program.hpp"

#include <boost/json/object.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <hourloom/server/config.hpp>
#include <map>
#include <memory>
#include <optional>

#include "app_commands.hpp"
#include "away_time.hpp"
#include "backend_start.hpp"
#include "companion_commands.hpp"
#include "context.hpp"
#include "embedded_backend.hpp"
#include "platform/application.hpp"
#include "platform/away/away_sources.hpp"
#include "platform/bridge.hpp"
#include "platform/context_menu.hpp"
#include "platform/credential_store.hpp"
#include "platform/dialog.hpp"
#include "platform/navigation_guard.hpp"
#include "platform/opener.hpp"
#include "platform/paint_probe.hpp"
#include "platform/task_pool.hpp"
#include "platform/tray.hpp"
#include "platform/web_context.hpp"
#include "platform/window.hpp"
#include "signin_window.hpp"
#include "tray_and_icon.hpp"
#include "web_address.hpp"
#include "window_theme.hpp"

namespace hourloom::shell {
namespace {

namespace json = boost::json;
using namespace std::chrono_literals;

// tokens_json always writes exactly these keys in this order, so a name the store lacks still
// reaches the page, as null.
const std::vector<std::string> kCredentialNames{"access_token", "refresh_token"};
// Limit for the start-up read; when it runs out, the callback gets nullopt and the program starts
// signed out.
constexpr auto kTokenReadTimeout = 3s;
constexpr auto kCredentialFlushTimeout = 5s;

using Tokens = std::optional<std::map<std::string, std::optional<std::string>>>;

// Example: a map holding only access_token "a" becomes {"access_token":"a","refresh_token":null};
// a nullopt Tokens becomes JSON null, and map entries not named in kCredentialNames are dropped.
json::value tokens_json(const Tokens& tokens) {
  if (!tokens) return nullptr;
  json::object out;
  for (const std::string& name : kCredentialNames) {
    auto found = tokens->find(name);
    if (found != tokens->end() && found->second)
      out[name] = *found->second;
    else
      out[name] = nullptr;
  }
  return out;
}

// The running program: the application's events, the main window with its bridge and guard,
// the sign-in windows and the orderly end.
class Program {
 public:
  // All members are built before this body runs, so the service lambdas can capture this; they run
  // later, from the bridge. The main window's label is claimed first so a sign-in window can never
  // take it.
  Program(platform::Application& app, Context& context) : app_(app), context_(context) {
    labels_.claim(context_.main_window.label);
    register_app_commands(
        commands_,
        AppCommandServices{
            *oauth_, labels_,
            [this](std::function<void()> task) { blocking_.post(std::move(task)); },
            platform::open_in_browser,
            [this](const SignInWindowRequest& request) { return open_signin_window(request); }});
    register_companion_commands(
        commands_, CompanionCommandServices{
                       tracking_,
                       [this](const AwaySettings& settings) {
                         // away_ exists only between startup and shutdown; settings sent outside
                         // that span are dropped.
                         if (away_) away_->set_settings(settings);
                       },
                       [this](std::function<void(const std::vector<std::string>&)> answer) {
                         // Without an away tracker the page still gets an answer, an empty list,
                         // instead of waiting for ever.
                         if (away_)
                           away_->live_sources(std::move(answer));
                         else
                           answer({});
                       }});
    // These only register handlers; the application calls them from its event loop once run
    // starts.
    app_.on_startup([this] { startup(); });
    app_.on_activate([this] { activate(); });
    app_.on_open([this](const std::vector<std::string>& addresses) {
      for (const std::string& address : addresses) open_address(address);
    });
    app_.on_shutdown([this] { shutdown(); });
    // The tray can be used while no main window exists, so the show and hide actions check for one
    // first.
    add_tray_actions(app_, TrayActions{[this] {
                                         if (main_window_) show_main_window();
                                       },
                                       [this] {
                                         if (main_window_) main_window_->hide();
                                       },
                                       [this] { app_.quit(0); }});
    // What a mail's notification does.
    app_.add_text_action("open-address",
                         [this](const std::string& address) { open_address(address); });
  }

  // Order matters: shutting the single blocking worker down before oauth_ is reset would find its
  // thread still inside the wait.
  ~Program() {
    oauth_.reset();  // cancels a pending sign-in wait, which then lets its thread go
    blocking_.shutdown(1s);
  }

 private:
  // The credential read is asynchronous. A failed read still sets tokens_read_, so start-up never
  // waits on a broken store.
  void startup() {
    const Settings& settings = context_.settings;
    window_theme_ = read_window_theme(theme_file());
    credentials_ =
        std::make_unique<platform::CredentialService>(platform::make_secret_service_store(
            "app.hourloom.Credential", {{"profile", settings.credential_profile}},
            std::string(kProductName)));
    credentials_->read_all(kCredentialNames, kTokenReadTimeout, [this](Tokens tokens) {
      if (!tokens)
        std::fputs("hourloom: the credential store could not be read; starting signed out\n",
                   stderr);
      tokens_ = std::move(tokens);
      tokens_read_ = true;
      maybe_ready();
    });

    // With a configured origin no backend is started. Otherwise the origin is only known once
    // start_backend reports success, and a failure ends start-up through fail.
    if (settings.backend_origin) {
      backend_origin_ = settings.backend_origin;
    } else {
      start_backend(pool_, context_,
                    BackendStartEvents{[this](const server::OutboxMail& mail) { show_mail(mail); },
                                       [this](const std::shared_ptr<EmbeddedBackend>& backend,
                                              const std::string& error) {
                                         if (!backend) return fail(error);
                                         backend_origin_ = backend->origin();
                                         backend_ = backend;
                                         maybe_ready();
                                       }});
    }

    // The automation view provider returns null until the main window exists, and again after it
    // is closed.
    web_ = std::make_unique<platform::WebContext>(platform::WebContextOptions{
        std::string(kScheme), std::string(kSchemeHost), context_.assets.get(),
        settings.data_dir / "webkit", settings.cache_dir / "webkit", context_.launch.automation,
        std::string(kProductName), kVersionMajor, kVersionMinor, kVersionMicro});
    web_->set_automation_view_provider([this] { return main_window_.get(); });
    start_away_time();

    app_.quit_on_signals({SIGTERM, SIGINT});
  }

  // Absences while an entry runs bring the main window forward, also from the tray, and go to
  // the page as "away".
  void start_away_time() {
    // The delivery hook returns false when there is no bridge, so AwayTime learns that the event
    // was not sent.
    away_ = std::make_unique<AwayTime>(
        platform::make_away_sources(context_.settings.away_sources), tracking_,
        AwayTime::Hooks{[this] {
                          if (main_window_) show_main_window();
                        },
                        [this](const json::value& payload, std::function<void(bool)> delivered) {
                          if (!bridge_) return false;
                          bridge_->emit("away", payload, std::move(delivered));
                          return true;
                        }});
  }

  // Only one main window is ever created: once started_ is set, a missing window means it was
  // closed, and activation then does nothing.
  void activate() {
    if (main_window_) {
      show_main_window();
      return;
    }
    if (started_ || failing_) return;  // the application is ending
    started_ = true;
    create_main_window();
    try {
      set_up();
    } catch (const std::exception& e) {
      fail(std::string("set-up failed: ") + e.what());
    }
  }

  void show_main_window() {
    main_window_->show();
    main_window_->focus();
  }

  // The guard is built before load so that the start page is held back until maybe_ready releases
  // it.
  void create_main_window() {
    // Drawn in the page's background from the first frame: no light flash in a dark theme.
    platform::WindowConfig config = context_.main_window;
    config.theme = window_theme_;
    config.light_background = theme_background(platform::Theme::kLight);
    config.dark_background = theme_background(platform::Theme::kDark);
    main_window_ = std::make_unique<platform::Window>(app_, config, *web_);
    main_window_->on_destroyed([this] { close_main_window(); });
    context_menu_ = std::make_unique<platform::EditingContextMenu>(*main_window_);

    // Navigations outside the app origins are refused in the window and handed to the browser; a
    // failure there is only logged.
    guard_ = std::make_unique<platform::NavigationGuard>(
        *main_window_, context_.app_origins, [](const std::string& uri) {
          if (std::string error = platform::open_in_browser(uri); !error.empty())
            std::fprintf(stderr, "hourloom: cannot open %s: %s\n", uri.c_str(), error.c_str());
        });
    // This dereferences credentials_ and web_, so activate must come after startup.
    bridge_ = std::make_unique<platform::Bridge>(
        *main_window_, commands_, pool_, *credentials_,
        platform::BridgeOptions{"__HOURLOOM__", "hourloom-bridge", "hourloom-bridge", "hourloom",
                                context_.app_origins, kCredentialNames});
    // A failed start-up read leaves tokens_ empty; a fresh map is created here so a later sign-in
    // still reaches the page. publish_config does nothing until the backend origin is known.
    bridge_->on_credential_changed(
        [this](const std::string& name, const std::optional<std::string>& value) {
          if (!tokens_) tokens_.emplace();
          (*tokens_)[name] = value;
          publish_config();
        });
    bridge_->on_listen([this](const std::string& event) {
      if (away_) away_->page_listens(event);
    });
    // The saved theme is read again at the next startup, so the next window is drawn in it from
    // its first frame.
    bridge_->on_theme_changed([this](std::optional<platform::Theme> theme) {
      window_theme_ = theme;
      if (std::string error = write_window_theme(theme_file(), theme); !error.empty())
        std::fprintf(stderr, "hourloom: %s\n", error.c_str());
    });

    if (context_.settings.startup_trace) {
      // The page's process has taken the load: it is running, ahead of any paint.
      platform::watch_load_commits(*main_window_, [](double committed_ms) {
        std::fprintf(stderr, "hourloom: load committed %.3f\n", committed_ms);
      });
      platform::probe_first_paint(*main_window_, "/signin", [](platform::PaintMark mark) {
        std::fprintf(stderr, "hourloom: first paint %.3f route %.3f %s\n", mark.first_paint_ms,
                     mark.route_ms, mark.path.c_str());
      });
    }
    // The load waits in the navigation guard until the backend and the tokens are known.
    main_window_->load(context_.start_uri);
    // Covers the case where the tokens and the backend were both ready before the window existed.
    maybe_ready();
  }

  // The set-up step, once the main window exists: the window icon and the tray.
  void set_up() {
    set_window_icons(*main_window_, context_.icon_png);
    tray_ = make_tray(app_, context_.icon_png, context_.settings.cache_dir / "icons");
  }

  // An empty string is the success answer to the command; a non-empty one would be the error text.
  std::string open_signin_window(const SignInWindowRequest& request) {
    const std::string label = request.label;
    auto events =
        SignInWindow::Events{[this](const std::string& address) {
                               if (bridge_)
                                 bridge_->emit("oauth-webview-callback", json::string(address));
                             },
                             [this, label](bool redirected) {
                               // Closed without a redirect: the page's flow ends instead of waiting
                               // for ever.
                               if (!redirected && bridge_)
                                 bridge_->emit("oauth-webview-closed", json::string(label));
                               // Releasing the label lets the page open a window with it again.
                               // The erase destroys the SignInWindow from inside its own gone
                               // callback, which is why that window moves the callback out before
                               // calling it.
                               labels_.release(label);
                               signin_windows_.erase(label);
                             }};
    signin_windows_[label] = std::make_unique<SignInWindow>(app_, request, events);
    return {};
  }

  // Shows the main window on one of the program's own addresses; anything else is refused.
  void open_address(const std::string& address) {
    // Example: an address under kAppOrigin with the path /verify-email/abc loads
    // app_origins.front() followed by /verify-email/abc.
    std::optional<std::string> path = own_page_path(address, kAppOrigin);
    if (!path) {
      std::fprintf(stderr, "hourloom: refused to open %s: not one of its own addresses\n",
                   platform::js_string(address).c_str());
      return;
    }
    // activate creates the window if needed, but returns without one while the program is ending
    // or failing.
    activate();
    if (!main_window_) return;
    main_window_->load(context_.app_origins.front() + *path);
  }

  // A mail the backend wrote to its outbox, since no relay sends it: the user opens its link
  // from the notification.
  void show_mail(const server::OutboxMail& mail) {
    // Mails whose link is not one of the program's own addresses raise no notification. The id
    // comes from the outbox file name, and the action sends the link back through open-address.
    if (!own_page_path(mail.link, kAppOrigin)) return;
    app_.notify({"mail-" + mail.file.filename().string(), mail.subject,
                 "For " + mail.to + ": open its link in " + std::string(kProductName) + ".",
                 "open-address", mail.link, "Open link"});
  }

  std::filesystem::path theme_file() const { return context_.settings.data_dir / "window-theme"; }

  // Reached from the token read, the backend start and window creation; whichever finishes last
  // passes, and ready_ keeps the release to a single time.
  void maybe_ready() {
    if (ready_ || !main_window_ || !tokens_read_ || !backend_origin_) return;
    ready_ = true;
    publish_config();
    guard_->release();
  }

  // Also called on every credential change after ready, so the page always sees the current
  // tokens.
  void publish_config() {
    if (!bridge_ || !backend_origin_) return;
    bridge_->publish(
        json::object{{"backendOrigin", *backend_origin_}, {"tokens", tokens_json(tokens_)}});
  }

  // The bridge, guard and context menu were built on *main_window_ and are reset before it. It is
  // called again by fail and shutdown, and resetting empty pointers does nothing.
  void close_main_window() {
    bridge_.reset();
    guard_.reset();
    context_menu_.reset();
    main_window_.reset();
  }

  // Start-up cannot go on: the user reads why, then the program ends with status 1.
  void fail(const std::string& text) {
    // Every error is logged, but only the first one opens a dialog; its parent may be null when no
    // window exists yet.
    std::fprintf(stderr, "hourloom: %s\n", text.c_str());
    if (failing_) return;
    failing_ = true;
    const std::string title = std::string(kProductName) + " cannot start";
    platform::show_error_dialog(app_, main_window_.get(), title, title, text, [this] {
      close_main_window();
      app_.quit(1);
    });
  }

  // away_ goes first because its hooks reach the window and the bridge. Credentials are flushed
  // once the bridge that writes to them is gone; answering() tells a slow store from a silent one.
  // The backend stops before its pool is shut down, and the web context goes last, after the
  // windows built on it.
  void shutdown() {
    away_.reset();
    tray_.reset();
    signin_windows_.clear();
    close_main_window();
    if (credentials_ && !credentials_->flush(kCredentialFlushTimeout)) {
      std::fputs(credentials_->answering()
                     ? "hourloom: the credential store did not finish writing in time\n"
                     : "hourloom: the credential store does not answer; what was still to be "
                       "written to it is lost\n",
                 stderr);
    }
    credentials_.reset();
    if (backend_) backend_->stop();
    backend_.reset();
    pool_.shutdown(2s);
    web_.reset();
  }

  platform::Application& app_;
  Context& context_;
  // Two workers shared by the backend start and the bridge's commands.
  platform::TaskPool pool_{2};
  platform::TaskPool blocking_{1};  // the sign-in wait
  std::unique_ptr<OAuthLoopback> oauth_ = std::make_unique<OAuthLoopback>();
  WindowLabels labels_;
  platform::CommandTable commands_;
  TrackingStore tracking_;
  std::unique_ptr<AwayTime> away_;
  // Keyed by the label claimed in labels_; an entry is erased when its window reports it is gone.
  std::map<std::string, std::unique_ptr<SignInWindow>> signin_windows_;
  std::unique_ptr<platform::CredentialService> credentials_;
  std::unique_ptr<platform::WebContext> web_;
  std::unique_ptr<platform::Window> main_window_;
  std::unique_ptr<platform::NavigationGuard> guard_;
  std::unique_ptr<platform::EditingContextMenu> context_menu_;
  std::unique_ptr<platform::Bridge> bridge_;
  std::unique_ptr<platform::Tray> tray_;
  std::shared_ptr<EmbeddedBackend> backend_;
  std::optional<std::string> backend_origin_;
  Tokens tokens_;
  // Set even when the read failed; see startup.
  bool tokens_read_ = false;
  bool ready_ = false;
  // Set when the main window is first created and never cleared.
  bool started_ = false;
  bool failing_ = false;
  std::optional<platform::Theme> window_theme_;
};

}  // namespace

// Bad arguments end with status 2 before any window system work; argv[0] falls back to a fixed
// name when argc is 0.
int run(int argc, char** argv) {
  LaunchOptions launch;
  try {
    launch = parse_launch_arguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hourloom: %s\n", e.what());
    return 2;
  }

  platform::Application app(std::string(kAppId), !launch.automation);
  Context context = build_context_or_exit(launch);
  Program program(app, context);
  std::vector<std::string> addresses;
  if (!launch.address.empty()) addresses.push_back(launch.address);
  return app.run(argc > 0 ? argv[0] : "hourloom", addresses);
}

}  // namespace hourloom::shell
