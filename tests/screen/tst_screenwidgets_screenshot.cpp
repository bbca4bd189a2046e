#include <screen/kalarmwidget.h>
#include <screen/ksvgdisplay.h>
#include <screen/ksvgtoggleswitch.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A screenshot of a row of three tab-look switches (the middle one on) beside an 8-frame
// display at frame 3, over an alarm list of two lines, on a white window. Runs on a real X
// server.
class TstScreenWidgetsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void switchesDisplayAndAlarms();
};

void TstScreenWidgetsScreenshot::switchesDisplayAndAlarms()
{
    // Frame 3 blue, the others red.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList frames;
    for (int i = 0; i < 8; ++i) {
        const QString path = dir.filePath(QStringLiteral("led%1.svg").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                                  "height=\"10\"><rect width=\"10\" height=\"10\" fill=\"%1\"/>"
                                  "</svg>")
                       .arg(i == 3 ? "#0000ff" : "#ff0000")
                       .toLatin1());
        frames << path;
    }

    QWidget window;
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    window.setFixedSize(400, 300);
    KSvgToggleSwitch *tabs[3];
    for (int i = 0; i < 3; ++i) {
        tabs[i] = new KSvgToggleSwitch(nullptr, &window, QStringLiteral("Tab %1").arg(i), "empty",
                                       false, true);
        tabs[i]->drawStyle = KSvgToggleSwitch::TabLook;
        tabs[i]->setGeometry(80 * i, 0, 80, 30);
    }
    tabs[1]->setChecked(true);
    auto *display = new KSvgDisplay(&window, nullptr);
    display->setGeometry(260, 0, 40, 40);
    display->load(frames);
    display->setRange(0, 7, false);
    display->setValue(3);
    auto *alarms = new KAlarmWidget(&window);
    alarms->appendAlarm(17);
    alarms->appendAlarm(0);
    alarms->timerHandler();

    WindowShot shown(window);
    QVERIFY(shown.show());
    QImage &shot = shown.shot;
    auto take = [&] { return shown.take(); };
    QTRY_COMPARE(take().pixelColor(280, 20), QColor("#0000ff"));
    shot.save("tst_screen_gui-switches-display-alarms.png");

    for (KSvgToggleSwitch *tab : tabs)
        QCOMPARE(tab->size(), QSize(80, 30));
    // The on colour fills the checked tab only (probed clear of caption and outline).
    QCOMPARE(shot.pixelColor(80 + 10, 26), QColor(Qt::black));
    for (int x : {10, 160 + 10}) {
        const QColor off = shot.pixelColor(x, 26);
        QVERIFY2(qAbs(off.red() - 191) <= 1 && off.red() == off.blue(),
                 qPrintable(off.name()));
    }

    // Two lines: 300 px wide, two rows + 50, centred, in the style sheet's grey (#808080).
    const int row = QFontMetrics(QGuiApplication::font())
                        .boundingRect(KAlarmWidget::alarmText(17))
                        .height() +
                    6;
    QCOMPARE(alarms->size(), QSize(300, 2 * row + 50));
    QCOMPARE(alarms->pos(), QPoint(50, (300 - alarms->height()) / 2));
    QCOMPARE(shot.pixelColor(alarms->x() + 3, alarms->y() + alarms->height() - 3),
             QColor("#808080"));
}

ZEL_TEST(TstScreenWidgetsScreenshot)
#include "tst_screenwidgets_screenshot.moc"
