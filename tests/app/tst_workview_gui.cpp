#include <app/cncview.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <core/kglobal.h>
#include <machine/zelguineighbours.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <screen/klistwidget.h>
#include <screen/kruler.h>
#include <screen/kvisualisationcolor.h>
#include <screen/messagewidget.h>
#include <screen/ncviewr.h>
#include <screen/zelscreenengine.h>
#include <support/paintcounter.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

// The factory profile's work screen on a real X server (xvfb-run -a): where its layout puts the
// 2D view frame, the line list and the log view, probed on the grabbed window.
class TstWorkViewGui : public QObject
{
    Q_OBJECT

private slots:
    void factoryLayoutOnScreen();
};

void TstWorkViewGui::factoryLayoutOnScreen()
{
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
    ZelScreenEngine screens;
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    NCView::registerFactory();
    // Ruler colours the visualisation settings would give.
    RulerBgColor = QColor(0, 0, 80);
    RulerColor = QColor(255, 200, 0);

    {
        ZelCNCApp window{QString()};
        window.show();
        window.init();
        QVERIFY(QTest::qWaitFor([&] { return window.mainView() && window.mainView()->isVisible(); },
                                5000));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WorkView *page = window.mainView()->workView;
        auto *frame = qobject_cast<NCViewR *>(page->ncViewR.data());
        QVERIFY(frame && frame->view);
        QVERIFY(page->lineList && page->logView);
        // A paint of the 2D view that has reached the server.
        int paints = 0;
        PaintCounter counter(&paints);
        frame->view->installEventFilter(&counter);
        frame->view->update();
        QTRY_VERIFY(paints > 0);
        QImage shot;
        const auto grab = [&] {
            shot = window.windowHandle()->screen()->grabWindow(window.winId()).toImage();
            return shot;
        };

        // The layout is horizontal: the frame left with stretch 4, a column of the line list
        // above the log view right with stretch 1, the two halves of it. The column is at
        // least the line list's narrowest width, 240.
        const int w = page->width();
        const int h = page->height();
        const int column = qMax(w / 5, 240);
        const QRect frameRect = frame->geometry();
        QVERIFY2(qAbs(frameRect.width() - (w - column)) <= 1,
                 qPrintable(QString::number(frameRect.width())));
        QCOMPARE(frameRect.topLeft(), QPoint(0, 0));
        QCOMPARE(frameRect.height(), h);
        const QRect list = page->lineList->geometry();
        const QRect log = page->logView->geometry();
        QCOMPARE(list.topLeft(), QPoint(frameRect.right() + 1, 0));
        QCOMPARE(list.right(), w - 1);
        QCOMPARE(log.left(), list.left());
        QCOMPARE(log.right(), w - 1);
        QCOMPARE(log.top(), list.bottom() + 1);
        QCOMPARE(log.bottom(), h - 1);
        QVERIFY2(qAbs(list.height() - h / 2) <= 1, qPrintable(QString::number(list.height())));

        const auto at = [&](int x, int y) {
            return shot.pixelColor(page->mapTo(&window, QPoint(x, y)));
        };
        // Inside the frame the 2D view's background; the rulers' frame lines on its left edge
        // and along its bottom.
        const QColor background = VisColorBg;
        const int fw = frameRect.width();
        QTRY_COMPARE((grab(), at(fw / 2, h / 3)), background);
        QCOMPARE(at(0, h / 3), RulerColor);
        QCOMPARE(at(fw / 2, h - 1), RulerColor);
        QCOMPARE(at(fw - 2, h / 3), background);
        // The machine stands at (0, 0), on the profile's lower X and Y soft limits: the view
        // lightens its left and bottom 40 pixels with the limit bands, red (200, 0, 0) at the
        // edge fading to the background, keeping the lighter of each channel. The view's last
        // row above the bottom ruler and its first column right of the left ruler, both with
        // their centre 1.5 pixels from the edge, have the red of 200 - 176 * 1.5 / 40 = 193 and
        // the background's green and blue; the row just above the band the background.
        const int viewBottom = h - NCViewR::RulerThickness - 1;
        const QColor band(193, background.green(), background.blue());
        const auto nearBand = [&](const QColor &c) {
            return qAbs(c.red() - band.red()) <= 1 && c.green() == band.green() &&
                   c.blue() == band.blue();
        };
        QVERIFY2(nearBand(at(fw / 2, viewBottom - 1)),
                 qPrintable(at(fw / 2, viewBottom - 1).name()));
        QVERIFY2(nearBand(at(NCViewR::RulerThickness + 1, h / 3)),
                 qPrintable(at(NCViewR::RulerThickness + 1, h / 3).name()));
        QCOMPARE(at(fw / 2, viewBottom - 40), background);
        // Right of the frame the lists' backgrounds, split where the layout split the column:
        // the middle of the bottom of each viewport, below its lines.
        for (QWidget *viewport : {page->lineList->viewport(), page->logView->list()->viewport()}) {
            const QPoint corner =
                viewport->mapTo(page, QPoint(viewport->width() / 2, viewport->height() - 4));
            QCOMPARE(at(corner.x(), corner.y()), viewport->palette().color(QPalette::Base));
        }
        QVERIFY(list.contains(page->lineList->viewport()->mapTo(page, QPoint(0, 0))));
        QVERIFY(log.contains(page->logView->list()->viewport()->mapTo(page, QPoint(0, 0))));
    }

    RulerBgColor = QColor();
    RulerColor = QColor();
    NCViewBase::setFactory(nullptr);
    setZelGuiNeighbours(previous);
    CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
    kglobal = saved;
}

ZEL_TEST(TstWorkViewGui)
#include "tst_workview_gui.moc"
