#include "dialogscript.h"
#include "startarguments.h"

#include <screen/screenpages.h>

#include <app/profilechoosedialog.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/tubesettings.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <screen/slabel.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscreenengine.h>
#include <settings/kprofileslist.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <tube/solid/steploader.h>

#include <QDir>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QtTest>

// The start in a fresh home and working folder: the first fill of the profiles folder from the
// built-in factory profiles, the choice of the current profile, and the profile choice dialog
// as the operator meets it in main's local loop.
class TstZelStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void builtInFactoryProfiles();
    void workingFolderProfilesFirst();
    void factoryProfileLoads_data();
    void factoryProfileLoads();
    void coreObjectLoadsTheChuck();
    void currentProfile_data();
    void currentProfile();
    void okReturnsTheSelectedRow();
    void savedDefault();
    void cancelledQuestion();
    void questionGoesWithTheDialog();
    void unwritableCurrentProfileFile();
    void keys_data();
    void keys();
    void closingEndsTheChoice();
    void emptyChoiceAsksAgain();
    void titleFromTheStoredProfile();
    void heldDownButtonRepeats();
    void panelsRestartTheResizeTimer();

private:
    QString home(const QString &relative) const { return m_home->filePath(relative); }
    QString profileFile() const { return home("zelCNC/profile"); }
    // The profiles folder with these profiles beside the factory one.
    void makeProfiles(const QStringList &names);
    bool noDialogLeft() const;

    QScopedPointer<QTemporaryDir> m_home;
    QScopedPointer<QTemporaryDir> m_work;
    QScopedPointer<ScopedHomeAndWorkingDir> m_scope;
    kglobal_t m_saved;
};

void TstZelStart::initTestCase()
{
    registerResources();
}

void TstZelStart::init()
{
    m_saved = kglobal;
    clearStartGlobals();
    m_home.reset(new QTemporaryDir);
    m_work.reset(new QTemporaryDir);
    QVERIFY(m_home->isValid() && m_work->isValid());
    m_scope.reset(new ScopedHomeAndWorkingDir(m_home->path(), m_work->path()));
}

void TstZelStart::cleanup()
{
    m_scope.reset();
    kglobal = m_saved;
    SVGColors.clear();
}

void TstZelStart::makeProfiles(const QStringList &names)
{
    checkProfilesFolder(false);
    for (const QString &name : names)
        QVERIFY(QDir().mkpath(kglobal.profileFolder(name)));
}

// Answers the open save-profile question with its OK or Cancel button; false when none is shown.
static bool answerQuestion(bool ok)
{
    KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    KSvgButton *button = ok ? content.okButton.data() : content.cancelButton.data();
    if (!content.popup || !content.popup->isVisible() || !button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

static QString questionText()
{
    MessageLabel *label = KMessageBox::Content_CancelOk.label;
    return label ? label->text() : QString();
}

bool TstZelStart::noDialogLeft() const
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<ProfileChooseDialog *>(widget))
            return false;
    return true;
}

void TstZelStart::builtInFactoryProfiles()
{
    checkProfilesFolder(false);
    const QString root = home("zelCNC/profiles");
    QCOMPARE(kglobal.profilesRoot, root);
    const QStringList files({"cnc-config.xml", "cnc-screen.xml", "cnc-tools.xml",
                             "cnc-variables.xml.reserved", "plc-messages.xml", "plc/", "plc/hard/",
                             "plc/hard/plc-config.xml", "x.style"});
    QStringList tree;
    // The surface profile has a screen and probing macros of its own and the default
    // profile's other files.
    const QStringList surfaceFiles({"macros/", "macros/M180", "macros/M618", "macros/M619",
                                    "macros/M620"});
    for (const QString &profile :
         {QStringLiteral("camera"), QStringLiteral("default"), QStringLiteral("surface"),
          QStringLiteral("tube")}) {
        tree << profile + '/';
        QStringList all = files;
        if (profile == QLatin1String("surface"))
            all += surfaceFiles;
        // The tube cutter's tube CAD settings: its cut, pierce and lift heights.
        if (profile == QLatin1String("tube"))
            all += QStringLiteral("cad3d-settings.dat");
        // The profile choice shows the factory profile's description.
        if (profile == QLatin1String("default"))
            all += QStringLiteral("description");
        all.sort();
        for (const QString &file : all)
            tree << profile + '/' + file;
    }
    QCOMPARE(listTree(root), tree);
    const QString sources = QStringLiteral(ZEL_SOURCE_DIR "/resources/profiles/");
    for (const QString &copy : tree) {
        if (copy.endsWith('/'))
            continue;
        // The camera profile has its own settings (the camera) and screen (its live view), the
        // tube cutter its own machine and screen files.
        const bool own = copy == QLatin1String("surface/cnc-screen.xml") ||
                         copy.startsWith(QLatin1String("surface/macros/")) ||
                         copy == QLatin1String("camera/cnc-config.xml") ||
                         copy == QLatin1String("camera/cnc-screen.xml") ||
                         copy == QLatin1String("tube/cnc-config.xml") ||
                         copy == QLatin1String("tube/cnc-screen.xml") ||
                         copy == QLatin1String("tube/cad3d-settings.dat");
        const QString source = own ? copy : QStringLiteral("default/") + copy.section('/', 1);
        QCOMPARE(readTestFile(root + '/' + copy), readTestFile(sources + source));
        // Resources are read-only; the operator's copies are not.
        QVERIFY(QFile(root + '/' + copy).permissions() & QFile::WriteOwner);
    }
    // Nothing is left of the hidden folder the copy was made in. Beside the profiles the
    // factory profiles' empty job folder and their library folder with our shapes, writable.
    QCOMPARE(QDir(home("zelCNC")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"dnc", "lib", "profiles"}));
    QCOMPARE(QDir(home("zelCNC/dnc")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    const QString shapes = home("zelCNC/lib/shapes");
    QCOMPARE(QDir(shapes).entryList(QDir::Files, QDir::Name),
             QStringList({"flange.lbf", "flange.svg", "flange.xml", "rectangle.lbf",
                          "rectangle.svg", "rectangle.xml"}));
    QVERIFY(QFile(shapes + "/flange.xml").permissions() & QFile::WriteOwner);
    QVERIFY(readTestFile(shapes + "/rectangle.lbf").startsWith("G0 X0 Y0\n"));
}

void TstZelStart::workingFolderProfilesFirst()
{
    QVERIFY(writeTestFile(m_work->filePath("profiles/Plasma/cnc-config.xml"), "<config/>"));
    checkProfilesFolder(false);
    QCOMPARE(listTree(home("zelCNC/profiles")), QStringList({"Plasma/", "Plasma/cnc-config.xml"}));
}

void TstZelStart::factoryProfileLoads_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("surfaceKeys");
    QTest::addColumn<QStringList>("widgets");
    const QStringList widgets{"ncview", "nclist",    "logview",   "zelitems",
                              "glview", "statusbar", "timewidget"};
    // The factory table's centring wizard under its 2D view, then the panels of the saw's
    // cut lists and of the three-point alignment, each hidden until its key shows it. Above
    // the status bar the sheet alignment row and the saw-cutting strip, each hidden until its
    // key shows it.
    QStringList factory = widgets;
    factory.insert(1, "centringview");
    factory.insert(2, "zelitems");
    factory.insert(3, "zelitems");
    factory.insert(8, "rotationview");
    factory.insert(9, "sawcuttingview");
    QTest::newRow("default") << "default" << false << factory;
    // The same table with the keys of the surface correction on its operate panel, a second
    // panel under it listing the probed heights, and the height map's grid panel under the
    // 2D view, hidden until its key shows it.
    QStringList surface = widgets;
    surface.insert(1, "zelitems");
    surface.insert(5, "zelitems");
    QTest::newRow("surface") << "surface" << true << surface;
    // The same table with the camera's live view in place of the preview.
    QStringList camera = widgets;
    camera.replace(4, "cameraview");
    QTest::newRow("camera") << "camera" << false << camera;
    // The tube cutter: the panel of the job's 3D view in place of the preview.
    QStringList tube = widgets;
    tube.replace(4, "zelitems");
    QTest::newRow("tube") << "tube" << false << tube;
}

void TstZelStart::factoryProfileLoads()
{
    QFETCH(QString, profile);
    QFETCH(bool, surfaceKeys);
    QFETCH(QStringList, widgets);
    checkProfilesFolder(false);
    kglobal.currentProfile = profile;
    // The loader's reports stay out of the log.
    MessageCollector messages;
    ZelCNC fresh;
    ZelCNC cnc;
    cnc.loadXMLs();
    QCOMPARE(cnc.xml_cfg.screen_width, 1280);
    QCOMPARE(cnc.xml_cfg.screen_height, 1024);
    // No network protocol of its own: the link is the command line's or the default.
    QCOMPARE(cnc.controllerProtocol, fresh.controllerProtocol);
    // Only the camera profile has a camera: the stream on this computer.
    const bool camera = profile == QLatin1String("camera");
    QCOMPARE(cnc.camera_settings.camera_kind, camera ? 2 : 0);
    QCOMPARE(cnc.camera_settings.init_line,
             camera ? QStringLiteral("tcp://127.0.0.1:23010") : QString());

    // The work screen: the toolpath view over a row of the line list and the log, left of
    // the operate panel and the preview, above a row of the status bar and the clock.
    InstalledScreens screens;
    cnc.loadXmlLayouts();
    QCOMPARE(screens.work.asked, widgets);
    auto *top = qobject_cast<QVBoxLayout *>(screens.work.page.layout());
    QVERIFY(top);
    QCOMPARE(top->count(), 2);
    auto *main = qobject_cast<QHBoxLayout *>(top->itemAt(0)->layout());
    QVERIFY(main);
    QCOMPARE(main->count(), 2);
    auto *left = qobject_cast<QVBoxLayout *>(main->itemAt(0)->layout());
    QVERIFY(left);
    QCOMPARE(left->itemAt(0)->widget()->objectName(), QStringLiteral("ncview"));
    QVERIFY(qobject_cast<QHBoxLayout *>(top->itemAt(1)->layout()));

    // The operate panel's keys of the height map and of the path heights, each named after
    // its action.
    for (const char *action :
         {"zmap-generate", "zmap-apply", "zpath-generate", "zpath-apply", "zpath-generate-auto"}) {
        const KXmlItem *key = nullptr;
        for (const KXmlItem &item : qAsConst(cnc.configItems))
            if (item.hasAttributeValue(QStringLiteral("name"), QLatin1String(action)))
                key = &item;
        QCOMPARE(key != nullptr, surfaceKeys);
        if (!key)
            continue;
        QCOMPARE(key->attribute(QStringLiteral("action")), QLatin1String(action));
        QCOMPARE(key->attribute(QStringLiteral("type")), QStringLiteral("button"));
        QCOMPARE(key->attribute(QStringLiteral("widget-name")), QStringLiteral("operate"));
    }
    const KXmlItem *list = nullptr;
    for (const KXmlItem &item : qAsConst(cnc.configItems))
        if (item.hasAttributeValue(QStringLiteral("type"), QLatin1String("mapz-data-view")))
            list = &item;
    QCOMPARE(list != nullptr, surfaceKeys);
    if (list) {
        QCOMPARE(list->attribute(QStringLiteral("widget-name")), QStringLiteral("zmap"));
        QCOMPARE(list->attribute(QStringLiteral("width")), QStringLiteral("316"));
    }
    // The surface profile probes a grid of 25 mm in X and Y, shown beside the heights; the
    // others leave the grid unset.
    const double grid = surfaceKeys ? 25.0 : 0.0;
    QCOMPARE(cnc.getFVariable(8251), grid);
    QCOMPARE(cnc.getFVariable(8252), grid);
    for (const char *display : {"display-cnc-gvariable-8251", "display-cnc-gvariable-8252"}) {
        const KXmlItem *shown = nullptr;
        for (const KXmlItem &item : qAsConst(cnc.configItems))
            if (item.hasAttributeValue(QStringLiteral("name"), QLatin1String(display)))
                shown = &item;
        QCOMPARE(shown != nullptr, surfaceKeys);
        if (shown)
            QCOMPARE(shown->attribute(QStringLiteral("widget-name")), QStringLiteral("zmap"));
    }
    // The tube cutter's key of the tube CAD screen; its tube lies along X, the chuck on the
    // right, in millimetres.
    const KXmlItem *tubeKey = nullptr;
    for (const KXmlItem &item : qAsConst(cnc.configItems))
        if (item.hasAttributeValue(QStringLiteral("name"), QLatin1String("tube-cad")))
            tubeKey = &item;
    QCOMPARE(tubeKey != nullptr, profile == QLatin1String("tube"));
    if (tubeKey) {
        QCOMPARE(tubeKey->attribute(QStringLiteral("action")), QStringLiteral("cad3d-open"));
        QCOMPARE(tubeKey->attribute(QStringLiteral("title")), QStringLiteral("Tube CAD"));
        QCOMPARE(cad3d_settings.tube_pipe_orientation, 1);
        QCOMPARE(cad3d_settings.tube_chuck_position, 1);
        QCOMPARE(cnc.inchDisplay(), 0);
    }
    // Its job 3D view fills the panel "view3d", drawn for 540 x 380.
    const KXmlItem *view3d = nullptr;
    for (const KXmlItem &item : qAsConst(cnc.configItems))
        if (item.hasAttributeValue(QStringLiteral("type"), QLatin1String("ncview3d")))
            view3d = &item;
    QCOMPARE(view3d != nullptr, profile == QLatin1String("tube"));
    if (view3d) {
        QCOMPARE(view3d->attribute(QStringLiteral("widget-name")), QStringLiteral("view3d"));
        QCOMPARE(view3d->attribute(QStringLiteral("position")), QStringLiteral("0;0"));
        QCOMPARE(view3d->attribute(QStringLiteral("width")), QStringLiteral("540"));
        QCOMPARE(view3d->attribute(QStringLiteral("height")), QStringLiteral("380"));
    }
}

// The core object's construction reads the tube views' chuck model through the screens' loader,
// as the program installs it.
void TstZelStart::coreObjectLoadsTheChuck()
{
    checkProfilesFolder(false);
    kglobal.currentProfile = QStringLiteral("default");
    MessageCollector messages;
    ZelScreenEngine screens;
    const ZelGuiNeighbours previous =
        setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    ZelScreenEngine::setSTEPChuckLoader(loadSTEPChuck);
    ChuckShape.Nullify();
    {
        ZelCNC cnc;
        QVERIFY(!ChuckShape.IsNull());
    }
    // Without a loader the screens read nothing.
    ZelScreenEngine::setSTEPChuckLoader(nullptr);
    ChuckShape.Nullify();
    {
        ZelCNC cnc;
        QVERIFY(ChuckShape.IsNull());
    }
    setZelGuiNeighbours(previous);
}

void TstZelStart::currentProfile_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("storedIsFolder");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("current");
    QTest::newRow("fresh home") << QByteArray() << false << QStringList{} << "";
    QTest::newRow("stored profile")
        << QByteArray("lathe-1\n") << false << QStringList{} << "lathe-1";
    QTest::newRow("stored with blanks, only the first line")
        << QByteArray("  lathe-1 \nbeta\n") << false << QStringList{} << "lathe-1";
    QTest::newRow("common") << QByteArray("common\n") << false << QStringList{} << "";
    QTest::newRow("no such folder") << QByteArray("gone\n") << false << QStringList{} << "";
    QTest::newRow("empty file") << QByteArray("") << false << QStringList{} << "";
    QTest::newRow("a folder in place of the file") << QByteArray() << true << QStringList{} << "";
    QTest::newRow("-p wins over the stored one")
        << QByteArray("lathe-1\n") << false << QStringList{"-pbeta"} << "beta";
    // A profile of -p without a folder would load as a black window: the operator is told and
    // chooses, whatever was stored.
    QTest::newRow("-p missing") << QByteArray() << false << QStringList{"-p", "missing"} << "";
    QTest::newRow("-p missing over the stored one")
        << QByteArray("lathe-1\n") << false << QStringList{"-pmissing"} << "";
    QTest::newRow("-p of a removed profile")
        << QByteArray() << false << QStringList{"-p", "gone"} << "";
}

void TstZelStart::currentProfile()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, storedIsFolder);
    QFETCH(QStringList, args);
    QFETCH(QString, current);
    makeProfiles({"lathe-1", "beta", "common"});
    if (!stored.isNull())
        QVERIFY(writeTestFile(profileFile(), stored));
    if (storedIsFolder)
        QVERIFY(QDir().mkpath(profileFile()));
    parseStartArguments(args);
    MessageCollector messages;
    const QString notice = chooseCurrentProfile(applyOptions());
    QCOMPARE(kglobal.currentProfile, current);
    // A -p profile that is not there is named to the operator.
    const int p = args.isEmpty() ? -1 : args.indexOf(QRegularExpression("^-p.*"));
    QString missing;
    if (p >= 0 && current.isEmpty())
        missing = args[p] == "-p" ? args[p + 1] : args[p].mid(2);
    const QString expected =
        missing.isEmpty() ? QString() : QString("Profile \"%1\" is not found.").arg(missing);
    QCOMPARE(notice, expected);
    QCOMPARE(messages.texts(), expected.isEmpty() ? QStringList() : QStringList{expected});

    // As main goes on: the dialog shows when no profile is named, with the notice.
    QString shownNotice;
    bool noticeVisible = false;
    DialogScript script({[&](ProfileChooseDialog *d) {
        shownNotice = d->noticeLabel()->text();
        noticeVisible = d->noticeLabel()->isVisible();
        d->close();
    }});
    const bool settled = !kglobal.currentProfile.isEmpty() || askCurrentProfile(notice);
    QVERIFY(!script.timedOut);
    QCOMPARE(settled, !current.isEmpty());
    QCOMPARE(script.seen.size(), current.isEmpty() ? 1 : 0);
    if (current.isEmpty()) {
        QVERIFY(script.seen[0].topLevel);
        QCOMPARE(script.seen[0].size, QSize(600, 400));
        QCOMPARE(shownNotice, expected);
        QCOMPARE(noticeVisible, !expected.isEmpty());
    }
    QVERIFY(noDialogLeft());
}

void TstZelStart::okReturnsTheSelectedRow()
{
    makeProfiles({"alpha", "beta", "lathe-1"});
    QVERIFY(writeTestFile(profileFile(), "beta\n"));
    QString picked;
    DialogScript script({[&picked](ProfileChooseDialog *d) {
        // Rows by name: alpha, beta, camera, default, lathe-1.
        d->profiles()->selectRow(3);
        picked = d->profiles()->item(3, 0)->text();
        QTest::mouseClick(d->okArrow(), Qt::LeftButton);
    }});
    QVERIFY(askCurrentProfile());
    QVERIFY(!script.timedOut);
    QCOMPARE(picked, QStringLiteral("default"));
    QCOMPARE(kglobal.currentProfile, QStringLiteral("default"));
    QCOMPARE(readTestFile(profileFile()), QByteArray("beta\n"));
    QVERIFY(noDialogLeft());
    // The dialog's colours go with it; its skin colours stay for the screens.
    QVERIFY(EnumeratedColors.isEmpty());
}

void TstZelStart::savedDefault()
{
    makeProfiles({"alpha", "lathe-1"});
    QString label;
    QString question;
    bool answered = false;
    DialogScript script({[&](ProfileChooseDialog *d) {
        // Rows by name: alpha, camera, default, lathe-1.
        d->profiles()->selectRow(3);
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        question = questionText();
        answered = answerQuestion(true);
        label = d->titleLabel()->text();
        // OK with no row after the save: the saved profile.
        d->profiles()->clearSelection();
        QTest::mouseClick(d->okArrow(), Qt::LeftButton);
    }});
    QVERIFY(askCurrentProfile());
    QVERIFY(!script.timedOut);
    QCOMPARE(question, QStringLiteral("Do you want to set profile \"lathe-1\" as default ?"));
    QVERIFY(answered);
    QCOMPARE(readTestFile(profileFile()), QByteArray("lathe-1\n"));
    QCOMPARE(label, QStringLiteral("Current profile: lathe-1"));
    QCOMPARE(kglobal.currentProfile, QStringLiteral("lathe-1"));
    QVERIFY(noDialogLeft());
}

void TstZelStart::cancelledQuestion()
{
    makeProfiles({"alpha", "lathe-1"});
    QVERIFY(writeTestFile(profileFile(), "alpha\n"));
    QEventLoop loop;
    ProfileChooseDialog dialog(nullptr, &loop);
    dialog.show();
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Current profile: alpha"));
    dialog.profiles()->selectRow(3);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QVERIFY(dialog.question());
    QVERIFY(answerQuestion(false));
    QVERIFY(!KMessageBox::Content_CancelOk.popup->isVisible());
    QCOMPARE(readTestFile(profileFile()), QByteArray("alpha\n"));
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Current profile: alpha"));
    // The box is gone once the loop has run; a new question gets a new one.
    QTRY_VERIFY(!dialog.question());
    // The list is read again, back at row 0, whenever it is resized: chosen again.
    dialog.profiles()->selectRow(3);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QVERIFY(answerQuestion(true));
    QCOMPARE(readTestFile(profileFile()), QByteArray("lathe-1\n"));
    QTRY_VERIFY(!dialog.question());
}

void TstZelStart::questionGoesWithTheDialog()
{
    makeProfiles({"alpha"});
    DialogScript script({[](ProfileChooseDialog *d) {
        d->profiles()->selectRow(0);
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        // OK in the dialog while the question is open.
        QTest::mouseClick(d->okArrow(), Qt::LeftButton);
    }});
    QVERIFY(askCurrentProfile());
    QVERIFY(!script.timedOut);
    QCOMPARE(kglobal.currentProfile, QStringLiteral("alpha"));
    QVERIFY(!QFileInfo::exists(profileFile()));
    // No window of the start is left behind for the screens.
    QVERIFY(!KMessageBox::Content_CancelOk.popup);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->metaObject()->className()));
}

void TstZelStart::unwritableCurrentProfileFile()
{
    makeProfiles({"lathe-1"});
    QVERIFY(QDir().mkpath(profileFile()));
    LogCapture log;
    QEventLoop loop;
    ProfileChooseDialog dialog(nullptr, &loop);
    dialog.show();
    dialog.titleLabel()->setText("before");
    dialog.profiles()->selectRow(1);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QVERIFY(answerQuestion(true));
    QVERIFY(log.contains("Error open for write file:profile"));
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("before"));
    QVERIFY(QFileInfo(profileFile()).isDir());
    // With no row the save asks nothing and writes nothing.
    dialog.profiles()->clearSelection();
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QVERIFY(log.contains("Item not found ????"));
    QVERIFY(!answerQuestion(true));
    QCOMPARE(log.count("Error open for write file:profile"), 1);
}

void TstZelStart::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TstZelStart::keys()
{
    QFETCH(int, key);
    makeProfiles({"alpha", "beta"});
    DialogScript script({[key](ProfileChooseDialog *d) {
        d->profiles()->selectRow(1);
        QTest::keyClick(d, Qt::Key(key));
    }});
    QVERIFY(askCurrentProfile());
    QVERIFY(!script.timedOut);
    QCOMPARE(kglobal.currentProfile, QStringLiteral("beta"));
    QVERIFY(noDialogLeft());
}

void TstZelStart::closingEndsTheChoice()
{
    makeProfiles({"alpha"});
    // Escape, and the window's own close, after a selection: the program ends, nothing is
    // written.
    for (bool escape : {true, false}) {
        DialogScript script({[escape](ProfileChooseDialog *d) {
            d->profiles()->selectRow(0);
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
        }});
        QVERIFY(!askCurrentProfile());
        QVERIFY(!script.timedOut);
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(kglobal.currentProfile, QString());
        QVERIFY(!QFileInfo::exists(profileFile()));
        QVERIFY(noDialogLeft());
    }
}

void TstZelStart::emptyChoiceAsksAgain()
{
    makeProfiles({"alpha"});
    DialogScript script(
        {[](ProfileChooseDialog *d) {
             // The list starts on row 0: nothing chosen only once that is cleared.
             d->profiles()->clearSelection();
             QTest::mouseClick(d->okArrow(), Qt::LeftButton);
         },
         [](ProfileChooseDialog *d) {
             d->profiles()->selectRow(0);
             QTest::mouseClick(d->okArrow(), Qt::LeftButton);
         }});
    QVERIFY(askCurrentProfile());
    QVERIFY(!script.timedOut);
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(kglobal.currentProfile, QStringLiteral("alpha"));
}

void TstZelStart::titleFromTheStoredProfile()
{
    makeProfiles({"beta"});
    QEventLoop loop;
    {
        ProfileChooseDialog dialog(nullptr, &loop);
        QCOMPARE(dialog.titleLabel()->text(), QString());
    }
    QVERIFY(writeTestFile(profileFile(), "beta\n"));
    ProfileChooseDialog dialog(nullptr, &loop);
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Current profile: beta"));
    QCOMPARE(dialog.size(), QSize(600, 400));
    for (KSvgButton *button :
         {dialog.upArrow(), dialog.downArrow(), dialog.saveButton(), dialog.okArrow()})
        QCOMPARE(button->size(), QSize(80, 80));
    QVERIFY(dialog.upArrow()->autoRepeat());
    QCOMPARE(dialog.downArrow()->autoRepeatDelay(), 300);
    QCOMPARE(dialog.downArrow()->autoRepeatInterval(), 100);
    QCOMPARE(kglobal.styleFile, QStringLiteral("x.style"));
}

void TstZelStart::heldDownButtonRepeats()
{
    makeProfiles({"a", "b", "c", "d"});
    QEventLoop loop;
    ProfileChooseDialog dialog(nullptr, &loop);
    dialog.show();
    KProfilesList *list = dialog.profiles();
    // The four beside the factory profiles "camera", "default", "surface" and "tube".
    QCOMPARE(list->rowCount(), 8);
    // The list starts at row 0; the first press moves to row 1.
    QCOMPARE(list->currentRow(), 0);
    QTest::mousePress(dialog.downArrow(), Qt::LeftButton);
    QCOMPARE(list->currentRow(), 1);
    QTRY_VERIFY(list->currentRow() >= 2);
    QTest::mouseRelease(dialog.downArrow(), Qt::LeftButton);
    QTest::mouseClick(dialog.upArrow(), Qt::LeftButton);
    QCOMPARE(list->selectedItems().first()->row(), list->currentRow());
}

void TstZelStart::panelsRestartTheResizeTimer()
{
    const ZelCNCApp window{QString()};
    ZelItemsWidget panel;
    QWidget child(&panel);
    ResizeTimer.stop();
    // Placed or refused, every placement restarts it.
    QVERIFY(!panel.putFlexWidget(nullptr, 0, 0, 10, 10, false));
    QVERIFY(ResizeTimer.isActive());
    QCOMPARE(ResizeTimer.interval(), 500);
    ResizeTimer.stop();
    QVERIFY(panel.putFlexWidget(&child, 0, 0, 10, 10, false));
    QVERIFY(ResizeTimer.isActive());
    panel.removeFlexWidget(&child);
    ResizeTimer.stop();
}

ZEL_TEST(TstZelStart)
#include "tst_zelstart.moc"
