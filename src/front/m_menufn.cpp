/*
 * Holds the concrete menus as static item tables and the routines their items call. A static
 * object links each table to its MenuDef at start-up; afterwards the generic menu code reaches the
 * routines through the item pointers. Starting a game from the solo or local menu has three stages
 * that share the "ng_" console variables: the menus edit them, M_SetupGameOptionsNow copies them
 * to the live variables, and M_WarpToMap picks map and skill and requests the game.
 * M_RegisterNewGameVariables has to run before those menus are used, and the level list is rebuilt
 * when the edition changes.
 */
#include "front/m_menufn.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <glib.h>

#include "core/console.h"
#include "core/m_misc.h"
#include "core/m_random.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/m_menu.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "play/dstrings.h"
#include "render/screen.h"

// Gives the address of the text slot, not the string. The drawer follows it each time it draws, so
// a string replaced in the table later shows up without touching the menus.
#define TXT(id) (&UnicodeStrings[USTR_##id].text)

namespace {

constexpr uint32_t S = IT_STRING, C = IT_CENTER, W = IT_WHITESTRING, G = IT_GRAYED, L = IT_LOCKED;
constexpr uint32_t SUB = IT_SUBMENU, VAR = IT_CVAR, SPC = IT_SPACE;

MenuItem Sub(uint32_t flags, const char* const* text, MenuDef* menu) {
  return {flags, nullptr, text, nullptr, menu, nullptr, 0};
}
// IT_CALL is 0, so an item made here needs no kind bit: a display flag alone makes Enter call the
// routine with the item's index. The tables below pass a null routine just for greyed items.
MenuItem Call(uint32_t flags, const char* const* text, MenuRoutine routine) {
  return {flags, nullptr, text, routine, nullptr, nullptr, 0};
}
MenuItem Var(uint32_t flags, const char* const* text, const char* name) {
  return {flags, nullptr, text, nullptr, nullptr, name, 0};
}
MenuItem Head(const char* const* text) { return {C | W | SPC, nullptr, text, nullptr, nullptr, nullptr, 0}; }
MenuItem SubHead(const char* const* text) { return {W | SPC, nullptr, text, nullptr, nullptr, nullptr, 0}; }
MenuItem Space() { return {S | SPC, nullptr, TXT(MENU_NULLSPACE), nullptr, nullptr, nullptr, 0}; }
// M_DrawControl shows keys for items whose flags equal IT_CONTROL exactly, so no further flag may
// be added here. The control number travels in the 8-bit key field, which limits it to 255;
// M_DrawControl and M_ChangeControl both read it from there.
MenuItem Control(const char* const* text, int control) {
  return {IT_CONTROL, nullptr, text, M_ChangeControl, nullptr, nullptr, static_cast<uint8_t>(control)};
}

// Takes the array by reference so that the size comes from its type; a bare pointer does not
// compile. Adding a row to a table thus needs no change to a count.
template <size_t N>
int Count(MenuItem (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

// Starts from an all-zero record, so position, size, lastItem and quitCheck stay 0 or null until
// something else sets them. The items are not copied: the array must outlive the menu, and
// changing an item's flags later changes what is shown.
MenuDef M_DefineMenu(const char* patch, const char* const* title, MenuItem* items, int count, MenuDef* previous,
                     void (*drawer)()) {
  MenuDef m{};
  m.flags = MF_AUTOLAYOUT;
  m.titlePatch = patch;
  m.titleText = title;
  m.itemCount = static_cast<int16_t>(count);
  m.items = items;
  m.previous = previous;
  m.drawer = drawer;
  m.reserved = 1;
  m.visibleRows = 500;
  return m;
}

// Binding table the key menu shows, two keys for each control. ControlsForPlayer points it at
// another player's row before the menu opens.
int (*setupcontrols)[2] = gamecontrol[0];
// Set by M_ChangeControl before the key prompt opens, since the prompt's response receives nothing
// but the event.
int controltochange = 0;
int vidMenu_itemOn = 0;

// ---- The menus -----------------------------------------------------------------------------------

MenuDef MainDef, OptionsDef, ControlSettingsDef, DefaultKeyBindDef, GraphicalSettingsDef, VideoDef, SoundsDef,
    GameOptionsDef;
MenuDef NewGameDef, NewGameCCEpiDef, NewGameCCSkillDef, NewGameClassicDef, CreateLocalGameDef, NewGameOptionsDef;

namespace {

// M_SetEndGameGreyed changes row 1 by its index, so End Game has to stay second.
MenuItem MainMenu[] = {
    Sub(C | S | SUB, TXT(MENU_MAIN_NEWGAME), &NewGameDef),
    Call(C | S | G, TXT(MENU_MAIN_ENDGAME), M_EndGame),
    Call(C | S | G, TXT(MENU_MAIN_LOADGAME), nullptr),
    Call(C | S | G, TXT(MENU_MAIN_SAVEGAME), nullptr),
    Sub(C | S | SUB, TXT(MENU_MAIN_OPTIONS), &OptionsDef),
    Call(C | S, TXT(MENU_MAIN_PROFILES), M_StartProfiler),
    Call(C | S, TXT(MENU_MAIN_QUITGAME), M_QuitBRAK),
};

MenuItem OptionsMenu[] = {
    Sub(S | SUB, TXT(MENU_OPTIONS_GAMESETTINGS), &GameOptionsDef),
    Sub(S | SUB, TXT(MENU_OPTIONS_CONTROLSETTINGS), &ControlSettingsDef),
    Sub(S | SUB, TXT(MENU_OPTIONS_GRAPHICALSETTINGS), &GraphicalSettingsDef),
    Sub(S | SUB, TXT(MENU_OPTIONS_AUDIOSETTINGS), &SoundsDef),
    Space(),
    Var(S | VAR, TXT(MENU_OPTIONS_DISABLETITLESCREENDEMOS), "disabledemos"),
};

MenuItem ControlSettingsMenu[] = {
    Head(TXT(MENU_CONTROLS_CONTROLSUBTITLE)),
    Var(S | VAR, TXT(MENU_CONTROLS_ACTIONSPERKEY), "controlperkey"),
    Call(S, TXT(MENU_CONTROLS_PLAYERONECONTROLS), M_ControlsDoPlayer1),
    Call(S, TXT(MENU_CONTROLS_PLAYERTWOCONTROLS), M_ControlsDoPlayer2),
    Call(S, TXT(MENU_CONTROLS_PLAYERTHREECONTROLS), M_ControlsDoPlayer3),
    Call(S, TXT(MENU_CONTROLS_PLAYERFOURCONTROLS), M_ControlsDoPlayer4),
    Head(TXT(MENU_CONTROLS_MOUSESUBTITLE)),
    Var(S | VAR, TXT(MENU_CONTROLS_ENABLEMOUSE), "use_mouse"),
    Var(S | VAR, TXT(MENU_CONTROLS_ADVANCEDMOUSE), "m_tarnelmouse"),
    SubHead(TXT(MENU_CONTROLS_BASICSETTINGSSUBSUBTITLE)),
    Var(S | VAR, TXT(MENU_CONTROLS_USEMOUSEFREELOOK), "alwaysmlook"),
    Var(S | VAR, TXT(MENU_CONTROLS_USEMOUSEMOVE), "mousemove"),
    Var(S | VAR, TXT(MENU_CONTROLS_INVERTYAXIS), "invertmouse"),
    Var(S | VAR | IT_CV_SLIDER, TXT(MENU_CONTROLS_MOVETURNSENS), "m_xsensitivity"),
    Var(S | VAR | IT_CV_SLIDER, TXT(MENU_CONTROLS_LOOKUPDOWNSENS), "mlooksens"),
    SubHead(TXT(MENU_CONTROLS_ADVANCEDSETTINGSUBSUBTITLE)),
    Var(S | VAR | IT_CV_SLIDER, TXT(MENU_CONTROLS_XAXISSENS), "m_xsensitivity"),
    Var(S | VAR | IT_CV_SLIDER, TXT(MENU_CONTROLS_YAXISSENS), "m_ysensitivity"),
    Var(S | VAR, TXT(MENU_CONTROLS_XAXISMOVE), "m_xaxismode"),
    Var(S | VAR, TXT(MENU_CONTROLS_YAXISMOVE), "m_yaxismode"),
    Var(S | VAR, TXT(MENU_CONTROLS_XAXISMOVESECONDARY), "m_xaxissecmode"),
    Var(S | VAR, TXT(MENU_CONTROLS_YAXISMOVESECONDARY), "m_yaxissecmode"),
    Var(S | VAR, TXT(MENU_CONTROLS_STRAFEKEYUSESECONDARY), "m_classicalt"),
};

// One table serves all four players: the rows hold control numbers, and setupcontrols decides
// whose keys are shown for them.
MenuItem KeyBindMenu[] = {
    Head(TXT(MENU_KEYBINDS_MOVEMENTSUBTITLE)),
    Control(TXT(MENU_KEYBINDS_FIRE), gc_fire),
    Control(TXT(MENU_KEYBINDS_ACTIVATE), gc_use),
    Control(TXT(MENU_KEYBINDS_MOVEFORWARDS), gc_forward),
    Control(TXT(MENU_KEYBINDS_MOVEBACKWARDS), gc_backward),
    Control(TXT(MENU_KEYBINDS_TURNLEFT), gc_turnleft),
    Control(TXT(MENU_KEYBINDS_TURNRIGHT), gc_turnright),
    Control(TXT(MENU_KEYBINDS_RUN), gc_speed),
    Control(TXT(MENU_KEYBINDS_STRAFEON), gc_strafe),
    Control(TXT(MENU_KEYBINDS_STRAFELEFT), gc_strafeleft),
    Control(TXT(MENU_KEYBINDS_STRAFERIGHT), gc_straferight),
    Control(TXT(MENU_KEYBINDS_LOOKUP), gc_lookup),
    Control(TXT(MENU_KEYBINDS_LOOKDOWN), gc_lookdown),
    Control(TXT(MENU_KEYBINDS_CENTERVIEW), gc_centerview),
    Control(TXT(MENU_KEYBINDS_MOUSELOOK), gc_mouseaiming),
    Control(TXT(MENU_KEYBINDS_JUMPFLYUP), gc_jump),
    Control(TXT(MENU_KEYBINDS_FLYDOWN), gc_down),
    Head(TXT(MENU_KEYBINDS_WEAPONSANDITEMSSUBTITLE)),
    Control(TXT(MENU_KEYBINDS_SLOTONE), gc_weapon1),
    Control(TXT(MENU_KEYBINDS_SLOTTWO), gc_weapon2),
    Control(TXT(MENU_KEYBINDS_SLOTTHREE), gc_weapon3),
    Control(TXT(MENU_KEYBINDS_SLOTFOUR), gc_weapon4),
    Control(TXT(MENU_KEYBINDS_SLOTFIVE), gc_weapon5),
    Control(TXT(MENU_KEYBINDS_SLOTSIX), gc_weapon6),
    Control(TXT(MENU_KEYBINDS_SLOTSEVEN), gc_weapon7),
    Control(TXT(MENU_KEYBINDS_SLOTEIGHT), gc_weapon8),
    Control(TXT(MENU_KEYBINDS_PREVIOUSWEAPON), gc_prevweapon),
    Control(TXT(MENU_KEYBINDS_NEXTWEAPON), gc_nextweapon),
    Control(TXT(MENU_KEYBINDS_BESTWEAPON), gc_bestweapon),
    Control(TXT(MENU_KEYBINDS_INVENTORYLEFT), gc_invprev),
    Control(TXT(MENU_KEYBINDS_INVENTORYRIGHT), gc_invnext),
    Control(TXT(MENU_KEYBINDS_INVENTORYUSE), gc_invuse),
    Head(TXT(MENU_KEYBINDS_MISCSUBTITLE)),
    Control(TXT(MENU_KEYBINDS_TALKKEY), gc_talkkey),
    Control(TXT(MENU_KEYBINDS_RANKINGSANDSCORES), gc_scores),
    Control(TXT(MENU_KEYBINDS_TOGGLECONSOLE), gc_console),
};

// The resolution row calls M_StartVideoOptions instead of being a submenu item, since the grid
// cursor has to be put on the running mode before VideoDef opens.
MenuItem GraphicsMenu[] = {
    Head(TXT(MENU_GRAPHICS_SCREENSUBTITLE)),
    Call(S, TXT(MENU_GRAPHICS_SETRESOLUTION), M_StartVideoOptions),
    Var(S | VAR, TXT(MENU_GRAPHICS_FULLSCREEN), "fullscreen"),
    Var(S | VAR | IT_CV_SLIDER, TXT(MENU_GRAPHICS_BRIGHTNESS), "gamma"),
    Var(S | VAR | IT_CV_SLIDER, TXT(MENU_GRAPHICS_SCREENSIZE), "viewsize"),
    Var(S | VAR, TXT(MENU_GRAPHICS_SCREENLINK), "screenlink"),
    Head(TXT(MENU_GRAPHICS_RENDERERSUBTITLE)),
    Var(S | VAR, TXT(MENU_GRAPHICS_TRANSLUCENCY), "translucency"),
    Var(S | VAR, TXT(MENU_GRAPHICS_ENABLEDECALS), "splats"),
    Var(S | VAR, TXT(MENU_GRAPHICS_MAXDECALS), "maxsplats"),
    Head(TXT(MENU_GRAPHICS_CONSOLESUBTITLE)),
    Var(S | VAR, TXT(MENU_GRAPHICS_CONSOLESPEED), "con_speed"),
    Var(S | VAR, TXT(MENU_GRAPHICS_CONSOLEHEIGHT), "con_height"),
    Var(S | VAR, TXT(MENU_GRAPHICS_CONSOLEBACKGROUND), "con_backpic"),
    Var(S | VAR, TXT(MENU_GRAPHICS_MESSAGEDURATION), "con_hudtime"),
    Var(S | VAR, TXT(MENU_GRAPHICS_ECHOMESSAGES), "showmessages"),
    Head(TXT(MENU_GRAPHICS_MENUSUBTITLE)),
    Var(S | VAR, TXT(MENU_GRAPHICS_CURSORBLINKDURATION), "cons_blinkingrate"),
    Head(TXT(MENU_GRAPHICS_HUDSUBTITLE)),
    Var(S | VAR, TXT(MENU_GRAPHICS_SCALESTATUSBAR), "scalestatusbar"),
    Var(S | VAR, TXT(MENU_GRAPHICS_TRANSPARENTSTATUSBAR), "st_transparent"),
    Var(S | VAR, TXT(MENU_GRAPHICS_STATUSBARTRANSPARENCYAMOUNT), "st_transparentmode"),
    Var(S | VAR, TXT(MENU_GRAPHICS_CROSSHAIR), "crosshair"),
};

// The single item makes M_HandleVideoKey receive every key while this menu is open; the modes
// themselves are not items but are drawn by M_DrawVideoOptions and tracked in vidMenu_itemOn.
MenuItem VideoMenu[] = {
    {W | IT_KEYHANDLER, nullptr, TXT(MENU_VIDEO_MODESELECT), M_HandleVideoKey, nullptr, nullptr, 0},
};

MenuItem SoundsMenu[] = {
    Head(TXT(MENU_AUDIO_OUTPUTSUBTITLE)),
    Var(S | VAR, TXT(MENU_AUDIO_SOUNDOUTPUT), "snd_output"),
    Var(S | VAR | IT_CV_STRING, TXT(MENU_AUDIO_SOUNDDEVICE), "snd_device"),
    Head(TXT(MENU_AUDIO_QUALITYSUBTITLE)),
    Var(S | VAR, TXT(MENU_AUDIO_SPEAKERSETUP), "snd_speakersetup"),
    Var(S | VAR, TXT(MENU_AUDIO_SAMPLESPERSECOND), "snd_soundquality"),
    Var(S | VAR, TXT(MENU_AUDIO_BITSPERSAMPLE), "snd_sounddensity"),
    Var(S | VAR, TXT(MENU_AUDIO_FAKEPCSPEAKERWAVEFORM), "snd_pcspeakerwave"),
    Head(TXT(MENU_AUDIO_VOLUMESUBTITLE)),
    Var(S | VAR | IT_CV_SLIDER, TXT(MENU_AUDIO_SOUNDVOLUME), "soundvolume"),
    Head(TXT(MENU_AUDIO_MISCSUBTITLE)),
    Var(S | VAR, TXT(MENU_AUDIO_PRECACHESOUNDS), "precachesound"),
    Var(S | VAR, TXT(MENU_AUDIO_RANDOMSOUNDPITCH), "rndsoundpitch"),
    Var(S | VAR, TXT(MENU_AUDIO_SOUNDCHANNELS), "snd_numchannels"),
    Var(S | VAR, TXT(MENU_AUDIO_RESERVEDSOUNDCHANNELS), "snd_reservedchannels"),
    Var(S | VAR, TXT(MENU_AUDIO_MULTITHREADEDSOUND), "snd_multithreaded"),
    Head(TXT(MENU_AUDIO_RESETSUBTITLE)),
    Call(S, TXT(MENU_AUDIO_RESETSOUND), M_ResetSound),
};

// These rows act on the rule variables directly, whereas NewGameOptionsMenu edits "ng_" copies
// that are applied when a game starts. L makes the drawer show the value in grey while the label
// keeps its normal colour.
MenuItem GameOptionsMenu[] = {
    Head(TXT(MENU_GAME_MULTIPLAYERSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_DEATHMATCHTYPE), "deathmatch"),
    Var(L | S | VAR, TXT(MENU_GAME_FRAGLIMIT), "fraglimit"),
    Var(L | S | VAR, TXT(MENU_GAME_TIMELIMIT), "timelimit"),
    Head(TXT(MENU_GAME_TEAMSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_ENABLETEAMPLAY), "teamplay"),
    Var(L | S | VAR, TXT(MENU_GAME_FRIENDLYFIRE), "teamdamage"),
    Head(TXT(MENU_GAME_RESTRICTIONSSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWJUMP), "allowjump"),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWROCKETJUMP), "allowrocketjump"),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWAUTOAIM), "allowautoaim"),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWTURBO), "allowturbo"),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWEXITLEVEL), "allowexitlevel"),
    Var(L | S | VAR, TXT(MENU_GAME_FORCEAUTOAIM), "forceautoaim"),
    Head(TXT(MENU_GAME_WEAPONSANDITEMSSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_ENABLEITEMRESPAWN), "respawnitem"),
    Var(L | S | VAR, TXT(MENU_GAME_ITEMRESPAWNTIME), "respawnitemtime"),
    Var(L | S | VAR, TXT(MENU_GAME_DROPWEAPONSWHENYOUDIE), "fragsweaponfalling"),
    Var(L | S | VAR, TXT(MENU_GAME_INFINITEAMMO), "infiniteammo"),
    Head(TXT(MENU_GAME_MONSTERSSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_SPAWNMONSTERS), "spawnmonsters"),
    Var(L | S | VAR, TXT(MENU_GAME_ENABLEMONSTERRESPAWN), "respawnmonsters"),
    Var(L | S | VAR, TXT(MENU_GAME_MONSTERRESPAWNTIME), "respawnmonsterstime"),
    Var(L | S | VAR, TXT(MENU_GAME_FASTMONSTERS), "fastmonsters"),
    Var(L | S | VAR, TXT(MENU_GAME_PREDICTINGMONSTERS), "predictingmonsters"),
    Head(TXT(MENU_GAME_MISCSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_GRAVITY), "gravity"),
    Var(L | S | VAR, TXT(MENU_GAME_SOLIDCORPSES), "solidcorpse"),
    Var(L | S | VAR, TXT(MENU_GAME_BLOODTIME), "bloodtime"),
    Head(TXT(MENU_GAME_COMPATIBILITYSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_CLASSICBLOOD), "classicblood"),
    Var(L | S | VAR, TXT(MENU_GAME_CLASSICROCKETEXPLOSIONS), "classicrocketblast"),
    Var(L | S | VAR, TXT(MENU_GAME_CLASSICMONSTERMELEERANGE), "classicmeleerange"),
    Var(L | S | VAR, TXT(MENU_GAME_CLASSICMONSTERLOGIC), "classicmonsterlogic"),
};

MenuItem NewGameMenu[] = {
    Head(TXT(MENU_NEWGAME_SINGLEPLAYERSUBTITLE)),
    Call(S, TXT(MENU_NEWGAME_CLASSIC), M_DoNewGameClassicClassic),
    Call(S, TXT(MENU_NEWGAME_CREATEGAME), M_DoNewGameClassic),
    Call(S | G, TXT(MENU_NEWGAME_QUICKSTART), nullptr),
    Head(TXT(MENU_NEWGAME_MULTIPLAYERSUBTITLE)),
    Call(S, TXT(MENU_NEWGAME_SPLITSCREENGAME), M_DoNewGameLocal),
    Call(S | G, TXT(MENU_NEWGAME_UDPLANINTERNETGAME), nullptr),
    Call(S | G, TXT(MENU_NEWGAME_FORKGAME), nullptr),
};

// A row's index is the zero-based episode handed to M_SelectEpisode, so the order matters.
// M_DoNewGameClassicClassic rewrites texts and flags here to suit the edition.
MenuItem EpisodeMenu[] = {
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKEPISODEA), M_SelectEpisode),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKEPISODEB), M_SelectEpisode),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKEPISODEC), M_SelectEpisode),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKEPISODED), M_SelectEpisode),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKEPISODEE), M_SelectEpisode),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKEPISODEF), M_SelectEpisode),
};

MenuItem SkillMenu[] = {
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKSKILLA), M_SelectSkill),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKSKILLB), M_SelectSkill),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKSKILLC), M_SelectSkill),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKSKILLD), M_SelectSkill),
    Call(C | S, TXT(MENU_CLASSICGAME_BRAKSKILLE), M_SelectSkill),
};

// M_NGOptionChange addresses the setup row by index, as SoloMenu[5] here and LocalMenu[9] in the
// next table. Adding or removing a row above either one means changing that index.
MenuItem SoloMenu[] = {
    Var(S | VAR, TXT(MENU_CREATEGAME_LEVEL), "ng_map"),
    Var(S | VAR, TXT(MENU_CREATEGAME_SKILL), "ng_skill"),
    Var(S | VAR, TXT(MENU_CREATEGAME_SPAWNMONSTERS), "ng_spawnmonsters"),
    Var(S | VAR, TXT(MENU_CREATEGAME_OPTIONS), "ng_options"),
    Space(),
    Call(S, TXT(MENU_CREATEGAME_SETUPOPTIONS), M_ClassicGameOptions),
    Space(),
    Call(W, TXT(MENU_CREATEGAME_STARTGAME), M_StartClassicGame),
};

MenuItem LocalMenu[] = {
    Var(S | VAR, TXT(MENU_CREATEGAME_NUMBEROFPLAYERS), "ng_splitscreen"),
    Var(S | VAR, TXT(MENU_CREATEGAME_LEVEL), "ng_map"),
    Var(S | VAR, TXT(MENU_CREATEGAME_SKILL), "ng_skill"),
    Var(S | VAR, TXT(MENU_CREATEGAME_SPAWNMONSTERS), "ng_spawnmonsters"),
    Var(S | VAR, TXT(MENU_CREATEGAME_DEATHMATCHTYPE), "ng_deathmatch"),
    Var(S | VAR, TXT(MENU_CREATEGAME_FRAGLIMIT), "ng_fraglimit"),
    Var(S | VAR, TXT(MENU_CREATEGAME_TIMELIMIT), "ng_timelimit"),
    Var(S | VAR, TXT(MENU_CREATEGAME_OPTIONS), "ng_options"),
    Space(),
    Call(S, TXT(MENU_CREATEGAME_SETUPOPTIONS), M_LocalGameOptions),
    Space(),
    Call(W, TXT(MENU_CREATEGAME_STARTGAME), M_StartLocalGame),
};

// Shared by the solo and the local game menu; the routine that opens it sets the way back. Options
// covered by the presets take effect from here only with the "Custom" choice of ng_options;
// otherwise ApplyPreset sets them from its table.
MenuItem NewGameOptionsMenu[] = {
    Head(TXT(MENU_GAME_TEAMSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_ENABLETEAMPLAY), "ng_teamplay"),
    Var(L | S | VAR, TXT(MENU_GAME_FRIENDLYFIRE), "ng_teamdamage"),
    Head(TXT(MENU_GAME_RESTRICTIONSSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWJUMP), "ng_allowjump"),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWROCKETJUMP), "ng_allowrocketjump"),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWAUTOAIM), "ng_allowautoaim"),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWTURBO), "ng_allowturbo"),
    Var(L | S | VAR, TXT(MENU_GAME_ALLOWEXITLEVEL), "ng_allowexitlevel"),
    Var(L | S | VAR, TXT(MENU_GAME_FORCEAUTOAIM), "ng_forceautoaim"),
    Head(TXT(MENU_GAME_WEAPONSANDITEMSSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_ENABLEITEMRESPAWN), "ng_respawnitem"),
    Var(L | S | VAR, TXT(MENU_GAME_ITEMRESPAWNTIME), "ng_respawnitemtime"),
    Var(L | S | VAR, TXT(MENU_GAME_DROPWEAPONSWHENYOUDIE), "ng_fragsweaponfalling"),
    Var(L | S | VAR, TXT(MENU_GAME_INFINITEAMMO), "ng_infiniteammo"),
    Head(TXT(MENU_GAME_MONSTERSSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_SPAWNMONSTERS), "ng_spawnmonsters"),
    Var(L | S | VAR, TXT(MENU_GAME_ENABLEMONSTERRESPAWN), "ng_respawnmonsters"),
    Var(L | S | VAR, TXT(MENU_GAME_MONSTERRESPAWNTIME), "ng_respawnmonsterstime"),
    Var(L | S | VAR, TXT(MENU_GAME_FASTMONSTERS), "ng_fastmonsters"),
    Var(L | S | VAR, TXT(MENU_GAME_PREDICTINGMONSTERS), "ng_predictingmonsters"),
    Head(TXT(MENU_GAME_MISCSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_GRAVITY), "ng_gravity"),
    Var(L | S | VAR, TXT(MENU_GAME_SOLIDCORPSES), "ng_solidcorpse"),
    Var(L | S | VAR, TXT(MENU_GAME_BLOODTIME), "ng_bloodtime"),
    Head(TXT(MENU_GAME_COMPATIBILITYSUBTITLE)),
    Var(L | S | VAR, TXT(MENU_GAME_CLASSICBLOOD), "ng_classicblood"),
    Var(L | S | VAR, TXT(MENU_GAME_CLASSICROCKETEXPLOSIONS), "ng_classicrocketblast"),
    Var(L | S | VAR, TXT(MENU_GAME_CLASSICMONSTERMELEERANGE), "ng_classicmeleerange"),
    Var(L | S | VAR, TXT(MENU_GAME_CLASSICMONSTERLOGIC), "ng_classicmonsterlogic"),
};

// Fills the menu records during static initialisation, when this object is constructed. It only
// stores addresses, so the strings behind the text slots need not exist yet. Initialisers in other
// source files run in no fixed order relative to it and must not count on these records being
// filled.
struct MenuTables {
  MenuTables() {
    MainDef = M_DefineMenu("*", nullptr, MainMenu, Count(MainMenu), nullptr, M_DrawGenericMenu);
    OptionsDef = M_DefineMenu("M_OPTIONS", TXT(MENU_OPTIONS_TITLE), OptionsMenu, Count(OptionsMenu), &MainDef, M_DrawGenericMenu);
    ControlSettingsDef = M_DefineMenu("M_CONTRO", TXT(MENU_CONTROLS_TITLE), ControlSettingsMenu, Count(ControlSettingsMenu),
                              &OptionsDef, M_DrawControl);
    DefaultKeyBindDef = M_DefineMenu("M_CONTRO", TXT(MENU_KEYBINDS_TITLE), KeyBindMenu, Count(KeyBindMenu),
                             &ControlSettingsDef, M_DrawControl);
    GraphicalSettingsDef = M_DefineMenu("M_OPTION", TXT(MENU_GRAPHICS_TITLE), GraphicsMenu, Count(GraphicsMenu), &OptionsDef,
                                M_DrawControl);
    VideoDef = M_DefineMenu("M_OPTION", TXT(MENU_VIDEO_TITLE), VideoMenu, Count(VideoMenu), &GraphicalSettingsDef,
                    M_DrawVideoOptions);
    SoundsDef = M_DefineMenu("M_OPTION", TXT(MENU_AUDIO_TITLE), SoundsMenu, Count(SoundsMenu), &OptionsDef, M_DrawGenericMenu);
    GameOptionsDef = M_DefineMenu("M_OPTION", TXT(MENU_GAME_TITLE), GameOptionsMenu, Count(GameOptionsMenu), &OptionsDef,
                          M_DrawGenericMenu);
    NewGameDef = M_DefineMenu("M_NGAME", TXT(MENU_NEWGAME_TITLE), NewGameMenu, Count(NewGameMenu), &MainDef, M_DrawGenericMenu);
    NewGameCCEpiDef = M_DefineMenu("M_NGAME", TXT(MENU_CLASSICGAME_TITLE), EpisodeMenu, Count(EpisodeMenu), &NewGameDef,
                           M_DrawGenericMenu);
    NewGameCCSkillDef = M_DefineMenu("M_NGAME", TXT(MENU_CLASSICGAME_TITLE), SkillMenu, Count(SkillMenu), &NewGameDef,
                             M_DrawGenericMenu);
    NewGameClassicDef = M_DefineMenu("M_NGAME", TXT(MENU_CREATEGAME_SOLOTITLE), SoloMenu, Count(SoloMenu), &NewGameDef,
                             M_DrawGenericMenu);
    CreateLocalGameDef = M_DefineMenu("M_NGAME", TXT(MENU_CREATEGAME_LOCALTITLE), LocalMenu, Count(LocalMenu), &NewGameDef,
                              M_DrawGenericMenu);
    NewGameOptionsDef = M_DefineMenu("M_OPTION", TXT(MENU_GAME_TITLE), NewGameOptionsMenu, Count(NewGameOptionsMenu),
                             &NewGameDef, M_DrawGenericMenu);
  }
} menutables;

}  // namespace

// The list is built on the first call and holds addresses, so edits to the records are visible
// through it. A menu defined above but not entered here is invisible to code that walks the list.
const std::vector<MenuDef*>& M_MenuList() {
  static const std::vector<MenuDef*> list = {
      &MainDef,           &OptionsDef,        &ControlSettingsDef, &DefaultKeyBindDef, &GraphicalSettingsDef,
      &VideoDef,          &SoundsDef,         &GameOptionsDef,     &NewGameDef,        &NewGameCCEpiDef,
      &NewGameCCSkillDef, &NewGameClassicDef, &CreateLocalGameDef, &NewGameOptionsDef, &ProfileDef,
      &CreateProfileDef,  &ProfileChooser};
  return list;
}

MenuDef* M_MainMenu() { return &MainDef; }
MenuDef* M_GameOptionsMenu() { return &GameOptionsDef; }

void M_SetEndGameGreyed(int greyed) {
  if (greyed)
    MainMenu[1].flags |= IT_GRAYED;
  else
    MainMenu[1].flags &= ~IT_GRAYED;
}

// ---- Video modes ------------------------------------------------------------------------------------

void M_StartVideoOptions(int) {
  vidMenu_itemOn = std::max(vid.mode, 0);
  M_SetupNextMenu(&VideoDef);
}

// Movement keys break out to the wrap at the end; the others return before it. Left and right step
// by one mode and up and down by three, matching the three columns of M_DrawVideoOptions.
void M_HandleVideoKey(int key) {
  const int count = VID_NumModes();
  switch (key) {
    case 8:
    case 27:
      if (currentMenu && currentMenu->previous) M_SetupNextMenu(currentMenu->previous);
      else M_ClearMenus(true);
      return;
    case KEY_ENTER:
      // setmodeneeded carries the index plus one, which leaves 0 to mean that nothing is pending.
      // A request still pending is not replaced, and with no modes none is made.
      if (!setmodeneeded && count > 0) setmodeneeded = vidMenu_itemOn + 1;
      return;
    case 'd':
    case 'D': SCR_SetDefaultMode(); return;
    case KEY_UPARROW: vidMenu_itemOn -= 3; break;
    case KEY_DOWNARROW: vidMenu_itemOn += 3; break;
    case KEY_LEFTARROW: vidMenu_itemOn -= 1; break;
    case KEY_RIGHTARROW: vidMenu_itemOn += 1; break;
    default: return;
  }
  // Leaving the grid wraps to the very last or first mode, not to the same column. With 10 modes,
  // up from 1 gives -2 and then 9; down from 8 gives 11 and then 0.
  if (vidMenu_itemOn < 0) vidMenu_itemOn = count - 1;
  if (vidMenu_itemOn >= count) vidMenu_itemOn = 0;
}

// ---- Controls ------------------------------------------------------------------------------------------

namespace {

// player indexes the binding table and the four titles without a check, so it must be 0 to 3. Both
// are switched before the menu opens because DefaultKeyBindDef is a single record reused for the
// four players.
void ControlsForPlayer(int player) {
  static const UnicodeStringNum titles[4] = {USTR_MENU_OTHER_PLAYERACONTROLS, USTR_MENU_OTHER_PLAYERBCONTROLS,
                                             USTR_MENU_OTHER_PLAYERCCONTROLS, USTR_MENU_OTHER_PLAYERDCONTROLS};
  setupcontrols = gamecontrol[player];
  DefaultKeyBindDef.titleText = &UnicodeStrings[titles[player]].text;
  M_SetupNextMenu(&DefaultKeyBindDef);
}

}  // namespace

void M_ControlsDoPlayer1(int) { ControlsForPlayer(0); }
void M_ControlsDoPlayer2(int) { ControlsForPlayer(1); }
void M_ControlsDoPlayer3(int) { ControlsForPlayer(2); }
void M_ControlsDoPlayer4(int) { ControlsForPlayer(3); }

// choice is the row in whichever menu is current, and rows out of range are ignored. The control
// number is stored before the prompt opens; the key itself arrives later in
// M_ChangecontrolResponse.
void M_ChangeControl(int choice) {
  if (!currentMenu || choice < 0 || choice >= currentMenu->itemCount) return;
  const MenuItem& item = currentMenu->items[choice];
  controltochange = item.key;
  char message[55];
  // The fixed text takes 35 of the 54 usable bytes, which leaves 19 for the label. g_snprintf cuts
  // anything longer and still terminates the buffer.
  g_snprintf(message, sizeof message, "Hit the new key for\n%s\nESC for Cancel", item.text ? *item.text : "");
  M_StartMessageEvent(message, M_ChangecontrolResponse);
}

// ---- Quitting and ending a game --------------------------------------------------------------------------

void M_QuitBRAK(int) {
  // The row is patchable: the message goes into its first "%s" only, and
  // anything else in it is shown as it stands.
  const std::string format = text[TXT_QUITPROMPT] ? text[TXT_QUITPROMPT] : "%s";
  const char* message = text[TXT_QUITMSG + gametic % TXT_NUMQUITMSG];
  std::string out = format;
  const size_t at = format.find("%s");
  // The two substr calls keep what surrounds the placeholder; + 2 skips the "%s" itself. "%s
  // (y/n)" with "Leave?" becomes "Leave? (y/n)". A missing message counts as empty, and a prompt
  // without a placeholder is shown unchanged.
  if (at != std::string::npos) out = format.substr(0, at) + (message ? message : "") + format.substr(at + 2);
  M_StartMessage(out.c_str(), M_QuitResponse, 1);
}

void M_QuitResponse(int key) {
  if (key != 'y') return;
  if (!nosound) I_WaitVBL(70 * 1000 / TICRATE);
  I_Quit();
}

void M_EndGame(int) {
  if (demorecording || demoplayback) return;
  if (gamestate != GS_LEVEL && gamestate != GS_INTERMISSION && gamestate != GS_FINALE) return;
  M_StartMessage("Would you like to end the current game?\npress y or n", M_EndGameResponse, 1);
}

void M_EndGameResponse(int key) {
  if (key != 'y') return;
  // The cursor row is saved while the menu is still current, before M_ClearMenus closes it. The
  // end of the game is not carried out here but queued as a console command.
  if (currentMenu) currentMenu->lastItem = itemOn;
  M_ClearMenus(true);
  COM_BufAddText("exitgame\n");
}

// ---- New games -------------------------------------------------------------------------------------

int ccepisode = 0, epi = 0, ccskill = 2;
// Level choices of ng_map, allocated with PU_STATIC and ended by a row with a null name.
// M_GenerateLevelPossible frees and replaces the block; the names in it belong to levelnames.
PossibleValue* DynMaps = nullptr;
int lastgamemode = -1, lastgamemission = -1;
// Indexed by gamemode. Entry 4 is not consulted, since that mode lists the markers it finds
// instead.
const int NumMaps[6] = {9, 27, 32, 36, 1, 5};
// Row of `text` holding the first level title, indexed by gamemission; the titles of later levels
// follow it in order.
const int MissionTXTStart[5] = {72, 108, 172, 140, 72};

namespace {

// Both lists are filled in M_RegisterNewGameVariables, since the names come from the string table.
// Five skills, "Random" and the terminator make 7 here; SkillNames does without "Random" and has
// 6.
PossibleValue NGSkill[7];
PossibleValue SkillNames[6];
// The values 0 to 2 are also row numbers in `presets`, and 3 makes ApplyPreset take the player's
// own "ng_" settings. Reordering one table without the other would mix up the rules.
PossibleValue NGOptions[] = {{0, "Classic Brak"}, {1, "Tarnel"}, {2, "Vantor"}, {3, "Custom"}, {0, nullptr}};
// Each value is one less than the number of players it names. M_WarpToMap hands it on unchanged.
PossibleValue NGSplit[] = {{1, "Two"}, {2, "Three"}, {3, "Four"}, {0, nullptr}};
PossibleValue NGSplit2[] = {{0, "One"}, {1, "Two"}, {2, "Three"}, {3, "Four"}, {0, nullptr}};
PossibleValue NGPlayers[] = {{0, "MIN"}, {32, "MAX"}, {0, nullptr}};
PossibleValue NGDeathmatch[] = {
    {0, "Cooperative"}, {1, "Deathmatch"}, {2, "Alt. Deathmatch"}, {3, "New Deathmatch"}, {0, nullptr}};
PossibleValue NGTeamplay[] = {{0, "Off"}, {1, "Color"}, {2, "Skin"}, {0, nullptr}};
PossibleValue NGFrags[] = {{0, "MIN"}, {1000, "MAX"}, {0, nullptr}};
PossibleValue NGTime[] = {{0, "MIN"}, {999999999, "MAX"}, {0, nullptr}};
PossibleValue NGBlood[] = {{1, "MIN"}, {3600, "MAX"}, {0, nullptr}};
PossibleValue NextMapNames[33];

void OptionChanged() { M_NGOptionChange(); }

ConsoleVariable cv_ng_map = {"ng_map", "0", CV_SAVE};
ConsoleVariable cv_ng_skill = {"ng_skill", "3", CV_SAVE, NGSkill};
// CV_CALL makes a change run OptionChanged, which keeps the setup rows greyed unless "Custom" is
// chosen.
ConsoleVariable cv_ng_options = {"ng_options", "2", CV_SAVE | CV_CALL, NGOptions, OptionChanged};
ConsoleVariable cv_ng_splitscreen = {"ng_splitscreen", "1", CV_SAVE, NGSplit};
ConsoleVariable cv_ng_splitscreen2 = {"ng_splitscreen2", "1", CV_SAVE, NGSplit2};
ConsoleVariable cv_ng_maxplayers = {"ng_maxplayers", "32", CV_SAVE, NGPlayers};
ConsoleVariable cv_ng_maxclients = {"ng_maxclients", "32", CV_SAVE, NGPlayers};
ConsoleVariable cv_ng_deathmatch = {"ng_deathmatch", "0", CV_SAVE, NGDeathmatch};
ConsoleVariable cv_ng_teamplay = {"ng_teamplay", "0", CV_SAVE, NGTeamplay};
ConsoleVariable cv_ng_teamdamage = {"ng_teamdamage", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_ng_fraglimit = {"ng_fraglimit", "0", CV_SAVE, NGFrags};
ConsoleVariable cv_ng_timelimit = {"ng_timelimit", "0", CV_SAVE, NGTime};
ConsoleVariable cv_ng_allowexitlevel = {"ng_allowexitlevel", "1", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_allowjump = {"ng_allowjump", "1", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_allowautoaim = {"ng_allowautoaim", "1", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_forceautoaim = {"ng_forceautoaim", "1", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_allowrocketjump = {"ng_allowrocketjump", "0", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_classicrocketblast = {"ng_classicrocketblast", "0", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_allowturbo = {"ng_allowturbo", "0", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_classicmonsterlogic = {"ng_classicmonsterlogic", "0", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_classicblood = {"ng_classicblood", "0", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_classicmeleerange = {"ng_classicmeleerange", "0", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_fragsweaponfalling = {"ng_fragsweaponfalling", "0", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_respawnitemtime = {"ng_respawnitemtime", "30", CV_SAVE, NGTime};
ConsoleVariable cv_ng_respawnitem = {"ng_respawnitem", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_ng_respawnmonsters = {"ng_respawnmonsters", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_ng_solidcorpse = {"ng_solidcorpse", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_ng_fastmonsters = {"ng_fastmonsters", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_ng_predictingmonsters = {"ng_predictingmonsters", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_ng_spawnmonsters = {"ng_spawnmonsters", "1", CV_SAVE, CV_YesNo};
ConsoleVariable cv_ng_respawnmonsterstime = {"ng_respawnmonsterstime", "12", CV_SAVE, NGTime};
ConsoleVariable cv_ng_gravity = {"ng_gravity", "1", CV_SAVE | CV_FLOAT};
ConsoleVariable cv_ng_bloodtime = {"ng_bloodtime", "20", CV_SAVE, NGBlood};
ConsoleVariable cv_skill = {"skill", "4", CV_HIDDEN, SkillNames};
ConsoleVariable cv_monsters = {"monsters", "0", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_nextmap = {"nextmap", "1", CV_HIDDEN, NextMapNames};
ConsoleVariable cv_newdeathmatch = {"newdeathmatch", "3", CV_HIDDEN, NGDeathmatch};
// The sound menu's item needs a variable; the sound front end has none.
ConsoleVariable cv_precachesound = {"precachesound", "0", CV_SAVE, CV_OnOff};

// The list M_RegisterNewGameVariables walks. A variable defined above but missing here would not
// be registered by it, and a menu row naming an unregistered variable shows an empty value.
ConsoleVariable* const newgamevariables[] = {
    &cv_ng_map, &cv_ng_skill, &cv_ng_options, &cv_ng_splitscreen, &cv_ng_splitscreen2, &cv_ng_maxplayers,
    &cv_ng_maxclients, &cv_ng_deathmatch, &cv_ng_teamplay, &cv_ng_teamdamage, &cv_ng_fraglimit, &cv_ng_timelimit,
    &cv_ng_allowexitlevel, &cv_ng_allowjump, &cv_ng_allowautoaim, &cv_ng_forceautoaim, &cv_ng_allowrocketjump,
    &cv_ng_classicrocketblast, &cv_ng_allowturbo, &cv_ng_classicmonsterlogic, &cv_ng_classicblood,
    &cv_ng_classicmeleerange, &cv_ng_fragsweaponfalling, &cv_ng_respawnitemtime, &cv_ng_respawnitem,
    &cv_ng_respawnmonsters, &cv_ng_solidcorpse, &cv_ng_fastmonsters, &cv_ng_predictingmonsters,
    &cv_ng_spawnmonsters, &cv_ng_respawnmonsterstime, &cv_ng_gravity, &cv_ng_bloodtime, &cv_skill, &cv_monsters,
    &cv_nextmap, &cv_newdeathmatch, &cv_precachesound};

// Names of the level list and the map markers of undetermined editions.
std::vector<std::string> levelnames;
// The position of a name is part of the menu's value, 100 plus the index, so this list may not
// change without rebuilding DynMaps.
std::vector<std::string> markers;

void Set(const char* name, const char* value) {
  if (ConsoleVariable* v = CV_FindVar(name)) CV_Set(v, value);
}

// Copies the "ng_" twin to the live variable of the same name: "gravity" takes the value of
// "ng_gravity". The text is copied rather than the integer, so a fraction in a float variable is
// kept.
void CopyFrom(const char* name) {
  const ConsoleVariable* from = CV_FindVar((std::string("ng_") + name).c_str());
  if (from && from->string) Set(name, from->string);
}

// The option variables a preset sets.
const char* const presetnames[16] = {
    "teamdamage", "allowexitlevel", "allowjump", "allowautoaim", "forceautoaim", "allowrocketjump",
    "classicrocketblast", "allowturbo", "solidcorpse", "predictingmonsters", "classicmonsterlogic", "gravity",
    "classicblood", "classicmeleerange", "fragsweaponfalling", "bloodtime"};
// Columns follow presetnames and rows follow the values of ng_options, so the order of all three
// belongs together. Reading the last column, bloodtime becomes 5, 20 or 10 for presets 0, 1 and 2.
const char* const presets[3][16] = {
    {"1", "1", "0", "1", "1", "0", "1", "0", "0", "0", "1", "1", "1", "1", "0", "5"},
    {"0", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1", "0", "0", "0", "20"},
    {"0", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1", "0", "1", "1", "10"},
};

// A preset outside 0 to 2, such as the 3 of "Custom", copies the player's "ng_" values. Either
// branch covers all 16 options, so they do not depend on the game played before.
void ApplyPreset(int preset) {
  for (int i = 0; i < 16; i++) {
    if (preset >= 0 && preset <= 2)
      Set(presetnames[i], presets[preset][i]);
    else
      CopyFrom(presetnames[i]);
  }
}

// A classic start begins a plain cooperative game, whatever an earlier
// game from the other menus left set.
void ResetGameRules() {
  for (const char* name : {"deathmatch", "teamplay", "fraglimit", "timelimit", "respawnmonsters", "fastmonsters",
                           "respawnitem"})
    Set(name, "0");
}

// Map markers (a lump followed by THINGS) of the loaded archives, in load
// order, each name once.
void FindMarkers() {
  markers.clear();
  for (WadFile* wad = WADFiles; wad; wad = wad->next)
    for (int i = 0; i + 1 < wad->numlumps; i++) {
      const char* name = wad->lumps[i].name;
      // The lump after a marker decides, which is why the loop stops one short of the end.
      // Comparing 8 characters covers a full lump name, so a longer name that merely begins with
      // THINGS does not match.
      if (!name || !name[0] || g_ascii_strncasecmp(wad->lumps[i + 1].name, "THINGS", 8) != 0) continue;
      std::string n = name;
      for (char& c : n) c = g_ascii_toupper(c);
      if (std::find(markers.begin(), markers.end(), n) == markers.end()) markers.push_back(n);
    }
}

// The level title after its "E1M1: " style prefix.
std::string ShortTitle(const char* title) {
  // "E1M1: The Gate" gives "The Gate", a title without a colon is returned whole, and one with no
  // space after the colon keeps everything behind the colon. A missing title gives an empty
  // string.
  if (!title) return "";
  const char* colon = std::strchr(title, ':');
  if (!colon) return title;
  const char* space = std::strchr(colon, ' ');
  return space ? space + 1 : colon + 1;
}

}  // namespace

void M_RegisterNewGameVariables() {
  // The name pointers are taken now, unlike the slots used by the menu tables, so the string table
  // must hold its final texts before this runs.
  for (int i = 0; i < 5; i++) {
    const char* name = UnicodeStrings[USTR_MENU_CLASSICGAME_BRAKSKILLA + i].text;
    NGSkill[i] = {i + 1, name};
    SkillNames[i] = {i + 1, name};
  }
  NGSkill[5] = {6, "Random"};
  NGSkill[6] = {0, nullptr};
  SkillNames[5] = {0, nullptr};
  // Static because NextMapNames keeps pointers into it after the function returns. "map32" and its
  // terminator fit in 8 bytes.
  static char mapnames[32][8];
  for (int i = 0; i < 32; i++) {
    g_snprintf(mapnames[i], sizeof mapnames[i], "map%02d", i + 1);
    NextMapNames[i] = {i + 1, mapnames[i]};
  }
  NextMapNames[32] = {0, nullptr};
  for (ConsoleVariable* v : newgamevariables)
    if (!CV_FindVar(v->name)) CV_RegisterVar(v);
}

void M_GenerateLevelPossible() {
  // Until possiblevalues is set again near the end, cv_ng_map still points at the freed list;
  // nothing in between may use that variable.
  if (DynMaps) Z_Free(DynMaps);
  DynMaps = nullptr;
  levelnames.clear();
  // The clamps keep the indexes inside NumMaps and MissionTXTStart, whatever the globals hold.
  const int mode = std::clamp<int>(gamemode, 0, 5);
  const int mission = std::clamp<int>(gamemission, 0, 4);
  std::vector<std::pair<int, std::string>> rows;
  if (mode == 4) {
    // An undetermined edition: the maps that are there, by marker name.
    FindMarkers();
    for (size_t i = 0; i < markers.size(); i++) rows.push_back({100 + static_cast<int>(i), markers[i]});
    rows.push_back({90, "Random"});
  } else {
    const int n = NumMaps[mode];
    for (int i = 0; i < n; i++) {
      // Mission 1, third level: 108 + 2 = row 110. A row past the end of `text` gives an empty
      // title rather than reading beyond the table.
      const int row = MissionTXTStart[mission] + i;
      const std::string title = ShortTitle(row < NUMTEXT ? text[row] : nullptr);
      char name[128];
      if (mode == 2) {
        g_snprintf(name, sizeof name, "MAP%02i - %s", i + 1, title.c_str());
        rows.push_back({i + 1, name});
      } else {
        g_snprintf(name, sizeof name, "E%iM%i - %s", i / 9 + 1, i % 9 + 1, title.c_str());
        // Episode in the tens and map in the units, which M_WarpToMap takes apart again. i = 13
        // gives 13 / 9 + 1 = 2 and 13 % 9 + 1 = 5, so "E2M5" with code 25. The highest code, 49,
        // stays below the random codes from 90.
        rows.push_back({(i / 9 + 1) * 10 + (i % 9 + 1), name});
      }
    }
    rows.push_back({90, "Random"});
    if (mode == 1 || mode == 3)
      for (int e = 1; e <= (mode == 3 ? 4 : 3); e++)
        rows.push_back({90 + e, "Random (Episode " + std::to_string(e) + ")"});
  }
  levelnames.reserve(rows.size());
  // All names are stored before the first c_str() is taken. Adding to levelnames afterwards could
  // move the strings and leave DynMaps with dangling pointers.
  for (const auto& r : rows) levelnames.push_back(r.second);
  DynMaps = static_cast<PossibleValue*>(Z_Malloc(sizeof(PossibleValue) * (rows.size() + 1), PU_STATIC, nullptr));
  for (size_t i = 0; i < rows.size(); i++) DynMaps[i] = {rows[i].first, levelnames[i].c_str()};
  DynMaps[rows.size()] = {0, nullptr};
  lastgamemode = gamemode;
  lastgamemission = gamemission;
  cv_ng_map.possiblevalues = DynMaps;
  // The old choice may not exist in the new list, so the first entry is selected: the first map,
  // or "Random" when no markers were found.
  CV_Set(&cv_ng_map, DynMaps[0].name);
}

// Greys the setup rows of both menus unless ng_options is 3. It runs as change action of the
// variable and from OpenGameMenu, so the rows agree with it when a menu opens.
void M_NGOptionChange() {
  const bool custom = cv_ng_options.value == 3;
  for (MenuItem* item : {&SoloMenu[5], &LocalMenu[9]}) {
    if (custom)
      item->flags &= ~IT_GRAYED;
    else
      item->flags |= IT_GRAYED;
  }
}

void M_DoNewGameClassicClassic(int) {
  cv_ng_skill.possiblevalues = NGSkill;
  // This edition skips the episode choice: the skill menu opens at once and leads back to the new
  // game menu.
  if (gamemode == 2) {
    NewGameCCSkillDef.previous = &NewGameDef;
    M_SetupNextMenu(&NewGameCCSkillDef);
    return;
  }
  NewGameCCSkillDef.previous = &NewGameCCEpiDef;
  NewGameCCEpiDef.previous = &NewGameDef;
  for (int i = 0; i < 4; i++) EpisodeMenu[i].text = &UnicodeStrings[USTR_MENU_CLASSICGAME_BRAKEPISODEA + i].text;
  for (int i = 4; i < 6; i++) {
    EpisodeMenu[i].text = TXT(MENU_NULLSPACE);
    EpisodeMenu[i].flags |= IT_GRAYED;
  }
  // The flag persists in the static table, so it is written in both directions: the fourth episode
  // is open in mode 3 and greyed otherwise.
  if (gamemode == 3)
    EpisodeMenu[3].flags &= ~IT_GRAYED;
  else
    EpisodeMenu[3].flags |= IT_GRAYED;
  M_SetupNextMenu(&NewGameCCEpiDef);
}

void M_SelectEpisode(int choice) {
  // Both variables receive the choice: M_WarpToMap starts from ccepisode and M_VerifyNightmare
  // from epi.
  ccepisode = epi = choice;
  M_SetupNextMenu(&NewGameCCSkillDef);
}

void M_SelectSkill(int choice) {
  // Skill 4 waits for a yes; M_VerifyNightmare then starts the game itself, so neither ccskill nor
  // the two calls below are used for it.
  if (choice == 4) {
    M_StartMessage(text[11], M_VerifyNightmare, 1);
    return;
  }
  ccskill = choice;
  M_SetupGameOptionsNow(&NewGameCCSkillDef);
  M_WarpToMap(&NewGameCCSkillDef);
}

// Repeats the classic set-up of M_SetupGameOptionsNow, rules cleared and preset 2, then asks for
// skill 4 on the first map of the chosen episode. epi counts from 0, hence + 1. Another key leaves
// everything as it was.
void M_VerifyNightmare(int key) {
  if (key != 'y') return;
  ResetGameRules();
  ApplyPreset(2);
  G_DeferedInitNew(4, G_BuildMapName(epi + 1, 1), 0);
  M_ClearMenus(true);
}

namespace {

void OpenGameMenu(MenuDef* menu) {
  // Rebuilding the list resets the chosen level, so it is done just for the first opening and
  // after a change of edition. In between, the player's choice stays.
  if (!DynMaps || lastgamemode != gamemode || lastgamemission != gamemission) M_GenerateLevelPossible();
  M_NGOptionChange();
  M_SetupNextMenu(menu);
}

}  // namespace

void M_DoNewGameClassic(int) { OpenGameMenu(&NewGameClassicDef); }
void M_DoNewGameLocal(int) { OpenGameMenu(&CreateLocalGameDef); }

void M_ClassicGameOptions(int) {
  // One options menu serves two callers, so its way back is set on opening. Without this, leaving
  // it could end in the menu used last time.
  NewGameOptionsDef.previous = &NewGameClassicDef;
  M_SetupNextMenu(&NewGameOptionsDef);
}

void M_LocalGameOptions(int) {
  NewGameOptionsDef.previous = &CreateLocalGameDef;
  M_SetupNextMenu(&NewGameOptionsDef);
}

void M_StartClassicGame(int) {
  M_SetupGameOptionsNow(&NewGameClassicDef);
  M_WarpToMap(&NewGameClassicDef);
}

void M_StartLocalGame(int) {
  M_SetupGameOptionsNow(&CreateLocalGameDef);
  M_WarpToMap(&CreateLocalGameDef);
}

// Turns the menu choices into live variables; M_WarpToMap is called after it, so the new game is
// requested with its rules in place. The classic path takes fixed rules, while the other two menus
// copy their "ng_" values.
void M_SetupGameOptionsNow(MenuDef* menu) {
  if (menu == &NewGameCCSkillDef) {
    ResetGameRules();
    ApplyPreset(2);
    return;
  }
  // The solo menu has no deathmatch row, so its start writes 0 and a type chosen earlier for a
  // local game does not apply.
  if (menu == &CreateLocalGameDef)
    Set("deathmatch", va("%d", cv_ng_deathmatch.value));
  else
    Set("deathmatch", "0");
  for (const char* name : {"teamplay", "fraglimit", "timelimit", "spawnmonsters"}) CopyFrom(name);
  if (cv_ng_deathmatch.value == 2) {
    CopyFrom("respawnitemtime");
    CopyFrom("respawnitem");
  }
  // Value 5 is the top skill, 4 once counted from 0. It forces respawning and fast monsters on
  // with a time of 12, whatever the options menu says.
  if (cv_ng_skill.value == 5) {
    Set("respawnmonsters", "1");
    Set("respawnmonsterstime", "12");
    Set("fastmonsters", "1");
  } else {
    for (const char* name : {"respawnmonsters", "respawnmonsterstime", "fastmonsters"}) CopyFrom(name);
  }
  ApplyPreset(cv_ng_options.value);
}

// Decodes the level and skill values and requests the game. The codes are those built in
// M_GenerateLevelPossible: 100 and up for markers, 90 for a random map, 91 and up for a random map
// of one episode, the rest for a fixed level.
void M_WarpToMap(MenuDef* menu) {
  const int players = menu == &CreateLocalGameDef ? cv_ng_splitscreen.value : 0;
  if (menu == &NewGameCCSkillDef) {
    G_DeferedInitNew(ccskill, G_BuildMapName(ccepisode + 1, 1), players);
    M_ClearMenus(true);
    return;
  }
  // Menu skills run from 1 to 5 and the game's from 0 to 4. The "Random" entry, 6, draws one of
  // the five.
  const int skill = cv_ng_skill.value == 6 ? M_Random() % 5 : cv_ng_skill.value - 1;
  const int v = cv_ng_map.value;
  int episode = 1, map = 1;
  if (gamemode == 4) {
    // Undetermined editions start by marker name.
    if (markers.empty()) return;
    // Code 102 means markers[2]. Codes below 100, such as 90 for "Random", draw one, and an index
    // past the list falls back to the first marker. The early return above also keeps the modulo
    // from a zero size.
    size_t index = v >= 100 ? static_cast<size_t>(v - 100) : static_cast<size_t>(M_Random()) % markers.size();
    if (index >= markers.size()) index = 0;
    G_DeferedInitNew(skill, markers[index].c_str(), players);
    M_ClearMenus(true);
    return;
  }
  if (v == 90) {
    switch (gamemode) {
      case 0: map = M_Random() % 9 + 1; break;
      case 1:
        episode = M_Random() % 3 + 1;
        map = M_Random() % 9 + 1;
        break;
      // Without a MAP31 lump the draw is from 1 to 30; with it, & 31 gives 0 to 31 and so all 32
      // maps.
      case 2: map = W_CheckNumForName("MAP31") < 0 ? M_Random() % 30 + 1 : (M_Random() & 31) + 1; break;
      case 3:
        episode = (M_Random() & 3) + 1;
        map = M_Random() % 9 + 1;
        break;
      default: map = M_Random() % 5 + 1; break;
    }
  } else if (v >= 91 && v <= 96) {
    // Code 93 gives episode 3 with a random map from 1 to 9.
    episode = v - 90;
    map = M_Random() % 9 + 1;
  } else if (gamemode == 2) {
    map = v;
  } else {
    episode = v / 10;
    map = v % 10;
  }
  G_DeferedInitNew(skill, G_BuildMapName(episode, map), players);
  M_ClearMenus(true);
}
