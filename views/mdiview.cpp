/*
 * Builds a combo box above two arrow buttons and moves the current entry by one per press,
 * stopping at both ends.
 */
#include <views/mdiview.h>

#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>

#include <QVBoxLayout>

MDIView::MDIView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    combo = new KomboBox(this);
    upButton = new KSvgButton(this, QStringLiteral("arrow-up"), 80);
    downButton = new KSvgButton(this, QStringLiteral("arrow-down"), 80);
    for (KSvgButton *button : {upButton, downButton}) {
        button->setFixedSize(80, 80);
        button->addAutoRepeat();
    }
    layout->addWidget(combo, 1);
    layout->addWidget(upButton, 0);
    layout->addWidget(downButton, 0);
    // The pressed signal acts as the button goes down, not on release, and Qt emits it again for
    // each auto-repeat while the button is held.
    connect(upButton, &QAbstractButton::pressed, this, &MDIView::previousEntry);
    connect(downButton, &QAbstractButton::pressed, this, &MDIView::nextEntry);
}

void MDIView::previousEntry()
{
    if (combo->currentIndex() > 0)
        combo->setCurrentIndex(combo->currentIndex() - 1);
}

void MDIView::nextEntry()
{
    // An empty box has index -1 and count 0, so 0 < 0 fails and nothing changes.
    if (combo->currentIndex() + 1 < combo->count())
        combo->setCurrentIndex(combo->currentIndex() + 1);
}
