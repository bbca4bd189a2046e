#pragma once

#include <QString>

// The interface style sheet: the application shell builds it from the active style file (its
// colour codes resolved) and the styled widgets apply it when they are made. GUI thread.
extern QString HMIStyle;
