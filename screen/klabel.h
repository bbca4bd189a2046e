#pragma once

#include <screen/kbuttonhandler.h>

#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class KVirtualKeypad;
class KXmlItem;
class SLineEdit;

// KLabel: the text label of the operator screens that shows one value of the machine: a
// number through a printf-style format, a text of an option list picked by the value, or a
// duration as hours:minutes:seconds, with the prefix and suffix of its profile item. By the
// item's "type" it is only a display, an editor opened on a press, or a button running the
// item's action (the button behaviour it derives from). An entered text is written back to
// where the item says (the item, a G-variable, a string variable, another item, the MDI line
// or a text action of the core object) and goes out with dataChanged. The item belongs to the
// profile document and may be null. The label owns its edit line; the G-code keypad is a child
// of the window active when it was made; a keyboard dialog owns itself. A label lives as long
// as its parent widget. GUI thread only.
class KLabel : public QLabel, public KButtonHandler
{
    Q_OBJECT

public:
    // What a press and editThis() do.
    enum Kind {
        kind_display = 0,
        kind_kdisplay = 1,
        kind_bdisplay = 2,
        kind_radio = 3,
        kind_b2display = 4,
        kind_kdisplay_noclick = 5,
        kind_mdi_edit = 10,
    };

    KLabel(QWidget *parent, KXmlItem *item);
    ~KLabel() override;

    // Kind and read-only flag from a type word; "kdisplay" lists the label. No attribute is
    // read.
    void setType(QString type);
    // Kind 1, editable, listed (once more on every call).
    void setKDisplay();
    // Writes the item's "action" attribute; the button behaviour is not read again.
    void setAction(QString action);

    // The format as given ("%1.2f" when empty); the option lists emptied, none parsed.
    void parseFormat(QString format);
    // The item's format ("%4.2f" when empty), or its option list with the item's "data".
    void parseFormat(KXmlItem *item);
    // The same from given texts.
    void setFormat(QString format, QString data);
    // An option button on G-variable `variable`: kind 3, stepping through the options.
    void setRadioDisplay(QString list, QString data, QString variable);
    // The option lists and switch values from `list` and `data`; the format stays.
    void parseRadioData(QString list, QString data);
    // Picks, shows and returns the option text for `v`, with its font size.
    QString updateRadio(double v);

    // The value printed through the format, shown without prefix or suffix.
    void setValue(double v);
    // Prefix + text + suffix of the item.
    void setKText(QString text);
    // The seconds (rounded) as "hh:mm:ss", hours not wrapping; shown and returned.
    QString updateTime(double seconds);
    // With an open and visible edit line: `text` written back (updateItem_), dataChanged with
    // the text as the write-back left it, and the edit closed. Otherwise a number text shown
    // through the item's format with prefix and suffix; other texts change nothing.
    void updateItem(QString text);
    // The write-back of an entered `text` by the item's element, "action" and "name"; `text`
    // becomes the text to show (the stored value where the target limited or refused it).
    void updateItem_(QString &text);
    // The edit line made when needed (grabbing mouse and keyboard), emptied, shown and
    // focused; the keypad, when there is one, types into it.
    void showLineEdit();

    // The name of the value the label edits, shown over the keyboard dialog's input line so
    // that the operator sees what is typed; without one, the item's message (the caption a
    // display of the profile shows beside it).
    void setCaption(const QString &text) { m_caption = text; }
    QString caption() const;

    // Colours from colour codes (foreground, background) or a colour name (background).
    void setFCodeColor(QString code);
    void setBCodeColor(QString code);
    void setBColor(QString colour);

    // KButtonHandler: panel actions through the core object, and the refresh from the
    // label's source.
    void toggleZelWidgetS(QString name) override;
    void showZelWidgetS(QString name) override;
    void hideZelWidgetS(QString name) override;
    void selfUpdate() override;

    // True: presses are not handled and pass on to the parent.
    bool readOnly = true;
    // An edit is open.
    bool editing = false;
    int kind = kind_display;
    // Number format or option list; empty after construction.
    QString format;
    // The last number given to setValue.
    double value = 0;
    // The item's "echo" is "password": values are never shown or logged.
    bool passwordEcho = false;
    // Option texts, their values and their font size factors (entry i of each belongs
    // together).
    QStringList radioTexts;
    QVector<double> radioValues;
    QVector<double> radioSizes;
    // Base font pixel size of option texts; 0 or less: the font never changes.
    int fontPixelSize = 0;
    // The in-place edit line while an edit has one, else null.
    SLineEdit *editLine = nullptr;
    // The G-code keypad of kind 10, made on the first edit; null when its window took it.
    QPointer<KVirtualKeypad> keypad;

signals:
    void dataChanged(QString line);
    void buttonPressed();

public slots:
    // Opens the editor of the label's kind: the edit line (kinds 1 and 5), the keypad with the
    // edit line (kind 10), else the keyboard dialog with the label's text without prefix and
    // suffix and the caption over it. Nothing while an edit is open; while another field's
    // keyboard dialog is open that one is brought forward and no second one opens.
    void editThis();
    // Closes the edit without applying it.
    void hideEditLine();
    // The keyboard dialog's text written back; the edit is over.
    void qwertyAccepted(QString line);
    // The keyboard dialog closed without a text.
    void qwertyRejected();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // Escape closes an open edit, Return and Enter apply it; every key is taken.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Editing flag cleared; the edit line releases its grabs and is deleted later.
    void closeEdit();
    // The existing edit line emptied, shown, focused with the reason "other" and, when it is
    // on screen, grabbing mouse and keyboard.
    void offerEditLine();
    // The write-back of a "display-" label to its source.
    void updateSource(QString &text);
    void clearOptions();
    // Option list parsing of `list`, then the switch values from `data` or the options.
    void parseOptions(const QString &list, const QString &data);
    // The option text for `v`; sets the option's font size.
    QString radioText(double v);
    void setPixelSize(int px);
    void setPaletteColor(QPalette::ColorRole role, const QString &name);

    QString m_caption;
};

// The editable value labels, in the order they were listed (a label may be listed more than
// once). A label leaves it when it is destroyed; the core object empties it at its end. GUI
// thread only.
extern QList<KLabel *> KDisplayList;
