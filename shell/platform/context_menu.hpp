#pragma once

#include <webkit2/webkit2.h>

#include "gobject.hpp"

namespace hourloom::shell::platform {

class Window;

// Where the user asked for the web view's own menu.
enum class MenuPlace {
  kElsewhere,  // the page itself: a desktop program has no Back, Reload or View Source there
  kSelection,  // selected text outside a field: copying it is all there is to do
  kTextField,  // an editable field: the editing items
};

// Whether the web view's item `action` belongs in its menu at `place`. Separators are kept
// between the items that stay.
bool menu_keeps(WebKitContextMenuAction action, MenuPlace place);

// Trims a view's own context menu to what a desktop program offers: nothing outside text
// fields and selections, the editing items inside them. Menus the page draws itself are not
// affected.
class EditingContextMenu {
 public:
  explicit EditingContextMenu(const Window& window);
  EditingContextMenu(const EditingContextMenu&) = delete;
  EditingContextMenu& operator=(const EditingContextMenu&) = delete;

 private:
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult* hit, gpointer self);

  SignalConnection context_menu_;
};

}  // namespace hourloom::shell::platform
