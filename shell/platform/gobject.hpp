#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

// Small owners for GLib resources: a strong GObject reference, a signal connection that is
// disconnected when it goes away, and unique_ptr deleters for g_free'd memory and GError.
namespace hourloom::shell::platform {

template <typename T>
class Ref {
 public:
  Ref() = default;
  // Takes over a reference the caller already owns (a "transfer full" return value).
  static Ref adopt(T* object) { return Ref(object); }
  // Adds a reference of its own (a "transfer none" value).
  static Ref share(T* object) {
    if (object) g_object_ref(object);
    return Ref(object);
  }

  Ref(const Ref& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_) g_object_unref(object_);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { *this = Ref(); }

 private:
  explicit Ref(T* object) : object_(object) {}

  T* object_ = nullptr;
};

// Owns one handler of a GObject signal; the destructor disconnects it. Holds a reference to
// the instance so that the disconnect never touches freed memory.
class SignalConnection {
 public:
  SignalConnection() = default;
  SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data)
      : instance_(G_OBJECT(g_object_ref(instance))),
        id_(g_signal_connect(instance, signal, callback, data)) {}
  SignalConnection(SignalConnection&& other) noexcept
      : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}
  SignalConnection& operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
      disconnect();
      instance_ = std::exchange(other.instance_, nullptr);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  ~SignalConnection() { disconnect(); }

  void disconnect() {
    if (!instance_) return;
    if (id_ && g_signal_handler_is_connected(instance_, id_))
      g_signal_handler_disconnect(instance_, id_);
    g_object_unref(instance_);
    instance_ = nullptr;
    id_ = 0;
  }

 private:
  GObject* instance_ = nullptr;
  gulong id_ = 0;
};

struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};
using OwnedChars = std::unique_ptr<char, GFreeDeleter>;

// Collects a GError out-parameter: `call(..., error.out())`.
class ErrorSlot {
 public:
  GError** out() { return &error_; }
  explicit operator bool() const { return error_ != nullptr; }
  const char* message() const { return error_ ? error_->message : ""; }
  ~ErrorSlot() {
    if (error_) g_error_free(error_);
  }

 private:
  GError* error_ = nullptr;
};

}  // namespace hourloom::shell::platform
