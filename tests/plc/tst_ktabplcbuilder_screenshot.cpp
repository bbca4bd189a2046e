// The hard-PLC builder page at 1024 x 600 on a real X server, probed by the widgets' places
// and texts: the lists' titles on the left, the name and aliases row above the editor, the
// three large buttons in the right column.
#include "plcpagerig.h"

#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <support/buttonpicture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstKTabPlcBuilderScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void hardPlcPageLayout();
};

// A widget's rectangle in the coordinates of `page`.
static QRect plcPageRect(const QWidget *widget, const QWidget *page)
{
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

void TstKTabPlcBuilderScreenshot::hardPlcPageLayout()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/M03.plc", "main() { exit(99); };"));
    KTabPlcBuilder page(nullptr, KTabPlcBuilder::HardPlc);
    page.resize(1024, 600);
    page.move(100, 100);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.size(), QSize(1024, 600));

    QCOMPARE(page.titleLabel->text(), QStringLiteral("PLC Sources"));
    QCOMPARE(page.includesLabel->text(), QStringLiteral("PLC Includes"));
    QCOMPARE(page.nameCaption->text(), QStringLiteral("Name:"));
    QCOMPARE(page.aliasesCaption->text(), QStringLiteral("Aliases:"));
    for (const QWidget *w :
         {static_cast<QWidget *>(page.titleLabel), static_cast<QWidget *>(page.includesLabel),
          static_cast<QWidget *>(page.nameCaption), static_cast<QWidget *>(page.aliasesCaption),
          static_cast<QWidget *>(page.nameLabel), static_cast<QWidget *>(page.aliasEditor)})
        QVERIFY(w->isVisible());

    // Left column: the title over the source list, the includes' title over theirs.
    const QRect title = plcPageRect(page.titleLabel, &page);
    const QRect sources = plcPageRect(page.sourceList, &page);
    const QRect includesTitle = plcPageRect(page.includesLabel, &page);
    const QRect includes = plcPageRect(page.includeList, &page);
    QVERIFY(title.bottom() <= sources.top());
    QVERIFY(sources.bottom() <= includesTitle.top());
    QVERIFY(includesTitle.bottom() <= includes.top());
    // The source list takes twice the include list's share.
    QVERIFY(sources.height() > includes.height());

    // Middle column: name and aliases in one row above the editor, the message pane below.
    const QRect name = plcPageRect(page.nameCaption, &page);
    const QRect aliases = plcPageRect(page.aliasesCaption, &page);
    const QRect editor = plcPageRect(page.editor, &page);
    const QRect pane = plcPageRect(page.messagePane, &page);
    QVERIFY(name.left() > sources.right());
    QVERIFY(aliases.left() > plcPageRect(page.nameLabel, &page).right());
    QCOMPARE(page.nameLabel->width(), 160);
    QVERIFY(name.bottom() <= editor.top());
    QVERIFY(editor.bottom() <= pane.top());
    QVERIFY(editor.height() > pane.height());

    // Right column: save all, build all and send, 60 x 60, one under the other from the top,
    // right of the editor.
    QCOMPARE(page.largeButtons.size(), 3);
    int above = -1;
    for (const KSvgButton *button : page.largeButtons) {
        const QRect r = plcPageRect(button, &page);
        QVERIFY(button->isVisible());
        QCOMPARE(r.size(), QSize(60, 60));
        QVERIFY(r.left() > editor.right());
        QVERIFY(r.right() < page.width());
        QVERIFY(r.top() > above);
        above = r.bottom();
    }
    QVERIFY(plcPageRect(page.largeButtons.first(), &page).top() < 60);
    // The small buttons beside the lists, 40 x 40 on a page this high.
    for (const KSvgButton *button : page.smallButtons) {
        QCOMPARE(button->size(), QSize(40, 40));
        QVERIFY(plcPageRect(button, &page).left() > sources.right());
        QVERIFY(plcPageRect(button, &page).right() < name.left());
    }
    // Every button shows its picture: build, add and remove entry, add and remove include,
    // save all, build all, send.
    QStringList skins;
    for (KSvgButton *button : page.smallButtons + page.largeButtons) {
        skins << button->getSkin();
        const QString fault = buttonPictureFault(button);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QCOMPARE(skins.size(), 8);
}

ZEL_TEST(TstKTabPlcBuilderScreenshot)
#include "tst_ktabplcbuilder_screenshot.moc"
