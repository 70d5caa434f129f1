#include "script/t_func.h"

#include <glib.h>

#include "core/console.h"
#include "game/d_player.h"
#include "play/p_mobj.h"
#include "script/t_control.h"
#include "script/t_parse.h"
#include "script/t_preproc.h"
#include "script/t_script.h"

int32_t script_camera_on = 0;

Camera script_camera;

void T_ClearScriptCamera() {
  script_camera_on = 0;
  script_camera.mo = nullptr;  // the level that held it is gone
}

namespace {

void SF_Include() {
  if (t_argc < 1) {
    script_error("incorrect arguments to include()");
    return;
  }
  char name[9];
  g_strlcpy(name, stringvalue(t_argv[0]), sizeof name);
  parse_include(name);
}

void SF_Print() {
  for (int i = 0; i < t_argc; i++) CONS_Printf("%s", stringvalue(t_argv[i]));
}

// Not built yet: these leave t_return as it is.
void SF_Rnd() {}
void SF_Prnd() {}
void SF_Input() {}
void SF_Beep() {}
void SF_Clock() {}
void SF_Startskill() {}
void SF_Exitlevel() {}
void SF_Tip() {}
void SF_Timedtip() {}
void SF_Message() {}
void SF_Gameskill() {}
void SF_Gamemode() {}
void SF_Playermsg() {}
void SF_Playertip() {}
void SF_Playeringame() {}
void SF_Playername() {}
void SF_Playeraddfrag() {}
void SF_Playerobj() {}
void SF_Isobjplayer() {}
void SF_Skincolor() {}
void SF_Playerkeys() {}
void SF_Playerammo() {}
void SF_Maxplayerammo() {}
void SF_Playerweapon() {}
void SF_Playerselwep() {}
void SF_Spawn() {}
void SF_Spawnexplosion() {}
void SF_Radiusattack() {}
void SF_Kill() {}
void SF_Removeobj() {}
void SF_Objx() {}
void SF_Objy() {}
void SF_Objz() {}
void SF_Testlocation() {}
void SF_Teleport() {}
void SF_Silentteleport() {}
void SF_Damageobj() {}
void SF_Healobj() {}
void SF_Player() {}
void SF_Objsector() {}
void SF_Objflag() {}
void SF_Pushobj() {}
void SF_Objangle() {}
void SF_Objhealth() {}
void SF_Objdead() {}
void SF_Objreactiontime() {}
void SF_Objtarget() {}
void SF_Objmomx() {}
void SF_Objmomy() {}
void SF_Objmomz() {}
void SF_Spawnmissile() {}
void SF_Mapthings() {}
void SF_Objtype() {}
void SF_Mapthingnumexist() {}
void SF_Objstate() {}
void SF_Resurrect() {}
void SF_Lineattack() {}
void SF_Setobjposition() {}
void SF_Floorheight() {}
void SF_Floortext() {}
void SF_Movefloor() {}
void SF_Ceilheight() {}
void SF_Moveceil() {}
void SF_Ceiltext() {}
void SF_Lightlevel() {}
void SF_Fadelight() {}
void SF_Colormap() {}
void SF_Opendoor() {}
void SF_Closedoor() {}
void SF_Setcamera() {}
void SF_Clearcamera() {}
void SF_Movecamera() {}
void SF_Startsound() {}
void SF_Startsectorsound() {}
void SF_Startambiantsound() {}
void SF_Changemusic() {}
void SF_Changehublevel() {}
void SF_Playdemo() {}
void SF_Runcommand() {}
void SF_Checkcvar() {}
void SF_Setlinetexture() {}
void SF_Linetrigger() {}
void SF_Lineflag() {}
void SF_Pointtoangle() {}
void SF_Pointtodist() {}
void SF_Max() {}
void SF_Min() {}
void SF_Abs() {}
void SF_Sin() {}
void SF_Cos() {}
void SF_Tan() {}
void SF_Asin() {}
void SF_Acos() {}
void SF_Atan() {}
void SF_Exp() {}
void SF_Log() {}
void SF_Sqrt() {}
void SF_Floor() {}
void SF_Pow() {}
void SF_Newhupic() {}
void SF_Deletehupic() {}
void SF_Modifyhupic() {}
void SF_Sethupicdisplay() {}

struct Builtin {
  const char* name;
  ScriptHandler handler;
};

const Builtin builtins[] = {
    {"break", SF_Break},
    {"continue", SF_Continue},
    {"return", SF_Return},
    {"goto", SF_Goto},
    {"include", SF_Include},
    {"print", SF_Print},
    {"rnd", SF_Rnd},
    {"prnd", SF_Prnd},
    {"input", SF_Input},
    {"beep", SF_Beep},
    {"clock", SF_Clock},
    {"wait", SF_Wait},
    {"tagwait", SF_TagWait},
    {"scriptwait", SF_ScriptWait},
    {"startscript", SF_StartScript},
    {"scriptrunning", SF_ScriptRunning},
    {"startskill", SF_Startskill},
    {"exitlevel", SF_Exitlevel},
    {"tip", SF_Tip},
    {"timedtip", SF_Timedtip},
    {"message", SF_Message},
    {"gameskill", SF_Gameskill},
    {"gamemode", SF_Gamemode},
    {"playermsg", SF_Playermsg},
    {"playertip", SF_Playertip},
    {"playeringame", SF_Playeringame},
    {"playername", SF_Playername},
    {"playeraddfrag", SF_Playeraddfrag},
    {"playerobj", SF_Playerobj},
    {"isobjplayer", SF_Isobjplayer},
    {"isplayerobj", SF_Isobjplayer},
    {"skincolor", SF_Skincolor},
    {"playerkeys", SF_Playerkeys},
    {"playerammo", SF_Playerammo},
    {"maxplayerammo", SF_Maxplayerammo},
    {"playerweapon", SF_Playerweapon},
    {"playerselwep", SF_Playerselwep},
    {"spawn", SF_Spawn},
    {"spawnexplosion", SF_Spawnexplosion},
    {"radiusattack", SF_Radiusattack},
    {"kill", SF_Kill},
    {"removeobj", SF_Removeobj},
    {"objx", SF_Objx},
    {"objy", SF_Objy},
    {"objz", SF_Objz},
    {"testlocation", SF_Testlocation},
    {"teleport", SF_Teleport},
    {"silentteleport", SF_Silentteleport},
    {"damageobj", SF_Damageobj},
    {"healobj", SF_Healobj},
    {"player", SF_Player},
    {"objsector", SF_Objsector},
    {"objflag", SF_Objflag},
    {"pushobj", SF_Pushobj},
    {"pushthing", SF_Pushobj},
    {"objangle", SF_Objangle},
    {"objhealth", SF_Objhealth},
    {"objdead", SF_Objdead},
    {"objreactiontime", SF_Objreactiontime},
    {"reactiontime", SF_Objreactiontime},
    {"objtarget", SF_Objtarget},
    {"objmomx", SF_Objmomx},
    {"objmomy", SF_Objmomy},
    {"objmomz", SF_Objmomz},
    {"spawnmissile", SF_Spawnmissile},
    {"mapthings", SF_Mapthings},
    {"objtype", SF_Objtype},
    {"mapthingnumexist", SF_Mapthingnumexist},
    {"objstate", SF_Objstate},
    {"resurrect", SF_Resurrect},
    {"lineattack", SF_Lineattack},
    {"setobjposition", SF_Setobjposition},
    {"floorheight", SF_Floorheight},
    {"floortext", SF_Floortext},
    {"floortexture", SF_Floortext},
    {"movefloor", SF_Movefloor},
    {"ceilheight", SF_Ceilheight},
    {"ceilingheight", SF_Ceilheight},
    {"moveceil", SF_Moveceil},
    {"moveceiling", SF_Moveceil},
    {"ceiltext", SF_Ceiltext},
    {"ceilingtexture", SF_Ceiltext},
    {"lightlevel", SF_Lightlevel},
    {"fadelight", SF_Fadelight},
    {"colormap", SF_Colormap},
    {"opendoor", SF_Opendoor},
    {"closedoor", SF_Closedoor},
    {"setcamera", SF_Setcamera},
    {"clearcamera", SF_Clearcamera},
    {"movecamera", SF_Movecamera},
    {"startsound", SF_Startsound},
    {"startsectorsound", SF_Startsectorsound},
    {"startambiantsound", SF_Startambiantsound},
    {"ambientsound", SF_Startambiantsound},
    {"changemusic", SF_Changemusic},
    {"changehublevel", SF_Changehublevel},
    {"playdemo", SF_Playdemo},
    {"runcommand", SF_Runcommand},
    {"checkcvar", SF_Checkcvar},
    {"setlinetexture", SF_Setlinetexture},
    {"linetrigger", SF_Linetrigger},
    {"lineflag", SF_Lineflag},
    {"pointtoangle", SF_Pointtoangle},
    {"pointtodist", SF_Pointtodist},
    {"max", SF_Max},
    {"min", SF_Min},
    {"abs", SF_Abs},
    {"sin", SF_Sin},
    {"cos", SF_Cos},
    {"tan", SF_Tan},
    {"asin", SF_Asin},
    {"acos", SF_Acos},
    {"atan", SF_Atan},
    {"exp", SF_Exp},
    {"log", SF_Log},
    {"sqrt", SF_Sqrt},
    {"floor", SF_Floor},
    {"pow", SF_Pow},
    {"newhupic", SF_Newhupic},
    {"createpic", SF_Newhupic},
    {"deletehupic", SF_Deletehupic},
    {"modifyhupic", SF_Modifyhupic},
    {"modifypic", SF_Modifyhupic},
    {"sethupicdisplay", SF_Sethupicdisplay},
    {"setpicvisible", SF_Sethupicdisplay},
};

}  // namespace

void init_functions() {
  ScriptVariable* v = add_game_int("consoleplayer", &consoleplayer[0]);
  v->limit = MAXPLAYERS;
  v = add_game_int("displayplayer", &displayplayer[0]);
  v->limit = MAXPLAYERS;
  add_game_int("fov", &fov);
  add_game_int("zoom", &fov);
  add_game_mobj("trigger", &trigger_obj);
  for (const Builtin& b : builtins) new_function(b.name, b.handler);
}
