#include "settingspagerig.h"

#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>
#include <settings/k2tabpidanalogue.h>
#include <settings/qx5scope.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QtTest>

// The drive scope below the analogue closed-loop page on a real X server, two traces chosen:
// the channel rows' labels "#0" to "#7" drawn right-aligned, top to bottom, beside their boxes;
// the jog and servo buttons 60 x 60 pixels, the plus row above the minus row, the servo
// buttons right of the jog buttons; the plot beside the rows.
class TstQX5ScopeScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void rowsAndButtons();
};

void TstQX5ScopeScreenshot::rowsAndButtons()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    QWidget parent;
    parent.resize(1250, 1000);
    auto *host = new K2TabPidAnalogue(&parent);
    host->resize(1250, 1000);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QX5Scope *scope = host->scope;
    QVERIFY(scope);
    scope->traceBoxes[0]->click();
    scope->traceBoxes[8 + 1]->click();
    QCOMPARE(scope->plot->graphs.size(), 2);
    QTRY_VERIFY(scope->traceBoxes[7]->isVisible());

    const auto at = [scope](const QWidget *w) {
        return QRect(w->mapTo(scope, QPoint()), w->size());
    };
    int lastTop = -1;
    for (int j = 0; j < QX5Scope::Channels; ++j) {
        const QString text = QStringLiteral("#%1").arg(j);
        SLabel *found = nullptr;
        for (SLabel *label : scope->findChildren<SLabel *>()) {
            if (label->text() == text)
                found = label;
        }
        QVERIFY2(found && found->isVisible(), qPrintable(text));
        QVERIFY2(found->alignment() & Qt::AlignRight, qPrintable(text));
        const QRect label = at(found);
        const QRect box = at(scope->traceBoxes[size_t(j)]);
        QVERIFY2(label.top() > lastTop, qPrintable(text));
        lastTop = label.top();
        // On its row: level with its position error box and left of it.
        QVERIFY2(label.center().y() >= box.top() && label.center().y() <= box.bottom(),
                 qPrintable(text));
        QVERIFY2(label.right() <= box.left(), qPrintable(text));
        QVERIFY2(found->width() >= found->fontMetrics().horizontalAdvance(text), qPrintable(text));
        QVERIFY2(at(scope->plot).right() < label.left(), qPrintable(text));
    }

    QList<KSvgButton *> buttons;
    for (int i = 0; i < QX5Scope::Channels; ++i)
        buttons << scope->plusButtons[size_t(i)] << scope->minusButtons[size_t(i)];
    buttons << scope->servoOn << scope->servoOff;
    for (KSvgButton *button : buttons) {
        QVERIFY(button->isVisible());
        QCOMPARE(button->size(), QSize(60, 60));
    }
    for (int i = 0; i < QX5Scope::Channels; ++i) {
        const QRect plus = at(scope->plusButtons[size_t(i)]);
        const QRect minus = at(scope->minusButtons[size_t(i)]);
        QVERIFY(plus.bottom() < minus.top());
        QCOMPARE(plus.left(), minus.left());
        QVERIFY(at(scope->plot).bottom() < plus.top());
        if (i > 0)
            QVERIFY(at(scope->plusButtons[size_t(i - 1)]).right() < plus.left());
        QVERIFY(plus.right() < at(scope->servoOn).left());
    }
    QVERIFY(at(scope->servoOn).bottom() < at(scope->servoOff).top());
}

ZEL_TEST(TstQX5ScopeScreenshot)
#include "tst_qx5scope_screenshot.moc"
