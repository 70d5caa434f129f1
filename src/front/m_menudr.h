// Drawing of the menus; the routines are declared with the menu model in
// m_menu.h.
#pragma once

#include "front/m_menu.h"
