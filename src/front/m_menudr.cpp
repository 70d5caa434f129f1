// Drawing of the menus: the generic item list with its cursor, titles,
// thermometers, sliders, key-binding lines, the video mode grid and the
// message box.
#include "front/m_menudr.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/command.h"
#include "core/console.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/m_menu.h"
#include "front/m_menufn.h"
#include "platform/i_util.h"
#include "render/screen.h"

namespace {

const Patch* PatchNamed(const char* name) {
  if (!name || !name[0]) return nullptr;
  const int lump = W_CheckNumForName(name);
  return lump >= 0 ? static_cast<const Patch*>(W_CachePatchNum(lump, PU_CACHE)) : nullptr;
}

void DrawPatch(int x, int y, const char* name, const uint8_t* translation = nullptr) {
  if (const Patch* p = PatchNamed(name)) {
    if (translation)
      V_DrawMappedPatch(x, y, 0, p, translation);
    else
      V_DrawScaledPatch(x, y, 0, p);
  }
}

// Two levels can be null here: the item may have no text slot, and the slot itself may hold no
// string. Both give "".
const char* TextOf(const MenuItem& item) { return item.text && *item.text ? *item.text : ""; }

bool LargeFont() { return CharacterGroups[10] != nullptr; }

// skullAnimCounter is compared with this value, and the star cursor shows while the counter is
// below it. The fallback of 4 applies while the variable is not registered.
int BlinkRate() {
  const ConsoleVariable* v = CV_FindVar("cons_blinkingrate");
  return v ? v->value : 4;
}

// The variable's value as text; "" for an unregistered variable.
const char* ValueText(const ConsoleVariable* v) { return v && v->string ? v->string : ""; }

}  // namespace

// Runs the current menu's own drawer. The screen is faded first except for the message box, whose
// drawer darkens just its own band through M_DrawTextBox.
void M_Drawer() {
  if (!menuactive || !currentMenu) return;
  if (currentMenu->drawer) {
    if (currentMenu->drawer != M_DrawMessageMenu) V_DrawFadeScreen();
    currentMenu->drawer();
  }
  // Reset after the drawer so that an offset left in this shared variable does not carry into what
  // is drawn next.
  scaledofs = 0;
}

// Text wins over the picture when the large font and a title string are both present. It is
// centred on the 320 pixel width and in the space above the first row: a 200 by 20 title with m->y
// at 50 goes to x 60, y 15. The max calls keep an oversized title from starting off screen.
void M_DrawMenuTitle() {
  const MenuDef* m = currentMenu;
  if (!m) return;
  const char* title = m->titleText ? *m->titleText : nullptr;
  if (LargeFont() && title && title[0]) {
    int w = 0, h = 0;
    V_StringDimensionsA(1, 0, title, &w, &h);
    V_DrawStringA(1, 0, title, std::max((320 - w) / 2, 0), std::max((m->y - h) / 2, 0));
    return;
  }
  if (m->titlePatch) DrawPatch(m->titleX < 0 ? 94 : m->titleX, m->titleY < 0 ? 2 : m->titleY, m->titlePatch);
}

void M_DrawGenericMenu() {
  MenuDef* m = currentMenu;
  if (!m) return;
  int cw = 0, ch = 0;
  V_StringDimensionsA(0, 0, "_", &cw, &ch);
  M_DrawMenuTitle();
  int rows = m->visibleRows == 0 ? 500 : m->visibleRows;
  int y = m->y;
  int cursory = m->y;
  int starleft = -1, starright = -1;
  for (int i = std::max<int>(m->firstVisible, 0); i < m->itemCount && i < m->firstVisible + rows; i++) {
    const MenuItem& item = m->items[i];
    const bool selected = i == itemOn;
    if (selected) cursory = y;
    const uint32_t display = item.flags & IT_DISPLAY;
    const bool greyed = (item.flags & IT_GRAYED) != 0;
    const bool locked = (item.flags & IT_LOCKED) != 0;
    switch (display) {
      case IT_PATCH:
      case IT_GRAYPATCH: {
        const bool grey = display == IT_GRAYPATCH;
        if (LargeFont() && item.text && TextOf(item)[0]) {
          V_DrawStringA(1, grey ? 11 : 0, TextOf(item), m->x, y);
          y += 4;
        } else if (item.patch && item.patch[0]) {
          DrawPatch(m->x, y, item.patch, grey ? graymap : nullptr);
        }
        y += 16;
        break;
      }
      case IT_NOTHING:
      case IT_DYBIGSPACE: y += 16; break;
      case IT_DYLITLSPACE: y += 10; break;
      case IT_BIGSLIDER:
        M_DrawThermo(m->x, y, M_ItemVariable(&item));
        y += 16;
        break;
      case IT_CONTROL:
        V_DrawStringA(0, 0, TextOf(item), m->x, y);
        y += 10;
        break;
      case IT_STRING:
      case IT_WHITESTRING: {
        // A nonzero key on a string item is a fixed offset from the top of the menu, and the rows
        // after it continue from there. The cursor row was noted above with the old y, so it is
        // taken again.
        if (item.key) {
          y = m->y + item.key;
          if (selected) cursory = y;
        }
        const char* t = TextOf(item);
        int x = m->x;
        const int tw = V_StringWidthA(0, 0, t);
        if (item.flags & IT_CENTER) {
          x = (m->x + m->width) / 2 - tw / 2;
          // Centred text moves with its width, so the star positions are noted while the text is
          // measured: 10 pixels left of it and 4 right.
          if (selected) {
            starleft = x - 10;
            starright = x + tw + 4;
          }
        }
        const int colour = greyed ? 11 : display == IT_STRING ? 0 : 10;
        V_DrawStringA(0, colour, t, x, y);
        if ((item.flags & IT_TYPE) == IT_CVAR) {
          ConsoleVariable* v = M_ItemVariable(&item);
          const int r = m->x + m->width;
          switch (item.flags & IT_CVARTYPE) {
            case IT_CV_NORMAL:
            case IT_CV_NOMOD: {
              const char* value = ValueText(v);
              V_DrawStringA(0, greyed || locked ? 11 : 10, value, r - V_StringWidthA(0, 0, value), y);
              break;
            }
            case IT_CV_SLIDER: {
              int percent = 0;
              // Rows 0 and 1 of the value list are read as the lower and upper bound. The
              // arithmetic is 64-bit since a bound such as 999999999 times 100 does not fit an
              // int, and equal bounds leave 0 rather than dividing by zero. With bounds 0 and 20,
              // a value of 5 gives 25 percent.
              if (v && v->possiblevalues && v->possiblevalues[0].name && v->possiblevalues[1].name) {
                const int64_t lo = v->possiblevalues[0].value, hi = v->possiblevalues[1].value;
                if (hi != lo) percent = static_cast<int>((int64_t{v->value} - lo) * 100 / (hi - lo));
              }
              M_DrawSlider(r - 86, y, percent, greyed || locked ? graymap : nullptr);
              break;
            }
            case IT_CV_STRING: {
              const char* value = ValueText(v);
              const int sw = V_StringWidthA(0, 0, value);
              // The selected field reserves one caret width at the right edge, so the text shifts
              // left by cw and the blinking underscore falls into the gap.
              const int e = selected ? cw : 0;
              V_DrawFill(r - sw - e - 1, y - 1, sw + e + 2, ch + 2, 0);
              V_DrawStringA(0, 10, value, r - sw - e, y);
              if (selected && skullAnimCounter <= 3) V_DrawStringA(0, 0, "_", r - cw, y);
              break;
            }
            default: break;
          }
        }
        y += 10;
        break;
      }
      default: break;
    }
  }
  if (m->flags & MF_NOCURSOR || itemOn < 0 || itemOn >= m->itemCount) return;
  const uint32_t display = m->items[itemOn].flags & IT_DISPLAY;
  // Plain patch and blank rows get the skull picture; the others, greyed patches included, get
  // stars that blink.
  if (display == IT_NOTHING || display == IT_PATCH) {
    DrawPatch(m->x - 32, cursory - 5, skullName[whichSkull & 1]);
  } else if (skullAnimCounter < BlinkRate()) {
    if (starleft >= 0 || (m->items[itemOn].flags & IT_CENTER)) {
      V_DrawStringA(0, 10, "*", starleft, cursory);
      V_DrawStringA(0, 10, "*", starright, cursory);
    } else {
      V_DrawStringA(0, 10, "*", m->x - 10, cursory);
    }
  }
}

// The right cap follows 16 segments of 8 pixels, and the knob travels 0 to 120, one segment less
// than the bar. A value of 5 between 0 and 15 gives 5 * 120 / 15 = 40. Values out of bounds are
// clamped; with no usable bounds the knob rests at the left.
void M_DrawThermo(int x, int y, ConsoleVariable* cvar) {
  const Patch* left = PatchNamed("M_THERML");
  DrawPatch(x, y, "M_THERML");
  const int start = x + (left ? left->width - left->xorigin : 0);
  for (int i = 0; i < 16; i++) DrawPatch(start + i * 8, y, "M_THERMM");
  DrawPatch(start + 128, y, "M_THERMR");
  int offset = 0;
  if (cvar && cvar->possiblevalues && cvar->possiblevalues[0].name && cvar->possiblevalues[1].name) {
    const int64_t lo = cvar->possiblevalues[0].value, hi = cvar->possiblevalues[1].value;
    if (hi != lo) offset = static_cast<int>(std::clamp<int64_t>((cvar->value - lo) * 120 / (hi - lo), 0, 120));
  }
  DrawPatch(x + 8 + offset, y, "M_THERMO");
}

// The track is 10 segments of 8 pixels, and the knob's travel is 72, one segment less: 50 percent
// puts it at x + 36. The clamp covers callers whose variable lies outside its bounds.
void M_DrawSlider(int x, int y, int percent, const uint8_t* translation) {
  percent = std::clamp(percent, 0, 100);
  DrawPatch(x - 8, y, "M_SLIDEL", translation);
  for (int i = 0; i < 10; i++) DrawPatch(x + i * 8, y, "M_SLIDEM", translation);
  DrawPatch(x + 80, y, "M_SLIDER", translation);
  DrawPatch(x + percent * 72 / 100, y, "M_SLIDEC", translation);
}

// Draws the ordinary list first, then walks the same rows again to put the bound keys at the right
// edge. The second walk finds its y on its own, so its row heights have to agree with
// M_DrawGenericMenu: a patch item drawn as text takes 4 + 16 = 20 pixels there and 20 here.
void M_DrawControl() {
  M_DrawGenericMenu();
  const MenuDef* m = currentMenu;
  if (!m || !setupcontrols) return;
  const int rows = m->visibleRows == 0 ? 500 : m->visibleRows;
  int y = m->y;
  for (int i = std::max<int>(m->firstVisible, 0); i < m->itemCount && i < m->firstVisible + rows; i++) {
    const MenuItem& item = m->items[i];
    if (item.flags == IT_CONTROL && item.key < num_gamecontrols) {
      const int* keys = setupcontrols[item.key];
      std::string names;
      // The names come from one shared buffer: the first is copied out.
      if (keys[0]) names = G_KeynumToString(keys[0]);
      if (keys[1]) {
        if (!names.empty()) names += " or ";
        names += G_KeynumToString(keys[1]);
      }
      if (names.empty()) names = "---";
      V_DrawStringA(0, 10, names.c_str(), m->x + m->width - V_StringWidthA(0, 0, names.c_str()), y);
    }
    const uint32_t display = item.flags & IT_DISPLAY;
    if (display == IT_STRING || display == IT_WHITESTRING || display == IT_CONTROL || display == IT_DYLITLSPACE)
      y += 10;
    else if (display == IT_PATCH || display == IT_GRAYPATCH)
      y += (LargeFont() && item.text && TextOf(item)[0]) ? 20 : 16;
    else if (display == IT_NOTHING || display == IT_DYBIGSPACE || display == IT_BIGSLIDER)
      y += 16;
  }
}

// Lays the modes out in three columns of 10 pixel rows, starting 20 below the menu's top: mode 4
// lands in the second column of the second row, 30 below. White marks the running mode and the
// star marks vidMenu_itemOn, which M_HandleVideoKey moves.
void M_DrawVideoOptions() {
  M_DrawGenericMenu();
  const MenuDef* m = currentMenu;
  if (!m) return;
  const int count = VID_NumModes();
  for (int i = 0; i < count; i++) {
    const char* name = VID_GetModeName(i);
    if (!name) continue;
    const int x = m->x + (i % 3) * (m->width / 3);
    const int y = m->y + (i / 3) * 10 + 20;
    V_DrawStringA(0, i == vid.mode ? 10 : 0, name, x, y);
    if (i == vidMenu_itemOn && skullAnimCounter < 4) V_DrawStringA(0, 10, "*", x - 10, y);
  }
}

// The band spans the full 320 pixels whatever x and width say; the height is 8 pixels for each
// line, the same step M_DrawMessageMenu uses.
void M_DrawTextBox(int x, int y, int /*width*/, int lines) {
  (void)x;
  V_DrawFadeConsBackEx(0xA0000, 1, y, 320, y + 8 * lines);
}

void M_DrawMessageMenu() {
  const MenuDef* m = &MessageDef;
  const char* message = m->items[0].text && *m->items[0].text ? *m->items[0].text : "";
  // In MessageDef lastItem is not a cursor row: it packs the box size, lines in the high byte and
  // width in the low one. 0x0314 means 3 lines and width 20.
  const int lines = (m->lastItem >> 8) & 0xff;
  M_DrawTextBox(m->x, m->y, m->lastItem & 0xff, lines);
  int y = m->y;
  const char* p = message;
  while (true) {
    const char* end = std::strchr(p, '\n');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (length > 255) {
      CONS_Printf("M_DrawMessageMenu: too long segment in %s\n", message);
      return;
    }
    const std::string line(p, length);
    V_DrawStringA(0, 0, line.c_str(), (320 - V_StringWidthA(0, 0, line.c_str())) / 2, y);
    y += 8;
    if (!end) break;
    p = end + 1;
  }
}

void M_DrawEmptyCell(MenuDef* menu, int item) {
  if (menu) DrawPatch(menu->x - 10, menu->y + item * 16 - 1, "M_CELL1");
}

void M_DrawSelCell(MenuDef* menu, int item) {
  if (menu) DrawPatch(menu->x - 10, menu->y + item * 16 - 1, "M_CELL2");
}

void M_CentreText(int y, const char* text) {
  if (text) V_DrawStringA(0, 0, text, (320 - V_StringWidthA(0, 0, text)) / 2, y);
}

// Compares addresses, so it knows just the menus in the table; others, such as the profile menus,
// and a null menu give nullptr. The returned id is a literal and stays valid.
const char* M_CreateID(const char*, const char*, const MenuDef* menu) {
  if (!menu) return nullptr;
  const std::pair<const MenuDef*, const char*> ids[] = {
      {&MainDef, "main"},           {&OptionsDef, "options"},         {&DefaultKeyBindDef, "keybinds"},
      {&GameOptionsDef, "gameoptions"}, {&NewGameDef, "newgame"},    {&NewGameClassicDef, "newgameclassic"},
      {&SoundsDef, "sounds"},       {&VideoDef, "video"},             {&CreateLocalGameDef, "createlocalgame"},
      {&NewGameOptionsDef, "newgameoptions"}, {&NewGameCCSkillDef, "newgameskill"},
      {&NewGameCCEpiDef, "newgameepisode"}, {&ControlSettingsDef, "controls"},
      {&GraphicalSettingsDef, "graphics"}};
  for (const auto& [m, id] : ids)
    if (m == menu) return id;
  return nullptr;
}
