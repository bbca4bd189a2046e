#pragma once

#include <QDialog>

class K2ASettings;
class K2TabSettings;
class KSvgButton;
class QBoxLayout;

// K2Settings: the advanced configuration dialog, 900 x 550 px, the settings window
// (K2TabSettings, made anew with its pages for every dialog) above the row Cancel, OK. The
// window stands behind the settings password as in the settings tab (K2ASettings): until the
// password is accepted it is disabled under the login panel. OK, on its release, has the page
// shown store itself and the profile documents saved (nothing while locked), then closes the
// dialog; Cancel closes it and saves nothing. Run modally by its opener and deleted after.
// GUI thread.
class K2Settings : public QDialog
{
    Q_OBJECT

public:
    explicit K2Settings(QWidget *parent = nullptr);

    // The settings dialogs' button row below `column`: a stretch, Cancel ("_cancel") and OK
    // ("_ok"), 50 x 50 px each; Cancel's release rejects `dialog`.
    static void addButtonRow(QDialog *dialog, QBoxLayout *column, KSvgButton *&cancel,
                             KSvgButton *&ok);

    K2TabSettings *settings() const { return m_settings; }
    K2ASettings *gate() const { return m_gate; }
    KSvgButton *okButton() const { return m_ok; }
    KSvgButton *cancelButton() const { return m_cancel; }

public slots:
    // The settings window's accept, then the dialog closes with a rejected result.
    void save();

private:
    K2ASettings *m_gate = nullptr;
    K2TabSettings *m_settings = nullptr;
    KSvgButton *m_ok = nullptr;
    KSvgButton *m_cancel = nullptr;
};
