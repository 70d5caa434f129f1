#include "p_user.h"

Camera camera;
