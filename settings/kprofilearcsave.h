#pragma once

#include <screen/kprofiledialogbase.h>
#include <screen/kwidget.h>

class KSvgButton;
class QCalendarWidget;
class QLineEdit;

// KProfileArcSave: the dialog that asks for the name, comment and date under which the current
// profile goes into the profile archive (700 x 350, centred, modal on the core object's stack):
// the name (the current profile's, with the focus), the comment, a calendar showing today, and
// Cancel and OK. It only collects them: the core object stores the profile when it is accepted
// (ZelCNC::saveProfileConfirmed). Return or Enter accepts, Escape rejects. Made by the screen
// engine through the maker the application registers under KProfileDialogBase::ArcSaveName.
// GUI thread.
class KProfileArcSave : public KWidget, public KProfileDialogBase
{
    Q_OBJECT

public:
    explicit KProfileArcSave(QWidget *parent = nullptr);

    archived_profile_t archiveEntry() const override;

    QLineEdit *nameEdit = nullptr;
    QLineEdit *commentEdit = nullptr;
    QCalendarWidget *calendar = nullptr;
    KSvgButton *okButton = nullptr;
    KSvgButton *cancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
