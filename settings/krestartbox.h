#pragma once

#include <screen/kprofiledialogbase.h>
#include <screen/kwidget.h>

class KSvgButton;
class QLineEdit;
class SLabel;

// KRestartBox: the dialog that asks for the profile with which the interface restarts: the
// prompt "Restart GUI with Profile:" beside a line holding the current profile's name, Cancel
// and OK below (600 x 180, centred on its parent, modal on the core object's stack). OK (or
// Return or Enter) stores the line's text, trimmed, as kglobal.pendingProfile (an empty one
// restarts with the current profile) and the dialog deletes itself once it closes; the core
// object checks the name before it restarts. Cancel (or Escape) closes it. Made by the screen
// engine through the maker the application registers under KProfileDialogBase::RestartBoxName.
// GUI thread.
class KRestartBox : public KWidget, public KProfileDialogBase
{
    Q_OBJECT

public:
    explicit KRestartBox(QWidget *parent = nullptr);

    // `text` in the prompt label; an empty text hides the label, another shows it.
    void setMessage(const QString &text);

    SLabel *promptLabel = nullptr;
    QLineEdit *profileEdit = nullptr;
    KSvgButton *okButton = nullptr;
    KSvgButton *cancelButton = nullptr;

public slots:
    // The prompt label's font size (points) or family.
    virtual void setFontSize(int size);
    virtual void setFontFamily(const QString &family);

protected:
    void closeHandler() override;
    void showEvent(QShowEvent *event) override;
};
