/*
 * Measures start-up timing in a view. A heap Probe is attached to load-changed; when the load
 * finishes, the handler detaches itself and runs a JavaScript function in the page, passing it the
 * wanted path. The script waits for the first contentful paint and for an animation frame after
 * the location shows that path. It returns both times and the path as a JSON string. The result
 * callback then owns the Probe, parses the three fields and calls `done`. Commit times are watched
 * separately through a closure whose data is freed when the signal goes.
 */
#include "paint_probe.hpp"

#include <boost/json/parse.hpp>
#include <memory>

#include "gobject.hpp"
#include "native_window.hpp"

namespace hourloom::shell::platform {
namespace {

// Runs as an async function body with `path` bound from the arguments dictionary, so `await` and
// `return` work at top level. Adding timeOrigin turns the relative times into epoch milliseconds.
constexpr const char* kProbe = R"JS(
const paint = await new Promise((resolve) => {
  const seen = performance.getEntriesByName("first-contentful-paint")[0];
  if (seen) return resolve(seen.startTime);
  new PerformanceObserver((list, observer) => {
    observer.disconnect();
    resolve(list.getEntries()[0].startTime);
  }).observe({ type: "paint", buffered: true });
});
const route = await new Promise((resolve) => {
  const check = (now) => {
    if (location.pathname === path) requestAnimationFrame(resolve);
    else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
});
return JSON.stringify([performance.timeOrigin + paint, performance.timeOrigin + route, location.pathname]);
)JS";

struct Probe {
  std::string path;
  std::function<void(PaintMark)> done;
  SignalConnection load_changed;
};

void on_result(GObject* view, GAsyncResult* result, gpointer data) {
  // Owning the probe here frees it on every return path, failures included, since this callback
  // runs once per call.
  std::unique_ptr<Probe> probe(static_cast<Probe*>(data));
  ErrorSlot error;
  Ref<JSCValue> value = Ref<JSCValue>::adopt(webkit_web_view_call_async_javascript_function_finish(
      WEBKIT_WEB_VIEW(view), result, error.out()));
  if (!value || !jsc_value_is_string(value.get())) return;
  OwnedChars text(jsc_value_to_string(value.get()));
  boost::system::error_code parse_error;
  boost::json::value parsed = boost::json::parse(text.get(), parse_error);
  // Anything but a three-element array is dropped silently, and `done` is then never called.
  if (parse_error || !parsed.is_array() || parsed.get_array().size() != 3) return;
  const boost::json::array& fields = parsed.get_array();
  probe->done(PaintMark{fields[0].to_number<double>(), fields[1].to_number<double>(),
                        std::string(fields[2].as_string())});
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* probe = static_cast<Probe*>(data);
  // Disconnecting first means that later loads start no second probe.
  probe->load_changed.disconnect();
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "path", g_variant_new_string(probe->path.c_str()));
  webkit_web_view_call_async_javascript_function(view, kProbe, -1,
                                                 g_variant_builder_end(&arguments), nullptr,
                                                 nullptr, nullptr, on_result, probe);
}

}  // namespace

void probe_first_paint(WebKitWebView* view, std::string path, std::function<void(PaintMark)> done) {
  auto* probe = new Probe{std::move(path), std::move(done), {}};
  probe->load_changed = SignalConnection(view, "load-changed", G_CALLBACK(on_load_changed), probe);
}

void probe_first_paint(const Window& window, std::string path,
                       std::function<void(PaintMark)> done) {
  probe_first_paint(native_view(window), std::move(path), std::move(done));
}

void watch_load_commits(const Window& window, std::function<void(double committed_ms)> committed) {
  using Committed = std::function<void(double)>;
  auto held = std::make_unique<Committed>(std::move(committed));
  g_signal_connect_data(
      native_view(window), "load-changed",
      G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        if (event == WEBKIT_LOAD_COMMITTED)
          (*static_cast<Committed*>(data))(static_cast<double>(g_get_real_time()) / 1000.0);
      }),
      held.release(),
      [](gpointer data, GClosure*) {
        std::unique_ptr<Committed> gone(static_cast<Committed*>(data));
      },
      G_CONNECT_DEFAULT);
}

}  // namespace hourloom::shell::platform
