#pragma once

// The board's faces are Windows fonts. Where they are not installed, draw Tahoma with the metric
// clone from the Wine fonts (registered with the application only, and only its two Tahoma
// files: the other Wine fonts are bitmap faces that break the sizes), Trebuchet MS and
// MS Sans Serif with Tahoma, and Courier New with Liberation Mono. Stored settings keep the
// face names as given; only drawing is affected. Call once, after the application object
// exists; a second call changes nothing.
void installFontSubstitutes();
