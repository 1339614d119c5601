#pragma once

#include "bus_service_source.hpp"

namespace hourloom::shell::platform {

// The freedesktop screen saver (org.freedesktop.ScreenSaver on the session bus: KDE, Xfce and
// others), whose ActiveChanged signal tells when the screen saver or lock screen comes and
// goes.
class ScreenSaverSource final : public BusServiceSource {
 public:
  ScreenSaverSource();
  std::string_view name() const override { return "freedesktop-screensaver"; }

 private:
  void start() override;
  void stop(bool service_gone) override;
  void set_active(bool active);

  bool active_ = false;
};

}  // namespace hourloom::shell::platform
