// Patches to the object, state and text tables.
#pragma once

#include <cstddef>

// A patch held whole in memory, NUL-terminated, with a read cursor.
struct DehackedBuffer {
  char* data;
  char* position;
  size_t size;
};

// Applies one patch.
void DEH_LoadDehackedFile(DehackedBuffer* buffer);
