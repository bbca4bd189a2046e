#pragma once

// ZelOverrideCursor: the application-wide override cursor that hides the mouse pointer (the
// blank cursor) or shows it (the arrow). The first call sets the override cursor, every later
// call changes it, so that the profile load and the settings pages setting it again and again
// leave one cursor on Qt's override stack, and showing the pointer after hiding it takes one
// call. GUI thread.
class ZelOverrideCursor
{
public:
    static void setHidden(bool hidden);
};
