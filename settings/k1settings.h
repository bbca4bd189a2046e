#pragma once

#include <QDialog>

class KSettings;
class KSvgButton;

// K1Settings: the basic configuration dialog, the parameter editor of the main variables
// document (its settings password required, in the tree form) above the row Cancel, OK. The
// editor writes its changes with its own Save button; OK and Cancel only close the dialog, on
// their release. Run modally by its opener and deleted after. GUI thread.
class K1Settings : public QDialog
{
    Q_OBJECT

public:
    // The document number of the main variables document.
    static constexpr int MainVariablesDocument = 26;

    explicit K1Settings(QWidget *parent = nullptr);

    KSettings *editor() const { return m_editor; }
    KSvgButton *okButton() const { return m_ok; }
    KSvgButton *cancelButton() const { return m_cancel; }

public slots:
    // OK: the dialog closes with a rejected result, since the editor saved what it saved.
    void save();

private:
    KSettings *m_editor = nullptr;
    KSvgButton *m_ok = nullptr;
    KSvgButton *m_cancel = nullptr;
};
