// Fixed-point trigonometry: sine, cosine and tangent tables indexed by fine
// angles, and the slope-to-angle table with its division.
#pragma once

#include "core/vantor.h"

// 8192 fine angles per turn; an Angle shifted right by 19 is a fine angle.
constexpr int FINEANGLES = 8192;
constexpr int FINEMASK = FINEANGLES - 1;
constexpr int ANGLETOFINESHIFT = 19;

// tantoangle covers slopes 0..1 in 2048 steps.
constexpr int SLOPERANGE = 2048;
constexpr int SLOPEBITS = 11;
constexpr int DBITS = FRACBITS - SLOPEBITS;

// Sine of (i + 0.5) steps of 2*pi/8192, plus a quarter turn more so that
// finecosine (which starts a quarter turn in) has 8192 entries as well.
extern const Fixed finesine[5 * FINEANGLES / 4];
inline const Fixed* const finecosine = &finesine[FINEANGLES / 4];

// Tangent over the half turn from -90 to +90 degrees.
extern const Fixed finetangent[FINEANGLES / 2];

// Entry i: the angle whose tangent is i / 2048.
extern const Angle tantoangle[SLOPERANGE + 1];

// Index into tantoangle (0..2048) for num / den, both non-negative and
// num <= den in the renderer's use; a denominator below 512 gives 2048.
int SlopeDiv(uint32_t num, uint32_t den);
