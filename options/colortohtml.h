#pragma once

#include "platform/colour.h"

#include <QString>

// A colour as the message text writes it: "#" and two upper-case hexadecimal digits each for
// red (the lowest byte), green and blue. The highest byte, which marks system colours, is not
// used.
QString ColorToHtml(Colour colour);
