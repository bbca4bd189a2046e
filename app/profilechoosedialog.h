#pragma once

#include <screen/kmessagebox.h>
#include <screen/kwidget.h>

#include <QPointer>
#include <QString>

class KProfilesList;
class KSvgButton;
class QEventLoop;
class SLabel;

// ProfileChooseDialog: the start-up choice of the machine profile, shown by main in a local
// event loop before any main window or core object exists. The operator picks a profile from
// the table and presses OK, which ends the loop with 0; the save button stores the selected
// profile as the default in the current-profile file (kglobal.userProfileFolder) once the
// operator confirms it in a Cancel/OK message box. Return and Enter press OK; Escape closes the
// window, and closing the window ends the loop with 1. A popup of 600 x 400 pixels, deleted by
// its caller after the loop; an open question goes with it. GUI thread.
class ProfileChooseDialog : public KWidget
{
    Q_OBJECT

public:
    // `loop` is the caller's and outlives the dialog.
    ProfileChooseDialog(QWidget *parent, QEventLoop *loop);
    ~ProfileChooseDialog() override;

    // The name in column 0 of the selected row when a row is selected (kept as the choice),
    // otherwise the choice last saved; empty when there is neither.
    QString getSelected();
    // The current-profile file's name on the title label; the label keeps its text when the
    // file names none.
    void loadCurrentProfile();
    // Shows `text` above the list (why the operator is asked); an empty text hides the line.
    void showNotice(const QString &text);

    // The widgets, for the start-up tests.
    KProfilesList *profiles() const { return profileList; }
    SLabel *titleLabel() const { return currentLabel; }
    SLabel *noticeLabel() const { return m_notice; }
    KSvgButton *saveButton() const { return m_saveButton; }
    KSvgButton *upArrow() const { return upButton; }
    KSvgButton *downArrow() const { return downButton; }
    KSvgButton *okArrow() const { return okButton; }
    // The open save-profile question, or null.
    KMessageBox *question() const { return questionBox; }

public slots:
    void eventSaveProfile();
    void saveProfile();
    void okPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString chosenProfile;
    QEventLoop *eventLoop = nullptr;
    // Cleared when the box ends: it deletes itself once answered.
    QPointer<KMessageBox> questionBox;
    SLabel *currentLabel = nullptr;
    SLabel *m_notice = nullptr;
    KProfilesList *profileList = nullptr;
    KSvgButton *upButton = nullptr;
    KSvgButton *downButton = nullptr;
    KSvgButton *okButton = nullptr;
    KSvgButton *m_saveButton = nullptr;
};
