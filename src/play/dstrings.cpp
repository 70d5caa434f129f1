// The game's texts and the labels of the menus and the intermission.

#include "play/dstrings.h"

#include "play/info.h"

// Title banners live in writable storage: a patch may shorten one in place.
char titlebanners[4][TITLEBANNERSIZE] = {
    "BRAK Shareware Startup",
    "BRAK Registered Startup",
    "The Grandis BRAK Startup",
    "BRAK 2: Second Descent",
};

// Other code finds these texts by position, so the row numbers are part of the interface:
// inserting or dropping a row moves all later ones, and the numbers in the margin are not checked
// by the compiler. Long texts are adjacent literals joined by the compiler, and only a comma ends
// a row. Without the comma after row 3, rows 3 and 4 would merge and the quick-load notice would
// slide from 5 to 4. The array elements are plain pointers that can be replaced, but the
// characters of a literal must not be written. Rows 517 to 520 differ: they point into
// titlebanners, so an edit of those bytes shows here at once.
const char* text[NUMTEXT + 3] = {
    // Notices
    /*   0 */ "Development mode ON.\n",
    /*   1 */ "D_DevMode: CD-ROM build: configuration and saved games go to c:\\brakdata\n",
    // Menu and console prompts
    /*   2 */ "(press any key)",
    /*   3 */ "(press y or n)",
    /*   4 */ "Only the host of a network game may load one.\n"
        "\n"
        "(press any key)",
    /*   5 */ "Quick loading is not possible in a network game.\n"
        "\n"
        "(press any key)",
    /*   6 */ "No quick-save slot is chosen yet.\n"
        "\n"
        "(press any key)",
    /*   7 */ "There is no game running to save.\n"
        "\n"
        "(press any key)",
    /*   8 */ "Write the quick save over the game\n"
        "in the quick-save slot?\n"
        "\n"
        "(press y or n)",
    /*   9 */ "Load the game in the quick-save slot?\n"
        "\n"
        "(press y or n)",
    /*  10 */ "A new game cannot start during a\n"
        "network game.\n"
        "\n"
        "(press any key)",
    /*  11 */ "This is the hardest skill: monsters\n"
        "are fast and come back. Go on?\n"
        "\n"
        "(press y or n)",
    /*  12 */ "Not available in the shareware version.\n"
        "\n"
        "(press any key)",
    // Messages off and on
    /*  13 */ "Messages OFF",
    /*  14 */ "Messages ON",
    // Ending a game
    /*  15 */ "The game cannot be ended during a\n"
        "network game.\n"
        "\n"
        "(press any key)",
    /*  16 */ "End the current game?\n"
        "\n"
        "(press y or n)",
    /*  17 */ "The game is not running.\n"
        "\n"
        "(press any key)",
    // The quit prompt: %s is the quit message
    /*  18 */ "%s\n"
        "\n"
        "(y to quit, any other key to stay)",
    // Detail and gamma correction
    /*  19 */ "Detail: high",
    /*  20 */ "Detail: low",
    /*  21 */ "Brightness boost off",
    /*  22 */ "Brightness boost 1",
    /*  23 */ "Brightness boost 2",
    /*  24 */ "Brightness boost 3",
    /*  25 */ "Brightness boost 4",
    // The empty save slot
    /*  26 */ "(free slot)",
    // Pickups
    /*  27 */ "Light body armour fitted.",
    /*  28 */ "Heavy body armour fitted!",
    /*  29 */ "Health vial: +1.",
    /*  30 */ "Armour shard: +1.",
    /*  31 */ "A stimpack patches you up.",
    /*  32 */ "A medikit, and not a moment too soon!",
    /*  33 */ "A medikit patches you up.",
    /*  34 */ "Soul orb: health overflowing!",
    /*  35 */ "Blue key card in hand.",
    /*  36 */ "Yellow key card in hand.",
    /*  37 */ "Red key card in hand.",
    /*  38 */ "Blue skull key in hand.",
    /*  39 */ "Yellow skull key in hand.",
    /*  40 */ "Red skull key in hand.",
    /*  41 */ "Nothing can hurt you now!",
    /*  42 */ "Raw strength surges through you!",
    /*  43 */ "Shadow cloak: partly unseen",
    /*  44 */ "Hazard suit on",
    /*  45 */ "The whole level is mapped",
    /*  46 */ "Night-vision goggles",
    /*  47 */ "Mega orb: health and armour!",
    /*  48 */ "Grabbed a bullet clip.",
    /*  49 */ "Grabbed a crate of bullets.",
    /*  50 */ "Grabbed a rocket.",
    /*  51 */ "Grabbed a crate of rockets.",
    /*  52 */ "Grabbed an energy cell.",
    /*  53 */ "Grabbed a bundle of cells.",
    /*  54 */ "Grabbed a handful of shells.",
    /*  55 */ "Grabbed a crate of shells.",
    /*  56 */ "A backpack stuffed with ammunition!",
    /*  57 */ "The BFG9000 is yours. Stand back.",
    /*  58 */ "Chaingun acquired!",
    /*  59 */ "Chainsaw acquired. Get up close.",
    /*  60 */ "Rocket launcher acquired!",
    /*  61 */ "Plasma rifle acquired!",
    /*  62 */ "Shotgun acquired!",
    /*  63 */ "Super shotgun acquired!",
    // Keys needed for switches, then for doors
    /*  64 */ "This switch needs the blue key",
    /*  65 */ "This switch needs the red key",
    /*  66 */ "This switch needs the yellow key",
    /*  67 */ "This door needs the blue key",
    /*  68 */ "This door needs the red key",
    /*  69 */ "This door needs the yellow key",
    // Saving and chat
    /*  70 */ "Your game is saved.",
    /*  71 */ "Chat message dropped.",
    // Level names of the four-episode game
    /*  72 */ "E1M1: Landing Pad",
    /*  73 */ "E1M2: Coolant Works",
    /*  74 */ "E1M3: Ore Refinery",
    /*  75 */ "E1M4: Signal Tower",
    /*  76 */ "E1M5: Research Annex",
    /*  77 */ "E1M6: Freight Yards",
    /*  78 */ "E1M7: Reactor Ring",
    /*  79 */ "E1M8: Breach Point",
    /*  80 */ "E1M9: Supply Depot",
    /*  81 */ "E2M1: Outer Hull",
    /*  82 */ "E2M2: Cargo Spine",
    /*  83 */ "E2M3: Flooded Labs",
    /*  84 */ "E2M4: Cold Storage",
    /*  85 */ "E2M5: Bridge Deck",
    /*  86 */ "E2M6: Broken Arches",
    /*  87 */ "E2M7: Hall of Knives",
    /*  88 */ "E2M8: Core Shaft",
    /*  89 */ "E2M9: Quiet Vault",
    /*  90 */ "E3M1: Ash Gate",
    /*  91 */ "E3M2: Bone Garden",
    /*  92 */ "E3M3: Crimson Nave",
    /*  93 */ "E3M4: Weeping Halls",
    /*  94 */ "E3M5: Sunken Shrine",
    /*  95 */ "E3M6: Chasm of Teeth",
    /*  96 */ "E3M7: Mirror Pit",
    /*  97 */ "E3M8: The Last Spire",
    /*  98 */ "E3M9: Ember Crypt",
    /*  99 */ "E4M1: Scorched Fields",
    /* 100 */ "E4M2: Iron Orchard",
    /* 101 */ "E4M3: Burning Steps",
    /* 102 */ "E4M4: Salt Marsh",
    /* 103 */ "E4M5: Hollow Keep",
    /* 104 */ "E4M6: Black Canal",
    /* 105 */ "E4M7: Lantern Town",
    /* 106 */ "E4M8: Final Descent",
    /* 107 */ "E4M9: Gallows Hill",
    // Level names of the second game
    /* 108 */ "level 1: Arrival",
    /* 109 */ "level 2: Service Tunnels",
    /* 110 */ "level 3: Loading Dock",
    /* 111 */ "level 4: Power Plant",
    /* 112 */ "level 5: Sewer Works",
    /* 113 */ "level 6: The Press",
    /* 114 */ "level 7: Cross Fire",
    /* 115 */ "level 8: The Machine Floor",
    /* 116 */ "level 9: Pump Station",
    /* 117 */ "level 10: Boiler Room",
    /* 118 */ "level 11: Green Circle",
    /* 119 */ "level 12: Old Quarter",
    /* 120 */ "level 13: Market Street",
    /* 121 */ "level 14: The Flats",
    /* 122 */ "level 15: Rooftops",
    /* 123 */ "level 16: River Gate",
    /* 124 */ "level 17: Tower Block",
    /* 125 */ "level 18: Cloisters",
    /* 126 */ "level 19: Warehouses",
    /* 127 */ "level 20: Hidden Hangar",
    /* 128 */ "level 21: The Outskirts",
    /* 129 */ "level 22: Watch Post",
    /* 130 */ "level 23: Stone Bridge",
    /* 131 */ "level 24: Riverside",
    /* 132 */ "level 25: Long Road",
    /* 133 */ "level 26: Dead Forest",
    /* 134 */ "level 27: Mountain Pass",
    /* 135 */ "level 28: Cliff House",
    /* 136 */ "level 29: The Caldera",
    /* 137 */ "level 30: The Heart",
    /* 138 */ "level 31: Forgotten Bunker",
    /* 139 */ "level 32: Deep Bunker",
    // Level names of the Cindrale edition
    /* 140 */ "level 1: Toll Gate",
    /* 141 */ "level 2: Salt Mines",
    /* 142 */ "level 3: Lower Works",
    /* 143 */ "level 4: Glass Garden",
    /* 144 */ "level 5: Acid Falls",
    /* 145 */ "level 6: Tide Pools",
    /* 146 */ "level 7: Dust Bowl",
    /* 147 */ "level 8: Crimson Ridge",
    /* 148 */ "level 9: Broken Mill",
    /* 149 */ "level 10: Lighthouse",
    /* 150 */ "level 11: Twin Towers of Ash",
    /* 151 */ "level 12: Undercroft",
    /* 152 */ "level 13: Night Market",
    /* 153 */ "level 14: Silent Bell",
    /* 154 */ "level 15: Dry Dock",
    /* 155 */ "level 16: Spinning Halls",
    /* 156 */ "level 17: Charred Library",
    /* 157 */ "level 18: The Aqueduct",
    /* 158 */ "level 19: Mud Flats",
    /* 159 */ "level 20: Maze of Hooks",
    /* 160 */ "level 21: Ember Court",
    /* 161 */ "level 22: Crooked Stair",
    /* 162 */ "level 23: Thorn Wall",
    /* 163 */ "level 24: Blood Moat",
    /* 164 */ "level 25: Iron Maw",
    /* 165 */ "level 26: Copper Dome",
    /* 166 */ "level 27: Frost Hollow",
    /* 167 */ "level 28: Sky Bridge",
    /* 168 */ "level 29: Throne of Cinders",
    /* 169 */ "level 30: The Reckoning",
    /* 170 */ "level 31: Secret Garden",
    /* 171 */ "level 32: Lost Cellar",
    // Level names of the KPX edition
    /* 172 */ "level 1: Checkpoint",
    /* 173 */ "level 2: Depot Seven",
    /* 174 */ "level 3: Filtration",
    /* 175 */ "level 4: Gas Works",
    /* 176 */ "level 5: Transit Hub",
    /* 177 */ "level 6: Slag Heap",
    /* 178 */ "level 7: Containment",
    /* 179 */ "level 8: Vent Stacks",
    /* 180 */ "level 9: Foundry",
    /* 181 */ "level 10: Test Chamber",
    /* 182 */ "level 11: Maintenance",
    /* 183 */ "level 12: Cable Ducts",
    /* 184 */ "level 13: Pylons",
    /* 185 */ "level 14: Control Room",
    /* 186 */ "level 15: Storm Drain",
    /* 187 */ "level 16: Scrap Yard",
    /* 188 */ "level 17: Mag Rail",
    /* 189 */ "level 18: Spillway",
    /* 190 */ "level 19: Blast Doors",
    /* 191 */ "level 20: Heat Sink",
    /* 192 */ "level 21: Crusher Bay",
    /* 193 */ "level 22: Relay Station",
    /* 194 */ "level 23: Furnace",
    /* 195 */ "level 24: Observation Deck",
    /* 196 */ "level 25: Ground Zero",
    /* 197 */ "level 26: Last Light",
    /* 198 */ "level 27: Deep Core",
    /* 199 */ "level 28: Overflow",
    /* 200 */ "level 29: Tartarus Station",
    /* 201 */ "level 30: Meltdown",
    /* 202 */ "level 31: Side Door",
    /* 203 */ "level 32: Back Room",
    // Default chat macros
    /* 204 */ "Anyone there?",
    /* 205 */ "Covering you.",
    /* 206 */ "Need help here!",
    /* 207 */ "On my way.",
    /* 208 */ "Nice shot!",
    /* 209 */ "Ready when you are.",
    /* 210 */ "Fall back!",
    /* 211 */ "Watch your back.",
    /* 212 */ "Good game.",
    /* 213 */ "I'm out of ammo.",
    // Chat to oneself
    /* 214 */ "You talk to yourself.",
    /* 215 */ "Nobody answers.",
    /* 216 */ "A quiet echo replies.",
    /* 217 */ "You are your own best listener.",
    /* 218 */ "Only the walls hear you.",
    // Chat
    /* 219 */ "Chat message sent.",
    // Overhead map
    /* 220 */ "Map follows you",
    /* 221 */ "Map stays put",
    /* 222 */ "Grid shown",
    /* 223 */ "Grid hidden",
    /* 224 */ "Mark",
    /* 225 */ "Marks erased",
    // Cheats
    /* 226 */ "Music Change",
    /* 227 */ "IMPOSSIBLE SELECTION",
    /* 228 */ "Degreelessness Mode On",
    /* 229 */ "Degreelessness Mode Off",
    /* 230 */ "Very Happy Ammo Added",
    /* 231 */ "Ammo (no keys) Added",
    /* 232 */ "No Clipping Mode ON",
    /* 233 */ "No Clipping Mode OFF",
    /* 234 */ "inVuln, Str, Inviso, Rad, Allmap, or Lite-amp",
    /* 235 */ "Power-up Toggled",
    /* 236 */ "Sharpened and ready.",
    /* 237 */ "Changing Level...",
    // Finale texts
    /* 238 */ "The last gate of the landing base\n"
        "falls silent behind you. The thing\n"
        "that ran this place lies still, but\n"
        "the air still hums with something\n"
        "older and hungrier.\n"
        "\n"
        "A lift waits at the end of the hall.\n"
        "It only goes down.\n"
        "\n"
        "You step in. The doors close.",
    /* 239 */ "The hull is yours again, for what\n"
        "that is worth. Through the cracked\n"
        "viewports you see no stars, only a\n"
        "red glow that breathes like a living\n"
        "thing.\n"
        "\n"
        "There is no way home from here but\n"
        "through it. You check your weapon\n"
        "and climb down into the light.",
    /* 240 */ "The spire crumbles and its master\n"
        "with it. Far above, a pale opening\n"
        "shows a sky you almost remember.\n"
        "\n"
        "You climb for what feels like days.\n"
        "When you reach the top, the grass is\n"
        "burning and the towns are empty.\n"
        "\n"
        "They got here first. Rest later.",
    /* 241 */ "The smoke clears over the hill.\n"
        "Whatever came through has gone back\n"
        "the way it came, or died trying.\n"
        "\n"
        "You walk the silent roads alone.\n"
        "Somewhere a radio crackles with a\n"
        "voice that is not afraid any more.\n"
        "\n"
        "For now, that is enough.",
    /* 242 */ "You have fought through the\n"
        "tunnels and the machine floors.\n"
        "Ahead lies the open city, and the\n"
        "things that took it.\n"
        "\n"
        "The survivors are counting on you.\n"
        "You are all they have left.",
    /* 243 */ "The city quarter is quiet at last.\n"
        "From a rooftop you see the source:\n"
        "a scar of light beyond the river,\n"
        "pouring creatures into the streets.\n"
        "\n"
        "It has to be closed from the other\n"
        "side. Someone has to go.",
    /* 244 */ "Past the river the land is twisted\n"
        "and strange. The gate's heart beats\n"
        "somewhere beneath the mountains.\n"
        "\n"
        "You follow the sound down, past the\n"
        "dead forest, past the last signpost\n"
        "anyone was brave enough to put up.",
    /* 245 */ "The heart of the gate bursts apart\n"
        "and the ground stops shaking. The\n"
        "sky turns from red to grey to blue.\n"
        "\n"
        "People come out of the shelters and\n"
        "look at you as if you were one of\n"
        "the monsters. Maybe you were, for a\n"
        "while. It is over now.",
    /* 246 */ "A hidden door in the wall leads to\n"
        "a bunker nobody mapped. Old flags,\n"
        "old rules, and guards who never\n"
        "heard the war was over.\n"
        "\n"
        "They will hear it now.",
    /* 247 */ "Deeper still, the bunker keeps its\n"
        "worst secret behind the last door.\n"
        "You open it anyway.\n"
        "\n"
        "Some places should stay forgotten.\n"
        "This one will, once you leave.",
    /* 248 */ "The gatehouse behind you, the salt\n"
        "roads ahead. The creatures here are\n"
        "the same, but the land fights too.\n"
        "\n"
        "Keep moving.",
    /* 249 */ "The glass garden shatters under a\n"
        "rain of fire. You press on toward\n"
        "the ridge where the light is worst.",
    /* 250 */ "At the crimson ridge the sky is torn\n"
        "open. Things fall through it like\n"
        "rain. You will have to go up there.",
    /* 251 */ "The labyrinth gives up its centre\n"
        "at last: an empty throne, still warm.\n"
        "Its owner is waiting further in.",
    /* 252 */ "The throne of cinders is ash now.\n"
        "The wind carries it over the walls\n"
        "and out across a quiet country.\n"
        "\n"
        "You sit down for the first time in\n"
        "what feels like years.",
    /* 253 */ "Behind the lost cellar's door there\n"
        "is only a small room and a note:\n"
        "\n"
        "\"We hid here. We waited. Thank you.\"",
    // Cast call
    /* 254 */ "ZOMBIEMAN",
    /* 255 */ "SERGEANT",
    /* 256 */ "HEAVY WEAPON DUDE",
    /* 257 */ "IMP",
    /* 258 */ "DEMON",
    /* 259 */ "LOST SOUL",
    /* 260 */ "CACODEMON",
    /* 261 */ "HELL KNIGHT",
    /* 262 */ "BARON OF HELL",
    /* 263 */ "ARACHNOTRON",
    /* 264 */ "PAIN ELEMENTAL",
    /* 265 */ "REVENANT",
    /* 266 */ "MANCUBUS",
    /* 267 */ "ARCHVILE",
    /* 268 */ "SPIDERDEMON",
    /* 269 */ "CYBERDEMON",
    /* 270 */ "THE HERO",
    // Quit messages
    /* 271 */ "Leaving so soon? The monsters\n"
        "will miss you.",
    /* 272 */ "Go on, the imps promise\n"
        "not to follow you home.",
    /* 273 */ "Quit now and the base\n"
        "stays overrun.",
    /* 274 */ "Your weapon is still warm.\n"
        "Sure you want to go?",
    /* 275 */ "The exit is this way too,\n"
        "you know. Stay a while.",
    /* 276 */ "Every hero needs a break.\n"
        "But not right now?",
    /* 277 */ "The demons are laughing.\n"
        "Do not let them win.",
    /* 278 */ "One more level. Just one.",
    /* 279 */ "Out there is only the\n"
        "desktop. In here: glory.",
    /* 280 */ "Fine, run. They can wait.\n"
        "They have all the time\n"
        "in the world.",
    /* 281 */ "Leaving? The next room had\n"
        "the good ammo in it.",
    /* 282 */ "Real life has fewer rockets.\n"
        "Think it over.",
    /* 283 */ "You were just getting good\n"
        "at this.",
    /* 284 */ "The cyberdemon will hear\n"
        "about this.",
    /* 285 */ "Quitting is a lot like dying,\n"
        "only more polite.",
    // Finale backdrop flats
    /* 286 */ "FINALE01",
    /* 287 */ "FINALE02",
    /* 288 */ "FINALE03",
    /* 289 */ "FINALE04",
    /* 290 */ "FINALE05",
    /* 291 */ "FINALE06",
    /* 292 */ "FINALE07",
    /* 293 */ "FINALE08",
    /* 294 */ "FINALE09",
    /* 295 */ "FINALE10",
    // Credit, help and end pictures
    /* 296 */ "CREDIT",
    /* 297 */ "ENDSCRN1",
    /* 298 */ "ENDSCRN2",
    /* 299 */ "ENDSCRN4",
    // Unused
    /* 300 */ "",
    /* 301 */ "",
    /* 302 */ "",
    /* 303 */ "",
    // Start-up progress
    /* 304 */ "V_Init: Allocating screen buffers.\n",
    /* 305 */ "Z_Init: Init zone memory allocation daemon. \n",
    /* 306 */ "W_Init: Init WADfiles.\n",
    /* 307 */ "M_Init: Init miscellaneous info.\n",
    /* 308 */ "R_Init: Init BRAK refresh daemon - ",
    /* 309 */ "P_Init: Setting up the play simulation.\n",
    /* 310 */ "I_Init: Starting the platform layer.\n",
    /* 311 */ "D_CheckNetGame: Checking network game status.\n",
    /* 312 */ "S_Init: Setting up sound.\n",
    /* 313 */ "HU_Init: Setting up heads up display.\n",
    /* 314 */ "ST_Init: Init status bar.\n",
    /* 315 */ "T_Init: Starting the level script engine.\n",
    // Base archives, configuration and saved-game names
    /* 316 */ "brak2.wad",
    /* 317 */ "braku.wad",
    /* 318 */ "brak.wad",
    /* 319 */ "brak1.wad",
    /* 320 */ "cindrale.wad",
    /* 321 */ "kpx.wad",
    /* 322 */ "c:\\brakdata",
    /* 323 */ "c:/brakdata/vantor.cfg",
    /* 324 */ "c:\\brakdata\\vantorsv%d.bsg",
    /* 325 */ "vantorsv%d.bsg",
    // Keys needed for generalized locked doors
    /* 326 */ "This door needs the blue key card",
    /* 327 */ "This door needs the red key card",
    /* 328 */ "This door needs the yellow key card",
    /* 329 */ "This door needs the blue skull key",
    /* 330 */ "This door needs the red skull key",
    /* 331 */ "This door needs the yellow skull key",
    /* 332 */ "Any key will open this door",
    /* 333 */ "This door needs all three keys",
    /* 334 */ "This door needs all six keys",
    // The fantasy game: item pickups
    /* 335 */ "You found a healing draught.",
    /* 336 */ "You found a bronze buckler.",
    /* 337 */ "You found a runed buckler.",
    /* 338 */ "You found a satchel of plenty.",
    /* 339 */ "You found a chart of the halls.",
    /* 340 */ "You found the azure key.",
    /* 341 */ "You found the amber key.",
    /* 342 */ "You found the jade key.",
    /* 343 */ "You found a healing vessel.",
    /* 344 */ "You found a feathered cape.",
    /* 345 */ "You found a ward of stone.",
    /* 346 */ "You found a book of fury.",
    /* 347 */ "You found a shade globe.",
    /* 348 */ "You found a lamp of seeing.",
    // The fantasy game: artifacts
    /* 349 */ "Shade globe",
    /* 350 */ "Healing vessel",
    /* 351 */ "Great urn",
    /* 352 */ "Book of fury",
    /* 353 */ "Feathered cape",
    /* 354 */ "Ward of stone",
    /* 355 */ "Fire pot",
    /* 356 */ "Change stone",
    /* 357 */ "Lamp of seeing",
    /* 358 */ "Warp stone",
    /* 359 */ "Old key",
    /* 360 */ "Nothing",
    // The fantasy game: ammunition
    /* 361 */ "Wand sparks",
    /* 362 */ "Bow bolts",
    /* 363 */ "Talon orbs",
    /* 364 */ "Glyphs",
    /* 365 */ "Cinder orbs",
    /* 366 */ "Flail balls",
    /* 367 */ "Big geode",
    /* 368 */ "Bolt bundle",
    // The fantasy game: cheats
    /* 369 */ "God mode on",
    /* 370 */ "God mode off",
    /* 371 */ "All weapons granted",
    /* 372 */ "All keys granted",
    /* 373 */ "Clipping off",
    /* 374 */ "Clipping on",
    /* 375 */ "Full health",
    /* 376 */ "All artifacts granted",
    /* 377 */ "Power of the tome",
    /* 378 */ "You feel strange...",
    /* 379 */ "Map revealed",
    /* 380 */ "Cheat activated",
    /* 381 */ "Ticker on",
    /* 382 */ "Ticker off",
    // The fantasy game: level names
    /* 383 */ "E1M1: Outer Wall",
    /* 384 */ "E1M2: River Crossing",
    /* 385 */ "E1M3: Stone Market",
    /* 386 */ "E1M4: Grey Abbey",
    /* 387 */ "E1M5: Bell Tower",
    /* 388 */ "E1M6: Old Granary",
    /* 389 */ "E1M7: Hidden Crypt",
    /* 390 */ "E1M8: Black Citadel",
    /* 391 */ "E1M9: Lower Dungeon",
    /* 392 */ "E2M1: Glass Fens",
    /* 393 */ "E2M2: Drowned Road",
    /* 394 */ "E2M3: Ice Caves",
    /* 395 */ "E2M4: Burning Bridge",
    /* 396 */ "E2M5: Sand Halls",
    /* 397 */ "E2M6: Lava Vents",
    /* 398 */ "E2M7: Fungus Grove",
    /* 399 */ "E2M8: The Maw",
    /* 400 */ "E2M9: Shrine of Salt",
    /* 401 */ "E3M1: Sky Docks",
    /* 402 */ "E3M2: Wind Temple",
    /* 403 */ "E3M3: Storm Reach",
    /* 404 */ "E3M4: High Gallery",
    /* 405 */ "E3M5: Cloud Gate",
    /* 406 */ "E3M6: Thunder Vault",
    /* 407 */ "E3M7: Feather Halls",
    /* 408 */ "E3M8: Crown of Air",
    /* 409 */ "E3M9: Eagle's Nest",
    /* 410 */ "E4M1: Ruined Town",
    /* 411 */ "E4M2: Charnel House",
    /* 412 */ "E4M3: Bone Fields",
    /* 413 */ "E4M4: Moat of Tears",
    /* 414 */ "E4M5: Forge of Souls",
    /* 415 */ "E4M6: Weeping Wall",
    /* 416 */ "E4M7: Dead Orchard",
    /* 417 */ "E4M8: The Cauldron",
    /* 418 */ "E4M9: Ossuary",
    /* 419 */ "E5M1: Quiet Shore",
    /* 420 */ "E5M2: Tidal Caves",
    /* 421 */ "E5M3: Coral Halls",
    /* 422 */ "E5M4: Sea Gate",
    /* 423 */ "E5M5: Kraken Deep",
    /* 424 */ "E5M6: Wreck Yard",
    /* 425 */ "E5M7: Lighthouse Keep",
    /* 426 */ "E5M8: Pearl Throne",
    /* 427 */ "E5M9: Undersea Vault",
    /* 428 */ "E6M1: Frozen Keep",
    /* 429 */ "E6M2: Cracked Bastion",
    /* 430 */ "E6M3: Last Hearth",
    /* 431 */ "E6M4: Ember Road",
    /* 432 */ "E6M5: Hound Pass",
    /* 433 */ "E6M6: Ashen Valley",
    /* 434 */ "E6M7: Rune Chamber",
    /* 435 */ "E6M8: Throne of Ice",
    /* 436 */ "E6M9: Silent Chapel",
    // The fantasy game: finale texts
    /* 437 */ "The black citadel has fallen and\n"
        "its lord is scattered to the wind.\n"
        "Yet the sorcerers who sent him\n"
        "still rule the lands beyond.",
    /* 438 */ "The fens are still. Far off, the\n"
        "storm towers of the sky lords glow\n"
        "against a bruised horizon.",
    /* 439 */ "The crown of air lies broken. The\n"
        "clouds part, and for the first time\n"
        "in an age, sunlight reaches the\n"
        "valley floor.",
    /* 440 */ "The cauldron is cold. Its keepers\n"
        "are gone, but the dead still walk\n"
        "the roads of the old kingdom.",
    /* 441 */ "The sea gives up its secrets. The\n"
        "drowned king sleeps again beneath\n"
        "the waves.",
    /* 442 */ "The throne of ice melts into the\n"
        "river. Spring comes to the north\n"
        "at last, and your long road ends.",
    // Obituaries: %s the victim, then %s the killer where there is one
    /* 443 */ "%s ended it all.\n",
    /* 444 */ "%s was telefragged.\n",
    /* 445 */ "%s was beaten senseless by %s.\n",
    /* 446 */ "%s took a pistol round from %s.\n",
    /* 447 */ "%s caught a load of buckshot from %s.\n",
    /* 448 */ "%s was cut down by %s's chaingun.\n",
    /* 449 */ "%s rode a rocket fired by %s.\n",
    /* 450 */ "%s was blown to pieces by %s's rocket.\n",
    /* 451 */ "%s was melted by %s's plasma.\n",
    /* 452 */ "%s was erased by %s's BFG.\n",
    /* 453 */ "%s was carved up by %s's chainsaw.\n",
    /* 454 */ "%s was shredded by %s's super shotgun.\n",
    /* 455 */ "%s fell to %s.\n",
    /* 456 */ "%s found the floor too hot to stand on.\n",
    /* 457 */ "%s melted in the toxic waste.\n",
    /* 458 */ "%s walked into the fire.\n",
    /* 459 */ "%s was undone by the ground underfoot.\n",
    /* 460 */ "%s was blown up by %s's barrel.\n",
    /* 461 */ "%s was caught in a barrel blast.\n",
    /* 462 */ "%s met a zombieman's bullet.\n",
    /* 463 */ "%s was gunned down by a sergeant.\n",
    /* 464 */ "%s was burned alive by an archvile.\n",
    /* 465 */ "%s was roasted by a mancubus.\n",
    /* 466 */ "%s was riddled by a heavy weapon dude.\n",
    /* 467 */ "%s was clawed by an imp.\n",
    /* 468 */ "%s was chewed up by a demon.\n",
    /* 469 */ "%s never saw the specter coming.\n",
    /* 470 */ "%s was fried by a cacodemon.\n",
    /* 471 */ "%s was crushed by a baron of hell.\n",
    /* 472 */ "%s was punched out by a revenant.\n",
    /* 473 */ "%s was slain by a hell knight.\n",
    /* 474 */ "%s was bitten by a lost soul.\n",
    /* 475 */ "%s was mowed down by a spiderdemon.\n",
    /* 476 */ "%s was zapped by an arachnotron.\n",
    /* 477 */ "%s was obliterated by a cyberdemon.\n",
    /* 478 */ "%s was swarmed by a pain elemental.\n",
    /* 479 */ "%s was shot by Zeph's guard.\n",
    /* 480 */ "%s perished.\n",
    // Obituaries of the fantasy game's weapons: victim, then killer
    /* 481 */ "%s was clubbed down by %s's cudgel.\n",
    /* 482 */ "%s was jolted by %s's spark gloves.\n",
    /* 483 */ "%s was fried by %s's charged gloves.\n",
    /* 484 */ "%s was pricked to death by %s's wand.\n",
    /* 485 */ "%s was showered with %s's wand sparks.\n",
    /* 486 */ "%s was feathered with %s's bolts.\n",
    /* 487 */ "%s was pinned down by %s's bow.\n",
    /* 488 */ "%s was struck by %s's talon orb.\n",
    /* 489 */ "%s was shredded by %s's talon.\n",
    /* 490 */ "%s was branded by %s's glyphs.\n",
    /* 491 */ "%s was caught in %s's glyph storm.\n",
    /* 492 */ "%s was singed by %s's cinder rod.\n",
    /* 493 */ "%s was turned to ash by %s's cinder rod.\n",
    /* 494 */ "%s was bruised by %s's flail.\n",
    /* 495 */ "%s was flattened by %s's giant flail ball.\n",
    /* 496 */ "%s was burned by %s's fire pot.\n",
    /* 497 */ "%s went up in %s's flames.\n",
    /* 498 */ "%s was turned into a hen by %s.\n",
    /* 499 */ "%s was pecked to death by %s.\n",
    /* 500 */ "%s was blown apart by %s's fire pot.\n",
    // Copies of the generic death message
    /* 501 */ "%s perished.\n",
    /* 502 */ "%s perished.\n",
    /* 503 */ "%s perished.\n",
    /* 504 */ "%s perished.\n",
    /* 505 */ "%s perished.\n",
    /* 506 */ "%s perished.\n",
    /* 507 */ "%s perished.\n",
    /* 508 */ "%s perished.\n",
    /* 509 */ "%s perished.\n",
    /* 510 */ "%s perished.\n",
    /* 511 */ "%s perished.\n",
    /* 512 */ "%s perished.\n",
    /* 513 */ "%s perished.\n",
    /* 514 */ "%s perished.\n",
    /* 515 */ "%s perished.\n",
    /* 516 */ "%s perished.\n",
    // Title banners of the base editions
    /* 517 */ titlebanners[0],
    /* 518 */ titlebanners[1],
    /* 519 */ titlebanners[2],
    /* 520 */ titlebanners[3],
    nullptr, nullptr, nullptr,
};

// Each entry pairs a fixed id with the text shown for it. The id is what tells entries apart,
// because texts repeat: "Options" is the text of MENU_MAIN_OPTIONS, MENU_OPTIONS_TITLE and
// MENU_CREATEGAME_OPTIONS. The grouping by prefix is not strict either, as
// MENU_OPTIONS_BINARYSAVES stands after the MENU_OTHER entries. The extra element is a pair of
// null pointers that ends the table, so a walk without a count can stop at a null id. A new entry
// goes before that pair, and NUMUNICODESTRINGS has to grow with it, since DS_NameOfString searches
// only that many entries.
StringEntry UnicodeStrings[NUMUNICODESTRINGS + 1] = {
    {"MENU_NULLSPACE", " "},
    {"MENU_MAIN_NEWGAME", "New Game"},
    {"MENU_MAIN_ENDGAME", "End Game"},
    {"MENU_MAIN_LOADGAME", "Load Game"},
    {"MENU_MAIN_SAVEGAME", "Save Game"},
    {"MENU_MAIN_OPTIONS", "Options"},
    {"MENU_MAIN_PROFILES", "Profiles"},
    {"MENU_MAIN_QUITGAME", "Quit Game"},
    {"MENU_OPTIONS_TITLE", "Options"},
    {"MENU_OPTIONS_GAMESETTINGS", "Game Settings"},
    {"MENU_OPTIONS_CONTROLSETTINGS", "Control Settings"},
    {"MENU_OPTIONS_GRAPHICALSETTINGS", "Graphics Settings"},
    {"MENU_OPTIONS_AUDIOSETTINGS", "Audio Settings"},
    {"MENU_OPTIONS_ADVANCEDSETTINGS", "Advanced Settings"},
    {"MENU_OPTIONS_DISABLETITLESCREENDEMOS", "Skip Title Demos"},
    {"MENU_CONTROLS_TITLE", "Controls"},
    {"MENU_CONTROLS_CONTROLSUBTITLE", "Keys"},
    {"MENU_CONTROLS_ACTIONSPERKEY", "Actions Per Key"},
    {"MENU_CONTROLS_PLAYERONECONTROLS", "Player 1 Keys"},
    {"MENU_CONTROLS_PLAYERTWOCONTROLS", "Player 2 Keys"},
    {"MENU_CONTROLS_PLAYERTHREECONTROLS", "Player 3 Keys"},
    {"MENU_CONTROLS_PLAYERFOURCONTROLS", "Player 4 Keys"},
    {"MENU_CONTROLS_MOUSESUBTITLE", "Mouse"},
    {"MENU_CONTROLS_ENABLEMOUSE", "Use Mouse"},
    {"MENU_CONTROLS_ADVANCEDMOUSE", "Advanced Mouse"},
    {"MENU_CONTROLS_BASICSETTINGSSUBSUBTITLE", "Basic"},
    {"MENU_CONTROLS_USEMOUSEFREELOOK", "Mouse Look"},
    {"MENU_CONTROLS_USEMOUSEMOVE", "Mouse Moves"},
    {"MENU_CONTROLS_INVERTYAXIS", "Invert Y Axis"},
    {"MENU_CONTROLS_MOVETURNSENS", "Turn Speed"},
    {"MENU_CONTROLS_LOOKUPDOWNSENS", "Look Speed"},
    {"MENU_CONTROLS_ADVANCEDSETTINGSUBSUBTITLE", "Advanced"},
    {"MENU_CONTROLS_XAXISSENS", "X Axis Speed"},
    {"MENU_CONTROLS_YAXISSENS", "Y Axis Speed"},
    {"MENU_CONTROLS_XAXISMOVE", "X Axis Action"},
    {"MENU_CONTROLS_YAXISMOVE", "Y Axis Action"},
    {"MENU_CONTROLS_XAXISMOVESECONDARY", "X Axis Alternate"},
    {"MENU_CONTROLS_YAXISMOVESECONDARY", "Y Axis Alternate"},
    {"MENU_CONTROLS_STRAFEKEYUSESECONDARY", "Strafe Key Uses Alternate"},
    {"MENU_GRAPHICS_TITLE", "Graphics"},
    {"MENU_GRAPHICS_SCREENSUBTITLE", "Screen"},
    {"MENU_GRAPHICS_SETRESOLUTION", "Resolution"},
    {"MENU_GRAPHICS_FULLSCREEN", "Full Screen"},
    {"MENU_GRAPHICS_BRIGHTNESS", "Brightness"},
    {"MENU_GRAPHICS_SCREENSIZE", "Screen Size"},
    {"MENU_GRAPHICS_SCREENLINK", "Split Screen Layout"},
    {"MENU_GRAPHICS_RENDERERSUBTITLE", "Renderer"},
    {"MENU_GRAPHICS_TRANSLUCENCY", "Translucency"},
    {"MENU_GRAPHICS_ENABLEDECALS", "Wall Decals"},
    {"MENU_GRAPHICS_MAXDECALS", "Decal Limit"},
    {"MENU_GRAPHICS_CONSOLESUBTITLE", "Console"},
    {"MENU_GRAPHICS_CONSOLESPEED", "Console Speed"},
    {"MENU_GRAPHICS_CONSOLEHEIGHT", "Console Height"},
    {"MENU_GRAPHICS_CONSOLEBACKGROUND", "Console Backdrop"},
    {"MENU_GRAPHICS_MESSAGEDURATION", "Message Time"},
    {"MENU_GRAPHICS_ECHOMESSAGES", "Echo Messages"},
    {"MENU_GRAPHICS_MENUSUBTITLE", "Menus"},
    {"MENU_GRAPHICS_CURSORBLINKDURATION", "Cursor Blink"},
    {"MENU_GRAPHICS_HUDSUBTITLE", "Status Display"},
    {"MENU_GRAPHICS_SCALESTATUSBAR", "Scale Status Bar"},
    {"MENU_GRAPHICS_TRANSPARENTSTATUSBAR", "See-through Status Bar"},
    {"MENU_GRAPHICS_STATUSBARTRANSPARENCYAMOUNT", "Status Bar Opacity"},
    {"MENU_GRAPHICS_CROSSHAIR", "Crosshair"},
    {"MENU_KEYBINDS_TITLE", "Key Bindings"},
    {"MENU_KEYBINDS_MOVEMENTSUBTITLE", "Movement"},
    {"MENU_KEYBINDS_FIRE", "Fire"},
    {"MENU_KEYBINDS_ACTIVATE", "Use"},
    {"MENU_KEYBINDS_MOVEFORWARDS", "Forward"},
    {"MENU_KEYBINDS_MOVEBACKWARDS", "Backward"},
    {"MENU_KEYBINDS_TURNLEFT", "Turn Left"},
    {"MENU_KEYBINDS_TURNRIGHT", "Turn Right"},
    {"MENU_KEYBINDS_RUN", "Run"},
    {"MENU_KEYBINDS_STRAFEON", "Strafe"},
    {"MENU_KEYBINDS_STRAFELEFT", "Strafe Left"},
    {"MENU_KEYBINDS_STRAFERIGHT", "Strafe Right"},
    {"MENU_KEYBINDS_LOOKUP", "Look Up"},
    {"MENU_KEYBINDS_LOOKDOWN", "Look Down"},
    {"MENU_KEYBINDS_CENTERVIEW", "Centre View"},
    {"MENU_KEYBINDS_MOUSELOOK", "Mouse Look"},
    {"MENU_KEYBINDS_JUMPFLYUP", "Jump / Fly Up"},
    {"MENU_KEYBINDS_FLYDOWN", "Fly Down"},
    {"MENU_KEYBINDS_WEAPONSANDITEMSSUBTITLE", "Weapons and Items"},
    {"MENU_KEYBINDS_SLOTONE", "Slot 1"},
    {"MENU_KEYBINDS_SLOTTWO", "Slot 2"},
    {"MENU_KEYBINDS_SLOTTHREE", "Slot 3"},
    {"MENU_KEYBINDS_SLOTFOUR", "Slot 4"},
    {"MENU_KEYBINDS_SLOTFIVE", "Slot 5"},
    {"MENU_KEYBINDS_SLOTSIX", "Slot 6"},
    {"MENU_KEYBINDS_SLOTSEVEN", "Slot 7"},
    {"MENU_KEYBINDS_SLOTEIGHT", "Slot 8"},
    {"MENU_KEYBINDS_PREVIOUSWEAPON", "Previous Weapon"},
    {"MENU_KEYBINDS_NEXTWEAPON", "Next Weapon"},
    {"MENU_KEYBINDS_BESTWEAPON", "Best Weapon"},
    {"MENU_KEYBINDS_INVENTORYLEFT", "Inventory Left"},
    {"MENU_KEYBINDS_INVENTORYRIGHT", "Inventory Right"},
    {"MENU_KEYBINDS_INVENTORYUSE", "Use Item"},
    {"MENU_KEYBINDS_MISCSUBTITLE", "Other"},
    {"MENU_KEYBINDS_TALKKEY", "Chat"},
    {"MENU_KEYBINDS_RANKINGSANDSCORES", "Scores"},
    {"MENU_KEYBINDS_TOGGLECONSOLE", "Console"},
    {"MENU_AUDIO_TITLE", "Audio"},
    {"MENU_AUDIO_OUTPUTSUBTITLE", "Output"},
    {"MENU_AUDIO_SOUNDOUTPUT", "Sound Output"},
    {"MENU_AUDIO_SOUNDDEVICE", "Sound Device"},
    {"MENU_AUDIO_MUSICOUTPUT", "Music Output"},
    {"MENU_AUDIO_MUSICDEVICE", "Music Device"},
    {"MENU_AUDIO_QUALITYSUBTITLE", "Quality"},
    {"MENU_AUDIO_SPEAKERSETUP", "Speakers"},
    {"MENU_AUDIO_SAMPLESPERSECOND", "Sample Rate"},
    {"MENU_AUDIO_BITSPERSAMPLE", "Sample Size"},
    {"MENU_AUDIO_FAKEPCSPEAKERWAVEFORM", "Speaker Beep Shape"},
    {"MENU_AUDIO_VOLUMESUBTITLE", "Volume"},
    {"MENU_AUDIO_SOUNDVOLUME", "Sound Volume"},
    {"MENU_AUDIO_MUSICVOLUME", "Music Volume"},
    {"MENU_AUDIO_MISCSUBTITLE", "Other"},
    {"MENU_AUDIO_PRECACHESOUNDS", "Preload Sounds"},
    {"MENU_AUDIO_RANDOMSOUNDPITCH", "Vary Pitch"},
    {"MENU_AUDIO_SOUNDCHANNELS", "Channels"},
    {"MENU_AUDIO_RESERVEDSOUNDCHANNELS", "Reserved Channels"},
    {"MENU_AUDIO_MULTITHREADEDSOUND", "Sound Thread"},
    {"MENU_AUDIO_MULTITHREADEDMUSIC", "Music Thread"},
    {"MENU_AUDIO_RESETSUBTITLE", "Restart"},
    {"MENU_AUDIO_RESETSOUND", "Restart Sound"},
    {"MENU_AUDIO_RESETMUSIC", "Restart Music"},
    {"MENU_VIDEO_TITLE", "Video"},
    {"MENU_VIDEO_MODESELECT", "Pick a Mode"},
    {"MENU_GAME_TITLE", "Game Settings"},
    {"MENU_GAME_MULTIPLAYERSUBTITLE", "Multiplayer"},
    {"MENU_GAME_DEATHMATCHTYPE", "Deathmatch Rules"},
    {"MENU_GAME_FRAGLIMIT", "Frag Limit"},
    {"MENU_GAME_TIMELIMIT", "Time Limit"},
    {"MENU_GAME_TEAMSUBTITLE", "Teams"},
    {"MENU_GAME_ENABLETEAMPLAY", "Team Play"},
    {"MENU_GAME_FRIENDLYFIRE", "Hurt Team Mates"},
    {"MENU_GAME_RESTRICTIONSSUBTITLE", "Rules"},
    {"MENU_GAME_ALLOWJUMP", "Allow Jumping"},
    {"MENU_GAME_ALLOWROCKETJUMP", "Allow Rocket Jumps"},
    {"MENU_GAME_ALLOWAUTOAIM", "Allow Auto-aim"},
    {"MENU_GAME_ALLOWTURBO", "Allow Turbo"},
    {"MENU_GAME_ALLOWEXITLEVEL", "Allow Level Exit"},
    {"MENU_GAME_FORCEAUTOAIM", "Force Auto-aim"},
    {"MENU_GAME_WEAPONSANDITEMSSUBTITLE", "Weapons and Items"},
    {"MENU_GAME_ENABLEITEMRESPAWN", "Items Respawn"},
    {"MENU_GAME_ITEMRESPAWNTIME", "Item Respawn Time"},
    {"MENU_GAME_DROPWEAPONSWHENYOUDIE", "Drop Weapon on Death"},
    {"MENU_GAME_INFINITEAMMO", "Endless Ammo"},
    {"MENU_GAME_MONSTERSSUBTITLE", "Monsters"},
    {"MENU_GAME_SPAWNMONSTERS", "Monsters Present"},
    {"MENU_GAME_ENABLEMONSTERRESPAWN", "Monsters Respawn"},
    {"MENU_GAME_MONSTERRESPAWNTIME", "Monster Respawn Time"},
    {"MENU_GAME_FASTMONSTERS", "Fast Monsters"},
    {"MENU_GAME_PREDICTINGMONSTERS", "Monsters Lead Their Shots"},
    {"MENU_GAME_MISCSUBTITLE", "Other"},
    {"MENU_GAME_GRAVITY", "Gravity"},
    {"MENU_GAME_SOLIDCORPSES", "Solid Corpses"},
    {"MENU_GAME_BLOODTIME", "Blood Time"},
    {"MENU_GAME_COMPATIBILITYSUBTITLE", "Compatibility"},
    {"MENU_GAME_CLASSICBLOOD", "Classic Blood"},
    {"MENU_GAME_CLASSICROCKETEXPLOSIONS", "Classic Rocket Blasts"},
    {"MENU_GAME_CLASSICMONSTERMELEERANGE", "Classic Melee Range"},
    {"MENU_GAME_CLASSICMONSTERLOGIC", "Classic Monster Logic"},
    {"MENU_NEWGAME_TITLE", "New Game"},
    {"MENU_NEWGAME_SINGLEPLAYERSUBTITLE", "Single Player"},
    {"MENU_NEWGAME_CLASSIC", "Classic"},
    {"MENU_NEWGAME_CREATEGAME", "Create Game"},
    {"MENU_NEWGAME_QUICKSTART", "Quick Start"},
    {"MENU_NEWGAME_MULTIPLAYERSUBTITLE", "Multiplayer"},
    {"MENU_NEWGAME_SPLITSCREENGAME", "Split Screen"},
    {"MENU_NEWGAME_UDPLANINTERNETGAME", "UDP Network Game"},
    {"MENU_NEWGAME_TCPLANINTERNETGAME", "TCP Network Game"},
    {"MENU_NEWGAME_MODEMGAME", "Modem Game"},
    {"MENU_NEWGAME_SERIALNULLMODEMGAME", "Serial Cable Game"},
    {"MENU_NEWGAME_FORKGAME", "Fork Game"},
    {"MENU_CLASSICGAME_TITLE", "Classic Game"},
    {"MENU_CLASSICGAME_BRAKSKILLA", "Take It Easy"},
    {"MENU_CLASSICGAME_BRAKSKILLB", "A Fair Fight"},
    {"MENU_CLASSICGAME_BRAKSKILLC", "Full Force"},
    {"MENU_CLASSICGAME_BRAKSKILLD", "Merciless"},
    {"MENU_CLASSICGAME_BRAKSKILLE", "No Mercy At All!"},
    {"MENU_CLASSICGAME_SORCANESKILLA", "Apprentice"},
    {"MENU_CLASSICGAME_SORCANESKILLB", "Journeyman"},
    {"MENU_CLASSICGAME_SORCANESKILLC", "Adept"},
    {"MENU_CLASSICGAME_SORCANESKILLD", "Master"},
    {"MENU_CLASSICGAME_SORCANESKILLE", "Archmage"},
    {"MENU_CLASSICGAME_BRAKEPISODEA", "The Landing Base"},
    {"MENU_CLASSICGAME_BRAKEPISODEB", "The Outer Hull"},
    {"MENU_CLASSICGAME_BRAKEPISODEC", "Ash and Bone"},
    {"MENU_CLASSICGAME_BRAKEPISODED", "Scorched Earth"},
    {"MENU_CLASSICGAME_BRAKEPISODEE", "Episode Five"},
    {"MENU_CLASSICGAME_BRAKEPISODEF", "Episode Six"},
    {"MENU_CLASSICGAME_SORCANEEPISODEA", "The Black Citadel"},
    {"MENU_CLASSICGAME_SORCANEEPISODEB", "The Glass Fens"},
    {"MENU_CLASSICGAME_SORCANEEPISODEC", "The Crown of Air"},
    {"MENU_CLASSICGAME_SORCANEEPISODED", "The Cauldron"},
    {"MENU_CLASSICGAME_SORCANEEPISODEE", "The Drowned King"},
    {"MENU_CLASSICGAME_SORCANEEPISODEF", "The Frozen North"},
    {"MENU_CREATEGAME_SOLOTITLE", "Solo Game"},
    {"MENU_CREATEGAME_LOCALTITLE", "Local Game"},
    {"MENU_CREATEGAME_LEVEL", "Level"},
    {"MENU_CREATEGAME_SKILL", "Skill"},
    {"MENU_CREATEGAME_SPAWNMONSTERS", "Monsters"},
    {"MENU_CREATEGAME_OPTIONS", "Options"},
    {"MENU_CREATEGAME_SETUPOPTIONS", "Set Up Options"},
    {"MENU_CREATEGAME_STARTGAME", "Start Game"},
    {"MENU_CREATEGAME_NUMBEROFPLAYERS", "Players"},
    {"MENU_CREATEGAME_DEATHMATCHTYPE", "Deathmatch Rules"},
    {"MENU_CREATEGAME_FRAGLIMIT", "Frag Limit"},
    {"MENU_CREATEGAME_TIMELIMIT", "Time Limit"},
    {"MENU_PROFILES_TITLE", "Profiles"},
    {"MENU_PROFILES_CREATEPROFILE", "New Profile"},
    {"MENU_PROFILES_CURRENTPROFILE", "Current Profile"},
    {"MENU_PROFILES_NAME", "Name"},
    {"MENU_PROFILES_COLOR", "Colour"},
    {"MENU_PROFILES_SKIN", "Skin"},
    {"MENU_PROFILES_AUTOAIM", "Auto-aim"},
    {"MENU_CREATEPROFILE_TITLE", "New Profile"},
    {"MENU_CREATEPROFILE_PLEASENAME", "Name your profile"},
    {"MENU_CREATEPROFILE_NAME", "Name"},
    {"MENU_CREATEPROFILE_ACCEPT", "Accept"},
    {"MENU_SELECTPROFILE_TITLE", "Choose Profile"},
    {"MENU_SELECTPROFILE_PLEASESELECT", "Pick a profile"},
    {"MENU_SELECTPROFILE_PLACEHOLDER", "(none)"},
    {"MENU_SELECTPROFILE_FORYOU", "for yourself"},
    {"MENU_SELECTPROFILE_TWOSPLITA", "for the top view"},
    {"MENU_SELECTPROFILE_TWOSPLITB", "for the bottom view"},
    {"MENU_SELECTPROFILE_FOURSPLITA", "for the top left view"},
    {"MENU_SELECTPROFILE_FOURSPLITB", "for the top right view"},
    {"MENU_SELECTPROFILE_FOURSPLITC", "for the bottom left view"},
    {"MENU_SELECTPROFILE_FOURSPLITD", "for the bottom right view"},
    {"MENU_SELECTPROFILE_PROFILE", "Profile"},
    {"MENU_SELECTPROFILE_ACCEPT", "Accept"},
    {"MENU_OTHER_RANDOM", "Random"},
    {"MENU_OTHER_RANDOMEPISODEA", "Random (episode 1)"},
    {"MENU_OTHER_RANDOMEPISODEB", "Random (episode 2)"},
    {"MENU_OTHER_RANDOMEPISODEC", "Random (episode 3)"},
    {"MENU_OTHER_RANDOMEPISODED", "Random (episode 4)"},
    {"MENU_OTHER_RANDOMEPISODEE", "Random (episode 5)"},
    {"MENU_OTHER_RANDOMEPISODEF", "Random (episode 6)"},
    {"MENU_OTHER_CHANGECONTROL", "Press a key for"},
    {"MENU_OTHER_PLAYERACONTROLS", "Player 1 Keys"},
    {"MENU_OTHER_PLAYERBCONTROLS", "Player 2 Keys"},
    {"MENU_OTHER_PLAYERCCONTROLS", "Player 3 Keys"},
    {"MENU_OTHER_PLAYERDCONTROLS", "Player 4 Keys"},
    {"MENU_OPTIONS_BINARYSAVES", "Binary Saved Games"},
    {"INTERMISSION_FINISHED", "Finished"},
    {"INTERMISSION_ENTERING", "Entering"},
    {"INTERMISSION_KILLS", "Kills"},
    {"INTERMISSION_ITEMS", "Items"},
    {"INTERMISSION_SECRETS", "Secrets"},
    {"INTERMISSION_FRAGS", "Frags"},
    {"INTERMISSION_NETKILLS", "Kills"},
    {"INTERMISSION_NETITEMS", "Items"},
    {"INTERMISSION_NETSECRETS", "Secrets"},
    {"INTERMISSION_NETFRAGS", "Frags"},
    {"INTERMISSION_NOWENTERING", "Now entering:"},
    {"INTERMISSION_TIME", "Time"},
    {"INTERMISSION_PAR", "Par"},
    {"INTERMISSION_NETTIME", "Time"},
    {"INTERMISSION_NETPAR", "Par"},
    {nullptr, nullptr},
};

// Turns the address of an entry's text field back into the entry's id. Addresses are compared, not
// characters, so the caller has to pass the field inside UnicodeStrings itself. Passing
// &UnicodeStrings[1].text gives "MENU_MAIN_NEWGAME", while the address of a local pointer that
// also leads to "New Game" gives null. This keeps entries with equal texts apart: entries 5 and 8
// both read "Options" but have different fields, hence different ids. The answer also does not
// depend on what the text says at the moment. The returned id is the table's own pointer, so the
// caller must not free it.
const char* DS_NameOfString(const char* const* textfield) {
  // A null argument means there is no field to look up and gets the same answer as an unknown one.
  // No entry's field has a null address, so the loop would end with the same result; leaving here
  // only spares the scan.
  if (textfield == nullptr) return nullptr;
  // A linear scan over the real entries; the bound leaves out the closing pair of null pointers.
  // Field addresses are distinct, so at most one entry can match and the first hit is the answer.
  // For the address of entry 8's field the loop passes entries 0 to 7 and returns
  // "MENU_OPTIONS_TITLE". The cost grows with the position in the table, with one pointer
  // comparison per entry.
  for (int i = 0; i < NUMUNICODESTRINGS; ++i)
    if (&UnicodeStrings[i].text == textfield) return UnicodeStrings[i].id;
  // Reached when the pointer leads somewhere outside the searched entries. The address of a row of
  // the text array, such as &text[27], has a type that fits the parameter but belongs to another
  // table, so it ends here. A caller has to test for null before it prints or compares the name.
  return nullptr;
}

namespace {

// The conversion's own texts.
const char* const quibquit[2] = {
    "Leaving already? The goo\nmonsters are still loose!",
    "Stay a little longer and\nzap a few more slimes.",
};
// The position decides the level: entry i replaces row 72 + i of the text array, so the names must
// stay in map order. Swapping the second and third would put the name that begins with E1M3 on the
// row of E1M2. The size 5 is repeated as the bound of the loop in Quib1PatchEngine, and the two
// have to change together: a sixth name would be left out by the old bound, and a larger bound
// alone would read past the end.
const char* const quiblevels[5] = {
    "E1M1: Touchdown", "E1M2: Cargo Store", "E1M3: Test Kitchen", "E1M4: Greenhouse",
    "E1M5: Goo Caverns",
};
// One replacement: the row of the text array to change and the string to put there. The row is
// used as an index without a range check, so it has to be a valid row of that array. The member
// called text is the new string and hides nothing outside the struct; the global array of the same
// name is still reached by its plain name.
struct QuibPickup {
  int row;
  const char* text;
};
// Unlike the level names, these rows are not contiguous, so each string carries its own row
// number. The numbers refer to the pickup block of the text array: row 32, the medikit found not a
// moment too soon, becomes the fruit crate just in time, and row 33 becomes the plain fruit crate.
// Rows that are not listed, such as the key cards at 35 to 37 or the rocket at 50, keep the text
// they have. The order of the pairs does not matter while the rows differ; if a row were listed
// twice, the later pair would win.
const QuibPickup quibpickups[] = {
    {27, "Picked up the light shield suit."},
    {28, "Picked up the full shield suit."},
    {29, "Picked up a bowl of fruit."},
    {30, "Picked up a shield patch."},
    {31, "Picked up a glass of water."},
    {32, "Picked up a fruit crate just in time!"},
    {33, "Picked up a fruit crate."},
    {34, "Super snack! Bursting with energy."},
    {44, "Slime-proof suit"},
    {48, "Picked up a zapper charge."},
    {49, "Picked up a box of zapper charges."},
};

}  // namespace

// Switches the shared tables over to the conversion: first the quit messages, then five level
// names and eleven pickup messages, then the attack states of two object types. The tables are
// changed in place and the former values are not kept, so there is no way back from within this
// function. Calling it again just stores the same values. The order against text patches matters:
// an earlier patch to one of these rows or fields is overwritten here, while a later one overrides
// what is set here. Code that copied a pointer out of the text array beforehand goes on using the
// old text.
void Quib1PatchEngine() {
  // Covers the whole block of quit messages, so none of the base game's prompts is left among
  // them. There are only two new texts for the block, so they repeat: rows 271 and 279 get the
  // first, and the other rows get the second, for example 272 and 280. The test compares with
  // absolute rows, not with offsets from TXT_QUITMSG. If the block is ever moved in the table,
  // these two numbers have to be moved along with the constant, or the first text lands on other
  // rows or on none.
  for (int row = TXT_QUITMSG; row < TXT_QUITMSG + TXT_NUMQUITMSG; ++row)
    text[row] = (row == 271 || row == 279) ? quibquit[0] : quibquit[1];
  // Row 72 holds the name of E1M1 and the maps of an episode follow each other, so i = 0 turns
  // "E1M1: Landing Pad" into "E1M1: Touchdown" and i = 4 sets row 76, E1M5. The loop stops there:
  // rows 77 to 80, E1M6 to E1M9, keep their names, as do the later episodes. The 72 is a literal
  // row number and must follow the table if rows are inserted before the level names.
  for (int i = 0; i < 5; ++i) text[72 + i] = quiblevels[i];
  // Stores the pointer, not a copy of the characters. That holds up after the function returns
  // because the strings are literals, which live as long as the program. The bound comes from the
  // array itself, so a pair added to quibpickups is applied without a change here. The rows
  // touched, 27 to 49, do not overlap the level names or the quit messages, so the three loops
  // could run in any order with the same result.
  for (const QuibPickup& p : quibpickups) text[p.row] = p.text;
  // The zombies of the conversion only fight at close range.
  mobjinfo[MT_POSSESSED].missilestate = S_NULL;
  // The second half of the change to this type: the line above empties the slot for the attack
  // from a distance, and this one gives the close-range slot a state to enter. Both are needed.
  // With only the first, the melee slot would keep whatever it held before; with only the second,
  // the ranged attack would remain. Just the two links in mobjinfo are changed, and the attack
  // state itself is not edited here.
  mobjinfo[MT_POSSESSED].meleestate = S_POSS_ATK1;
  // The same pair of assignments for the second type. mobjinfo is indexed by type, so the change
  // applies to the type as a whole and not to a single object. Neither type reads anything from
  // the other, so the two pairs are independent and could be swapped.
  mobjinfo[MT_SHOTGUY].missilestate = S_NULL;
  // This type gets its own attack state, S_SPOS_ATK1, and not the S_POSS_ATK1 used above. The
  // names differ by one letter, and mixing them up would still compile but send this type into the
  // other one's attack state.
  mobjinfo[MT_SHOTGUY].meleestate = S_SPOS_ATK1;
}
