// The concrete menus (main, options, controls, graphics, video, sound, game
// options and the six new-game menus) and the routines behind their items:
// video modes, key bindings per local player, the quit and end-game
// questions, the level list and starting a new game with its presets.
#pragma once

#include <cstdint>
#include <vector>

#include "core/command.h"
#include "game/g_input.h"

struct MenuDef;
struct MenuItem;

extern MenuDef MainDef, OptionsDef, ControlSettingsDef, DefaultKeyBindDef, GraphicalSettingsDef, VideoDef,
    SoundsDef, GameOptionsDef;
// The profile menus live with the profiles.
extern MenuDef ProfileDef, CreateProfileDef, ProfileChooser;
void M_StartProfiler(int choice);
extern MenuDef NewGameDef, NewGameCCEpiDef, NewGameCCSkillDef, NewGameClassicDef, CreateLocalGameDef,
    NewGameOptionsDef;

// A menu laid out automatically with the given title, items, previous menu
// and drawer.
MenuDef M_DefineMenu(const char* patch, const char* const* title, MenuItem* items, int count, MenuDef* previous,
                     void (*drawer)());

// The menus M_Init lays out, in order.
const std::vector<MenuDef*>& M_MenuList();
MenuDef* M_MainMenu();
MenuDef* M_GameOptionsMenu();

// The binding table being edited and the control being rebound.
extern int (*setupcontrols)[2];
extern int controltochange;
extern int vidMenu_itemOn;

// New-game state.
extern int ccepisode, epi, ccskill;
extern PossibleValue* DynMaps;
extern int lastgamemode, lastgamemission;
extern const int NumMaps[6];
extern const int MissionTXTStart[5];

void M_RegisterNewGameVariables();

// Item routines.
void M_StartVideoOptions(int choice);
void M_HandleVideoKey(int key);
void M_DrawVideoOptions();
void M_ControlsDoPlayer1(int choice);
void M_ControlsDoPlayer2(int choice);
void M_ControlsDoPlayer3(int choice);
void M_ControlsDoPlayer4(int choice);
void M_ChangeControl(int choice);
void M_QuitBRAK(int choice);
void M_QuitResponse(int key);
void M_EndGame(int choice);
void M_EndGameResponse(int key);

void M_DoNewGameClassicClassic(int choice);
void M_SelectEpisode(int choice);
void M_SelectSkill(int choice);
void M_VerifyNightmare(int key);
void M_DoNewGameClassic(int choice);
void M_DoNewGameLocal(int choice);
void M_NGOptionChange();
void M_ClassicGameOptions(int choice);
void M_LocalGameOptions(int choice);
void M_StartClassicGame(int choice);
void M_StartLocalGame(int choice);
void M_SetupGameOptionsNow(MenuDef* menu);
void M_WarpToMap(MenuDef* menu);
void M_GenerateLevelPossible();
