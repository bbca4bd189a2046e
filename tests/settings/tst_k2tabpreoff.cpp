// The pre-off time page: one caption and one field, and nothing typed there reaches the
// profile.
#include "settingspagerig.h"

#include <screen/slabel.h>
#include <settings/k2tabpreoff.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

class TstK2TabPreoff : public QObject
{
    Q_OBJECT

private slots:
    void typedTextIsStoredNowhere();
};

void TstK2TabPreoff::typedTextIsStoredNowhere()
{
    SettingsPageRigOf<SettingsPageCore> rig(
        "<value name=\"thc-turn-on-delay\">0.5</value>", RigHome::Temporary);
    K2TabPreoff page;
    page.resize(800, 600);
    page.show();
    QCOMPARE(page.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(page.captions.size(), 1);
    QCOMPARE(page.captions.first()->text(), QStringLiteral("THC time pre-off,s"));
    QCOMPARE(page.scrollArea->size(), QSize(800, 600));
    // The profile as written before and after the field is typed in and accepted.
    const QString file = rig.folder.filePath("cnc-variables.xml");
    rig.core->saveXmlXConfig_thread(false);
    const QByteArray before = readTestFile(file);
    QVERIFY(before.contains("thc-turn-on-delay"));
    QTest::keyClicks(page.time, "1.5");
    page.init();
    page.accept();
    QCOMPARE(page.time->text(), QStringLiteral("1.5"));
    rig.core->saveXmlXConfig_thread(false);
    QCOMPARE(readTestFile(file), before);
}

ZEL_TEST(TstK2TabPreoff)
#include "tst_k2tabpreoff.moc"
