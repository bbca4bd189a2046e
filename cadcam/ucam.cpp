#include <cadcam/camarea.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/kprojectsettings.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <screen/klabel.h>
#include <screen/kprogressbar.h>
#include <screen/kruler.h>
#include <screen/ksvgdisplay.h>

#include <QDebug>
#include <QFont>
#include <QTimerEvent>

namespace
{

// The clock of the wait box shows twelve frames, 0 to 11.
constexpr int ClockFrames = 12;

} // namespace

UCAM::UCAM(QWidget *parent, KXmlItem *item)
    : ZelItemsWidget(parent, QStringLiteral("UCAM-KProject")), pageItem(item)
{
    // A new page starts an empty project.
    Parts = nullptr;
    ProjectChanged.store(false);
    setBgColor(QStringLiteral("#323232"));

    horizontalRuler = new KRuler(this, 0);
    verticalRuler = new KRuler(this, 1);
    camArea = new CAMArea(this);
    camArea->owner = this;
    camArea->hRuler = horizontalRuler;
    camArea->vRuler = verticalRuler;
    // The sheet the job is cut on is always drawn: a part off it is seen before the job leaves
    // it out.
    camArea->showSheet = true;

    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);

    waitBox = new ZelItemsWidget(this, QStringLiteral("UCAM-WaitBox"));
    waitBox->setBgColor(QStringLiteral("#323232"));
    waitBox->baseWidth = 300;
    waitBox->baseHeight = 100;
    waitLabel = new KLabel(waitBox, nullptr);
    waitLabel->setBCodeColor(QStringLiteral("transparent"));
    waitLabel->setFCodeColor(QStringLiteral("white"));
    waitLabel->setFont(bold);
    waitLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    waitLabel->setText(QStringLiteral("Processing..."));
    waitBox->putFlexWidget(waitLabel, 25, 25, 250, 25, false);
    waitClock = new KSvgDisplay(waitBox, nullptr);
    waitClock->setRange(0, ClockFrames - 1, true);
    waitClock->load(QStringLiteral("clock"), QStringLiteral("glukala*"));
    waitClock->setFixedSize(20, 20);
    waitBox->putFlexWidget(waitClock, 140, 50, 20, 20, false);
    waitBar = new KProgressBar(waitBox);
    static_cast<QProgressBar *>(waitBar)->setRange(0, 100);
    waitBar->setTextVisible(false);
    waitBox->putFlexWidget(waitBar, 25, 78, 250, 12, false);
    putFlexWidget(waitBox, 700, 300, 300, 100, true);
    waitBox->hide();

    buildShell();
    buildImportPanel();
    buildLayerSettings();
    buildLibraryPanel();

    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    connect(&ApplySettingsTimer, &QTimer::timeout, this, &UCAM::doProjectSettings);
    connect(&NewProjectTimer, &QTimer::timeout, this, &UCAM::slotNewProject);
}

UCAM::~UCAM()
{
    qDebug() << "KProject::~KProject()";
    // A save reads the project the page frees below, and a failed one is told from its end:
    // the file work ends first, while the whole page is there (a file read is dropped).
    closing = true;
    finishFileThread();
    // The buttons read their items while they go.
    delete topBar;
    topBar = nullptr;
    for (ZelItemsWidget *strip :
         {selectToolbar, nestingToolbar, leadToolbar, sequenceToolbar, bridgeToolbar, tabsToolbar})
        strip->indicatorButton = nullptr;
    addContour->indicatorButton = nullptr;
    projectSettings->indicatorButton = nullptr;
    // Every button, field and box of the page reads its item while it goes (the strips, the
    // layers bar and the project panel hold them): the widgets go before the items. One at a
    // time, since a widget may take others with it.
    while (QWidget *child = findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    nestingToolbar = nullptr;
    qDeleteAll(ownedItems);
    ownedItems.clear();
    delete copyParts;
    copyParts = nullptr;
    releaseNestRun();
    // The project goes with its page, unless a run still works on it: then it is asked to
    // stop and the parts are left to it (the run keeps its bounds and copies to itself).
    if (KCamProject::projectBusy()) {
        kproject_processing_abort_request.store(1, std::memory_order_release);
        return;
    }
    clearProject();
    delete Parts;
    Parts = nullptr;
}

void UCAM::showWaitBox()
{
    if (!waitBox->isHidden())
        return;
    waitBar->setValue(0);
    waitBox->show();
    waitBox->raise();
    waitTimerId = startTimer(250, Qt::CoarseTimer);
}

void UCAM::hideWaitBox()
{
    if (waitTimerId != 0)
        killTimer(waitTimerId);
    waitTimerId = 0;
    projectLoading = false;
    waitBox->hide();
}

void UCAM::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == waitTimerId && waitTimerId != 0) {
        waitClockValue = (waitClockValue + 1) % ClockFrames;
        waitClock->setValue(waitClockValue);
        return;
    }
    if (event->timerId() == nestTimerId && nestTimerId != -1) {
        advanceNestSpinner();
        return;
    }
    ZelItemsWidget::timerEvent(event);
}
