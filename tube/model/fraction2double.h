#pragma once

#include <QString>

// An inch size as the shapes tables write it: "1  3/4 " is 1.75, "  7/16" 0.4375, "2" 2.0.
// Unreadable pieces count as 0 (with a debug line); so does a fraction of a zero denominator
// or one with more than one slash, which leaves the whole part.
double fraction2double(QString text);
