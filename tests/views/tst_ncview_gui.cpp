// The 2D view of the factory window on a real X server (xvfb-run -a -s "-screen 0 1280x1024x24"):
// with a job loaded and a machine position reported, the cursor picture stands with its tip at
// the position's pixel and marker 0's pin with its tip at the marker's pixel, probed in a grab of
// the screen.
#include <app/cncview.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <motion/devdrive.h>
#include <screen/zelscreenengine.h>
#include <support/paintcounter.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

class TstNCViewGui : public QObject
{
    Q_OBJECT

private slots:
    void cursorAndPinOnScreen();
};

namespace
{

// The grab of the view's rectangle on the screen.
QImage grabView(QWidget *view)
{
    const QPoint at = view->mapToGlobal(QPoint(0, 0));
    return view->window()
        ->windowHandle()
        ->screen()
        ->grabWindow(0, at.x(), at.y(), view->width(), view->height())
        .toImage();
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Whether every opaque pixel of `picture` shows in `shot` with its top-left at `corner`.
bool pictureAt(const QImage &shot, const QImage &picture, QPoint corner, QString *why)
{
    int checked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.alpha() != 255)
                continue;
            const QPoint p = corner + QPoint(x, y);
            if (!shot.rect().contains(p) || !near(shot.pixelColor(p), c, 24)) {
                *why = QStringLiteral("pixel (%1, %2) of the picture at (%3, %4)")
                           .arg(x)
                           .arg(y)
                           .arg(p.x())
                           .arg(p.y());
                return false;
            }
            ++checked;
        }
    }
    if (checked == 0)
        *why = QStringLiteral("no opaque pixel");
    return checked > 0;
}

} // namespace

void TstNCViewGui::cursorAndPinOnScreen()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 1280 || screen.height() < 1024)
        QSKIP("needs a screen of 1280 x 1024 (xvfb-run -a -s \"-screen 0 1280x1024x24\")");
    registerResources();
    QTemporaryDir home;
    QTemporaryDir work;
    QVERIFY(home.isValid() && work.isValid());
    ScopedHomeAndWorkingDir scope(home.path(), work.path());
    const kglobal_t saved = kglobal;
    clearStartGlobals();
    checkProfilesFolder(false);
    kglobal.currentProfile = QStringLiteral("default");
    kglobal.linkMode = 0;
    setDisplayMode(QString());
    CPrivodSimulator::SimulatorPort = 0;
    CRUDP_Master::MasterPort = 0;
    NCView::registerFactory();
    ZelScreenEngine screens;
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    {
        ZelCNCApp window{QString()};
        window.show();
        window.init();
        QVERIFY(QTest::qWaitFor([&] { return window.mainView() && window.mainView()->isVisible(); },
                                10000));
        auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
        QVERIFY(cnc);
        WorkView *page = window.mainView()->workView;
        auto *view = qobject_cast<NCView *>(page->ncViewWidget());
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible() && view->width() > 100 && view->height() > 100);

        // A square of 100 x 100 from the origin: the machine stands in its middle; marker 0,
        // where the program stopped, at (20, 30).
        const QString job = work.filePath(QStringLiteral("square.nc"));
        QFile file(job);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("G90 G0 X0 Y0\nG1 X100 F1000\nG1 Y100\nG1 X0\nG1 Y0\nM30\n");
        file.close();
        cnc->loadJobFile(job, false, false, false);
        QTRY_VERIFY_WITH_TIMEOUT(view->programComplete, 10000);
        page->moveMarker(0, ZelXPoint(20, 30, 0));
        emit cnc->devDrive()->positionChanged(ZelXPoint(50, 50, 0), 3, 0);
        QTRY_COMPARE(view->cursorPos, QPointF(50, 50));

        const NCViewLayer *cursorLayer = view->firstLayer(NCViewLayer::Cursor);
        const NCViewLayer *markerLayer = view->firstLayer(NCViewLayer::Markers);
        QVERIFY(cursorLayer && !cursorLayer->pixmap.isNull());
        QVERIFY(markerLayer && !markerLayer->markers.isEmpty());
        const QImage cursor = QImage(QStringLiteral(":/art/icons/cursor0.png"))
                                  .convertToFormat(QImage::Format_ARGB32);
        const auto pixelOf = [view](double x, double y) {
            return QPointF((view->origin.x() - view->viewWorkOffset.x() + x) * view->scale,
                           view->height() -
                               (y - view->viewWorkOffset.y() + view->origin.y()) * view->scale);
        };
        // The load's fit comes after the records, on its own timer: the view's scale and
        // origin hold only once it has run, so wait for it and read them at each look.
        QTRY_VERIFY_WITH_TIMEOUT(!cnc->fitToViewTimer()->isActive() && !view->fitPending, 10000);
        // The cursor's tip is 6 pixels right of and 18 below the picture's corner, the first
        // pin's 0 and 14.
        const auto cursorCornerNow = [&] {
            const QPointF c = pixelOf(50, 50);
            return QPoint(int(c.x() - 6), int(c.y() - 18));
        };
        QString why;
        QTRY_VERIFY2_WITH_TIMEOUT(pictureAt(grabView(view), cursor, cursorCornerNow(), &why),
                                  qPrintable(why), 5000);
        const QPointF m = pixelOf(20 + cnc->currentWorkOffset(0), 30 + cnc->currentWorkOffset(1));
        const QPoint pinCorner(int(m.x() - 0), int(m.y() - 14));
        // The pin's tip pixel is its needle's colour (#303030 in the pin's drawing), and the
        // pixel the other pins have their tip at shows what lies under the pin: on a mill the
        // closed square is not filled, so inside it the program area's colour VisColorBgHighlight
        // (40, 48, 62), which is within 14 of the needle's: the needle is matched within 4.
        const QImage shot = grabView(view);
        const QColor needle(0x30, 0x30, 0x30);
        const QColor tip = shot.pixelColor(pinCorner + QPoint(0, 14));
        QVERIFY2(near(tip, needle, 4), qPrintable(tip.name()));
        QCOMPARE(shot.pixelColor(pinCorner + QPoint(15, 14)), QColor(40, 48, 62));
        window.close();
    }
    setZelGuiNeighbours(previous);
    NCViewBase::setFactory(nullptr);
    CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
    kglobal = saved;
}

ZEL_TEST(TstNCViewGui)
#include "tst_ncview_gui.moc"
