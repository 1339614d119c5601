#include "logind_source.hpp"

#include <unistd.h>

#include <ctime>

namespace hourloom::shell::platform {
namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// Shorter clock differences are the two readings' own gap, not a suspend.
constexpr nanoseconds kSleepNoise = seconds(1);

nanoseconds read_clock(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

}  // namespace

nanoseconds kernel_slept_time() {
  // CLOCK_MONOTONIC stands still while the machine is suspended; CLOCK_BOOTTIME does not.
  return read_clock(CLOCK_BOOTTIME) - read_clock(CLOCK_MONOTONIC);
}

LogindSource::LogindSource(std::string session_id, SleptClock slept)
    : BusServiceSource(G_BUS_TYPE_SYSTEM, kService),
      session_id_(std::move(session_id)),
      slept_(std::move(slept)) {}

void LogindSource::start() {
  slept_base_ = slept_();
  subscribe(kManagerPath, kManager, "PrepareForSleep", nullptr, [this](GVariant* parameters) {
    gboolean sleeping = FALSE;
    g_variant_get(parameters, "(b)", &sleeping);
    prepare_for_sleep(sleeping);
  });
  if (!session_path_.empty()) {
    watch_session();
    return;
  }
  const unsigned generation = this->generation();
  auto found = [this, generation](GVariant* reply) {
    if (!reply || generation != this->generation()) return;
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    session_path_ = path;
    watch_session();
  };
  if (!session_id_.empty()) {
    call(kManagerPath, kManager, "GetSession", g_variant_new("(s)", session_id_.c_str()),
         G_VARIANT_TYPE("(o)"), found);
  } else {
    call(kManagerPath, kManager, "GetSessionByPID",
         g_variant_new("(u)", static_cast<guint32>(getpid())), G_VARIANT_TYPE("(o)"), found);
  }
}

void LogindSource::stop(bool service_gone) {
  reasons_.clear();
  if (service_gone) session_path_.clear();
}

void LogindSource::watch_session() {
  const char* path = session_path_.c_str();
  subscribe(path, kProperties, "PropertiesChanged", kSession, [this](GVariant* parameters) {
    GVariant* changed = nullptr;
    const gchar** invalidated = nullptr;
    g_variant_get(parameters, "(&s@a{sv}^a&s)", nullptr, &changed, &invalidated);
    apply(changed);
    bool ours = false;
    for (const gchar** name = invalidated; name && *name; ++name) {
      std::string_view property(*name);
      ours = ours || property == "LockedHint" || property == "IdleHint" || property == "Active";
    }
    g_variant_unref(changed);
    g_free(static_cast<gpointer>(invalidated));
    if (ours) read_session();
  });
  subscribe(path, kSession, "Lock", nullptr,
            [this](GVariant*) { set(AwayKind::kLocked, true, std::chrono::system_clock::now()); });
  subscribe(path, kSession, "Unlock", nullptr,
            [this](GVariant*) { set(AwayKind::kLocked, false, std::chrono::system_clock::now()); });
  read_session();
}

void LogindSource::read_session() {
  const unsigned generation = this->generation();
  call(session_path_.c_str(), kProperties, "GetAll", g_variant_new("(s)", kSession),
       G_VARIANT_TYPE("(a{sv})"), [this, generation](GVariant* reply) {
         if (!reply || generation != this->generation()) return;
         GVariant* properties = g_variant_get_child_value(reply, 0);
         apply(properties);
         g_variant_unref(properties);
       });
}

void LogindSource::apply(GVariant* properties) {
  const Instant now = std::chrono::system_clock::now();
  gboolean flag = FALSE;
  if (g_variant_lookup(properties, "LockedHint", "b", &flag)) set(AwayKind::kLocked, flag, now);
  if (g_variant_lookup(properties, "Active", "b", &flag))
    set(AwayKind::kSessionInactive, !flag, now);
  if (g_variant_lookup(properties, "IdleHint", "b", &flag)) {
    Instant since = now;
    guint64 since_us = 0;  // the wall clock, in microseconds
    if (g_variant_lookup(properties, "IdleSinceHint", "t", &since_us) && since_us > 0) {
      since = Instant(
          std::chrono::duration_cast<Instant::duration>(std::chrono::microseconds(since_us)));
    }
    set(AwayKind::kIdle, flag, flag ? std::min(since, now) : now);
  }
}

// A suspend is dated from the jump of CLOCK_BOOTTIME against CLOCK_MONOTONIC rather than
// from a "sleep" delay inhibitor. With the lid closed, logind may suspend before this process
// has read PrepareForSleep(true), so the signal arrives only on resume; the clocks still tell
// how long the machine slept, however late the signals are read, and no inhibitor has to hold
// up every suspend while the main thread answers.
void LogindSource::prepare_for_sleep(bool sleeping) {
  const Instant now = std::chrono::system_clock::now();
  if (sleeping) {
    // Read on time, nothing has slept since the base; read after the resume, the machine slept
    // for the jump and went to sleep that long before now.
    nanoseconds slept = slept_() - slept_base_;
    Instant since = now;
    if (slept > kSleepNoise) since -= std::chrono::duration_cast<Instant::duration>(slept);
    set(AwayKind::kAsleep, true, since);
    return;
  }
  slept_base_ = slept_();
  set(AwayKind::kAsleep, false, now);
}

void LogindSource::set(AwayKind kind, bool on, Instant at) {
  auto found = reasons_.find(kind);
  if (on) {
    if (found != reasons_.end() && found->second <= at) return;
    reasons_[kind] = at;
    report_away(kind, at);
  } else if (found != reasons_.end()) {
    reasons_.erase(found);
    report_back(kind, at);
  }
}

}  // namespace hourloom::shell::platform
