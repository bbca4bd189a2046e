#pragma once

// The identifier of the panel that the work screen shows again after a job file was opened
// from a panel; -1 means the work screen itself. GUI thread.
extern int backNarDialog;
