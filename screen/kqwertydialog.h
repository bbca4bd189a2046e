#pragma once

#include <screen/kwidget.h>

#include <QString>
#include <QStringList>

class QButtonGroup;
class QLabel;
class QLineEdit;

// KQwertyDialog: the on-screen keyboard popup: a message line, an input line holding the
// initial text, and key rows by layout (0 the full keyboard, 1 the numeric pad, 10 the G-code
// rows, any other the input line alone) with close and OK. Accepting (OK, or Return and Enter
// while `enterAccepts` is set) emits acceptedFirst() and then textChanged() with the input
// line's text, and hides the dialog, which deletes itself later; closing it (close, Escape)
// emits closed() and deletes it. Without `enterAccepts`, Return and Enter run the typed line
// through the core object's directRun at once and keep the dialog open. A window of its own,
// transient for its parent. GUI thread only.
class KQwertyDialog : public KWidget
{
    Q_OBJECT

public:
    // `text` null: an empty input line; otherwise it is shown selected, so that the first key
    // replaces it. `keyPanel` is kept as given.
    KQwertyDialog(QWidget *parent, const QString *text, int layout, bool keyPanel);

    int layout() const { return m_layout; }
    bool keyPanel() const { return m_keyPanel; }
    QLineEdit *inputLine() const { return m_input; }
    QString text() const;
    // The key rows of a layout; none for the input line alone.
    static QStringList keyRows(int layout);
    // The prompt above the input line; an empty one hides the line.
    void setMessage(const QString &message);
    QString message() const;

    bool enterAccepts = true;

signals:
    void textChanged(QString line);

public slots:
    void accept() override;
    void reject() override;
    // The input line's text run as one G-code line and the line emptied; nothing when empty.
    void enterPressed();
    // Key `n` of the rows (in order): its character typed at the cursor; the numeric pad's
    // "C" deletes the character before it.
    void buttonPressed(int n);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_layout = 0;
    bool m_keyPanel = false;
    QString m_keys;
    QLabel *m_message = nullptr;
    QLineEdit *m_input = nullptr;
    QButtonGroup *m_keyGroup = nullptr;
    bool m_done = false;
};
