// The centring wizard of a profile item on a real X server: the bar and page heights of a
// wizard 400 pixels high and the background of a field after a bad entry, probed on the
// grabbed window.
#include <core/kxmlitem.h>
#include <measure/centringtabroundhole.h>
#include <measure/centringwizard.h>
#include <screen/k2display.h>
#include <screen/zeltabbar.h>
#include <support/zeltestregistry.h>
#include <support/devicerig.h>

#include "screen/windowshot.h"

#include <QtTest>

class TstCentringWizardGui : public QObject
{
    Q_OBJECT

private slots:
    void badEntryShownRed();
};

void TstCentringWizardGui::badEntryShownRed()
{
    Q_INIT_RESOURCE(zelcnc);
    RecordingCore cnc;
    KXmlItem *item = cnc.addItem(QStringLiteral("centring-view"), 0);
    item->setAttribute(QStringLiteral("bsize"), QStringLiteral("60"));
    item->setAttribute(QStringLiteral("bgColor"), QStringLiteral("#203040"));
    QWidget window;
    makeWhiteWindow(window, QSize(1200, 400));
    auto *wizard = new CentringWizard(&window, 80, item);
    wizard->setGeometry(0, 0, 1200, 400);
    WindowShot shown(window);
    QVERIFY(shown.show());
    QTRY_COMPARE(wizard->tabBar()->height(), 180);
    auto *page = qobject_cast<CentringTabRoundHole *>(wizard->tabPages().first());
    QVERIFY(page->isVisible());
    QTRY_COMPARE(page->height(), 220);
    QCOMPARE(page->y(), 180);

    K2Display *diameter = page->field(CentringTabRoundHole::SizeX);
    diameter->qwertyAccepted(QStringLiteral("12,5"));
    QCOMPARE(diameter->text(), QString());
    const QPoint inside = diameter->mapTo(&window, QPoint(3, diameter->height() / 2));
    QTRY_COMPARE(shown.take().pixelColor(inside), QColor(CentringTabRoundHole::WrongColour));
    shown.shot.save("tst_measure_gui-centring.png");
    // The clearance, still empty, is red too; the wizard's own background beside the second
    // row of tab buttons.
    K2Display *gap = page->field(CentringTabRoundHole::Gap);
    QCOMPARE(shown.shot.pixelColor(gap->mapTo(&window, QPoint(3, gap->height() / 2))),
             QColor(CentringTabRoundHole::WrongColour));
    const QPoint barEnd(1150, 150);
    QCOMPARE(shown.shot.pixelColor(barEnd), QColor("#203040"));

    diameter->qwertyAccepted(QStringLiteral("12.5"));
    QTRY_COMPARE(shown.take().pixelColor(inside), QColor(CentringTabRoundHole::NormalColour));
}

ZEL_TEST(TstCentringWizardGui)
#include "tst_centringwizard_gui.moc"
