#include <cam/gui/sflipdialog.h>

#include <cam/gui/flipwidget.h>
#include <cam/gui/popupbuttons.h>

#include <QBoxLayout>

SFlipDialog::SFlipDialog(QWidget *parent) : KWidget(parent, true)
{
    auto *layout = new QVBoxLayout(this);
    flipWidget = new FlipWidget(this);
    layout->addWidget(flipWidget, 1);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    row->addStretch(1);
    addAcceptCancel(this, row, acceptButton, cancelButton);
    // The panel's keys and lines have fixed sizes: in a popup narrower than they need, the
    // layout would lay them over each other. Once they are built the popup grows to hold them,
    // and keeps the size its opener gave where that is enough. Queued: the new keys show, and
    // count in the layout, on the loop's next turn.
    connect(
        flipWidget, &FlipWidget::controlsBuilt, this,
        [this] {
            const QSize needed = size().expandedTo(minimumSizeHint());
            if (needed != size())
                setFixedSize(needed);
        },
        Qt::QueuedConnection);
}
