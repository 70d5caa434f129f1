/*
 * Keeps a second set of game-rule settings and lets the game options menu show either set. The
 * demopairs table ties each game variable to its twin, and both functions work by walking it.
 * DC_RegisterDemoCompVars registers the twins, while DC_SetMenuGameOptions rewrites the names held
 * by the menu items and leaves the values of the variables alone.
 */
#include "game/p_demcmp.h"

#include <cstring>

#include "front/m_menu.h"
#include "front/m_menufn.h"
#include "game/d_netcmd.h"
#include "play/p_mobj.h"

// Hidden: they cannot be found by name, listed or saved.
ConsoleVariable cv_dc_allowjump = {"dc_allowjump", "1", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_allowautoaim = {"dc_allowautoaim", "1", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_forceautoaim = {"dc_forceautoaim", "1", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_allowrocketjump = {"dc_allowrocketjump", "0", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_classicblood = {"dc_classicblood", "0", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_predictingmonsters = {"dc_predictingmonsters", "0", CV_HIDDEN, CV_OnOff};
ConsoleVariable cv_dc_classicrocketblast = {"dc_classicrocketblast", "0", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_classicmeleerange = {"dc_classicmeleerange", "0", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_classicmonsterlogic = {"dc_classicmonsterlogic", "0", CV_HIDDEN, CV_YesNo};

// A new pair needs a row here and a higher NUMDEMOPAIRS; a row left out would hold null pointers,
// which the loops below dereference.
const DemoPair demopairs[NUMDEMOPAIRS] = {
    {&cv_allowjump, &cv_dc_allowjump},
    {&cv_allowautoaim, &cv_dc_allowautoaim},
    {&cv_forceautoaim, &cv_dc_forceautoaim},
    {&cv_allowrocketjump, &cv_dc_allowrocketjump},
    {&cv_classicblood, &cv_dc_classicblood},
    {&cv_predictingmonsters, &cv_dc_predictingmonsters},
    {&cv_classicrocketblast, &cv_dc_classicrocketblast},
    {&cv_classicmeleerange, &cv_dc_classicmeleerange},
    {&cv_classicmonsterlogic, &cv_dc_classicmonsterlogic},
};

void DC_RegisterDemoCompVars() {
  for (const DemoPair& pair : demopairs) CV_RegisterVar(pair.compat);
}

// Menu items name their variable, so switching a set is renaming the items.
void DC_SetMenuGameOptions(int direction) {
  const bool tocompat = direction > 0;
  for (int i = 0; i < GameOptionsDef.itemCount; ++i) {
    MenuItem& item = GameOptionsDef.items[i];
    if (!(item.flags & IT_CVAR) || !item.variable) continue;
    for (const DemoPair& pair : demopairs) {
      const ConsoleVariable* from = tocompat ? pair.game : pair.compat;
      const ConsoleVariable* to = tocompat ? pair.compat : pair.game;
      // Compares text, as an item holds a name and not a variable. Repeating a call with the same
      // direction changes nothing, because renamed items no longer match the "from" side.
      if (std::strcmp(item.variable, from->name) == 0) {
        item.variable = to->name;
        break;
      }
    }
  }
}
