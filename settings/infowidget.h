#pragma once

#include <screen/kmessagebox.h>
#include <screen/nwidget.h>

#include <QPointer>
#include <QString>
#include <QTimer>

class KProfilesList;
class KSvgButton;
class LockWidget;
class QTableWidget;
class SLabel;

// InfoWidget: the information tab of the configuration screen. Its left half is a table of
// system information (firmware, run time, program version, controller, link mode, board
// address, server port), rebuilt every second while the page is on screen. Its right half shows
// the current profile (the one the program opens at its next start), the available profiles
// with up and down buttons, and a button that makes the selected profile the current one once
// the operator confirms; the running profile stays loaded. Ctrl+Alt+P shows and hides the
// settings lock panel. Owns its children. GUI thread.
class InfoWidget : public NWidget
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 1000;
    static constexpr int LockWidth = 840;
    static constexpr int LockHeight = 400;

    explicit InfoWidget(QWidget *parent);

    // The name of the current-profile file on the label; a missing, unreadable or empty file
    // leaves the label as it was.
    void loadCurrentProfile();
    // Appends one row (name, value) to the table; `row` counts the rows after row 0 and is
    // incremented first.
    void addTextValue(const QString &value, const QString &name, int &row);
    // The same with the number written with three decimals.
    void addDoubleValue(double value, const QString &name, int &row);

    // The table's texts: a run time in minutes as hours and minutes ("01:30", "100:00"); the
    // board's build text with every " , " turned into "/"; the link mode's name; the server
    // port, "Disabled" when negative.
    static QString runTimeText(double minutes);
    static QString buildText(const QString &reported);
    static QString linkModeText(int mode);
    static QString listenPortText(int port);

    // The parts, for the configuration screen's tests.
    QTableWidget *table() const { return m_table; }
    KProfilesList *profiles() const { return m_profiles; }
    SLabel *profileLabel() const { return m_current; }
    KSvgButton *saveButton() const { return m_save; }
    KSvgButton *upButton() const { return m_up; }
    KSvgButton *downButton() const { return m_down; }
    LockWidget *lockPanel() const { return m_lock; }
    const QTimer &refreshTimer() const { return m_timer; }
    // The profile waiting for the operator's answer.
    const QString &chosenProfile() const { return m_chosen; }
    KMessageBox *question() const { return m_question; }

public slots:
    // Rebuilds the table: row 0 and the nine rows below it.
    void loadInfo();
    // Asks whether the selected profile becomes the current one; nothing without a selection.
    void eventSaveProfile();
    // Writes the chosen profile to the current-profile file, then reads the label anew.
    void saveProfile();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setCell(int row, int column, const QString &text);

    LockWidget *m_lock = nullptr;
    QTimer m_timer;
    KSvgButton *m_up = nullptr;
    KSvgButton *m_down = nullptr;
    KSvgButton *m_save = nullptr;
    SLabel *m_current = nullptr;
    KProfilesList *m_profiles = nullptr;
    QTableWidget *m_table = nullptr;
    QString m_chosen;
    // Cleared when the box ends: it deletes itself once answered.
    QPointer<KMessageBox> m_question;
};
