#pragma once

#include <screen/kprofiledialogbase.h>
#include <screen/kwidget.h>

#include <QList>

class KSvgButton;
class QTableWidget;

// KProfileArcLoad: the dialog that lists the profiles of the profile archive and lets the
// operator pick one to restore (750 x 350, centred, modal on the core object's stack): a table
// of name, date ("yyyy-MM-dd") and comment, one row per archive entry in the order the database
// returns them, the entries' ids beside it in row order, and Cancel and OK. It only collects
// the choice: the core object restores it when it is accepted (ZelCNC::loadProfileConfirmed).
// An archive that does not exist (it is not created) or does not open gives an empty list.
// Return or Enter accepts, Escape rejects. Made by the screen engine through the maker the
// application registers under KProfileDialogBase::ArcLoadName. GUI thread.
class KProfileArcLoad : public KWidget, public KProfileDialogBase
{
    Q_OBJECT

public:
    explicit KProfileArcLoad(QWidget *parent = nullptr);

    // Fills the table and the id list from the archive (ProfilesArchive).
    void loadDB();
    profile_arc_choice_t archiveChoice() const override;

    QList<int> ids;
    QTableWidget *table = nullptr;
    KSvgButton *okButton = nullptr;
    KSvgButton *cancelButton = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
