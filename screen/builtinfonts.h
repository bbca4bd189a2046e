#pragma once

// The fonts the screens name that the program carries itself (Titillium Web, regular and
// bold, under the SIL Open Font Licence: resources/fonts/OFL.txt), added to the application's
// font database from the bundle "zelcnc", which the caller registers first
// (Q_INIT_RESOURCE(zelcnc)). Once per process; later calls return the first count. The number
// of font files added; one that fails is logged. GUI thread, after the application object
// exists.
int installBuiltInFonts();
