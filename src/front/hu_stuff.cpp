/*
 * Handles what is laid over the view: chat line, messages, scores, crosshair, script tips and
 * script pictures. HU_LoadWadData must fetch the font and crosshairs before they can be drawn.
 * HU_Responder turns keys into characters, keeps the visible line in w_chat and feeds a ring
 * buffer, from which Enter sends a "say" command to the console. HU_Ticker moves player messages
 * to the console and sets the score flag, and HU_Drawer paints from this state each frame.
 */
#include "front/hu_stuff.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/console.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/am_map.h"
#include "front/st_stuff.h"
#include "front/wi_stuff.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "platform/i_util.h"
#include "play/dstrings.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_things.h"

Patch* hu_font[HU_FONTSIZE];
// Slot 0 stays empty: a crosshair setting of 0 means none.
Patch* crosshair[4];

namespace {

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ESCAPE = 27;
// Marks the start of a message in the chat ring.
constexpr int CHAT_OPEN = 5;

using KeyTable = std::array<char, 128>;

// Every code maps to itself, so Remap has to list only the keys that differ.
constexpr KeyTable Identity() {
  KeyTable k{};
  for (int i = 0; i < 128; i++) k[i] = static_cast<char>(i);
  return k;
}

// Pairs the two strings by position and stops at the shorter one. The results come from the
// strings and not from the table, so swaps such as a with q work in one pass.
constexpr KeyTable Remap(KeyTable k, const char* from, const char* to) {
  for (int i = 0; from[i] && to[i]; i++) k[static_cast<uint8_t>(from[i])] = to[i];
  return k;
}

constexpr KeyTable UpperCase(KeyTable k) {
  for (int c = 'a'; c <= 'z'; c++) k[c] = static_cast<char>(c - 'a' + 'A');
  return k;
}

// A key of a US keyboard to what the same key types on a French one: the
// letters that change places, the unshifted signs of the digit row and the
// punctuation beside the letters.
constexpr KeyTable kFrenchKeys = Remap(Identity(), "aqzwAQZW;m,./1234567890", "qawzQAWZm,;:!&\"'(-_)=");
// Shifted characters of a French keyboard: the digit row gives the digits.
constexpr KeyTable kFrenchShift = Remap(UpperCase(Identity()), "&\"'(-_)=,;:!", "13458790?./%");

}  // namespace

// The signs over the digits and punctuation of a US keyboard and the
// capitals; the font has no braces or bar, so the backslash, caret and grave
// accent give signs it has.
const char english_shiftxform[128] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
    16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
    ' ', '!', '"', '#', '$', '%', '&', '"', '(', ')', '*', '+', '<', '_', '>', '?',
    ')', '!', '@', '#', '$', '%', '^', '&', '*', '(', ':', ':', '<', '+', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '!', ']', '"', '_',
    '\'', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '{', '|', '}', '~', 127,
};
const char* const frenchKeyMap = kFrenchKeys.data();
const char* const french_shiftxform = kFrenchShift.data();
// The table HU_Responder uses for Shift and for capitals. It has 128 entries, so check the code
// before indexing.
const char* shiftxform = english_shiftxform;

// Codes outside 0 to 127, such as arrows and function keys, pass through unchanged because the
// table ends there.
int ForeignTranslation(int code) { return code >= 0 && code < 128 ? static_cast<uint8_t>(frenchKeyMap[code]) : code; }

// ---- Chat --------------------------------------------------------------------

int chat_on = 0;
// The line as shown on screen, kept zero-terminated. What gets sent is collected separately in
// chatchars.
char w_chat[HU_MAXMSGLEN + 1];
ConsoleVariable* chat_macros[10];
int hu_showscores = 0;
int headsupactive = 0;
int playerdeadview = 0;

namespace {

// Runs from 0 to 7 and makes the chat cursor blink.
int hu_tick = 0;
Player* plr = nullptr;
int hu_shiftdown = 0;
int hu_altdown = 0;
int chatlen = 0;

constexpr int QUEUESIZE = 128;
// Ring buffer: head is the next slot to write, tail the oldest character, and equal values mean
// empty.
char chatchars[QUEUESIZE];
int head = 0;
int tail = 0;

ConsoleVariable cv_chatmacro[10] = {
    {"_chatmacro0", nullptr, CV_SAVE}, {"_chatmacro1", nullptr, CV_SAVE}, {"_chatmacro2", nullptr, CV_SAVE},
    {"_chatmacro3", nullptr, CV_SAVE}, {"_chatmacro4", nullptr, CV_SAVE}, {"_chatmacro5", nullptr, CV_SAVE},
    {"_chatmacro6", nullptr, CV_SAVE}, {"_chatmacro7", nullptr, CV_SAVE}, {"_chatmacro8", nullptr, CV_SAVE},
    {"_chatmacro9", nullptr, CV_SAVE},
};

void Command_Say_f() {
  if (COM_Argc() < 2) CONS_Printf("say <message> : send a message\n");
}
void Command_Sayto_f() {
  if (COM_Argc() < 3) CONS_Printf("sayto <playername|playernum> <message> : send a message to a player\n");
}
void Command_Sayteam_f() {
  if (COM_Argc() < 2) CONS_Printf("sayteam <message> : send a message to your team\n");
}

// Sends what the ring holds up to the Enter just queued: the text after the
// last opening mark (a line closed with Escape is dropped when the next one
// opens), or all of it for a macro, which comes without one.
void SendQueuedMessage() {
  // Room for the whole ring and the terminator, so the copy needs no length check.
  char message[QUEUESIZE + 1];
  int n = 0;
  while (tail != head && chatchars[tail]) {
    message[n++] = chatchars[tail];
    tail = (tail + 1) % QUEUESIZE;
  }
  // Drops whatever lies behind a zero character too, so each send leaves the ring empty.
  tail = head;
  if (n > 0 && message[n - 1] == KEY_ENTER) n--;
  message[n] = 0;
  const char* body = message;
  // Typed text cannot contain the mark, as HU_Responder takes only codes 32 to 95, Backspace and
  // Enter. A ring of mark, H, I, Enter becomes "say HI".
  if (const char* mark = std::strrchr(message, CHAT_OPEN)) body = mark + 1;
  if (!*body) return;
  // Text that would end the command or start a comment is sent quoted, so
  // a chat line can never run a command of its own.
  char line[QUEUESIZE * 2 + 16];
  char quoted[QUEUESIZE * 2 + 4];
  if (std::strpbrk(body, ";\"") || std::strstr(body, "//")) {
    // Text that cannot be quoted within the buffer is dropped rather than sent raw.
    if (!COM_QuoteText(body, quoted, sizeof quoted)) return;
    std::snprintf(line, sizeof line, "say %s\n", quoted);
  } else {
    std::snprintf(line, sizeof line, "say %s\n", body);
  }
  COM_BufInsertText(line);
}

}  // namespace

void HU_queueChatChar(int c) {
  // One slot always stays free, or a full ring would look empty; it holds at most 127 characters.
  // When it is full the character is dropped and the player gets a message.
  if ((head + 1) % QUEUESIZE == tail) {
    const int slot = consoleplayer[0];
    if (slot >= 0 && slot < MAXPLAYERS) players[slot].message = text[71];
    return;
  }
  if (c == KEY_BACKSPACE) {
    // Takes back the newest character by moving head one step, wrapping from 0 to 127.
    if (head != tail) head = (head + QUEUESIZE - 1) % QUEUESIZE;
    return;
  }
  chatchars[head] = static_cast<char>(c);
  head = (head + 1) % QUEUESIZE;
  if (c == KEY_ENTER) SendQueuedMessage();
}

// Gives the oldest character, or 0 when the ring is empty.
int HU_dequeueChatChar() {
  if (head == tail) return 0;
  const int c = static_cast<uint8_t>(chatchars[tail]);
  tail = (tail + 1) % QUEUESIZE;
  return c;
}

void HU_Init() {
  if (dedicated) return;
  COM_AddCommand("say", Command_Say_f);
  COM_AddCommand("sayto", Command_Sayto_f);
  COM_AddCommand("sayteam", Command_Sayteam_f);
  shiftxform = english_shiftxform;
}

void HU_HackChatmacros() {
  for (int i = 0; i < 10; i++) {
    ConsoleVariable& v = cv_chatmacro[i];
    // Already registered, so calling this again does not register a variable twice.
    if (chat_macros[i] == &v) continue;
    // Macro 0 has the last row, 213, while macros 1 to 9 use rows 204 to 212. The default must be
    // in place before the variable is registered.
    v.defaultvalue = text[i == 0 ? 213 : 203 + i];
    CV_RegisterVar(&v);
    chat_macros[i] = &v;
  }
}

void Command_Chatmacro_f() {
  if (COM_Argc() < 2) {
    CONS_Printf("chatmacro <0-9> : view chatmacro\nchatmacro <0-9> \"chat message\" : change chatmacro\n");
    return;
  }
  const char* arg = COM_Argv(1);
  char* end = nullptr;
  const long number = std::strtol(arg, &end, 10);
  // A number below 0 would name a macro before the table.
  if (end == arg || number < 0) {
    CONS_Printf("chatmacro <0-9> : view chatmacro\nchatmacro <0-9> \"chat message\" : change chatmacro\n");
    return;
  }
  // Only the last digit counts, so 12 names macro 2. The remainder is taken before the cast, so a
  // huge number still lands in the table.
  const int n = static_cast<int>(number % 10);
  ConsoleVariable* macro = chat_macros[n];
  // Slots are null until HU_HackChatmacros has run.
  if (!macro) return;
  if (COM_Argc() < 3)
    CONS_Printf("chatmacro %d is \"%s\"\n", n, macro->string ? macro->string : "");
  else
    CV_Set(macro, COM_Argv(2));
}

// Rewrites the team names when the team mode changes: by colour for 1, by skin for 2. Other values
// leave the names alone.
void TeamPlay_OnChange() {
  if (cv_teamplay.value == 1) {
    for (int i = 0; i < MAXSKINCOLORS && i < 32; i++)
      std::snprintf(team_names[i], MAXTEAMNAME, "%s Team", Color_Names[i]);
  }
  // Teams of skins: one row per skin while the rows last (33 skins, 32 rows).
  if (cv_teamplay.value == 2) {
    for (int i = 0; i < numskins && i < MAXSKINS && i < 32; i++)
      std::snprintf(team_names[i], MAXTEAMNAME, "%s Team", skins[i].name);
  }
}

namespace {

// A picture by name for the whole run; a missing one gets the resource
// archive's stand-in and one console line, or none when that is missing too.
Patch* StaticPicture(const char* name) {
  int lump = W_CheckNumForName(name);
  if (lump < 0) {
    CONS_Printf("HU_LoadWadData: picture \"%.8s\" is missing; a stand-in is shown\n", name);
    lump = W_CheckNumForName("BRDR_MM");
    if (lump < 0) return nullptr;
  }
  return static_cast<Patch*>(W_CachePatchNum(lump, PU_STATIC));
}

}  // namespace

void HU_LoadWadData() {
  if (dedicated) return;
  char name[16];
  for (int i = 0; i < HU_FONTSIZE; i++) {
    // The number is the character code in three digits: A, code 65, is STCFN065.
    std::snprintf(name, sizeof name, "STCFN%.3d", i + HU_FONTSTART);
    hu_font[i] = StaticPicture(name);
  }
  for (int i = 1; i <= 3; i++) {
    std::snprintf(name, sizeof name, "CROSHAI%c", '0' + i);
    crosshair[i] = StaticPicture(name);
  }
}

// Hands the pictures back to the cache, which may then free them, so the pointers are cleared at
// once. HU_LoadWadData has to run again before the next text is drawn.
void HU_UnloadWadData() {
  for (Patch*& p : hu_font) {
    if (p) Z_ChangeTag(p, PU_CACHE);
    p = nullptr;
  }
  for (Patch*& p : crosshair) {
    if (p) Z_ChangeTag(p, PU_CACHE);
    p = nullptr;
  }
  if (piclist) Z_Free(piclist);
  piclist = nullptr;
  // Must go to zero with the list, because HU_DrawQXPics loops up to this size without testing the
  // pointer.
  maxpicsize = 0;
}

void HU_Start() {
  // A chat line still open from before is closed.
  chat_on = 0;
  headsupactive = 1;
  const int slot = consoleplayer[0];
  plr = slot >= 0 && slot < MAXPLAYERS ? &players[slot] : nullptr;
}

void HU_Stop() { headsupactive = 0; }

void HU_Ticker() {
  if (dedicated) return;
  hu_tick = (hu_tick + 1) & 7;

  if (cv_showmessages.value) {
    // The mask keeps the index inside the table as long as MAXPLAYERS is a power of two.
    Player& first = players[displayplayer[0] & (MAXPLAYERS - 1)];
    if (first.message) {
      CONS_Printf("%s\n", first.message);
      // Cleared after printing, so each message appears once. With messages switched off it stays
      // pending here.
      first.message = nullptr;
    }
    if (cv_splitscreen.value) {
      Player& second = players[displayplayer[1] & (MAXPLAYERS - 1)];
      if (second.message) {
        CONS_Printf("\4%s\n", second.message);
        second.message = nullptr;
      }
    }
  }

  if (!cv_deathmatch.value) {
    hu_showscores = 0;
    return;
  }
  for (int i = 0; i < 4; i++) {
    const int slot = consoleplayer[i];
    if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot]) continue;
    // A binding of 0 means no key and is never looked up.
    const int k0 = gamecontrol[i][gc_scores][0];
    const int k1 = gamecontrol[i][gc_scores][1];
    const bool held = (k0 > 0 && k0 < NUMKEYS && gamekeydown[k0]) || (k1 > 0 && k1 < NUMKEYS && gamekeydown[k1]);
    // The scores key is ignored while a chat line is open; with no key held, playerdeadview
    // decides.
    hu_showscores = held ? !chat_on : playerdeadview;
  }
}

int HU_Responder(InputEvent* event) {
  if (!event) return 0;
  // Shift and Alt are followed on press and release, so this comes before the test that lets only
  // key presses through. Returning 0 leaves both keys to other users.
  if (event->code == KEY_SHIFT) {
    hu_shiftdown = event->type == ev_keydown;
    return 0;
  }
  if (event->code == KEY_ALT) {
    hu_altdown = event->type == ev_keydown;
    return 0;
  }
  if (event->type != ev_keydown) return 0;

  if (!chat_on) {
    const int* talk = gamecontrol[0][gc_talkkey];
    if ((talk[0] && event->code == talk[0]) || (talk[1] && event->code == talk[1])) {
      chat_on = 1;
      chatlen = 0;
      w_chat[0] = 0;
      // Separates this line from remains of an earlier one that Escape left in the ring.
      HU_queueChatChar(CHAT_OPEN);
      return 1;
    }
    return 0;
  }

  // Only keyboard character codes go through the tables; arrows, function
  // keys and buttons lie past them.
  int c = event->code;
  const bool character = c >= 0 && c < 128;
  if (character) {
    if (con_keymap == 1) c = ForeignTranslation(c);
    if (hu_shiftdown) c = static_cast<uint8_t>(shiftxform[c]);
  }

  if (hu_altdown) {
    if (c >= '0' && c <= '9') {
      const ConsoleVariable* macro = chat_macros[c - '0'];
      // Sends what has been typed so far and empties the ring, so the macro goes out as a line of
      // its own. With HI typed, Alt+1 gives two messages; with nothing typed, this Enter sends
      // nothing.
      HU_queueChatChar(KEY_ENTER);
      if (macro && macro->string)
        for (const char* m = macro->string; *m; m++) HU_queueChatChar(static_cast<uint8_t>(*m));
      HU_queueChatChar(KEY_ENTER);
      chat_on = 0;
      return 1;
    }
    return 0;
  }

  // Small letters become capitals even without Shift, as only codes 32 to 95 are accepted below.
  if (character && (hu_shiftdown || (c >= 'a' && c <= 'z'))) c = static_cast<uint8_t>(shiftxform[c]);
  bool accepted = false;
  if (c >= 32 && c <= 95) {
    // Past the limit the key is refused and not queued, so the ring gets no character that the
    // screen does not show.
    if (chatlen < HU_MAXMSGLEN) {
      w_chat[chatlen++] = static_cast<char>(c);
      w_chat[chatlen] = 0;
      accepted = true;
    }
  } else if (c == KEY_BACKSPACE) {
    if (chatlen > 0) w_chat[--chatlen] = 0;
    accepted = true;
  } else if (c == KEY_ENTER) {
    accepted = true;
  }
  if (accepted) HU_queueChatChar(c);
  // Escape closes the line without queuing anything and returns 0, so other code still sees the
  // key.
  if (c == KEY_ENTER || c == KEY_ESCAPE) chat_on = 0;
  return accepted;
}

// ---- Drawing -----------------------------------------------------------------

namespace {

// Palette index of a player colour: entry 120 of its translation.
int ColourIndex(int colour) {
  if (colour <= 0 || colour >= MAXSKINCOLORS || !translationtables) return colormaps ? colormaps[120] : 120;
  return translationtables[(colour - 1) * 256 + 120];
}

void DrawChat() {
  // Characters sit in cells of 8 pixels, so a width of 320 gives 40 to a row and character 40
  // starts the second row at x 0.
  const int perrow = vid.width / 8;
  if (perrow <= 0) return;
  int i = 0;
  for (; i < chatlen; i++)
    V_DrawCharacterA(0, 10 | V_TEXTNOSCALE, w_chat[i], (i % perrow) * 8, (i / perrow) * 8);
  // After the loop i equals the text length, which puts the cursor in the next cell, for four of
  // every eight tics.
  if (hu_tick < 4) V_DrawCharacterA(0, 10 | V_TEXTNOSCALE, '_', (i % perrow) * 8, (i / perrow) * 8);
}

void DrawDividers() {
  const int n = cv_splitscreen.value + 1;
  if (n < 2) return;
  // Gives -1 for a local player who is not in the game, and that part of the divider is left out.
  auto colourOf = [](int local) {
    const int slot = consoleplayer[local];
    if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot]) return -1;
    const int c = players[slot].skincolor;
    return c == 0 ? 112 : ColourIndex(c);
  };
  if (n == 2) {
    const int c0 = colourOf(0), c1 = colourOf(1);
    // The first player's bar covers rows 99 and 100, then the second player's covers row 100,
    // leaving one row for each. The order of the two fills matters.
    if (c0 >= 0) V_DrawFill(0, 99, 320, 2, c0);
    if (c1 >= 0) V_DrawFill(0, 100, 320, 1, c1);
    return;
  }
  // The two upper views come first with bars two rows high; the lower two then overpaint row 100.
  static const int box[4][4] = {{0, 99, 160, 2}, {160, 99, 160, 2}, {0, 100, 160, 1}, {160, 100, 160, 1}};
  for (int i = 0; i < 4; i++) {
    const int c = colourOf(i);
    if (c >= 0) V_DrawFill(box[i][0], box[i][1], box[i][2], box[i][3], c);
  }
}

void DrawTip() {
  if (numtiplines <= 0) return;
  // Time runs by calls to this function: the tip is drawn tiptime times, and the call after that
  // frees the lines.
  if (tiptime <= 0) {
    HU_ClearTips();
    return;
  }
  tiptime--;
  for (int k = 0; k < numtiplines; k++)
    V_DrawStringA(0, V_TEXTCENTER, tiplines[k], 0, 4 * (27 + 2 * k - numtiplines));
}

}  // namespace

void HU_drawCrosshair() {
  // Only the low two bits count, so a setting of 4 shows nothing, like 0.
  const int which = cv_crosshair.value & 3;
  if (!which || !crosshair[which]) return;
  const Patch* pic = crosshair[which];
  const int n = cv_splitscreen.value + 1;
  if (n <= 2) {
    const int x = vid.width / 2;
    const int y = viewwindowy + viewheight / 2;
    V_DrawScaledPatch(x, y, V_NOSCALESTART, pic);
    if (n == 2) V_DrawScaledPatch(x, y + viewheight, V_NOSCALESTART, pic);
    return;
  }
  const int w = vid.width, h = vid.height;
  // Centres of the four quarters in real pixels: a width of 640 gives x 160 and 480.
  const int pos[4][2] = {{(w >> 1) - (w >> 2), (h >> 1) - (h >> 2)},
                         {(w >> 1) + (w >> 2), (h >> 1) - (h >> 2)},
                         {(w >> 1) - (w >> 2), (h >> 1) + (h >> 2)},
                         {(w >> 1) + (w >> 2), (h >> 1) + (h >> 2)}};
  for (int i = 0; i < n && i < 4; i++) {
    const int slot = displayplayer[i];
    if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot]) continue;
    V_DrawScaledPatch(pos[i][0], pos[i][1], V_NOSCALESTART, pic);
  }
}

// Adds up the frags of each team with a player in the game and returns the number of rows, in
// order of first appearance. The rows array is packed, but totals and matrix are indexed by team
// number, and entries of absent teams are left untouched. Both may be null. Two players of one
// team with 3 and 5 frags give one row with 8.
int HU_CreateTeamFragTbl(TeamFragRow* rows, int* totals, int (*matrix)[32]) {
  int count = 0;
  int rowof[HU_MAXTEAMS];
  for (int& r : rowof) r = -1;
  auto teamOf = [](int p) { return cv_teamplay.value == 1 ? players[p].skincolor : players[p].skin; };
  for (int i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    const int team = teamOf(i);
    // A team number past the tables (a skin beyond the last team row)
    // has no row of its own.
    if (team < 0 || team >= HU_MAXTEAMS) continue;
    if (rowof[team] < 0) {
      rowof[team] = count;
      rows[count] = {ST_PlayerFrags(i), team, players[i].skincolor, team_names[team]};
      count++;
      if (matrix)
        for (int j = 0; j < 32; j++) matrix[team][j] = 0;
    } else {
      rows[rowof[team]].count += ST_PlayerFrags(i);
    }
    // Written again for every member, so after the loop it holds the full sum.
    if (totals) totals[team] = rows[rowof[team]].count;
    if (matrix) {
      for (int j = 0; j < MAXPLAYERS; j++) {
        if (!playeringame[j]) continue;
        const int other = teamOf(j);
        if (other < 0 || other >= HU_MAXTEAMS) continue;
        matrix[team][other] += players[i].frags[j];
      }
    }
  }
  return count;
}

void HU_drawDeathmatchRankings() {
  const bool split = cv_splitscreen.value != 0;
  if (!split) {
    const int lump = W_CheckNumForName("RANKINGS");
    if (lump >= 0) {
      const Patch* p = static_cast<const Patch*>(W_CachePatchNum(lump, PU_CACHE));
      if (p) V_DrawScaledPatch((320 - p->width) / 2, 5, 0, p);
    }
  }
  TeamFragRow rows[MAXPLAYERS];
  int count = 0;
  int players_in = 0;
  for (int i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    players_in++;
    // The row number is the player's slot here, while team rows carry the team number; highlight
    // below must be of the same kind.
    rows[count++] = {ST_PlayerFrags(i), i, players[i].skincolor, player_names[i]};
  }
  int highlight = demoplayback ? displayplayer[0] : consoleplayer[0];
  const char* title = split ? "Rankings" : nullptr;
  if (cv_teamplay.value) {
    // Overwrites the player rows; there cannot be more teams than players, so the array is large
    // enough.
    count = HU_CreateTeamFragTbl(rows, nullptr, nullptr);
    title = "Teams";
    if (highlight >= 0 && highlight < MAXPLAYERS)
      highlight = cv_teamplay.value == 1 ? players[highlight].skincolor : players[highlight].skin;
  }
  const int limit = split ? 4 : 9;
  if (count > limit) count = limit;
  if (split)
    WI_drawRancking(title, 80, 109 - 6 * players_in, rows, count, false, highlight);
  else
    WI_drawRancking(title, 80, 70, rows, count, true, highlight);
}

void HU_Drawer() {
  if (chat_on) DrawChat();
  if (hu_showscores) HU_drawDeathmatchRankings();
  if (!automapactive && !automapoverlay && cv_crosshair.value && !demoplayback && !cv_chasecam.value)
    HU_drawCrosshair();
  DrawTip();
  HU_DrawQXPics();
  DrawDividers();
}

void HU_Erase() {
  static int lastlines = 0;
  // An open chat line needs at least 8 pixel rows cleared, the height of one text row.
  int lines = con_clearlines;
  if (chat_on && lines < 8) lines = 8;
  const bool unchanged = lines == lastlines && !con_hudupdate && !chat_on;
  const bool covered = automapactive && !automapoverlay;
  // A view that starts at the left edge has no border beside it to restore, and a full map covers
  // it anyway. The request flag is used up on this path as well.
  if (unchanged || covered || viewwindowx == 0) {
    lastlines = lines;
    con_hudupdate = 0;
    return;
  }
  lastlines = lines;
  if (lines > vid.height) lines = vid.height;
  for (int y = 0; y < lines; y++) {
    const unsigned row = static_cast<unsigned>(y * vid.width);
    // Rows above or below the view are restored in full. Beside it only the strips count: a screen
    // of 320 with a view of 256 at x 32 restores 0 to 31 and 288 to 319.
    if (y < viewwindowy || y >= viewwindowy + viewheight) {
      R_VideoErase(row, vid.width);
    } else {
      R_VideoErase(row, viewwindowx);
      R_VideoErase(row + static_cast<unsigned>(viewwindowx + viewwidth), vid.width - viewwindowx - viewwidth);
    }
  }
  con_hudupdate = 0;
}

// ---- Script tips -------------------------------------------------------------

char* tiplines[HU_MAXTIPLINES];
int32_t numtiplines = 0;
// Draws left for the current tip, counted down in DrawTip.
int32_t tiptime = 0;

namespace {

constexpr int TIPLINESIZE = 128;
// With its terminator a full line takes 127 bytes, which fits TIPLINESIZE.
constexpr int TIPLINEMAX = 126;

void FreeTipLines() {
  for (char*& line : tiplines) {
    if (line) Z_Free(line);
    line = nullptr;
  }
  numtiplines = 0;
}

}  // namespace

// Replaces the current tip. A null or empty text or a time of zero or less just removes it. Lines
// break at a newline, at 126 characters or once they are 304 wide, without regard for words.
void HU_SetTip(const char* textin, int tics) {
  FreeTipLines();
  tiptime = 0;
  if (!textin || !*textin || tics <= 0) return;
  char* current = static_cast<char*>(Z_Malloc(TIPLINESIZE, PU_STATIC, nullptr));
  int len = 0;
  bool full = false;
  // Hands the finished buffer to tiplines, which owns it from then on, and starts a new one. When
  // the table is full the buffer stays with HU_SetTip, which frees it at the end.
  auto store = [&]() {
    if (numtiplines >= HU_MAXTIPLINES) {
      full = true;
      return;
    }
    tiplines[numtiplines++] = current;
    current = static_cast<char*>(Z_Malloc(TIPLINESIZE, PU_STATIC, nullptr));
    len = 0;
  };
  for (const char* c = textin; *c && !full; c++) {
    if (*c == '\n') {
      store();
      continue;
    }
    if (len >= TIPLINEMAX || V_StringWidthA(0, 0, current) >= 304) {
      store();
      if (full) break;
    }
    current[len++] = *c;
    current[len] = 0;
  }
  // The last line is kept, empty or not, unless the twenty lines are full.
  if (!full && numtiplines < HU_MAXTIPLINES)
    tiplines[numtiplines++] = current;
  else
    Z_Free(current);
  tiptime = tics;
}

void HU_ClearTips() {
  FreeTipLines();
  tiptime = 0;
}

// ---- Script pictures ---------------------------------------------------------

ScriptPicture* piclist = nullptr;
int32_t maxpicsize = 0;

// Creates the table with 128 slots or doubles it. Handles are indexes, so they stay valid when the
// list moves, but pointers into it do not. A lump of -1 marks a free slot.
void HU_InitQXPics() {
  const int32_t oldsize = maxpicsize;
  const int32_t newsize = oldsize ? oldsize * 2 : 128;
  auto* list = static_cast<ScriptPicture*>(Z_Malloc(sizeof(ScriptPicture) * newsize, PU_STATIC, nullptr));
  if (piclist) {
    std::memcpy(list, piclist, sizeof(ScriptPicture) * oldsize);
    Z_Free(piclist);
  }
  for (int32_t i = oldsize; i < newsize; i++) list[i] = {-1, 0, 0, 0};
  piclist = list;
  maxpicsize = newsize;
}

int HU_GetQXPic(int lump, int x, int y) {
  if (!piclist) HU_InitQXPics();
  int slot = -1;
  for (int i = 0; i < maxpicsize; i++) {
    if (piclist[i].lump == -1) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    // The first new slot is the old size, so it has to be read before the table grows.
    slot = maxpicsize;
    HU_InitQXPics();
  }
  // Starts hidden; HU_QXDisplay has to switch it on.
  piclist[slot] = {lump, x, y, 0};
  return slot;
}

int HU_DeleteQXPic(int handle) {
  if (handle < 0 || handle >= maxpicsize) return -1;
  // The slot is free at once, and HU_GetQXPic may give the same handle to another picture.
  piclist[handle] = {-1, 0, 0, 0};
  return 0;
}

int HU_ModifyQXPic(int handle, int lump, int x, int y) {
  // Returns -1 for a freed handle too, so a deleted picture cannot come back this way.
  if (handle < 0 || handle >= maxpicsize || piclist[handle].lump == -1) return -1;
  piclist[handle].lump = lump;
  piclist[handle].x = x;
  piclist[handle].y = y;
  return 0;
}

int HU_QXDisplay(int handle, int shown) {
  if (handle < 0 || handle >= maxpicsize || piclist[handle].lump == -1) return -1;
  piclist[handle].shown = shown;
  return 0;
}

void HU_DrawQXPics() {
  for (int i = 0; i < maxpicsize; i++) {
    const ScriptPicture& s = piclist[i];
    if (s.lump == -1 || !s.shown) continue;
    if (s.x >= vid.width || s.y >= vid.height) continue;
    // The cache may have let the picture go since the last frame: it is
    // asked for again on every draw, and a lump without one is skipped.
    if (!W_GetEntry(s.lump) || W_LumpLength(s.lump) < 8) continue;
    const Patch* p = static_cast<const Patch*>(W_CachePatchNum(s.lump, PU_CACHE));
    if (!p) continue;
    // Skips pictures wholly off the left or top: x -20 with width 16 ends at -4 and is not drawn.
    if (int64_t{s.x} + p->width >= 0 && int64_t{s.y} + p->height >= 0) V_DrawScaledPatch(s.x, s.y, 0, p);
  }
}

void HU_ClearQXPics() {
  if (piclist) Z_Free(piclist);
  piclist = nullptr;
  // Zero makes HU_InitQXPics start again at 128 slots instead of doubling and copying the freed
  // list.
  maxpicsize = 0;
  HU_InitQXPics();
}
