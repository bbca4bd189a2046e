/*
 * Builds a dialog's button row and connects both buttons to it.
 */
#include <settings/profiledialogbuttons.h>

#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>

#include <QAbstractButton>
#include <QHBoxLayout>

static const int ButtonSize = 60;

QHBoxLayout *profileDialogButtons(KWidget *dialog, KSvgButton **cancel, KSvgButton **ok)
{
    // Row and buttons start without a parent; they get one when the caller puts the row into a
    // widget's layout.
    auto *row = new QHBoxLayout;
    *cancel = new KSvgButton(nullptr, QStringLiteral("_cancel"), ButtonSize);
    *ok = new KSvgButton(nullptr, QStringLiteral("_ok"), ButtonSize);
    row->addWidget(*cancel);
    row->addStretch();
    row->addWidget(*ok);
    QObject::connect(*ok, &QAbstractButton::pressed, dialog, &KWidget::accept);
    QObject::connect(*cancel, &QAbstractButton::pressed, dialog, &KWidget::reject);
    return row;
}
