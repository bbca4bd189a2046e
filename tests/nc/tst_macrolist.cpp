// The macro list over the profile's "macros" folder, and a parse that keeps a macro's text
// across a reload of the list.
#include "programrig.h"

#include <core/kglobal.h>
#include <nc/macrolist.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Points the profile record at a profile "p" inside a temporary folder for its lifetime.
class ScopedProfile
{
public:
    ScopedProfile() : m_saved(kglobal)
    {
        kglobal.profilesRoot = m_root.path();
        kglobal.currentProfile = QStringLiteral("p");
    }
    ~ScopedProfile() { kglobal = m_saved; }
    ScopedProfile(const ScopedProfile &) = delete;
    ScopedProfile &operator=(const ScopedProfile &) = delete;

    bool write(const QString &name, const QByteArray &bytes)
    {
        return writeTestFile(MacroList::macroFolder() + QLatin1Char('/') + name, bytes);
    }

private:
    QTemporaryDir m_root;
    kglobal_t m_saved;
};

QString macroText(const QStringList *lines)
{
    return lines ? lines->join(QLatin1Char('|')) : QStringLiteral("<none>");
}

} // namespace

class TstMacroList : public QObject
{
    Q_OBJECT

private slots:
    void lookupOrder();
    void fileReading();
    void missingFolder();
    void replaceKeepsPosition();
    void reloadTellsTheOperator();
    void copyOutlivesReload();
    void parseKeepsMacroAcrossReload();
};

void TstMacroList::lookupOrder()
{
    ScopedProfile profile;
    QVERIFY(profile.write("M3", "G1 X3\n"));
    QVERIFY(profile.write("M03", "G1 X303\n"));
    QVERIFY(profile.write("T12.nc", "G1 X12\n"));
    QVERIFY(profile.write("M100", "G1 X100\n"));
    MacroList list(nullptr);
    // "M03" sorts before "M3".
    QCOMPARE(macroText(list.findMacro('M', 3)), QStringLiteral("G1 X303"));
    QCOMPARE(macroText(list.findMacro('M', 100)), QStringLiteral("G1 X100"));
    QCOMPARE(macroText(list.findMacro('T', 12)), QStringLiteral("<none>"));
    QCOMPARE(macroText(list.findMacro(QStringLiteral("T12.nc"))), QStringLiteral("G1 X12"));
    QCOMPARE(list.macroText('M', 3), QStringList{"G1 X303"});
    QVERIFY(list.macroText('M', 4).isEmpty());
}

void TstMacroList::fileReading()
{
    ScopedProfile profile;
    QVERIFY(profile.write("M7", "G1 X1\r\n\r\n\nG1 Y2\n  \nG1 Z3"));
    QVERIFY(profile.write("M8", "\n\r\n\n"));
    QVERIFY(QDir().mkpath(MacroList::macroFolder() + "/M9"));
    // Lines ended by CR alone; Latin-1 bytes, as the macro pages write them.
    QVERIFY(profile.write("M5", "G1 X1\rG1 Y2\r"));
    QVERIFY(profile.write("M6", "(depth 2\xB0, Kr\xE4" "fte)\r\nG0 Z5\r\n"));
    MacroList list(nullptr);
    // All three line ends go; empty lines are dropped, a blank line is not empty.
    QCOMPARE(*list.findMacro('M', 7), (QStringList{"G1 X1", "G1 Y2", "  ", "G1 Z3"}));
    QCOMPARE(*list.findMacro('M', 5), (QStringList{"G1 X1", "G1 Y2"}));
    QCOMPARE(*list.findMacro('M', 6),
             (QStringList{QStringLiteral("(depth 2\u00B0, Kr\u00E4fte)"), "G0 Z5"}));
    QVERIFY(!list.findMacro('M', 8));
    QVERIFY(!list.findMacro('M', 9));
}

void TstMacroList::missingFolder()
{
    ScopedProfile profile;
    MacroList list(nullptr);
    QVERIFY(!list.findMacro('M', 3));
}

void TstMacroList::replaceKeepsPosition()
{
    ScopedProfile profile;
    QVERIFY(profile.write("M03", "G1 X1\n"));
    QVERIFY(profile.write("M3", "G1 X2\n"));
    MacroList list(nullptr);
    const QStringList replacement{"G1 X9"};
    list.replaceMacro("M03", &replacement);
    QCOMPARE(macroText(list.findMacro('M', 3)), QStringLiteral("G1 X9"));
    const QStringList added{"G1 X5"};
    list.replaceMacro("M5", &added);
    QCOMPARE(macroText(list.findMacro('M', 5)), QStringLiteral("G1 X5"));
}

void TstMacroList::reloadTellsTheOperator()
{
    ScopedProfile profile;
    MacroList list(nullptr);
    QVERIFY(!list.findMacro('M', 3));
    QVERIFY(profile.write("M3", "G1 X1\n"));
    MessageCollector messages;
    list.reloadMacros();
    QCOMPARE(macroText(list.findMacro('M', 3)), QStringLiteral("G1 X1"));
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY2(QRegularExpression("^Macros reloaded\\. \\(\\d+ ms\\)$")
                 .match(messages.messages().first().text)
                 .hasMatch(),
             qPrintable(messages.messages().first().text));
    QCOMPARE(messages.messages().first().level, 1);
}

void TstMacroList::copyOutlivesReload()
{
    ScopedProfile profile;
    QVERIFY(profile.write("M3", "G1 X1\nG1 X2\n"));
    MacroList list(nullptr);
    const QStringList held = list.macroText('M', 3);
    QVERIFY(profile.write("M3", "G1 X7\n"));
    MessageCollector messages;
    list.reloadMacros();
    QCOMPARE(held, (QStringList{"G1 X1", "G1 X2"}));
    QCOMPARE(list.macroText('M', 3), QStringList{"G1 X7"});
}

// The M3 macro is found while the block's words are walked and runs after the block's tool
// word; the tool lookup reloads the list in between, with a new M3 file on disk. The parse
// runs the text it found, and the next block finds the new one.
void TstMacroList::parseKeepsMacroAcrossReload()
{
    ScopedProfile profile;
    QVERIFY(profile.write("M3", "G1 X1 F100\nG1 X2\n"));
    MacroList list(nullptr);
    MessageCollector messages;
    ProgramRig rig;
    int reloads = 0;
    rig.core.macroLookup = [&](char letter, int number) {
        if (letter == 'T') {
            profile.write("M3", "G1 Y5 F100\n");
            list.reloadMacros();
            ++reloads;
        }
        return list.macroText(letter, number);
    };
    QCOMPARE(rig.run({"M3 T1", "M3"}), 0);
    QCOMPARE(reloads, 1);
    // The next-tool record of T1 (no tool macro), the two moves of the old text, then the
    // move of the new one; every move is marked as made by a macro.
    QCOMPARE(rig.codes(), QStringLiteral("201 90 90 90"));
    QCOMPARE(rig.records[1]->end.x, 1.0);
    QCOMPARE(rig.records[2]->end.x, 2.0);
    QCOMPARE(rig.records[3]->end.y, 5.0);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(int(rig.records[i]->state.inMacro), 1);
}

ZEL_TEST(TstMacroList)
#include "tst_macrolist.moc"
