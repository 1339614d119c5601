/*
 * Checks menu_keeps for each listed WebKit context-menu action in three places: elsewhere, over a
 * selection and in a text field. Navigation, link, image, inspector, font, input-method and custom
 * items are kept nowhere. Copy is kept over a selection and in a field, and the other editing
 * items only in a text field.
 */
#include "platform/context_menu.hpp"

#include <gtest/gtest.h>

namespace hourloom::shell::platform {
namespace {

TEST(ContextMenu, OffersOnlyEditingItemsAndThoseOnlyWhereThereIsSomethingToEdit) {
  using P = MenuPlace;
  // One row per action: whether it is kept elsewhere, over a selection and in a text field.
  const struct {
    WebKitContextMenuAction action;
    bool elsewhere, selection, field;
  } cases[] = {
      {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_STOP, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, false, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, false, true, true},
      {WEBKIT_CONTEXT_MENU_ACTION_CUT, false, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, false, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, false, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_DELETE, false, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, false, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, false, false, true},
      {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, false, false, true},
  };
  for (const auto& c : cases) {
    // The action is a C enum and streams as its number, naming the row that failed.
    EXPECT_EQ(menu_keeps(c.action, P::kElsewhere), c.elsewhere) << c.action;
    EXPECT_EQ(menu_keeps(c.action, P::kSelection), c.selection) << c.action;
    EXPECT_EQ(menu_keeps(c.action, P::kTextField), c.field) << c.action;
  }
}

}  // namespace
}  // namespace hourloom::shell::platform
