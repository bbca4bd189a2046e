#include "settingspagerig.h"

#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabadcmapping.h>
#include <settings/k2uisettings.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>

namespace
{

// Whether a widget's drawn pixels hold more than one colour (its text is painted).
bool drawsSomething(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

// The interface options page at 1000 x 800 on a real X server: its five raised panels, the
// experimental prefix on both labels of the first panel, 450 pixels wide and drawn, and the
// 300-pixel labels of the other panels; the ADC mapping page's bold header with "Source
// Type/Number" 250 wide over its choices, the cells right-aligned under their headers.
class TstK2UISettingsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnInterfacePage();
    void drawnMappingPage();
};

void TstK2UISettingsScreenshot::drawnInterfacePage()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    QWidget parent;
    parent.resize(1000, 800);
    auto *page = new K2UISettings(&parent, rig.core.get());
    page->resize(1000, 800);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(page->scrollArea->size(), QSize(1000, 800));

    const QList<KFrame *> frames = page->inner->findChildren<KFrame *>();
    QCOMPARE(frames.size(), 5);
    for (const KFrame *frame : frames) {
        QCOMPARE(frame->frameShadow(), QFrame::Raised);
        QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
        QCOMPARE(frame->lineWidth(), 2);
    }
    for (int i = 1; i < frames.size(); ++i)
        QVERIFY(frames.at(i - 1)->geometry().bottom() < frames.at(i)->geometry().top());

    const QList<SLabel *> first = frames.at(0)->findChildren<SLabel *>();
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0)->text(), QStringLiteral("==Experimental== Allow to edit cnc-screen.xml"));
    QCOMPARE(first.at(1)->text(), QStringLiteral("==Experimental== Reload style"));
    for (SLabel *label : first) {
        QVERIFY(label->isVisible());
        QCOMPARE(label->width(), 450);
        QVERIFY(drawsSomething(label));
    }
    // The boxes stand right of their labels, in the same line.
    QVERIFY(page->xmlEditable->geometry().left() >= first.at(0)->geometry().right());
    QVERIFY(page->reloadStyle->geometry().top() > page->xmlEditable->geometry().top());

    for (int i = 2; i < frames.size(); ++i) {
        for (const SLabel *label : frames.at(i)->findChildren<SLabel *>()) {
            if (label->text() == QLatin1String("x"))
                continue;
            QVERIFY2(label->width() == 300, qPrintable(label->text()));
        }
    }
    QCOMPARE(page->tabSizeX->width(), 100);
    // The second label of a line is right-aligned.
    const QList<SLabel *> third = frames.at(2)->findChildren<SLabel *>();
    QCOMPARE(third.at(1)->text(), QStringLiteral("Show Cutcharts tab"));
    QVERIFY(third.at(1)->alignment() & Qt::AlignRight);
    QVERIFY(third.at(0)->alignment() & Qt::AlignLeft);
}

void TstK2UISettingsScreenshot::drawnMappingPage()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    QWidget parent;
    parent.resize(1000, 500);
    auto *page = new K2TabADCMapping(&parent, rig.core.get());
    page->resize(1000, 500);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QCOMPARE(page->headers.size(), 4);
    SLabel *source = page->headers.at(1);
    QCOMPARE(source->text(), QStringLiteral("Source Type/Number"));
    QCOMPARE(source->width(), 250);
    QCOMPARE(source->font().weight(), 75);
    QVERIFY(drawsSomething(source));
    QCOMPARE(page->headers.at(2)->width(), 150);
    QVERIFY(page->headers.at(2)->wordWrap());
    for (const K2TabADCMapping::Row &row : page->rows) {
        QCOMPARE(row.source->width(), 250);
        QCOMPARE(row.source->geometry().right(), source->geometry().right());
        QCOMPARE(row.destination->width(), 100);
        QCOMPARE(row.destination->geometry().right(), page->headers.at(2)->geometry().right());
        QVERIFY(row.source->geometry().top() > source->geometry().bottom());
    }
    QVERIFY(page->rows.at(0).source->geometry().bottom() <
            page->rows.at(1).source->geometry().top());
}

ZEL_TEST(TstK2UISettingsScreenshot)
#include "tst_k2uisettings_screenshot.moc"
