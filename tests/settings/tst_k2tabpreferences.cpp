// The preferences page "Common": the NC folders and file name extensions as stored and read
// back, the homing dialog's item, the auto-repeat defaults, the G04 interval as typed, the
// machine profile applied at once, an encoding or machine profile the lists lack kept by a
// save, and the builder's settings taken where the variables document lacks them.
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabpreferences.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

namespace
{

// Adds nothing to ZelCNC but the destructor, so the tests run on the same core code as the
// program.
class PreferencesCore : public ZelCNC
{
public:
    // The helper threads are stopped before ~ZelCNC starts to take the object apart. A thread
    // still running then would work on members that are being destroyed.
    ~PreferencesCore() override { stopHelperThreads(); }
};

// A profile whose variables file holds `items` and whose builder's settings hold `config`,
// loaded by a core object, and the page over it, shown.
struct PreferencesRig {
    // Both arguments are bare XML fragments: the rig adds the root elements. Left empty, they give
    // a profile without items and without builder's settings, which is how the tests on missing
    // items start.
    explicit PreferencesRig(const QByteArray &items = QByteArray(),
                            const QByteArray &config = QByteArray())
        : config(config)
    {
        // The file has to exist before load() reads the folder. It is written just once, so a
        // later load() from restart() reads what the core has saved there in the meantime.
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        load();
    }
    // Builds the core object and the page from what is on disk and in `config`. The constructor
    // and restart() share it, so a restarted rig goes through the same steps as a fresh one.
    void load()
    {
        // The page goes before the core it works on. The old core is also destroyed before the new
        // one is built: assigning the result of make_unique alone would construct the second core
        // while the first was still alive.
        page.reset();
        core.reset();
        core = std::make_unique<PreferencesCore>();
        if (!config.isEmpty()) {
            // The added root element makes one well-formed document of several sibling items.
            // readNextStartElement() moves the reader onto that root, where parseConfig() takes
            // over.
            QXmlStreamReader reader("<zelcnc-config>" + config + "</zelcnc-config>");
            reader.readNextStartElement();
            core->parseConfig(reader, &core->configItems, false);
        }
        // The variables are loaded after the builder's settings and before the page is made, since
        // the tests read the page's fields as soon as the rig is built.
        core->loadXmlVariables(folder.path());
        page = std::make_unique<K2TabPreferences>();
        // accept() on a hidden page stores nothing, as acceptNeverShown() checks. Without this
        // call the saves in the other tests would have no effect.
        page->show();
    }
    // Saves the variables document and loads it into a new core object and page: a restart.
    void restart()
    {
        // The old core has to write the file before load() destroys it. What was typed on the page
        // but not accepted is lost, as the page is replaced too.
        core->saveXmlXConfig_thread(false);
        load();
    }
    QString text(const QString &name) const
    {
        // The marker keeps a missing item apart from an item with an empty text, and a failed
        // comparison then prints it instead of crashing on a null pointer.
        KXmlItem *item = core->getItem(name);
        return item ? item->TextValue : QStringLiteral("<no item>");
    }
    QString attribute(const QString &name, const QString &attribute) const
    {
        // Same marker as in text(), so that a missing item is not taken for an attribute that is
        // empty.
        KXmlItem *item = core->getItem(name);
        return item ? item->attribute(attribute) : QStringLiteral("<no item>");
    }
    // The array type fixes the number of fields, so this serves the folder fields; the extension
    // fields form an array of another size and are collected in storedFilterRead() itself.
    QStringList texts(const std::array<QLineEdit *, K2TabPreferences::FolderFields> &fields) const
    {
        QStringList out;
        for (const QLineEdit *field : fields)
            out << field->text();
        return out;
    }

    // Members are destroyed in reverse order: the page, then the core, and the temporary folder
    // last. Keep this order, so that the folder is still there while the core shuts down.
    QTemporaryDir folder;
    QByteArray config;
    std::unique_ptr<PreferencesCore> core;
    std::unique_ptr<K2TabPreferences> page;
};

} // namespace

// Each test builds its own rig in a temporary folder, so no stored profile carries over from one
// test to the next. The slots ending in _data supply the rows for the test of the same name.
class TstK2TabPreferences : public QObject
{
    Q_OBJECT

private slots:
    void foldersStored_data();
    void foldersStored();
    void storedFoldersFillTheFields();
    void extensionsStored_data();
    void extensionsStored();
    void storedFilterRead();
    void homingItem();
    void commonCfgDefaults();
    void g04Interval_data();
    void g04Interval();
    void reloadOnResetOnlyForOne();
    void machineProfileAppliedAtOnce();
    void unlistedEntriesKept_data();
    void unlistedEntriesKept();
    void missingProfileKeepsMachineType();
    void missingCommonCfgKeepsWriteOptimisation();
    void builderSettingsShownAndKept();
    void acceptNeverShown();
};

void TstK2TabPreferences::foldersStored_data()
{
    // `fields` may be shorter than the six fields of the page, the rest being taken as empty;
    // `reloaded` lists all six as they read after a restart.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("reloaded");
    // An empty field leaves no gap in the stored text. "a", "" and "b" become "a;b;", so after the
    // restart "b" has moved up from the third field to the second.
    QTest::newRow("second empty") << QStringList{"a", "", "b"} << "a;b;"
                                  << QStringList{"a", "b", "", "", "", ""};
    // Blanks at the ends go and a double blank inside becomes one: "plate  10mm" is stored as
    // "plate 10mm". The "~" is stored as typed, not replaced by the home folder.
    QTest::newRow("home folders, blanks simplified")
        << QStringList{" ~/zelCNC/dnc ", "", "", "/mnt/jobs/plate  10mm"}
        << "~/zelCNC/dnc;/mnt/jobs/plate 10mm;"
        << QStringList{"~/zelCNC/dnc", "/mnt/jobs/plate 10mm", "", "", "", ""};
    // With no folder at all the stored text is empty, without a lone semicolon, and the former
    // "old;" is gone.
    QTest::newRow("all empty") << QStringList{} << "" << QStringList{"", "", "", "", "", ""};
}

void TstK2TabPreferences::foldersStored()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, stored);
    QFETCH(QStringList, reloaded);
    // The item starts with a text and two attributes. A save replaces the text and has to leave
    // `network` and `lib-folder` on the item.
    PreferencesRig rig("<text-value name=\"cnc-dnc-folder\" network=\"//nas/a;;//nas/b\" "
                       "lib-folder=\"~/zelCNC/lib\">old;</text-value>");
    // value() gives an empty string beyond the end of the list, so all six fields are set and
    // "old" does not stay behind in the first one.
    for (int i = 0; i < K2TabPreferences::FolderFields; ++i)
        rig.page->folders[size_t(i)]->setText(fields.value(i));
    rig.page->networkMirror->setText(QStringLiteral("/mnt/mirror"));
    rig.page->accept();
    // The save has to reach two places: the item, from which the file is written, and xml_cfg,
    // which the running program uses without a restart.
    QCOMPARE(rig.text(QStringLiteral("cnc-dnc-folder")), stored);
    QCOMPARE(rig.core->xml_cfg.dnc_folder, stored);
    QCOMPARE(rig.attribute(QStringLiteral("cnc-dnc-folder"), QStringLiteral("network")),
             QStringLiteral("//nas/a;;//nas/b"));
    // The attribute keeps its double semicolon as stored, while the list made from it skips the
    // empty part: two folders, not three.
    QCOMPARE(rig.core->xml_cfg.network_folders, (QStringList{"//nas/a", "//nas/b"}));
    QCOMPARE(rig.core->xml_cfg.network_mirror, QStringLiteral("/mnt/mirror"));
    QCOMPARE(rig.core->xml_cfg.lib_folder, QStringLiteral("~/zelCNC/lib"));
    rig.restart();
    QCOMPARE(rig.texts(rig.page->folders), reloaded);
    QCOMPARE(rig.page->networkMirror->text(), QStringLiteral("/mnt/mirror"));
    QCOMPARE(rig.page->libFolder->text(), QStringLiteral("~/zelCNC/lib"));
}

void TstK2TabPreferences::storedFoldersFillTheFields()
{
    // Nine parts, one of them empty, give eight folders. The first five take a field each and the
    // remaining three share the sixth as "f;g;h", so none is lost from view.
    PreferencesRig rig("<text-value name=\"cnc-dnc-folder\">a;b;;c;d;e;f;g;h;</text-value>");
    QCOMPARE(rig.texts(rig.page->folders), (QStringList{"a", "b", "c", "d", "e", "f;g;h"}));
    // Saved unchanged, the eight folders stay eight.
    rig.page->accept();
    // The sixth field is split at its semicolons again when saved. The empty part is gone, and a
    // semicolon now closes each folder.
    QCOMPARE(rig.text(QStringLiteral("cnc-dnc-folder")), QStringLiteral("a;b;c;d;e;f;g;h;"));
}

void TstK2TabPreferences::extensionsStored_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("filter");
    // Each extension is written as ";*." and its name, so a filter that is not empty begins with a
    // semicolon. "tap;ngc" typed into one field counts as two extensions, and the empty field
    // between adds nothing.
    QTest::newRow("one field with two") << QStringList{"nc", "", "tap;ngc"}
                                        << ";*.nc;*.tap;*.ngc";
    QTest::newRow("all empty") << QStringList{} << "";
    // The last of the nine fields is read as well, and the seven empty ones before it leave no
    // trace in the filter.
    QTest::newRow("ninth field") << QStringList{"nc", "", "", "", "", "", "", "", "dnc"}
                                 << ";*.nc;*.dnc";
}

void TstK2TabPreferences::extensionsStored()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, filter);
    // The stored filter has no semicolon in front, unlike the ones the page writes, and must still
    // be read.
    PreferencesRig rig("<text-value name=\"cnc-dnc-filter\">*.iso</text-value>");
    QCOMPARE(rig.page->extensions[0]->text(), QStringLiteral("iso"));
    for (int i = 0; i < K2TabPreferences::ExtensionFields; ++i)
        rig.page->extensions[size_t(i)]->setText(fields.value(i));
    rig.page->accept();
    QCOMPARE(rig.text(QStringLiteral("cnc-dnc-filter")), filter);
    QCOMPARE(rig.core->xml_cfg.dnc_filter, filter);
}

void TstK2TabPreferences::storedFilterRead()
{
    // A part without "*." is dropped; from the tenth extension on they join the ninth field.
    PreferencesRig rig("<text-value name=\"cnc-dnc-filter\">*.nc; *.tap ;ngc;;*.a;*.b;*.c;"
                       "*.d;*.e;*.f;*.g;*.h</text-value>");
    QStringList shown;
    for (const QLineEdit *field : rig.page->extensions)
        shown << field->text();
    // "*.tap" loses the blanks around it, "ngc" lacks the "*." and the empty part gives nothing.
    // That leaves ten extensions: eight fill the first eight fields, and "g" and "h" share the
    // ninth.
    QCOMPARE(shown, (QStringList{"nc", "tap", "a", "b", "c", "d", "e", "f", "g;h"}));
}

void TstK2TabPreferences::homingItem()
{
    // The emergency setting is stored twice here, as an attribute of the dialog's item and as an
    // item of its own, and both say yes.
    PreferencesRig rig("<gitem name=\"forced-homing-dialog\" value=\"yes\" emergency=\"yes\" "
                       "action=\"M806\" image=\"home-xy\" hotkey-run=\"F5\">yes</gitem>\n"
                       "<value name=\"forced-homing-after-emergency-stop\">1</value>");
    QVERIFY(rig.page->forcedHoming->isChecked());
    QVERIFY(rig.page->homingAfterEmergency->isChecked());
    QVERIFY(rig.core->xml_cfg.forced_homing_emergency);
    QCOMPARE(rig.page->homingMacro->text(), QStringLiteral("M806"));
    // An emptied macro field does not store an empty action: the save below falls back to M805.
    rig.page->homingMacro->clear();
    rig.page->homingAfterEmergency->setChecked(false);
    rig.page->accept();
    const QString name = QStringLiteral("forced-homing-dialog");
    QCOMPARE(rig.attribute(name, QStringLiteral("action")), QStringLiteral("M805"));
    QCOMPARE(rig.attribute(name, QStringLiteral("value")), QStringLiteral("yes"));
    QCOMPARE(rig.attribute(name, QStringLiteral("emergency")), QStringLiteral("no"));
    QCOMPARE(rig.attribute(name, QStringLiteral("image")), QStringLiteral("home-xy"));
    // `skip` and `type` were not in the loaded item; the save adds them. `image` and `hotkey-run`,
    // which the page does not set here, come through unchanged.
    QCOMPARE(rig.attribute(name, QStringLiteral("skip")), QStringLiteral("possible"));
    QCOMPARE(rig.attribute(name, QStringLiteral("type")), QStringLiteral("data"));
    QCOMPARE(rig.attribute(name, QStringLiteral("hotkey-run")), QStringLiteral("F5"));
    QCOMPARE(rig.core->getItem(name)->Tag, QStringLiteral("gitem"));
    QVERIFY(!rig.core->xml_cfg.forced_homing_emergency);
    // The save removes the separate item, so the setting is left in one place, the `emergency`
    // attribute, and the two can no longer disagree.
    QCOMPARE(rig.core->getItem(QStringLiteral("forced-homing-after-emergency-stop")), nullptr);
}

void TstK2TabPreferences::commonCfgDefaults()
{
    PreferencesRig rig;
    // The profile has no item for these settings, so both the page and the core must come up with
    // the same defaults, 350 and 200.
    QCOMPARE(rig.page->autoRepeatDelay->value(), 350);
    QCOMPARE(rig.page->autoRepeatInterval->value(), 200);
    QCOMPARE(rig.core->autorepeat_delay, 350);
    QCOMPARE(rig.core->autorepeat_interval, 200);
    rig.page->autoRepeatInterval->setValue(120);
    rig.page->writeOptimisation->setChecked(true);
    rig.page->accept();
    const QString name = QStringLiteral("cnc-controller-common-cfg");
    // The item did not exist before, so the save has to create it. It then also holds the delay
    // that was not touched, as 350.
    QVERIFY(rig.core->getItem(name));
    QCOMPARE(rig.attribute(name, QStringLiteral("autorepeat-delay")), QStringLiteral("350"));
    QCOMPARE(rig.attribute(name, QStringLiteral("autorepeat-interval")), QStringLiteral("120"));
    QCOMPARE(rig.attribute(name, QStringLiteral("ssd")), QStringLiteral("yes"));
    QCOMPARE(rig.core->autorepeat_interval, 120);
    QVERIFY(rig.core->ssdOptimization);
    // Attributes that do not read as numbers give the defaults.
    PreferencesRig bad("<value name=\"cnc-controller-common-cfg\" autorepeat-delay=\"fast\" "
                       "autorepeat-interval=\"\">0</value>");
    QCOMPARE(bad.page->autoRepeatDelay->value(), 350);
    QCOMPARE(bad.page->autoRepeatInterval->value(), 200);
}

void TstK2TabPreferences::g04Interval_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("typed");
    // The expected text is given with the ">" and "<" around it, so the whole text of the element
    // must match: ">0.008<" does not match a stored 0.008000.
    QTest::addColumn<QString>("inFile"); // what the saved file holds for the item
    QTest::addColumn<double>("interval");
    const QByteArray stored("<value name=\"cnc-g04-dwell-interval\">0.008</value>");
    // The file keeps the text as it was typed, with the zero at its end, while the program works
    // with the number 0.004.
    QTest::newRow("typed on a stored item") << stored << "0.0040" << ">0.0040<" << 0.004;
    // Text that is not a number, or no text, changes neither the item nor the interval in use.
    QTest::newRow("not a number") << stored << "4 ms" << ">0.008<" << 0.008;
    QTest::newRow("empty") << stored << "" << ">0.008<" << 0.008;
    QTest::newRow("new item") << QByteArray() << "0.002" << ">0.002<" << 0.002;
}

void TstK2TabPreferences::g04Interval()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, typed);
    QFETCH(QString, inFile);
    QFETCH(double, interval);
    PreferencesRig rig(items);
    // The page shows the interval with six decimals, whatever form the file holds.
    if (!items.isEmpty())
        QCOMPARE(rig.page->g04Interval->text(), QStringLiteral("0.008000"));
    // Gives all rows the same interval to start from, including the one without a stored item, so
    // that a rejected text can be seen to leave it alone.
    rig.core->xml_cfg.g04_dwell_interval = 0.008;
    rig.page->g04Interval->setText(typed);
    rig.page->accept();
    QCOMPARE(double(rig.core->xml_cfg.g04_dwell_interval), interval);
    rig.core->saveXmlXConfig_thread(false);
    QFile file(rig.folder.filePath(QStringLiteral("cnc-variables.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    const int at = saved.indexOf(QStringLiteral("cnc-g04-dwell-interval"));
    QVERIFY(at >= 0);
    // The search is limited to 60 characters from the item's name. The name takes 22 of them,
    // which leaves room for the short value and keeps most of the file out of the comparison.
    QVERIFY2(saved.mid(at, 60).contains(inFile), qPrintable(saved.mid(at, 60)));
}

void TstK2TabPreferences::reloadOnResetOnlyForOne()
{
    PreferencesRig two("<value name=\"cnc-controller-reload-while-reset\">2</value>\n"
                       "<value name=\"cnc-controller-clear-rotation-on-refresh\">1</value>\n"
                       "<value name=\"cnc-controller-servo-fault-block-all-jogging\">2</value>");
    // The items do not read a 2 alike: for the reload it means off, as just 1 turns that on, while
    // for the servo fault it means on, both on the page and in the core.
    QVERIFY(!two.page->reloadOnReset->isChecked());
    QVERIFY(two.page->clearRotation->isChecked());
    QVERIFY(two.page->servoFaultBlocksJogging->isChecked());
    QVERIFY(two.core->xml_cfg.servo_fault_block_all_jogging);
}

void TstK2TabPreferences::machineProfileAppliedAtOnce()
{
    PreferencesRig rig("<text-value name=\"cnc-profile\">Mill/Router</text-value>");
    rig.page->machineProfile->setCurrentText(QStringLiteral("Laser-Cutting-Table"));
    rig.page->accept();
    // Checked without a restart in between: the running core must have type 4 as soon as the page
    // is accepted, not after the next load.
    QCOMPARE(int(rig.core->xml_cfg.profile_type), 4);
    QCOMPARE(rig.text(QStringLiteral("cnc-profile")), QStringLiteral("Laser-Cutting-Table"));
}

void TstK2TabPreferences::unlistedEntriesKept_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("type"); // the machine type the profile loads with
    // The core knows this profile and loads it as type 3, although the page's list has no entry
    // for it.
    QTest::newRow("bevel table, cp1251") << "bevel-cutting-table" << "CP1251" << 3;
    // Differs from the listed "Lathe" in its letters' case alone. The core still takes it as type
    // 1, and the stored spelling has to survive the save.
    QTest::newRow("lower-case lathe, utf8") << "lathe" << "utf8" << 1;
}

// A profile name or encoding the lists lack is shown as it is stored and kept by a save, so
// that saving a folder does not turn the machine into a mill or the programs into BIG5.
void TstK2TabPreferences::unlistedEntriesKept()
{
    QFETCH(QString, profile);
    QFETCH(QString, encoding);
    QFETCH(int, type);
    PreferencesRig rig(QStringLiteral("<text-value name=\"cnc-profile\">%1</text-value>\n"
                                      "<text-value name=\"character-encoding\">%2</text-value>")
                           .arg(profile, encoding)
                           .toUtf8());
    QCOMPARE(int(rig.core->xml_cfg.profile_type), type);
    QCOMPARE(rig.page->machineProfile->currentText(), profile);
    QCOMPARE(rig.page->encoding->currentText(), encoding);
    // The edit has nothing to do with the profile or the encoding, yet accept() goes over the
    // whole page. The checks below show that both come out as they went in.
    rig.page->folders[1]->setText(QStringLiteral("/mnt/jobs"));
    rig.page->accept();
    QCOMPARE(rig.text(QStringLiteral("cnc-profile")), profile);
    QCOMPARE(rig.text(QStringLiteral("character-encoding")), encoding);
    QCOMPARE(rig.core->textCodec, encoding);
    QCOMPARE(int(rig.core->xml_cfg.profile_type), type);
    rig.restart();
    QCOMPARE(int(rig.core->xml_cfg.profile_type), type);
    QCOMPARE(rig.page->machineProfile->currentText(), profile);
    // The listed entries are still there to choose.
    QCOMPARE(rig.page->machineProfile->findText(QStringLiteral("Lathe")), 1);
    // findText() matches the case too, so the entries found are the listed ones and not the stored
    // "lathe" or "utf8". The positions show that keeping an unlisted entry does not shift the
    // list.
    QCOMPARE(rig.page->encoding->findText(QStringLiteral("UTF-8")), 29);
}

void TstK2TabPreferences::missingProfileKeepsMachineType()
{
    PreferencesRig rig;
    // The type is set in the core alone; the profile has no item that would say so.
    rig.core->xml_cfg.profile_type = 2;
    // The first page was filled before the type changed, so a new one is needed to see it. It has
    // to be shown as well, or accept() would store nothing.
    rig.page.reset(new K2TabPreferences);
    rig.page->show();
    QCOMPARE(rig.page->machineProfile->currentText(), QStringLiteral("Cutting-Table"));
    rig.page->accept();
    // With no stored profile the page takes its entry from the core's type, here 2. Had it come up
    // on another entry, this save would have changed the machine type.
    QCOMPARE(int(rig.core->xml_cfg.profile_type), 2);
    // Without an encoding the programs are read as UTF-8, and a save says so.
    QCOMPARE(rig.page->encoding->count(), 45);
    QCOMPARE(rig.text(QStringLiteral("character-encoding")), QStringLiteral("UTF-8"));
}

void TstK2TabPreferences::missingCommonCfgKeepsWriteOptimisation()
{
    PreferencesRig rig;
    // Without the item the core has the optimisation on. The page must show this state rather than
    // an unchecked box, because a save writes what the box shows, and saving untouched would turn
    // it off.
    QVERIFY(rig.core->ssdOptimization);
    QVERIFY(rig.page->writeOptimisation->isChecked());
    rig.page->accept();
    QCOMPARE(rig.attribute(QStringLiteral("cnc-controller-common-cfg"), QStringLiteral("ssd")),
             QStringLiteral("yes"));
    QVERIFY(rig.core->ssdOptimization);
}

// The factory profile keeps its job folder and machine profile in the builder's settings: the
// page shows them, and adding a folder keeps the first and its library folder.
void TstK2TabPreferences::builderSettingsShownAndKept()
{
    // The variables document is empty here; the folder, its library folder and the profile come
    // from the builder's settings alone.
    PreferencesRig rig(QByteArray(),
                       "<text-value name=\"cnc-dnc-folder\" lib-folder=\"~/zelCNC/dnc\">"
                       "~/zelCNC/dnc</text-value>"
                       "<text-value name=\"cnc-profile\">Lathe</text-value>");
    QCOMPARE(rig.page->folders[0]->text(), QStringLiteral("~/zelCNC/dnc"));
    QCOMPARE(rig.page->libFolder->text(), QStringLiteral("~/zelCNC/dnc"));
    QCOMPARE(rig.page->machineProfile->currentText(), QStringLiteral("Lathe"));
    rig.page->folders[1]->setText(QStringLiteral("~/zelCNC/jobs"));
    rig.page->accept();
    // The builder's settings are parsed again on the restart and still name one folder. Two
    // folders on the page therefore prove that the saved variables take precedence.
    rig.restart();
    QCOMPARE(rig.page->folders[0]->text(), QStringLiteral("~/zelCNC/dnc"));
    QCOMPARE(rig.page->folders[1]->text(), QStringLiteral("~/zelCNC/jobs"));
    QCOMPARE(rig.core->xml_cfg.dnc_folder, QStringLiteral("~/zelCNC/dnc;~/zelCNC/jobs;"));
    // The save created a new item in the variables document. The library folder had to be copied
    // into it, since that item now stands in for the builder's one.
    QCOMPARE(rig.page->libFolder->text(), QStringLiteral("~/zelCNC/dnc"));
}

void TstK2TabPreferences::acceptNeverShown()
{
    PreferencesRig rig;
    // The rig has already shown its page, so this covers a page that was shown once and is hidden
    // when accepted.
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-dnc-folder")), nullptr);
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-profile")), nullptr);
    // The second case, a page that was not shown at all, works on the same core, which still has
    // none of these items.
    auto never = std::make_unique<K2TabPreferences>();
    never->accept();
    // The save that homingItem() checks writes this item, so its absence shows that accept() ended
    // before storing anything.
    QCOMPARE(rig.core->getItem(QStringLiteral("forced-homing-dialog")), nullptr);
}

ZEL_TEST(TstK2TabPreferences)
#include "tst_k2tabpreferences.moc"
