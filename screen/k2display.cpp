/*
 * Sets up the pressable value field and passes the keyboard's text on. A press opens a dialog that
 * starts with the current text; its textChanged signal reaches qwertyAccepted, which emits
 * dataChanged.
 */
#include <screen/k2display.h>

#include <screen/hmistyle.h>
#include <screen/kqwertydialog.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>

#include <QApplication>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>

K2Display::K2Display(QWidget *parent, KXmlItem *item) : KLabel(parent, item)
{
    readOnly = false;
    kind = kind_bdisplay;
    // A style sheet that names this class takes over the whole look: the item's bgColor is then
    // not read here.
    if (HMIStyle.contains(QLatin1String("K2Display"))) {
        setStyleSheet(HMIStyle);
    } else {
        setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        if (item) {
            const QString colour = getCodeColor(item->attribute(QStringLiteral("bgColor")));
            setBColor(QColor(colour.isEmpty() ? QStringLiteral("white") : colour));
        }
        // Without this the label would not paint the palette's Window colour, and setBColor would
        // show nothing.
        setAutoFillBackground(true);
    }
    setAlignment(Qt::AlignCenter);
}

void K2Display::setBColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}

void K2Display::qwertyAccepted(QString line)
{
    if (!item)
        setText(line);
    emit dataChanged(line);
}

void K2Display::mousePressEvent(QMouseEvent *event)
{
    const QString text = this->text().simplified();
    auto *dialog =
        new KQwertyDialog(QApplication::activeWindow(), &text, KQwertyDialog::NumericPad, true);
    // show() does not block, so the handler returns while the dialog is open and the text arrives
    // later by signal.
    dialog->show();
    connect(dialog, &KQwertyDialog::textChanged, this, &K2Display::qwertyAccepted);
    event->accept();
}
