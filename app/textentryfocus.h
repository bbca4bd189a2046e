#pragma once

// Whether a text entry (a line edit, a text edit, a spin box or an editable combo box) has
// the keyboard focus: the operator types there, so the single-letter, jog and start keys of
// the window and the work screen must not act. GUI thread.
bool textEntryFocused();
