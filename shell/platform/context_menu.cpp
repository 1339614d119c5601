/*
 * Trims the web view's built-in context menu according to where it was opened. menu_keeps decides
 * for each stock action and place. on_context_menu classifies the hit test, rebuilds the item list
 * through menu_keeps and collapses the separators between the items that stay. EditingContextMenu
 * only holds the signal connection that routes each "context-menu" emission to on_context_menu.
 */
#include "context_menu.hpp"

#include <vector>

#include "native_window.hpp"

namespace hourloom::shell::platform {

// Copy stays for selections and text fields, and the editing and spelling actions stay only in
// editable fields; every other action, including ones not listed, is dropped.
bool menu_keeps(WebKitContextMenuAction action, MenuPlace place) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
      return place != MenuPlace::kElsewhere;
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
      return place == MenuPlace::kTextField;
    default:
      return false;
  }
}

EditingContextMenu::EditingContextMenu(const Window& window)
    : context_menu_(native_view(window), "context-menu",
                    G_CALLBACK(&EditingContextMenu::on_context_menu), this) {}

gboolean EditingContextMenu::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                             WebKitHitTestResult* hit, gpointer) {
  MenuPlace place = MenuPlace::kElsewhere;
  // Editable is checked first, so selected text inside a field gets the full editing set rather
  // than Copy alone.
  if (webkit_hit_test_result_context_is_editable(hit))
    place = MenuPlace::kTextField;
  else if (webkit_hit_test_result_context_is_selection(hit))
    place = MenuPlace::kSelection;

  // Kept items in their order, with one separator wherever the original had any between them;
  // each holds one reference of ours.
  std::vector<WebKitContextMenuItem*> kept;
  // Becomes true only at a separator seen after some kept item, so leading separators are dropped
  // and runs collapse: in a field, [Copy, sep, Back, sep, Paste] becomes [Copy, sep, Paste].
  bool separated = false;
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    if (webkit_context_menu_item_is_separator(item)) {
      separated = !kept.empty();
    } else if (menu_keeps(webkit_context_menu_item_get_stock_action(item), place)) {
      if (separated)
        kept.push_back(
            WEBKIT_CONTEXT_MENU_ITEM(g_object_ref_sink(webkit_context_menu_item_new_separator())));
      // The extra reference keeps the item alive across remove_all below.
      kept.push_back(WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(item)));
      separated = false;
    }
  }
  webkit_context_menu_remove_all(menu);
  for (WebKitContextMenuItem* item : kept) {
    webkit_context_menu_append(menu, item);  // the menu takes a reference of its own
    g_object_unref(item);
  }
  return kept.empty();  // TRUE: no menu at all
}

}  // namespace hourloom::shell::platform
