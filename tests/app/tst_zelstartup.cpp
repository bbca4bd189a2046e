#include "dialogscript.h"
#include "modalcloser.h"
#include "startscope.h"

#include <app/cncview.h>
#include <app/quitapplication.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <measure/wizards/forcedhomingdialog.h>
#include <nc/zeljob.h>
#include <process/gui/ktabcutchart.h>
#include <process/kcutcharts.h>
#include <screen/klistwidget.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kwidget.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <screen/messagewidget.h>
#include <screen/slabel.h>
#include <settings/kprofileslist.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <tests/process/cutchartfixture.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSvgRenderer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// The program's start as main runs it, in a fresh home: what the operator is told of the start
// and the profile load in the first log view, the choice asked for when -p names no profile, and
// the program itself (a child process) finding every picture of the factory profile's screens.
class TstZelStartUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesBuiltIn_data();
    void picturesBuiltIn();
    void windowIcon();
    void serverPortMessagesReachTheLogView_data();
    void serverPortMessagesReachTheLogView();
    void missingProfileAsks();
    void profileKeys_data();
    void profileKeys();
    void moveProgramPointKeys();
    void altWImportsTheCsvFile();
    void altWFromTheCutchartPage();
    void altF9FromTheCutchartList();
    void forcedHomingDialogOnTheWorkScreen();
    void factoryProfilePicturesProcess();
};

namespace
{

ZelCNCApp *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<ZelCNCApp *>(widget))
            return window;
    return nullptr;
}

// Ends the rows of one log view in logViewRows.
const QString ViewEnd = QStringLiteral("\x1e");

// The rows of every log view of the main window once its screens are up, each view's ended by
// ViewEnd.
QStringList logViewRows()
{
    QStringList rows;
    ZelCNCApp *window = mainWindow();
    if (!window || !window->mainView())
        return rows;
    for (MessageWidget *view : window->findChildren<MessageWidget *>()) {
        view->appendList();
        for (int i = 0; i < view->list()->count(); ++i)
            rows << view->list()->item(i)->text();
        rows << ViewEnd;
    }
    return rows;
}

// Runs the start with `options` until a log view holds a row ending in `text` (then quits as
// the operator would) or 60 s have passed; the rows seen.
QStringList startUntilLogged(const zel_start_options_t &options, const QString &text, int *result)
{
    QStringList seen;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        seen = logViewRows();
        for (const QString &row : seen) {
            if (row.endsWith(text)) {
                probe.stop();
                quitApplication();
                return;
            }
        }
    });
    probe.start(50);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(60000);
    *result = zelStart(options);
    return seen;
}

bool hasRowEndingIn(const QStringList &rows, const QString &text)
{
    for (const QString &row : rows)
        if (row.endsWith(text))
            return true;
    return false;
}

} // namespace

void TstZelStartUp::initTestCase()
{
    registerResources();
}

void TstZelStartUp::picturesBuiltIn_data()
{
    QTest::addColumn<QString>("name");
    // The pages' tabs, the tab bar's save, play and menu buttons, the player buttons' default
    // pictures, the probing macros page's buttons: each in the pictures and in the fallback
    // theme "xp".
    for (const char *name : {"tabs/operate",
                             "tabs/doc-edit",
                             "tabs/library",
                             "tabs/microchip",
                             "tabs/vars",
                             "tabs/spindle",
                             "tabs/cutchart",
                             "tabs/rotate",
                             "tabs/tools",
                             "config/stat",
                             "config/log",
                             "config/support",
                             "save-cfg",
                             "probing/play-centring",
                             "menu",
                             "player-stop",
                             "player-step",
                             "player-step_back",
                             "player-nc-reset",
                             "probing/edge-left",
                             "probing/edge-right",
                             "probing/edge-bottom",
                             "probing/edge-top",
                             "probing/probing-z",
                             "probing/corner-lt-int",
                             "probing/corner-lb-int",
                             "probing/corner-rt-int",
                             "probing/corner-rb-int",
                             "probing/corner-lt-ext",
                             "probing/corner-lb-ext",
                             "probing/corner-rt-ext",
                             "probing/corner-rb-ext",
                             "probing/center-round-int",
                             "probing/center-rect-int",
                             "probing/center-x-int",
                             "probing/center-y-int",
                             "probing/center-round-int-ref",
                             "probing/center-round-ext",
                             "probing/center-rect-ext",
                             "probing/center-x-ext",
                             "probing/center-y-ext"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
        QTest::newRow(qPrintable(QStringLiteral("xp/") + name))
            << QStringLiteral("xp/") + QLatin1String(name);
    }
}

void TstZelStartUp::picturesBuiltIn()
{
    QFETCH(QString, name);
    QFile file(":/art/buttons-no-theme/" + name + ".svg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Drawn in the line colour that the screens rewrite.
    QByteArray data = file.readAll();
    QVERIFY(data.contains("#abcdef"));
    data.replace("#abcdef", "#ff0000");
    QSvgRenderer renderer(data);
    QVERIFY(renderer.isValid());
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Something is drawn, inside the square, and not all of it.
    int drawn = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            drawn += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    QVERIFY2(drawn > 40 && drawn < 40 * 40 * 3 / 4, qPrintable(QString::number(drawn)));
}

void TstZelStartUp::windowIcon()
{
    const QIcon icon(":/icons/zelcnc.ico");
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(64, 64)),
             qPrintable(QString::number(sizes.size())));
    // Opaque in the middle, clear in the corners.
    const QImage image = icon.pixmap(32, 32).toImage();
    QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TstZelStartUp::serverPortMessagesReachTheLogView_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    // The taken port is filled in by the test.
    QTest::newRow("port taken") << QString() << "Command server: cannot listen on port %1.";
    QTest::newRow("port past 65535")
        << "70000"
        << "Command server: port 70000 is not a port from 1 to 65535; no server started.";
}

void TstZelStartUp::serverPortMessagesReachTheLogView()
{
    QFETCH(QString, port);
    QFETCH(QString, message);
    QTcpServer taken;
    if (port.isEmpty()) {
        QVERIFY(taken.listen(QHostAddress::Any, 0));
        port = QString::number(taken.serverPort());
        message = message.arg(port);
    }
    StartScope start({"-s", "-p", "default", "-P", port});
    QVERIFY(start.valid());
    int result = -1;
    const QStringList rows = startUntilLogged(start.options, message, &result);
    QVERIFY2(hasRowEndingIn(rows, message), qPrintable(rows.join('\n')));
    QCOMPARE(result, 0);
    // Said once in each log view that shows it (the work screen's among them), in the time
    // format of the log view.
    int count = 0;
    int views = 0;
    for (const QString &row : rows) {
        if (row == ViewEnd) {
            QVERIFY2(count <= 1, qPrintable(rows.join('\n')));
            views += count;
            count = 0;
        } else if (row.endsWith(message)) {
            ++count;
            QVERIFY2(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d: ").match(row).hasMatch(),
                     qPrintable(row));
        }
    }
    QVERIFY(views >= 1);
}

void TstZelStartUp::missingProfileAsks()
{
    StartScope start({"-s", "-p", "missing"});
    QVERIFY(start.valid());
    QString notice;
    DialogScript script({[&notice](ProfileChooseDialog *d) {
        notice = d->noticeLabel()->text();
        // Rows by name: camera, default, surface.
        d->profiles()->selectRow(1);
        QTest::mouseClick(d->okArrow(), Qt::LeftButton);
    }});
    int result = -1;
    const QString message = QStringLiteral("Profile \"missing\" is not found.");
    const QStringList rows = startUntilLogged(start.options, message, &result);
    QVERIFY(!script.timedOut);
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(notice, message);
    QVERIFY2(hasRowEndingIn(rows, message), qPrintable(rows.join('\n')));
    QCOMPARE(result, 0);
    QCOMPARE(kglobal.currentProfile, QStringLiteral("default"));
}

// The factory profile turned into a plasma table in its "cnc-config.xml" alone: the cut chart
// tab, and the CSV file the cut chart settings name (the start copies the factory profiles of
// the working folder, when it has them).
// The factory profiles copied into the working folder, the default one's "cnc-config.xml"
// changed by `edit`.
bool editedFactoryConfig(const QString &work, const std::function<void(QByteArray &)> &edit)
{
    const QString profiles = QDir(work).filePath("profiles");
    if (!copyDir(QStringLiteral(":/profiles"), profiles, false))
        return false;
    const QString config = profiles + "/default/cnc-config.xml";
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    QByteArray text = readTestFile(config);
    edit(text);
    return writeTestFile(config, text);
}

bool plasmaTableSetup(const QString &work)
{
    return editedFactoryConfig(work,
                               [](QByteArray &text) {
                                   text.replace("</zelcnc-config>",
                                                "    <value name=\"cnc-cutcharts-ui-cfg\" "
                                                "csv_filename=\"plasma.csv\">0</value>\n"
                                                "</zelcnc-config>");
                               }) &&
           writeTestFile(QDir(work).filePath("plasma.csv"),
                         "Vendor;Technology;Material;Thickness;ProcessCurrent\n"
                         "Hyp;Plasma;SS;6;80A\nHyp;Plasma;MS;10;130A\n");
}

// Runs the start of the factory profile; `step` runs from its event loop, again and again,
// until it returns true (then the start quits) or 60 s have passed. The start's result.
int startAndRun(const std::function<bool(ZelCNCApp *, ZelCNC *)> &step,
                const std::function<bool(const QString &work)> &setup = {})
{
    StartScope start;
    if (!start.valid() || (setup && !setup(start.work.path())))
        return -1;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ZelCNCApp *window = mainWindow();
        auto *core = dynamic_cast<ZelCNC *>(zelcnc);
        if (!window || !window->mainView() || !window->mainView()->isVisible() || !core)
            return;
        if (step(window, core)) {
            probe.stop();
            quitApplication();
        }
    });
    probe.start(50);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(60000);
    return zelStart(start.options);
}

void TstZelStartUp::profileKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toContainer");
    // The operator message the key leaves, "=" + the class of the profile dialog it opens, or
    // empty for nothing.
    QTest::addColumn<QString>("expected");
    const QString restore = "=KProfileArcLoad";
    const QString store = "=KProfileArcSave";
    const QString firmware =
        "The firmware update is not available: the board's firmware was not changed.";
    const QString reload = "=KRestartBox";
    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    const int alt = int(Qt::AltModifier);
    QTest::newRow("Ctrl+L") << int(Qt::Key_L) << ctrl << false << restore;
    QTest::newRow("Ctrl+Shift+L") << int(Qt::Key_L) << (ctrl | shift) << false << restore;
    QTest::newRow("L") << int(Qt::Key_L) << 0 << false << "";
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << false << reload;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << false << store;
    QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << (ctrl | alt) << false << store;
    QTest::newRow("Shift+Y") << int(Qt::Key_Y) << shift << false << firmware;
    QTest::newRow("Ctrl+Shift+Y") << int(Qt::Key_Y) << (ctrl | shift) << false << "";
    QTest::newRow("W") << int(Qt::Key_W) << 0 << false << "";
    // The screen container's own handler, for a key that reaches it first.
    QTest::newRow("container Ctrl+L") << int(Qt::Key_L) << ctrl << true << restore;
    QTest::newRow("container Ctrl+X") << int(Qt::Key_X) << ctrl << true << reload;
    QTest::newRow("container Ctrl+Z") << int(Qt::Key_Z) << ctrl << true << store;
}

void TstZelStartUp::profileKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, toContainer);
    QFETCH(QString, expected);
    QString last;
    QStringList dialogs;
    const int result = startAndRun([&](ZelCNCApp *window, ZelCNC *core) {
        kmessage("before the key", 0);
        QWidget *target = toContainer ? static_cast<QWidget *>(window->mainView()) : window;
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        last = kmessage_last();
        for (KWidget *popup : {core->loadProfilePopup, core->saveProfilePopup,
                               core->reloadProfilePopup})
            if (popup)
                dialogs << QString::fromLatin1(popup->metaObject()->className());
        return true;
    });
    QCOMPARE(result, 0);
    QCOMPARE(last, expected.startsWith('=') || expected.isEmpty() ? QStringLiteral("before the key")
                                                                  : expected);
    QCOMPARE(dialogs, expected.startsWith('=') ? QStringList{expected.mid(1)} : QStringList());
}

void TstZelStartUp::moveProgramPointKeys()
{
    // In the "Move program point" mode Left and Right step the job's pointer a line back and
    // on instead of jogging.
    const QString job = QDir::temp().filePath(
        QStringLiteral("zel-move-point-%1.nc").arg(QCoreApplication::applicationPid()));
    QVERIFY(writeTestFile(job, "G0 X0 Y0\nG1 X10 F1000\nG1 Y10\nG1 X0\nG1 Y0\nM30\n"));
    int phase = 0;
    QList<int> lines;
    int jogs = -1;
    const int result = startAndRun([&](ZelCNCApp *window, ZelCNC *core) {
        switch (phase) {
        case 0:
            core->loadJobFile(job, true, false, false);
            phase = 1;
            return false;
        case 1:
            if (!KJob || KJob->records()->size() < 5)
                return false;
            core->setPlayerFakeMoving();
            jogs = core->jogHotStarts;
            lines << core->currentNCLine();
            QTest::keyClick(window, Qt::Key_Right);
            lines << core->currentNCLine();
            QTest::keyClick(window, Qt::Key_Right);
            lines << core->currentNCLine();
            QTest::keyClick(window, Qt::Key_Left);
            lines << core->currentNCLine();
            jogs = core->jogHotStarts - jogs;
            return true;
        }
        return true;
    });
    QFile::remove(job);
    QCOMPARE(result, 0);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], lines[0] + 1);
    QCOMPARE(lines[2], lines[0] + 2);
    QCOMPARE(lines[3], lines[0] + 1);
    QCOMPARE(jogs, 0);
}

void TstZelStartUp::factoryProfilePicturesProcess()
{
    // The program itself on the factory profile, its debug log in a file: every picture its
    // main window, tab bar and work screen ask for is built in.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString log = home.filePath("start.log");
    QProcess program;
    startInHome(program, home.path(), {"-s", "-d", "-p", "default", "-D", log});
    QVERIFY(program.waitForStarted(60000));
    // The last lines of the screen container's build.
    const auto logText = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains("PressAndHold Desktop="), 60000);
    program.kill();
    QVERIFY(program.waitForFinished(60000));
    const QString text = logText();
    QVERIFY(text.contains("WORK==LAYOUT== \"logview\""));
    QStringList missing;
    for (const QString &line : text.split('\n'))
        if (line.contains("isn't found"))
            missing << line;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
}

// Alt+W on the main window: the progress box opens, the CSV file named by the cut chart settings
// (relative to the working folder) is imported into the profile's database, the box closes.
void TstZelStartUp::altWImportsTheCsvFile()
{
    QString database;
    QString csvName;
    QPointer<KMessageBox> box;
    bool opened = false;
    int polls = 0;
    QStringList processes;
    const int result = startAndRun([&](ZelCNCApp *window, ZelCNC *core) {
        auto *store = dynamic_cast<KCutcharts *>(core->cutcharts());
        if (!store)
            return true;
        if (database.isEmpty()) {
            database = core->absoluteCutchartsPath(QStringLiteral("altw.sqlite"));
            store->initDB();
            // The factory profile has no "cnc-cutcharts-ui-cfg" item: the name the settings
            // give when its attribute "csv_filename" is empty.
            store->uiConfig().csv_filename = QStringLiteral("cc.csv");
            csvName = store->uiConfig().csv_filename;
            writeTestFile(QDir::current().absoluteFilePath(csvName),
                          "Vendor;Technology;Material;Thickness;ProcessCurrent\n"
                          "Hyp;Plasma;SS;6;80A\n");
            QTest::keyClick(window, Qt::Key_W, Qt::AltModifier);
            box = core->progressBox;
            opened = box && box->isVisible();
            return !opened;
        }
        // Done once the box has gone; the start gives up after 60 s.
        ++polls;
        if (box && box->isVisible())
            return false;
        processes = CutchartFixture::rows(database, "SELECT Vendor, MaterialType, "
                                                    "MaterialThickness, ProcessCurrent FROM "
                                                    "TableCutProcess;");
        return true;
    });
    QCOMPARE(result, 0);
    QVERIFY(opened);
    QVERIFY(polls > 0);
    QCOMPARE(processes, QStringList{"Hyp|Stainless Steel|6.0|80"});
}

// The factory profile's cut chart tab, and the CSV file the cut chart settings name in its
// "cnc-config.xml". Alt+W pressed on the cut chart page's
// focused list imports it into the profile's new database.
void TstZelStartUp::altWFromTheCutchartPage()
{
    QString database;
    bool pressed = false;
    QPointer<KMessageBox> box;
    QStringList processes;
    const int result = startAndRun(
        [&](ZelCNCApp *window, ZelCNC *core) {
            auto *page = window->findChild<KTabCutchart *>();
            if (!page)
                return true;
            if (!pressed) {
                window->mainView()->setCurrentWidget(page);
                auto *list = page->findChild<QListWidget *>();
                if (!list || !page->isVisible())
                    return false;
                // The key goes where the operator's focus is: into the list, whence it
                // travels up the page's parents as an ignored key does (the offscreen
                // platform gives no window the focus itself).
                list->setFocus();
                pressed = true;
                database = kdb.databaseName();
                QTest::keyClick(list, Qt::Key_W, Qt::AltModifier);
                box = core->progressBox;
                return false;
            }
            if (box && box->isVisible())
                return false;
            processes = CutchartFixture::rows(database, "SELECT Vendor, MaterialType, "
                                                        "ProcessCurrent FROM TableCutProcess;");
            return !processes.isEmpty();
        },
        plasmaTableSetup);
    QCOMPARE(result, 0);
    QVERIFY(pressed);
    QVERIFY2(database.endsWith("/profiles/default/Cutcharts/cutchart.sqlite"),
             qPrintable(database));
    QCOMPARE(processes, (QStringList{"Hyp|Stainless Steel|80", "Hyp|Mild Steel|130"}));
}

// The settings key pressed in the cut chart page's focused list opens the settings dialog, as on
// the work screen: the page's parents pass it on to the hot keys.
void TstZelStartUp::altF9FromTheCutchartList()
{
    bool pressed = false;
    QString opened;
    const int result = startAndRun(
        [&](ZelCNCApp *window, ZelCNC *) {
            auto *page = window->findChild<KTabCutchart *>();
            CNCView *view = window->mainView();
            if (!page || !view)
                return true;
            if (!pressed) {
                view->setCurrentWidget(page);
                auto *list = page->findChild<QListWidget *>();
                if (!list || !page->isVisible())
                    return false;
                list->setFocus();
                pressed = true;
                // The advanced settings dialog is modal: it is closed from the loop it turns.
                ModalCloser closer;
                QTest::keyClick(list, Qt::Key_F9, Qt::AltModifier);
                opened = closer.opened;
            }
            return true;
        },
        plasmaTableSetup);
    QCOMPARE(result, 0);
    QVERIFY(pressed);
    QCOMPARE(opened, QStringLiteral("K2Settings"));
}

// The factory profile asking for homing before work in its "cnc-config.xml": at the end of
// the configuration push the dialog opens on the work screen with the item's message and
// buttons; its cancel button closes it for good.
void TstZelStartUp::forcedHomingDialogOnTheWorkScreen()
{
    QPointer<ForcedHomingDialog> dialog;
    QString message;
    bool onWorkScreen = false;
    bool modal = false;
    bool buttons = false;
    bool closed = false;
    bool checked = false;
    bool pendingAtStart = false;
    auto setup = [](const QString &work) {
        return editedFactoryConfig(work, [](QByteArray &text) {
            text.replace("</zelcnc-config>",
                         "    <value name=\"forced-homing-dialog\" value=\"yes\" buttons=\"ok cancel\""
                         " action=\"direct-run:M800\"><message>Home the machine first</message>0"
                         "</value>\n</zelcnc-config>");
        });
    };
    const int result = startAndRun(
        [&](ZelCNCApp *window, ZelCNC *core) {
            if (closed) {
                // Gone, and off the modal stack.
                return !dialog && core->modalPopups.isEmpty();
            }
            if (!checked) {
                // The simulator's push ends without the board's closing steps: the check that
                // a board's push ends in is still pending, and runs as that end runs it.
                pendingAtStart = core->forcedHomingPending();
                core->checkForcedHoming(false);
                checked = true;
                return false;
            }
            const QList<ForcedHomingDialog *> found = window->findChildren<ForcedHomingDialog *>();
            if (found.isEmpty() || !found.first()->isVisible())
                return false;
            dialog = found.first();
            onWorkScreen = qobject_cast<WorkView *>(dialog->parentWidget()) &&
                           dialog->parentWidget()->isVisible();
            modal = core->modalPopups.contains(dialog.data()) &&
                    dialog->testAttribute(Qt::WA_DeleteOnClose);
            message = dialog->messageLabel() ? dialog->messageLabel()->text() : QString();
            buttons = dialog->okButton()->isVisible() && dialog->cancelButton()->isVisible() &&
                      dialog->homingButton()->isVisible();
            QMetaObject::invokeMethod(dialog->cancelButton(), "pressed");
            closed = true;
            return false;
        },
        setup);
    QCOMPARE(result, 0);
    QVERIFY(pendingAtStart);
    QVERIFY(closed);
    QVERIFY(onWorkScreen);
    QVERIFY(modal);
    QVERIFY(buttons);
    QCOMPARE(message, QStringLiteral("Home the machine first"));
}

ZEL_TEST(TstZelStartUp)
#include "tst_zelstartup.moc"
