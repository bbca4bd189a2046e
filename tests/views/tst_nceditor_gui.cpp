#include "../screen/windowshot.h"
#include "viewcore.h"

#include <nc/nclist.h>
#include <support/zeltestregistry.h>
#include <views/nceditor.h>
#include <views/nclistview.h>

#include <QVBoxLayout>
#include <QtTest>

// The editor page on the X screen: a marked block's rows are drawn yellow, the other rows in
// the list's own background.
class TstNCEditorGui : public QObject
{
    Q_OBJECT

private slots:
    void blockRowsDrawnYellow();
};

void TstNCEditorGui::blockRowsDrawnYellow()
{
    ViewFixture fixture;
    NCEditor editor;
    auto *layout = new QVBoxLayout(&editor);
    layout->setContentsMargins(0, 0, 0, 0);
    QXmlStreamAttributes none;
    layout->addWidget(editor.appendView(QStringLiteral("nclist"), none));
    editor.setFixedSize(600, 400);
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("G1 X%1").arg(i);
    editor.lineList->load(&lines);
    editor.updateView();
    editor.selectLine(2);
    editor.selectionBegin();
    editor.selectLine(5);
    editor.selectionEnd();
    editor.selectLine(9);

    WindowShot shot(editor);
    QVERIFY(shot.show());
    NCListView *list = editor.listView;
    const QColor base = list->palette().color(QPalette::Active, QPalette::Base);
    QVERIFY(!near(base, QColor(255, 255, 0)));
    // A point in each row right of its short text, in window pixels.
    auto probe = [&](int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        const QPoint inWindow =
            list->viewport()->mapTo(&editor, QPoint(rect.right() - 20, rect.center().y()));
        return shot.shot.pixelColor(inWindow);
    };
    QTRY_VERIFY(near(shot.take().pixelColor(list->viewport()->mapTo(
                         &editor, list->visualItemRect(list->item(3)).center() + QPoint(200, 0))),
                     QColor(255, 255, 0), 2));
    for (int row = 0; row < 12; ++row) {
        if (row == 9)
            continue; // the current row is drawn selected
        const QColor expected = row >= 2 && row <= 5 ? QColor(255, 255, 0) : base;
        QVERIFY2(near(probe(row), expected, 2),
                 qPrintable(QStringLiteral("row %1: %2").arg(row).arg(probe(row).name())));
    }
}

ZEL_TEST(TstNCEditorGui)
#include "tst_nceditor_gui.moc"
