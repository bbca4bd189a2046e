// The CAM page's nesting toolbar: the sheet size and part distance fields, the rotation
// buttons, the nest button with its spinner and progress bar, and the nesting run from its
// start to the sequence made anew from the nested parts.
#include <cam/camcore.h>
#include <cam/camsequence.h>
#include <cam/kcamproject.h>
#include <cam/nest/knest.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/klabel.h>
#include <screen/kprogressbar.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/kxbutton.h>

#include <QDebug>

#include <algorithm>
#include <ctime>

namespace
{

ZelCNC *nestingCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The rotation counts of the four buttons, in order.
constexpr int RotationCounts[4] = {4, 8, 12, 16};
// The spinner's frames, 0 to 11.
constexpr int SpinnerFrames = 12;
// The smallest sheet side and part distance, and what a text that is no number gives.
constexpr double MinimumSheet = 1.0;
constexpr double FallbackSheet = 40.0;
constexpr double MinimumDistance = 0.01;
constexpr double FallbackDistance = 0.25;

// The value of an entry: the fallback for a text that is no number, the minimum for one below
// it; the field shows the value when it is not the typed one.
double enteredValue(KLabel *field, const QString &text, double fallback, double minimum)
{
    double value = 0.0;
    if (!ZelSettingsReader::real(text.simplified(), value)) {
        field->setText(QString::number(fallback));
        return fallback;
    }
    if (value < minimum) {
        field->setText(QString::number(minimum));
        return minimum;
    }
    return value;
}

// The entry's value into the core object's nesting setting and "cnc-cfg-nesting".
void storeEntry(KLabel *field, const QString &text, double fallback, double minimum,
                SharedValue<double> xml_cfg_t::*setting)
{
    const double value = enteredValue(field, text, fallback, minimum);
    if (ZelCNC *cnc = nestingCore()) {
        cnc->xml_cfg.*setting = value;
        cnc->nesting_update_cfg();
    }
}

// The panel's layout: its skin, base size and place in the page for the orientation.
struct NestingBar {
    const char *skin;
    int x;
    int y;
    int width;
};

NestingBar nestingBar(bool landscape)
{
    if (landscape)
        return {"ucad/skin-nesting-bar", 413, 64, 905};
    return {"ucad/skin-nesting-bar-v", 20, 48, 748};
}

} // namespace

void UCAM::fillToolbarNesting()
{
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("ucad/rotations%1").arg(RotationCounts[i]);
        auto *item = new KXmlItem();
        ownedItems.append(item);
        item->setAttribute(QStringLiteral("xattr"), QStringLiteral("0;0;36;36;led;red;round"));
        item->setAttribute(QStringLiteral("images"), name + QLatin1Char(';') + name +
                                                         QStringLiteral("-active"));
        item->setAttribute(QStringLiteral("image"), QStringLiteral("transparent"));
        item->setAttribute(QStringLiteral("ref"), QString::number(RotationCounts[i]));
        rotationButtons[i] = new KXButton(nestingToolbar, item);
        rotationButtons[i]->initXButton(36, 36, name, name + QStringLiteral("-active"));
    }
    connect(rotationButtons[0], &QAbstractButton::pressed, this, &UCAM::setNestingRotations4);
    connect(rotationButtons[1], &QAbstractButton::pressed, this, &UCAM::setNestingRotations8);
    connect(rotationButtons[2], &QAbstractButton::pressed, this, &UCAM::setNestingRotations12);
    connect(rotationButtons[3], &QAbstractButton::pressed, this, &UCAM::setNestingRotations16);

    nestButton = new KSvgButton(nestingToolbar, QStringLiteral("transparent"), 27);
    nestButton->setImages(QStringLiteral("ucad/nesting"), QStringLiteral("ucad/nesting-active"));
    connect(nestButton, &QAbstractButton::pressed, this, &UCAM::slotNesting);

    const QString format = QStringLiteral("%1.1f");
    sheetXDisplay = makeToolbarField(nestingToolbar, format);
    sheetYDisplay = makeToolbarField(nestingToolbar, format);
    nestDistanceDisplay = makeToolbarField(nestingToolbar, format);
    sheetXDisplay->setCaption(tr("Sheet width"));
    sheetYDisplay->setCaption(tr("Sheet height"));
    nestDistanceDisplay->setCaption(tr("Distance between parts"));
    connect(sheetXDisplay, &KLabel::dataChanged, this, &UCAM::updateSheetSizeX);
    connect(sheetYDisplay, &KLabel::dataChanged, this, &UCAM::updateSheetSizeY);
    connect(nestDistanceDisplay, &KLabel::dataChanged, this, &UCAM::updateNestingDistance);

    nestSpinner = new KSvgDisplay(nestingToolbar, nullptr);
    nestSpinner->setRange(0, SpinnerFrames - 1, true);
    nestSpinner->load(QStringLiteral("clock"), QStringLiteral("glukala*"));
    nestSpinner->setFixedSize(20, 20);
    nestProgress = new KProgressBar(nestingToolbar);
    static_cast<QProgressBar *>(nestProgress)->setRange(0, 100);
    nestProgress->setValue(0);

    resizeToolbarNesting();
    // Shown clamped; the core keeps a sheet of 0 (none: no part is left out of the job for
    // it, no lead refused) until the strip is opened.
    showNestingValues(false);
    nestSpinner->hide();
    nestProgress->hide();

    int count = NestConfig.rotationCount;
    if (count != 8 && count != 12 && count != 16)
        count = 4;
    setNestingRotations(count);
}

void UCAM::resizeToolbarNesting()
{
    const NestingBar bar = nestingBar(landscape());
    nestingToolbar->setBgSkin(QLatin1String(bar.skin));
    nestingToolbar->baseWidth = bar.width;
    nestingToolbar->baseHeight = 70;
    putFlexWidget(nestingToolbar, bar.x, bar.y, bar.width, 70, nestingToolbar->isHidden());
    static const int rotationX[4] = {302, 340, 378, 416};
    for (int i = 0; i < 4; ++i) {
        rotationButtons[i]->reInitXButton(36, 36);
        nestingToolbar->putFlexWidget(rotationButtons[i], rotationX[i], 25, 36, 36, false);
    }
    nestingToolbar->putFlexWidget(nestButton, 580, 27, 97, 27, false);
    nestingToolbar->putFlexWidget(sheetXDisplay, 30, 29, 60, 22, false);
    nestingToolbar->putFlexWidget(sheetYDisplay, 125, 29, 60, 22, false);
    nestingToolbar->putFlexWidget(nestDistanceDisplay, 220, 29, 60, 22, false);
    nestingToolbar->putFlexWidget(nestSpinner, 680, 27, 27, 27, nestSpinner->isHidden());
    nestingToolbar->putFlexWidget(nestProgress, 710, 27, 100, 27, nestProgress->isHidden());
}

void UCAM::refreshNesting()
{
    showNestingValues(true);
}

void UCAM::showNestingValues(bool store)
{
    ZelCNC *cnc = nestingCore();
    if (!cnc || !sheetXDisplay)
        return;
    double sheetX = std::max(double(cnc->xml_cfg.nest_sheet_x), MinimumSheet);
    double sheetY = std::max(double(cnc->xml_cfg.nest_sheet_y), MinimumSheet);
    double distance = std::max(double(cnc->xml_cfg.nest_distance), MinimumDistance);
    if (store) {
        cnc->xml_cfg.nest_sheet_x = sheetX;
        cnc->xml_cfg.nest_sheet_y = sheetY;
        cnc->xml_cfg.nest_distance = distance;
    }
    sheetXDisplay->setText(QString::asprintf("%1.1f", sheetX));
    sheetYDisplay->setText(QString::asprintf("%1.1f", sheetY));
    nestDistanceDisplay->setText(QString::asprintf("%1.1f", distance));
}

void UCAM::setNestingRotations(int count)
{
    NestConfig.rotationCount = count;
    for (int i = 0; i < 4; ++i) {
        const double on = RotationCounts[i] == count ? 1.0 : 0.0;
        rotationButtons[i]->setValue(on, true);
        // A hidden button ignores the value; the group's state is the page's all the same.
        rotationButtons[i]->value = on;
    }
}

void UCAM::setNestingRotations4()
{
    setNestingRotations(4);
}

void UCAM::setNestingRotations8()
{
    setNestingRotations(8);
}

void UCAM::setNestingRotations12()
{
    setNestingRotations(12);
}

void UCAM::setNestingRotations16()
{
    setNestingRotations(16);
}

void UCAM::updateSheetSizeX(QString s)
{
    storeEntry(sheetXDisplay, s, FallbackSheet, MinimumSheet, &xml_cfg_t::nest_sheet_x);
    camArea->update();
}

void UCAM::updateSheetSizeY(QString s)
{
    storeEntry(sheetYDisplay, s, FallbackSheet, MinimumSheet, &xml_cfg_t::nest_sheet_y);
    camArea->update();
}

void UCAM::updateNestingDistance(QString s)
{
    storeEntry(nestDistanceDisplay, s, FallbackDistance, MinimumDistance,
               &xml_cfg_t::nest_distance);
}

void UCAM::slotNesting()
{
    qDebug() << "UCAM::slotNesting()";
    startNest();
}

void UCAM::startNest()
{
    if (nestRun) {
        qDebug() << "Nesting is running, exit";
        return;
    }
    if (refusedWhileBusy("UCAM::startNest()"))
        return;
    if (!Parts || Parts->isEmpty())
        return;
    const ZelCNCBase &core = camCore();
    qDebug() << "UCAM::startNest()" << Parts->size() << core.nestingDistance()
             << core.nestingSheetWidth() << core.nestingSheetHeight();
    // The run moves the parts when it ends: nothing else touches them until it has.
    KCamProject::setBusy(QStringLiteral("UCAM::startNest()"));
    nestTimerId = startTimer(250, Qt::CoarseTimer);
    nestRun = new KNest(NestConfig, Parts, nestSeed ? *nestSeed : unsigned(std::time(nullptr)));
    connect(nestRun, &KNest::finished, this, &UCAM::finishNest);
    connect(nestRun, &KNest::updateNestProgress, this, &UCAM::updateNestProgress);
    nestSpinnerValue = 0;
    nestSpinner->setValue(0);
    nestSpinner->show();
    nestProgress->show();
    nestProgress->setIntProgress(0);
}

void UCAM::updateNestProgress(int p)
{
    nestProgress->setIntProgress(p);
}

void UCAM::finishNest()
{
    if (!nestRun)
        return;
    finishNesting(Parts);
    handPartsToCanvas();
    reportShortLeads();
    // finished() is the run's last action; it goes once its other receivers have it.
    nestRun->deleteLater();
    nestRun = nullptr;
    releaseNestRun();
    nestSpinner->hide();
    nestProgress->hide();
}

void UCAM::advanceNestSpinner()
{
    nestSpinnerValue = (nestSpinnerValue + 1) % SpinnerFrames;
    nestSpinner->setValue(nestSpinnerValue);
}

void UCAM::releaseNestRun()
{
    // The timer runs from a run's start to its release.
    if (nestTimerId == -1)
        return;
    // A run that has not finished stops and joins its workers first.
    delete nestRun;
    nestRun = nullptr;
    killTimer(nestTimerId);
    nestTimerId = -1;
    KCamProject::clearBusy();
}

void UCAM::upadteNestView()
{
    updateParts();
    handPartsToCanvas();
}
