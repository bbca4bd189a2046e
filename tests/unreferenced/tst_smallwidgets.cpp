/*
 * Builds three small widgets and checks the little they do beyond plain Qt behaviour; both tests
 * show a window and wait until it is exposed, so they need a platform that can show one.
 */
#include <support/zeltestregistry.h>
#include <unreferenced/gui/k2tabmagicprobe.h>
#include <unreferenced/gui/k3dwidget.h>
#include <unreferenced/gui/q2label.h>

#include <QtTest>

// The empty shells: a label with its text and no parent, and two plain widgets, the page's
// init and accept changing nothing.
class TstSmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    void labelShowsItsTextWithoutAParent();
    void shellsArePlainWidgets();
};

void TstSmallWidgets::labelShowsItsTextWithoutAParent()
{
    Q2Label label(QStringLiteral("a"));
    QVERIFY(!label.parent());
    QCOMPARE(label.text(), QStringLiteral("a"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QVERIFY(label.isWindow());
    QCOMPARE(label.text(), QStringLiteral("a"));
}

void TstSmallWidgets::shellsArePlainWidgets()
{
    QWidget window;
    // The window owns both widgets as their parent, so they are not deleted here.
    auto *view = new K3DWidget(&window);
    auto *probe = new K2TabMagicProbe(&window);
    QCOMPARE(view->parentWidget(), &window);
    QCOMPARE(probe->parentWidget(), &window);
    probe->setGeometry(10, 20, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Taken after the window is shown, so that init or accept moving or hiding the probe would be
    // seen; accept on a QDialog would hide it.
    const QRect geometry = probe->geometry();
    const bool visible = probe->isVisible();
    probe->init();
    probe->accept();
    QCOMPARE(probe->geometry(), geometry);
    QCOMPARE(probe->isVisible(), visible);
    QVERIFY(probe->children().isEmpty());
    QVERIFY(view->children().isEmpty());
}

ZEL_TEST(TstSmallWidgets)
#include "tst_smallwidgets.moc"
