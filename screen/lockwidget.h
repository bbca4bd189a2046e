#pragma once

#include <screen/kwidget.h>

#include <QColor>

class KQwertyWidget;
class KSvgButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class SLabel;

// LockWidget: the lock panel of the settings. With the lock choice its lock button closes the
// settings lock and hides the panel; with the change choice it asks for the current password
// and a new one twice, on its own keyboard, and saves the new one, which closes the lock too.
// The current password is checked against the core object's stored form; no text typed here
// is kept once the panel has used it. Not a modal popup. Owns its children. GUI thread.
class LockWidget : public KWidget
{
    Q_OBJECT

public:
    explicit LockWidget(QWidget *parent = nullptr);

    // The children, for the owner and the tests.
    QRadioButton *lockChoice() const { return m_lockChoice; }
    QRadioButton *changeChoice() const { return m_changeChoice; }
    KSvgButton *lockButton() const { return m_lockButton; }
    SLabel *currentLabel() const { return m_labels[0]; }
    SLabel *newLabel() const { return m_labels[1]; }
    SLabel *retypeLabel() const { return m_labels[2]; }
    QLineEdit *currentLine() const { return m_lines[0]; }
    QLineEdit *newLine() const { return m_lines[1]; }
    QLineEdit *retypeLine() const { return m_lines[2]; }
    SLabel *messageLabel() const { return m_message; }
    KQwertyWidget *keyboard() const { return m_keyboard; }

    // A label's font weight, text and ground colours in every colour group, and whether the
    // ground is filled; the look of a label in error (weight 75, white on a red fill) and the
    // normal look (the panel's colours, no fill, weight 50). The login panel shares them.
    static void setLook(QLabel *label, int weight, const QColor &text, const QColor &ground,
                        bool filled);
    static void setErrorLook(QLabel *label);
    void setNormalLook(QLabel *label) const;

signals:
    void locked();

public slots:
    // Lock choice: the form, the message and the keyboard hidden. Change choice: they are shown,
    // the three lines emptied and the current-password line focused.
    void refreshRadio();
    // The keyboard types into a password line that takes the focus; the message and the error
    // looks go except when the new-password line takes it.
    void focusChanged(QWidget *prev, QWidget *next);
    // Enter: from the current to the new, from the new to the retype line; elsewhere the check
    // of the current password and the save of the new one.
    void goNext();
    // The lock button: closes the settings lock and hides the panel, with the lock choice only.
    void lock();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void emptyLines();
    void showError(const QString &text);

    QButtonGroup *m_choices = nullptr;
    QRadioButton *m_lockChoice = nullptr;
    QRadioButton *m_changeChoice = nullptr;
    KSvgButton *m_lockButton = nullptr;
    SLabel *m_labels[3] = {nullptr, nullptr, nullptr};
    QLineEdit *m_lines[3] = {nullptr, nullptr, nullptr};
    SLabel *m_message = nullptr;
    KQwertyWidget *m_keyboard = nullptr;
};
