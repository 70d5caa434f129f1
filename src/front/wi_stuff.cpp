#include "front/wi_stuff.h"

#include <cstdio>

#include "core/v_video.h"
#include "front/hu_stuff.h"
#include "render/r_data.h"
#include "render/r_draw.h"

// The intermission is not built yet.
void WI_Drawer() {}
void WI_Ticker() {}
void WI_Start(IntermissionInfo*) {}

void WI_drawRancking(const char* title, int x, int y, TeamFragRow* rows, int count, bool large, int highlight) {
  if (!rows || count <= 0) count = 0;
  // Bubble sort by falling score: equal scores keep their order.
  for (int i = 0; i < count; i++)
    for (int j = 0; j + 1 < count - i; j++)
      if (rows[j].count < rows[j + 1].count) {
        const TeamFragRow t = rows[j];
        rows[j] = rows[j + 1];
        rows[j + 1] = t;
      }
  if (title) V_DrawStringA(0, 0, title, x, y - 14);
  for (int i = 0; i < count && y < 200; i++, y += 12) {
    const int colour = rows[i].color;
    int fill;
    if (colour > 0 && colour < MAXSKINCOLORS && translationtables)
      fill = translationtables[(colour - 1) * 256 + 120];
    else
      fill = colormaps ? colormaps[120] : 120;
    V_DrawFill(x - 1, y - 1, large ? 40 : 26, 9, fill);
    char score[16];
    std::snprintf(score, sizeof score, "%3i", rows[i].count);
    const int right = x + (large ? 32 : 24);
    V_DrawStringA(0, 0, score, right - V_StringWidthA(0, 0, score), y);
    if (rows[i].name)
      V_DrawStringA(0, rows[i].num == highlight ? 10 : 0, rows[i].name, x + (large ? 64 : 29), y);
  }
}
