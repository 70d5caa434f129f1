/*
 * Runs the menus: which one is open, which row is selected, and how input moves between them.
 * M_Responder reduces keyboard, mouse and joystick events to one key code, then gives it to the
 * selected item's handler, to a console variable or to the navigation code. The state shared by
 * these steps is menuactive, currentMenu and itemOn, while each menu keeps its own lastItem and
 * firstVisible, so it can reopen where it was left. A message box is an ordinary one-item menu,
 * MessageDef, whose previous link says where to go when it closes. M_Init lays out the listed
 * menus and selects the main menu, still closed.
 */
#include "front/m_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <glib.h>

#include "core/command.h"
#include "core/console.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/am_map.h"
#include "front/hu_stuff.h"
#include "front/m_menufn.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/g_input.h"
#include "platform/i_sound.h"
#include "platform/i_system.h"

int menuactive = 0;
MenuDef* currentMenu = nullptr;
int16_t itemOn = 0;
int16_t skullAnimCounter = 10;
int16_t whichSkull = 0;
int quickSaveSlot = -1;
const char* const skullName[2] = {"M_SKULL1", "M_SKULL2"};

namespace {

// The message box's one line; its text slot points at the zone copy.
const char* messagetext = nullptr;
MessageRoutine messageroutine = nullptr;
MessageEventRoutine messageeventroutine = nullptr;

void MessageAction(int key) {
  if (messageroutine) messageroutine(key);
}

// Holds the address of messagetext, not the string, so a new message needs no change to the item's
// text slot.
MenuItem MessageItems[] = {{IT_MSG, nullptr, &messagetext, M_StopMessage, nullptr, nullptr, 0}};

// Running mouse position and the position at which the last step was taken; a step is due once
// they differ by more than 30.
int menumousex = 0, menumousey = 0, lastx = 0, lasty = 0;
// Game tics before which mouse or joystick events are ignored, so one push does not race through
// the rows.
Tic mousewait = 0, joywait = 0;

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_MINUS = 45;
constexpr int KEY_EQUALS = 61;
constexpr int KEY_F1 = 187;
constexpr int KEY_F8 = 194;
constexpr int KEY_F10 = 196;
constexpr int KEY_F11 = 215;

bool Selectable(const MenuItem& item) {
  return (item.flags & IT_TYPE) != IT_SPACE && !(item.flags & IT_GRAYED);
}

bool HasSelectable(const MenuDef* menu) {
  for (int i = 0; i < menu->itemCount; i++)
    if (Selectable(menu->items[i])) return true;
  return false;
}

// The next selectable item from `from` in the direction given (wrapping);
// `from` itself when the menu has none.
int16_t StepSelection(const MenuDef* menu, int from, int direction) {
  const int n = menu->itemCount;
  if (n <= 0) return 0;
  int at = from;
  for (int k = 0; k < n; k++) {
    // The second modulo keeps the index non-negative: with 4 items, stepping up from 0 gives (-1 +
    // 4) % 4 = 3. The n-th step lands on the starting item itself.
    at = ((at + direction) % n + n) % n;
    if (Selectable(menu->items[at])) return static_cast<int16_t>(at);
  }
  return static_cast<int16_t>(std::clamp(from, 0, n - 1));
}

// Moves the scroll window so that itemOn stays in view. Short menus scroll only when the selection
// leaves the window; longer ones scroll early to keep neighbouring rows visible.
void FollowSelection(MenuDef* menu) {
  const int count = menu->itemCount, s = itemOn, r = menu->visibleRows;
  int f = menu->firstVisible;
  if (count <= 5) {
    if (s < f) f = s;
    if (s >= f + r) f = s - r + 1;
    if (f >= count) f = count - 1;
  } else {
    if (f + 1 >= s) f = s - 2;
    // With 20 items, 8 rows and f = 0, selecting item 6 meets 6 >= 0 + 8 - 2, so f becomes 1 and a
    // row is still visible below the selection.
    if (s >= f + r - 2) f = s - r + 3;
    if (f >= count - 2) f = count - 3;
  }
  // No blank rows past the end when the list is longer than the window. The clamp to 0 comes last
  // because the steps above can make f negative, as f = s - 2 does for the first rows.
  if (r < count && f > count - r) f = count - r;
  if (f < 0) f = 0;
  menu->firstVisible = static_cast<int16_t>(f);
}

// Restores the row the menu was left on, falling back to row 0 when lastItem is out of range and
// moving down from a row that cannot be selected. It does not ask quitCheck; callers that need the
// question use M_SetupNextMenu.
void SwitchTo(MenuDef* menu) {
  currentMenu = menu;
  itemOn = menu->lastItem;
  if (itemOn < 0 || itemOn >= menu->itemCount) itemOn = 0;
  if (menu->itemCount > 0 && !Selectable(menu->items[itemOn]) && HasSelectable(menu))
    itemOn = StepSelection(menu, itemOn, 1);
}

// Shifted characters of a string being edited.
int ShiftedKey(int key) {
  static const char from[] = "',-./0123456789;=";
  static const char to[] = "\"<_>?)!@#$%^&*(:+";
  const char* p = std::strchr(from, key);
  return p && key ? to[p - from] : key;
}

ConsoleVariable* VariableNamed(const char* name) { return name ? CV_FindVar(name) : nullptr; }

}  // namespace

MenuDef MessageDef = {0, nullptr, nullptr, 1, MessageItems, nullptr, M_DrawMessageMenu,
                      0, 0, 0, 0, 1, 0, 0, 0, nullptr, 500, 0};

ConsoleVariable* M_ItemVariable(const MenuItem* item) { return item ? VariableNamed(item->variable) : nullptr; }

// ---- Layout ---------------------------------------------------------------------------------------

void M_LayoutMenu(MenuDef* m) {
  m->lastItem = 0;
  if (!(m->flags & MF_AUTOLAYOUT)) {
    m->titleX = std::max<int16_t>(m->titleX, 0);
    m->titleY = std::max<int16_t>(m->titleY, 0);
    // More rows than a hand-placed menu is expected to hold, so FollowSelection has no reason to
    // scroll it down.
    m->visibleRows = 500;
    return;
  }
  if (m->titlePatch && std::strcmp(m->titlePatch, "*") == 0) m->titlePatch = "M_BRAK";
  const char* title = m->titleText ? *m->titleText : nullptr;
  if (CharacterGroups[10] && title && title[0]) {
    int w = 0, h = 0;
    V_StringDimensionsA(1, 0, title, &w, &h);
    m->titleY = 5;
    m->x = 10;
    m->titleX = static_cast<int16_t>(160 - w / 2);
    m->width = 300;
    m->y = static_cast<int16_t>(h + 15);
    m->height = static_cast<int16_t>(180 - 5 - h);
  } else if (m->titlePatch) {
    const int lump = W_CheckNumForName(m->titlePatch);
    const Patch* p = lump >= 0 ? static_cast<const Patch*>(W_CachePatchNum(lump, PU_CACHE)) : nullptr;
    // A missing title picture is dropped from the menu and the frame takes the space the title
    // would have used.
    if (!p) {
      m->titlePatch = nullptr;
      m->x = 10;
      m->y = 10;
      m->width = 300;
      m->height = 180;
      m->firstVisible = 0;
      m->visibleRows = 18;
      return;
    }
    m->titleY = 5;
    m->x = 10;
    m->titleX = static_cast<int16_t>(160 - p->width / 2);
    m->width = 300;
    m->height = static_cast<int16_t>(175 - p->height);
    m->y = static_cast<int16_t>(p->height + 15);
  }
  m->firstVisible = 0;
  // Rows are 10 units high and a partial row counts: a title 16 high leaves a height of 159, and
  // (159 + 9) / 10 gives 16 rows.
  m->visibleRows = m->height > 0 ? static_cast<int16_t>((m->height + 9) / 10) : 0;
}

void M_Init() {
  if (dedicated) return;
  M_RegisterNewGameVariables();
  for (MenuDef* m : M_MenuList()) M_LayoutMenu(m);
  currentMenu = M_MainMenu();
  itemOn = currentMenu->lastItem;
  menuactive = 0;
  whichSkull = 0;
  skullAnimCounter = 10;
  quickSaveSlot = -1;
}

// ---- Opening, closing and switching ---------------------------------------------------------------

void M_StartControlPanel() {
  if (menuactive) return;
  menuactive = 1;
  SwitchTo(M_MainMenu());
  CON_ToggleOff();
}

// Returns true only if it closed the menus. With `ask` set, the current menu's quitCheck can
// refuse; without it they close regardless. currentMenu is left as it was.
bool M_ClearMenus(bool ask) {
  if (!menuactive) return false;
  if (ask && currentMenu && currentMenu->quitCheck && !currentMenu->quitCheck()) return false;
  menuactive = 0;
  return true;
}

// A null menu closes everything without consulting quitCheck; otherwise the menu being left may
// refuse the change.
void M_SetupNextMenu(MenuDef* menu) {
  if (!menu) {
    menuactive = 0;
    currentMenu = nullptr;
    return;
  }
  if (currentMenu && currentMenu->quitCheck && !currentMenu->quitCheck()) return;
  SwitchTo(menu);
}

void M_Ticker() {
  if (dedicated) return;
  if (--skullAnimCounter <= 0) {
    whichSkull ^= 1;
    skullAnimCounter = 8;
  }
}

// ---- Message boxes ------------------------------------------------------------------------------

void M_StartMessage(const char* text, MessageRoutine routine, int kind) {
  if (messagetext) Z_Free(const_cast<char*>(messagetext));
  messagetext = Z_StrDup(text ? text : "", PU_STATIC, nullptr);
  // Opens the main menu if none was open, so a message raised during play returns there when
  // dismissed.
  M_StartControlPanel();
  // A message replacing another keeps the first one's return menu; otherwise previous would point
  // at MessageDef itself and the box could never be left.
  if (currentMenu != &MessageDef) MessageDef.previous = currentMenu;
  MessageItems[0].key = static_cast<uint8_t>(kind);
  MessageItems[0].flags = IT_MSG;
  messageroutine = routine;
  messageeventroutine = nullptr;
  MessageItems[0].routine = kind == 0 ? M_StopMessage : MessageAction;
  int lines = 1, longest = 0, length = 0;
  for (const char* p = messagetext; *p; p++) {
    if (*p == '\n') {
      lines++;
      length = 0;
    } else {
      longest = std::max(longest, ++length);
    }
  }
  // lastItem is reused here for the box size, line count in the high byte and longest line in the
  // low byte. "Save?\nY/N" has 2 lines and a longest of 5, giving 0x0205, x = 152 - 20 = 132 and y
  // = (200 - 16) / 2 = 92.
  MessageDef.lastItem = static_cast<int16_t>((std::min(lines, 255) << 8) | std::min(longest, 255));
  MessageDef.x = static_cast<int16_t>(152 - 4 * std::min(longest, 255));
  MessageDef.y = static_cast<int16_t>((200 - M_StringHeight(messagetext)) / 2);
  currentMenu = &MessageDef;
  itemOn = 0;
}

void M_StartMessageEvent(const char* text, MessageEventRoutine routine) {
  M_StartMessage(text, nullptr, 2);
  // Set after M_StartMessage, which clears it.
  messageeventroutine = routine;
}

void M_StopMessage(int) {
  M_SetupNextMenu(MessageDef.previous);
}

// Eight units per line: "a\nb" gives 16, and an empty or null text still counts as one line.
int M_StringHeight(const char* text) {
  int h = 8;
  for (const char* p = text; p && *p; p++)
    if (*p == '\n') h += 8;
  return h;
}

// ---- Changing variables ---------------------------------------------------------------------------

void M_ChangeCvar(int direction) {
  if (!currentMenu || itemOn < 0 || itemOn >= currentMenu->itemCount) return;
  const MenuItem& item = currentMenu->items[itemOn];
  ConsoleVariable* v = M_ItemVariable(&item);
  if (!v || (item.flags & IT_LOCKED)) return;
  const int step = 2 * direction - 1;
  const uint32_t display = item.flags & IT_CVARTYPE;
  if (display == IT_CV_SLIDER || display == IT_CV_NOMOD) {
    // The sum is made in 64 bits and clamped, so stepping at either end of the int range cannot
    // overflow.
    CV_SetValue(v, static_cast<int32_t>(std::clamp<int64_t>(int64_t{v->value} + step, INT32_MIN, INT32_MAX)));
  } else if (v->flags & CV_FLOAT) {
    char text[64];
    // Float variables store value in 1/65536 units and move by 1/16: 98304 is 1.5, and one step up
    // writes "1.562500". g_ascii_formatd writes a decimal point whatever the locale.
    g_ascii_formatd(text, sizeof text, "%f", v->value / 65536.0 + step * 0.0625);
    CV_Set(v, text);
  } else {
    CV_AddValue(v, step);
  }
}

// Edits the selected string variable by one key. True means the key was used up; false lets
// M_Responder treat it as navigation, which is how arrows and Enter still work on a string row.
bool M_ChangeStringCvar(int key) {
  if (!currentMenu || itemOn < 0 || itemOn >= currentMenu->itemCount) return false;
  const MenuItem& item = currentMenu->items[itemOn];
  ConsoleVariable* v = M_ItemVariable(&item);
  if (!v) return false;
  if (item.flags & IT_LOCKED) return true;
  std::string text = v->string ? v->string : "";
  if (key == KEY_BACKSPACE) {
    // Used up even with nothing to erase, so Backspace on an empty string does not fall through to
    // leaving the menu.
    if (text.empty()) return true;
    // Backs up over UTF-8 continuation bytes so that a whole character goes: for the bytes C3 A9,
    // both are erased.
    size_t at = text.size() - 1;
    while (at > 0 && (static_cast<uint8_t>(text[at]) & 0xC0) == 0x80) at--;
    text.erase(at);
    CV_Set(v, text.c_str());
    return true;
  }
  if (key < 32 || key > 127) return false;
  if (text.size() >= 31) return true;
  if (shiftdown) key = ShiftedKey(key);
  text += static_cast<char>(key);
  CV_Set(v, text.c_str());
  return true;
}

// Binds the pressed key to the control being changed, then closes the prompt. Escape and codes
// outside the accepted range close it with the binding untouched.
void M_ChangecontrolResponse(InputEvent* event) {
  if (!event) return;
  const int k = event->code;
  if (k != KEY_ESCAPE && k != 255 && k > 0 && k < NUMKEYS) {
    int (&pair)[2] = setupcontrols[controltochange];
    if (k != pair[0] && k != pair[1]) {
      G_CheckDoubleUsage(k);
      // The first slot takes the key when both slots are empty or both are taken; otherwise the
      // second does.
      if ((pair[0] == 0) == (pair[1] == 0))
        pair[0] = k;
      else
        pair[1] = k;
    } else {
      // Pressing a key already bound to this control turns certain codes into a second range: 353
      // becomes 361, and 389 becomes 421. Other keys stay as they are.
      int& slot = k == pair[0] ? pair[0] : pair[1];
      if (k >= 353 && k <= 360) slot = k + 8;
      else if (k >= 389 && k <= 420) slot = k + 32;
    }
  }
  M_StopMessage(0);
}

void M_LockGameCVARS() {
  MenuDef* m = M_GameOptionsMenu();
  // Rows whose flags are exactly IT_SPACE are skipped, so M_UnLockGameCVARS meets the same value
  // and picks the same rows.
  for (int i = 0; i < m->itemCount; i++)
    if (m->items[i].flags != IT_SPACE) m->items[i].flags |= IT_LOCKED;
}

void M_UnLockGameCVARS() {
  MenuDef* m = M_GameOptionsMenu();
  for (int i = 0; i < m->itemCount; i++)
    if (m->items[i].flags != IT_SPACE) m->items[i].flags &= ~IT_LOCKED;
}

void M_ResetSound(int) { I_ShutdownSound(); }
void M_MouseModeChange() {}
void M_DumpMenuXML() {}

// ---- Input ------------------------------------------------------------------------------------------

int M_Responder(InputEvent* event) {
  if (!event) return 0;
  int key = -1;
  if (event->type == ev_keydown) {
    key = event->code;
    // These codes act as Enter and Backspace throughout the menus. The event itself is not
    // altered, so a message event routine still sees the real code and can bind it.
    if (key == 353 || key == 389 || key == 391 || key == 392) key = KEY_ENTER;
    else if (key == 354 || key == 390) key = KEY_BACKSPACE;
  } else if (!menuactive) {
    return 0;
  } else if (event->type == ev_joystick) {
    if (gametic < joywait) return 0;
    if (event->y == -1) { key = KEY_UPARROW; joywait = gametic + 5; }
    else if (event->y == 1) { key = KEY_DOWNARROW; joywait = gametic + 5; }
    if (event->x == -1) { key = KEY_LEFTARROW; joywait = gametic + 2; }
    else if (event->x == 1) { key = KEY_RIGHTARROW; joywait = gametic + 2; }
  } else if (event->type == ev_mouse) {
    if (gametic < mousewait) return 0;
    menumousey += event->y;
    // Setting both values to the new mark drops any surplus: from 0, a total of 35 gives one Up
    // step and leaves both at 30. Sideways motion is tested afterwards and wins if both are due.
    if (menumousey < lasty - 30) { key = KEY_DOWNARROW; mousewait = gametic + 5; menumousey = lasty -= 30; }
    else if (menumousey > lasty + 30) { key = KEY_UPARROW; mousewait = gametic + 5; menumousey = lasty += 30; }
    menumousex += event->x;
    if (menumousex < lastx - 30) { key = KEY_LEFTARROW; mousewait = gametic + 5; menumousex = lastx -= 30; }
    else if (menumousex > lastx + 30) { key = KEY_RIGHTARROW; mousewait = gametic + 5; menumousex = lastx += 30; }
  } else {
    return 0;
  }
  if (key < 0) return 0;
  if (devparm && key == KEY_F1) {
    COM_BufAddText("screenshot\n");
    return 1;
  }

  if (!menuactive) {
    switch (key) {
      case KEY_ESCAPE: M_StartControlPanel(); return 1;
      case KEY_MINUS:
      case KEY_EQUALS: {
        // Left unused here while the automap, chat or console is up, so the key can still reach
        // them.
        if (automapactive || chat_on || con_destlines) return 0;
        ConsoleVariable* v = CV_FindVar("viewsize");
        if (!v) return 0;
        CV_SetValue(v, v->value + (key == KEY_MINUS ? -1 : 1));
        return 1;
      }
      case KEY_F8:
        if (ConsoleVariable* v = CV_FindVar("showmessages")) CV_AddValue(v, 1);
        return 1;
      case KEY_F10: M_QuitBRAK(0); return 1;
      case KEY_F11:
        if (ConsoleVariable* v = CV_FindVar("gamma")) CV_AddValue(v, 1);
        return 1;
      default: return 0;
    }
  }
  if (!currentMenu) return 0;
  MenuDef* menu = currentMenu;
  if (menu->itemCount <= 0) return 1;
  if (itemOn < 0 || itemOn >= menu->itemCount) itemOn = 0;
  MenuItem& item = menu->items[itemOn];
  const uint32_t kind = item.flags & IT_TYPE;

  // Such an item receives every key that gets this far, Escape included, so its routine must
  // provide the way out.
  if (kind == IT_KEYHANDLER && item.routine) {
    item.routine(key);
    return 1;
  }
  if (item.flags == IT_MSG) {
    if (item.key == 1) {
      if (key == KEY_ESCAPE || key == KEY_SPACE || key == 'n' || key == 'y') {
        if (messageroutine) messageroutine(key);
        M_StopMessage(0);
      }
    } else if (event->type == ev_keydown) {
      if (item.key == 2 && messageeventroutine) messageeventroutine(event);
      else if (item.routine) item.routine(key);
    }
    return 1;
  }

  void (*cvarchange)(int) = nullptr;
  if (kind == IT_CVAR) {
    if ((item.flags & IT_CVARTYPE) == IT_CV_STRING) {
      if (M_ChangeStringCvar(key)) return 1;
    } else {
      cvarchange = M_ChangeCvar;
    }
  }
  // Sends a left (0) or right (1) choice to M_ChangeCvar for variables and to the item's own
  // routine otherwise. String variables have no cvarchange, so the choice does nothing for them.
  auto call = [&](int choice) {
    if (kind == IT_CVAR) {
      if (cvarchange) cvarchange(choice);
    } else if (item.routine) {
      item.routine(choice);
    }
  };
  bool follow = true;
  switch (key) {
    case KEY_BACKSPACE:
      follow = false;
      if (item.flags == IT_CONTROL) {
        // For a control row, key holds the control's index, not a shortcut letter.
        G_ClearControlKeys(setupcontrols, item.key);
      } else {
        menu->lastItem = itemOn;
        if (menu->previous) SwitchTo(menu->previous);
      }
      break;
    case KEY_ENTER:
      follow = false;
      // Saved before the routine runs, because the routine may switch menus and change itemOn.
      menu->lastItem = itemOn;
      if (kind == IT_CALL && item.routine) item.routine(itemOn);
      else if (kind == IT_ARROWS || kind == IT_CVAR) call(1);
      else if (kind == IT_SUBMENU && item.submenu) M_SetupNextMenu(item.submenu);
      break;
    case KEY_ESCAPE:
      follow = false;
      menu->lastItem = itemOn;
      if (menu->previous) SwitchTo(menu->previous);
      else M_ClearMenus(true);
      break;
    case KEY_UPARROW: itemOn = StepSelection(menu, itemOn, -1); break;
    case KEY_DOWNARROW: itemOn = StepSelection(menu, itemOn, 1); break;
    case KEY_LEFTARROW:
      if (kind == IT_ARROWS || kind == IT_CVAR) call(0);
      break;
    case KEY_RIGHTARROW:
      follow = false;
      if (kind == IT_ARROWS || kind == IT_CVAR) call(1);
      break;
    default: {
      const int n = menu->itemCount;
      // The search starts after the current row and reaches it last, so repeating a letter cycles
      // through the rows that share it.
      for (int k = 1; k <= n; k++) {
        const int at = (itemOn + k) % n;
        // Control rows are excluded because their key is a control index that could equal a typed
        // character.
        if (menu->items[at].key == key && menu->items[at].flags != IT_CONTROL) {
          itemOn = static_cast<int16_t>(at);
          break;
        }
      }
      break;
    }
  }
  // Skipped if a handler changed menus, since itemOn would then belong to another menu than the
  // one being scrolled.
  if (follow && currentMenu == menu) FollowSelection(menu);
  return 1;
}
