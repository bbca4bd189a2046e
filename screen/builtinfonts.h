#pragma once

// The fonts the screens name that the program carries itself (Titillium Web, regular and
// bold, under the SIL Open Font Licence: resources/fonts/OFL.txt), added to the application's
// font database from the bundle "zelcnc", which the caller registers first
// (Q_INIT_RESOURCE(zelcnc)). Once per process; later calls return the first count. The number
// of font files added; one that fails is logged. GUI thread, after the application object
// exists.
int installBuiltInFonts();

class QFont;

// Gives font the monospaced family the macro previews and editors ask for, "Droid Sans Mono",
// with Debian's "DejaVu Sans Mono" (fonts-dejavu-core, which the set-up installs) after it, so
// that a machine without the first still shows the text in columns. family() stays the first
// family; the font matcher takes the first of the two it finds. GUI thread.
void setMonospaceFamily(QFont &font);
