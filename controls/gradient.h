#pragma once

#include "platform/colour.h"

class QPainter;
class QRect;

// The banded linear gradient of the board's bars and the dialogs' caption bars, pixel for pixel:
// `bands` bands (0 counts as 1) step from c1 towards c2 across the rectangle, top to bottom when
// `vertical`, else left to right. Band i has the colour c1 + Round(i * step) per channel (step =
// (c2 - c1) / bands, Round to nearest, halves to even) and starts Round(i * w) pixels in (w =
// extent / bands, as a 16-bit offset); it is Trunc(w) + 1 pixels long, cut at the far edge, and
// later bands paint over earlier ones. So the last band is one step short of c2. System colours are
// resolved with toQColor; c1 or c2 clNone is not special here.
void fillGradient(QPainter &painter, Colour c1, Colour c2, const QRect &rect, bool vertical,
                  int bands);

// The gradient in one piece or split into two halves: nothing at all when `from` is clNone;
// from -> to over the whole rectangle when `fromMirror` is clNone (toMirror is then ignored);
// otherwise from -> to over the first half and fromMirror -> toMirror over the second, split at
// Top + (Bottom - Top) / 2 (Left/Right when not vertical), rounded toward zero. `bands` per part.
void fillMirroredGradient(QPainter &painter, const QRect &rect, Colour from, Colour to,
                          Colour fromMirror, Colour toMirror, bool vertical, int bands);
