#pragma once

// Every way of quitting the program ends here: a running job is stopped first
// (ZelCNC::playerStop) so that the motion does not go on until the teardown, then the event
// loop ends. The window is not closed: main saves the core object after the loop. GUI thread.
void quitApplication();
