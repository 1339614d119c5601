#include "web_context.hpp"

#include "asset_store.hpp"
#include "bridge_protocol.hpp"
#include "compat.hpp"
#include "native_window.hpp"

namespace hourloom::shell::platform {

WebKitWebView* new_isolated_view() {
  WebKitWebContext* context = compat::new_ephemeral_web_context();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  // The context lives exactly as long as its one view.
  g_object_set_data_full(G_OBJECT(view), "hourloom-isolated-context", context, g_object_unref);
  return view;
}

WebContext::WebContext(WebContextOptions options)
    : options_(std::move(options)),
      context_(Ref<WebKitWebContext>::adopt(
          compat::new_web_context(options_.data_dir.c_str(), options_.cache_dir.c_str()))) {
  // Pages come from memory: WebKit's page caches would only hold copies.
  webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (options_.assets) {
    webkit_web_context_register_uri_scheme(context_.get(), options_.scheme.c_str(),
                                           &WebContext::on_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, options_.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, options_.scheme.c_str());
  }
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    automation_started_ = SignalConnection(context_.get(), "automation-started",
                                           G_CALLBACK(&WebContext::on_automation_started), this);
  }
}

WebContext::~WebContext() = default;

WebKitWebView* WebContext::new_view() const {
  Ref<WebKitUserContentManager> content =
      Ref<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  return compat::new_web_view(context_.get(), content.get(), options_.automation);
}

void WebContext::set_automation_view_provider(std::function<Window*()> provider) {
  view_provider_ = std::move(provider);
}

void WebContext::on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* self = static_cast<WebContext*>(data);
  AssetResponse answer{404, "text/plain; charset=utf-8", "Not found"};
  const std::string own_origin = self->options_.scheme + "://" + self->options_.host;
  if (uri_origin(webkit_uri_scheme_request_get_uri(request)) == own_origin)
    answer = self->options_.assets->serve(webkit_uri_scheme_request_get_path(request));

  // The body moves to the heap so the GBytes can point at its characters without copying. The free
  // function deletes the string when the last reference to the bytes goes.
  auto* body = new std::string(std::move(answer.body));
  const auto size = body->size();
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), size, [](gpointer text) { delete static_cast<std::string*>(text); }, body);
  Ref<GInputStream> stream = Ref<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  // The stream holds its own reference to the bytes, so ours is dropped here.
  g_bytes_unref(bytes);
  Ref<WebKitURISchemeResponse> response = Ref<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void WebContext::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                       gpointer data) {
  auto* self = static_cast<WebContext*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, self->options_.app_name.c_str());
  webkit_application_info_set_version(info, static_cast<guint64>(self->options_.version_major),
                                      static_cast<guint64>(self->options_.version_minor),
                                      static_cast<guint64>(self->options_.version_micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Each session's connection is kept in sessions_ while this context lives; the list only grows.
  self->sessions_.emplace_back(session, "create-web-view",
                               G_CALLBACK(&WebContext::on_create_web_view), self);
}

WebKitWebView* WebContext::on_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto* self = static_cast<WebContext*>(data);
  Window* window = self->view_provider_ ? self->view_provider_() : nullptr;
  // With no provider set, or no window from it, null is returned and WebDriver gets no view to
  // drive.
  return window ? native_view(*window) : nullptr;
}

}  // namespace hourloom::shell::platform
