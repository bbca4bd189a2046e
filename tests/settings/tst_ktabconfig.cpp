#include <machine/zelcnc.h>
#include <settings/ktabconfig.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// The core object with its action executor recorded, its hot-key table filled by the test.
class TabKeysCore : public ZelCNC
{
public:
    void applyNAction(int number, bool, const QString *parameter, bool) override
    {
        runs << QStringLiteral("%1 %2").arg(number).arg(parameter ? *parameter : QString());
    }
    QStringList runs;
};

} // namespace

// The settings tab hands its key presses to the profile's hot keys first.
class TstKTabConfig : public QObject
{
    Q_OBJECT

private slots:
    void keysReachTheHotKeys();
};

void TstKTabConfig::keysReachTheHotKeys()
{
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    {
        TabKeysCore cnc;
        cnc.setNotConfigured(false);
        SHotkeyItem entry;
        entry.key = Qt::Key_F5;
        entry.actionCode = 609;
        entry.parameter = QStringLiteral("M07/1");
        cnc.HotKeysList << entry;
        KTabConfig tab;
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        f5.ignore();
        QCoreApplication::sendEvent(&tab, &f5);
        QVERIFY(f5.isAccepted());
        QCOMPARE(cnc.runs, QStringList{"609 M07/1"});
        // A key no entry takes goes on to the tab widget, which leaves it.
        QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QCoreApplication::sendEvent(&tab, &f6);
        QCOMPARE(cnc.runs.size(), 1);
        QVERIFY(!f6.isAccepted());
    }
    qputenv("HOME", savedHome);
}

ZEL_TEST(TstKTabConfig)
#include "tst_ktabconfig.moc"
