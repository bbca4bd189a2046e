/*
 * Switches the interface language on a newly built core object and checks the stored code, the
 * log, the user messages and one translated text. That text is looked up through QCoreApplication,
 * so it shows which translation is in force for the whole application.
 */
#include <app/zelmain.h>
#include <machine/zelcnc.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The interface language of the core object: the built-in translations, the untranslated
// English and the codes without a translation.
class TstZelCNCLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtInTranslations_data();
    void builtInTranslations();
    void englishAndUnknownCodes();
};

static QString availableProfiles()
{
    // translate() returns the English source text when no installed translator has this context
    // and text, so English here means no translation took effect.
    return QCoreApplication::translate("ProfileChooseDialog", "Available profiles");
}

void TstZelCNCLanguage::initTestCase()
{
    registerResources();
}

void TstZelCNCLanguage::builtInTranslations_data()
{
    QTest::addColumn<QString>("code");
    // One row per code: the test body runs nine times, each with its own ZelCNC.
    for (const char *code : {"ru", "es", "vn", "pl", "kr", "du", "fr", "nl", "cn"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void TstZelCNCLanguage::builtInTranslations()
{
    QFETCH(QString, code);
    ZelCNC cnc;
    LogCapture log;
    MessageCollector messages;
    cnc.installLanguage(code);
    QCOMPARE(cnc.language_name, code);
    QVERIFY(log.lines().contains("Install Language :" + code));
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(availableProfiles() != QStringLiteral("Available profiles"));
}

void TstZelCNCLanguage::englishAndUnknownCodes()
{
    ZelCNC cnc;
    MessageCollector messages;
    cnc.installLanguage("fr");
    QCOMPARE(availableProfiles(), QStringLiteral("Profils disponibles"));

    // English takes the translation off and puts none on.
    cnc.installLanguage("en");
    QCOMPARE(cnc.language_name, QStringLiteral("en"));
    QCOMPARE(availableProfiles(), QStringLiteral("Available profiles"));
    QVERIFY(messages.messages().isEmpty());

    // French goes back on first, so the English text after "de" proves that an unsupported code
    // also removes the previous translation.
    cnc.installLanguage("fr");
    LogCapture log;
    cnc.installLanguage("de");
    // The code is stored even though it has no translation.
    QCOMPARE(cnc.language_name, QStringLiteral("de"));
    QCOMPARE(availableProfiles(), QStringLiteral("Available profiles"));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages()[0].text, QStringLiteral("de - language is not supported yet."));
    QCOMPARE(messages.messages()[0].level, 1);
    QVERIFY(log.contains("de - language is not supported yet."));
    // Case counts: "FR" is not French.
    cnc.installLanguage("FR");
    // The collector keeps its messages: "de" made one, "FR" adds the second.
    QCOMPARE(messages.messages().size(), 2);
    QCOMPARE(availableProfiles(), QStringLiteral("Available profiles"));
}

ZEL_TEST(TstZelCNCLanguage)
#include "tst_zelcnc_language.moc"
