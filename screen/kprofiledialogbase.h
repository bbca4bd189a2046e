#pragma once

#include <core/archivedprofile_t.h>
#include <machine/profilearcchoice_t.h>

class KWidget;
class QWidget;

// KProfileDialogBase: the restart dialog (KRestartBox) and the profile archive's save and load
// dialogs (KProfileArcSave, KProfileArcLoad) as the screen engine sees them. The settings pages
// build them; the application registers their makers with ZelViewFactories under the class
// names below. Each is a modal KWidget that also implements this interface. GUI thread.
class KProfileDialogBase
{
public:
    virtual ~KProfileDialogBase() = default;

    // The save dialog's name, comment and date (the id unset).
    virtual archived_profile_t archiveEntry() const { return archived_profile_t(); }
    // The load dialog's rows, current row and selection.
    virtual profile_arc_choice_t archiveChoice() const { return profile_arc_choice_t(); }

    static const char *const RestartBoxName;
    static const char *const ArcSaveName;
    static const char *const ArcLoadName;

    // The dialog made by the maker registered under `name`, with `parent`; null without a maker
    // or when the made widget is no such dialog (it is deleted then).
    static KWidget *make(const char *name, QWidget *parent);
    // The interface of a dialog made here; null for null or another widget.
    static KProfileDialogBase *of(QWidget *popup);
};
