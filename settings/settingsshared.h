#pragma once

#include <machine/zelsettingsreader.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>

#include <QFont>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <Qt>

// What several settings pages share. The library compiles in unity batches, so a constant or
// helper two pages need has its one home here; a page's own layout sizes keep names of their
// own.

// The axis letters of the jog attributes ("xplus", "xminus", ...), in the record's order.
constexpr char AxisLetters[] = "xyzabcuv";

// The alignment of a table cell: left, centred in the height.
constexpr Qt::Alignment CellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// The controller cycle the master runs the board at; the overspeed options do not apply then.
constexpr double EcatCycle = 0.00025;

// The heights of the settings lock and login dialogs, pixels.
constexpr int LockHeight = 400;
constexpr int LoginHeight = 350;

// The profile reader and the page kit's texts.
using Reader = ZelSettingsReader;
using T = KSettingsText;

// A label in bold.
inline SLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new SLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The profile item of board variable n.
inline QString gvariableItem(int n)
{
    return QStringLiteral("cnc-gvariable-%1").arg(n);
}

// An edit field of a fixed width, pixels.
inline QLineEdit *lineEdit(int width)
{
    auto *edit = new QLineEdit;
    edit->setFixedWidth(width);
    return edit;
}

// A spin box of the range; of a fixed width when one is given.
inline QSpinBox *spinBox(int minimum, int maximum, int width = 0)
{
    auto *box = new QSpinBox;
    box->setRange(minimum, maximum);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

// The profile's text of a yes/no attribute.
inline QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}
