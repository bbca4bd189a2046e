// A Cancel/OK message box and the full on-screen keyboard as the X server shows them, with the
// built-in drawings: sizes, the two buttons, the keyboard's ground and its key cells placed by
// the key sizes and row indents.
#include "windowshot.h"

#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>
#include <screen/messagelabel.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstKMessageBoxScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void cleanup() { clearMessageBoxContent(); }
    void cancelOkBox();
    void fullKeyboard();
};

void TstKMessageBoxScreenshot::cancelOkBox()
{
    const QString text = QStringLiteral("Run the job. Are you sure?");
    auto *box = new KMessageBox(&text, 0, false);
    KWidget *popup = box->popup();
    QPalette ground = popup->palette();
    ground.setColor(QPalette::Window, Qt::white);
    popup->setPalette(ground);
    WindowShot shot(*popup);
    QVERIFY(shot.show());
    KSvgButton *cancel = KMessageBox::Content_CancelOk.cancelButton;
    KSvgButton *ok = KMessageBox::Content_CancelOk.okButton;
    const auto drawn = [](const QColor &c) { return c != QColor(Qt::white); };
    QTRY_VERIFY(anyPixel(shot.take(), cancel->geometry(), drawn));
    const QImage &image = shot.shot;
    QCOMPARE(image.size() / image.devicePixelRatio(), QSize(500, 250));
    QCOMPARE(cancel->size(), QSize(80, 80));
    QCOMPARE(ok->size(), QSize(80, 80));
    QVERIFY(cancel->x() < 250 && ok->x() > 250);
    QCOMPARE(cancel->y(), ok->y());
    QVERIFY(anyPixel(image, ok->geometry(), drawn));
    // Between the buttons and below them, the ground.
    const QRect between(cancel->geometry().right() + 5, cancel->y(),
                        ok->x() - cancel->geometry().right() - 10, cancel->height());
    QVERIFY(!anyPixel(image, between, drawn));
    QVERIFY(anyPixel(image, KMessageBox::Content_CancelOk.label->geometry(), drawn));
    delete popup;
    delete box;
}

void TstKMessageBoxScreenshot::fullKeyboard()
{
    KQwertyDialog dialog(nullptr, nullptr, 0, false);
    WindowShot shot(dialog);
    QVERIFY(shot.show());
    const QColor ground(240, 240, 220);
    const QPoint first = dialog.keyButton(0)->pos();
    auto cell = [&](int row, int column) {
        static const int indents[4] = {0, 30, 45, 66};
        static const int starts[4] = {0, 13, 25, 37};
        const int y = dialog.keyButton(starts[row])->y();
        return QRect(first.x() + indents[row] + 58 * column, y, 58, 58);
    };
    QTRY_VERIFY(near(shot.take().pixelColor(cell(0, 0).topLeft() + QPoint(10, 10)), Face));
    const QImage &image = shot.shot;
    QCOMPARE(image.size() / image.devicePixelRatio(), QSize(850, 440));
    // The ground above the input line and right of the rows.
    QVERIFY(near(image.pixelColor(425, 3), ground, 2));
    QVERIFY(near(image.pixelColor(846, cell(2, 0).center().y()), ground, 2));
    // Each key cell shows a face near its corner; the first cell of an indented row
    // starts past its indent, which shows the ground.
    const int rowKeys[4] = {13, 12, 12, 10};
    for (int row = 0; row < 4; ++row) {
        for (int column : {0, rowKeys[row] - 1}) {
            const QRect key = cell(row, column);
            QVERIFY2(near(image.pixelColor(key.topLeft() + QPoint(10, 10)), Face),
                     qPrintable(QStringLiteral("row %1 key %2").arg(row).arg(column)));
            QVERIFY(near(image.pixelColor(key.bottomRight() - QPoint(10, 10)), Face));
        }
        if (row > 0)
            QVERIFY(near(image.pixelColor(first.x() + 10, cell(row, 0).center().y()), ground, 2));
    }
    // The wide keys: clear after the second row, space after close in the last.
    const QRect clear = dialog.clearButton()->geometry();
    QCOMPARE(clear.topLeft(), cell(1, 12).topLeft());
    QVERIFY(near(image.pixelColor(clear.right() - 10, clear.top() + 10), Face));
    const QRect space = dialog.spaceButton()->geometry();
    QCOMPARE(space.size(), QSize(580, 58));
    QCOMPARE(space.x(), first.x() + 58);
    QVERIFY(near(image.pixelColor(space.right() - 10, space.top() + 10), Face));
}

ZEL_TEST(TstKMessageBoxScreenshot)
#include "tst_kmessagebox_screenshot.moc"
