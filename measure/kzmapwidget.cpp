/*
 * Lays out the panel for the height map's measuring grid and passes a press of its button on to
 * the controller.
 */
#include <measure/kzmapwidget.h>

#include <machine/zelcnc.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

ZelCNC *KZMapWidget::core()
{
    // Gives null both when there is no controller and when it is not a ZelCNC, so callers test the
    // result.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

KZMapWidget::KZMapWidget(QWidget *parent, KXmlItem *panelItem)
    : KWidget(parent, true), item(panelItem)
{
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    auto *caption = new SLabel(tr("Z-Map measure grid (X * Y)"), this);
    caption->setFixedWidth(200);
    row->addWidget(caption);
    gridX = new K2Display(this, nullptr);
    gridX->setFixedWidth(100);
    row->addWidget(gridX);
    gridY = new K2Display(this, nullptr);
    gridY->setFixedWidth(100);
    row->addWidget(gridY);
    ZelCNC *cnc = core();
    // Without a controller the button falls back to 80, which makes it 320 by 80.
    const int size = cnc ? cnc->button_size_x : 80;
    generateButton = new KSvgButton(this, QString(), size);
    generateButton->setFixedSize(4 * size, size);
    generateButton->setButtonText(tr("Generate Z Measure Array"));
    row->addWidget(generateButton, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    column->addStretch();
    connect(generateButton, &QAbstractButton::pressed, this, [] {
        // The controller is looked up at each press rather than kept from construction.
        if (ZelCNC *cnc = core())
            cnc->generateZMap();
    });
}

void KZMapWidget::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}
