#include <settings/k2tabpreoff.h>

#include <screen/slabel.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>

K2TabPreoff::K2TabPreoff(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    inner = new NWidget(scrollArea);
    scrollArea->setWidget(inner);
    setFocusPolicy(Qt::StrongFocus);

    auto *box = new QHBoxLayout(inner);
    auto *grid = new QGridLayout;
    box->addLayout(grid, 1);
    box->addStretch(1);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;
    auto *caption = new SLabel(tr("THC time pre-off,s"));
    captions << caption;
    time = new QLineEdit;
    grid->addWidget(caption, 0, 0, 1, 1, cell);
    grid->addWidget(time, 0, 1, 1, 1, cell);
}

// The captions are children of the inner page, which Qt deletes; the list only points at them.
K2TabPreoff::~K2TabPreoff() = default;

void K2TabPreoff::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->setFixedSize(size());
}
