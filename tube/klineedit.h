#pragma once

#include <QLineEdit>

class KXmlItem;

// KLineEdit: the single-line input field of the tube CAD screen's property editor and nesting
// panel. It shows numbers in a short general format, takes its text and background colours
// from colour code names, takes the keyboard focus only when clicked and never lets Tab move
// the focus (Shift+Tab still does). No keypad, validator or input mask: the owner parses the
// text when editing finishes. Owned by its parent widget. GUI thread.
class KLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    KLineEdit(QWidget *parent, KXmlItem *item);

    // The text colour, and the background colour (painted), from a colour code name
    // (getCodeColor), in every colour group; an empty colour changes nothing.
    void setFCodeColor(QString code);
    void setBCodeColor(QString code);
    // The value in the general format with 4 significant digits (20, 25.4, 12.35, 1.235e+04).
    void setValue(double value);

    // The configuration item that describes the field, kept for the owner; may be null; not
    // owned.
    KXmlItem *item = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setRoleColor(QPalette::ColorRole role, const QString &code);
};
