/*
 * Builds popup buttons in layers: layOutAcceptCancel makes the layout and its row, addAcceptCancel
 * fills a row and connects the two buttons, and popupButton creates a single one.
 */
#include <cam/gui/popupbuttons.h>

#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>

#include <QBoxLayout>

KSvgButton *popupButton(QWidget *popup, QBoxLayout *row, const QString &skin)
{
    auto *button = new KSvgButton(popup, skin, PopupButtonSize);
    row->addWidget(button);
    return button;
}

void addAcceptCancel(KWidget *popup, QBoxLayout *row, KSvgButton *&accept, KSvgButton *&cancel)
{
    accept = popupButton(popup, row, QStringLiteral("_ok"));
    cancel = popupButton(popup, row, QStringLiteral("_cancel"));
    QObject::connect(accept, &QAbstractButton::clicked, popup, &KWidget::accept);
    QObject::connect(cancel, &QAbstractButton::clicked, popup, &KWidget::reject);
}

void layOutAcceptCancel(KWidget *popup, KSvgButton *&accept, KSvgButton *&cancel)
{
    // Constructed on the popup, the layout installs itself there, so the popup must not have a
    // layout yet.
    auto *layout = new QVBoxLayout(popup);
    layout->addStretch(1);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    row->addStretch(1);
    addAcceptCancel(popup, row, accept, cancel);
}
