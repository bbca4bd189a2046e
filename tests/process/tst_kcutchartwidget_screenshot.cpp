#include "cutchartwidgetrig.h"

#include <screen/ksvgbutton.h>
#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QFrame>
#include <QScrollArea>
#include <QtTest>

// The cut chart editor panel on the fixture database under a real X server: its frames at the
// panel's fixed widths and in their grid places, the title rows' texts and their "#C0D0E0"
// ground as drawn, and the listed processes inside the list frame.
class TstKCutchartWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void framesTitlesAndList();
};

void TstKCutchartWidgetScreenshot::framesTitlesAndList()
{
    CutchartWidgetRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.storeHprSelection();
    QVERIFY(rig.start());
    rig.widget->resize(1000, 900);
    WindowShot shown(*rig.widget);
    QVERIFY(shown.show());
    QCOMPARE(rig.widget->scrollArea()->size(), QSize(1000, 900));

    enum { Picture, Selection, Chart, Navigation, Gases, List };
    auto rect = [&](int n) {
        QFrame *f = rig.widget->frame(n);
        return QRect(f->mapTo(rig.widget.get(), QPoint()), f->size());
    };
    const int widths[] = {950, 441, 505, 441, 441, 950};
    for (int n = Picture; n <= List; ++n)
        QCOMPARE(rect(n).width(), widths[n]);
    QCOMPARE(rect(Picture).height(), 50);
    // Column 0 holds the selection, navigation and gases frames under the picture; the cut
    // chart frame stands right of the selection frame, both at the top of row 1; the list
    // frame lies under all of them.
    for (int n : {Selection, Navigation, Gases, List})
        QCOMPARE(rect(n).left(), rect(Picture).left());
    QVERIFY(rect(Selection).top() > rect(Picture).bottom());
    QCOMPARE(rect(Chart).top(), rect(Selection).top());
    QVERIFY(rect(Chart).left() > rect(Selection).right());
    QVERIFY(rect(Navigation).top() > rect(Selection).bottom());
    QVERIFY(rect(Gases).top() > rect(Navigation).bottom());
    QVERIFY(rect(List).top() > qMax(rect(Gases).bottom(), rect(Chart).bottom()));
    for (const char *skin : {"arrow-up", "arrow-down", "_minus", "_plus"})
        QCOMPARE(rig.widget->button(QString::fromLatin1(skin))->size(), QSize(60, 60));

    // The titles' texts, and their ground drawn right of the text.
    QStringList titles;
    for (SLabel *title : rig.widget->titleLabels())
        titles << title->text();
    QCOMPARE(titles, QStringList({"Cut Process Selection", "Cut Chart", "Gases"}));
    const QColor ground("#C0D0E0");
    QTRY_VERIFY(!shown.take().isNull());
    if (!qEnvironmentVariableIsEmpty("ZEL_SHOT"))
        shown.shot.save(qEnvironmentVariable("ZEL_SHOT"));
    for (SLabel *title : rig.widget->titleLabels()) {
        QCOMPARE(title->font().weight(), 75);
        const QPoint p = title->mapTo(rig.widget.get(), QPoint(title->width() - 3,
                                                                title->height() / 2));
        QTRY_COMPARE(shown.take().pixelColor(p), ground);
    }

    // Processes 1 and 2 are listed inside the list frame, nine widgets a row.
    QCOMPARE(rig.listedIds(), QList<int>({1, 2}));
    for (const cut_process_line_t &line : rig.widget->listLines()) {
        for (QWidget *w : {static_cast<QWidget *>(line.id_label),
                           static_cast<QWidget *>(line.gases_label),
                           static_cast<QWidget *>(line.use_button)}) {
            QVERIFY(w->isVisible());
            QVERIFY(rect(List).contains(QRect(w->mapTo(rig.widget.get(), QPoint()), w->size())));
        }
        QCOMPARE(line.use_button->size(), QSize(20, 20));
        QVERIFY(!line.delete_button->isVisible());
    }
    QVERIFY(rig.line(1)->id_label->mapTo(rig.widget.get(), QPoint()).y() <
            rig.line(2)->id_label->mapTo(rig.widget.get(), QPoint()).y());
}

ZEL_TEST(TstKCutchartWidgetScreenshot)
#include "tst_kcutchartwidget_screenshot.moc"
