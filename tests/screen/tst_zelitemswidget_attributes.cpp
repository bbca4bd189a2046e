/*
 * Builds ZelItemsWidget panels from lists of "key=value" strings and checks the fields, layout,
 * visibility and painted pixels that result. The same list can become stream attributes or a
 * KXmlItem, so several tests feed both constructors one input and expect one outcome. A
 * PanelFixture comes first in each test, before the panels it serves. The picture tests also
 * change two things shared by the whole process, the working folder and HMITheme, and put them
 * back through a scope object.
 */
#include "panelcore.h"

#include <machine/zelglobals.h>
#include <screen/zelitemswidget.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// A picture of one flat colour.
bool writeFlatSvg(const QString &path, const char *colour)
{
    // Opening a file for writing does not create its folders, so they are made first. A failure
    // here shows up as a failed open.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The rectangle covers the full 10 by 10 picture, so the colour found does not depend on which
    // point of it is sampled.
    file.write(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                          "<rect width=\"10\" height=\"10\" fill=\"") +
               colour + "\"/></svg>");
    return true;
}

// The colour the panel paints in its middle.
QColor middle(ZelItemsWidget &panel)
{
    // At 40 by 30 the point (20, 15) is the centre. The grab renders the panel without it having
    // to be shown.
    panel.resize(40, 30);
    const QImage image = panel.grab().toImage();
    return image.pixelColor(20, 15);
}

// The working folder in a temporary folder, with red, blue and (under the theme folder "xp/")
// green pictures in "art/buttons-no-theme/", while it lives.
struct SkinFolder {
    // The old folder is saved in the initialiser list, before the body changes it.
    SkinFolder() : previous(QDir::currentPath())
    {
        // Pictures are looked up by relative paths such as "art/buttons-no-theme/blue.svg", so the
        // working folder decides which files a panel finds.
        QDir::setCurrent(dir.path());
        const QString art = dir.filePath(QStringLiteral("art/buttons-no-theme/"));
        // The name green exists twice, green under "xp/" and yellow outside it, so the painted
        // colour tells which file was loaded. "folder.svg" is a directory: the path exists but
        // holds no picture.
        ok = writeFlatSvg(art + "red.svg", "#ff0000") && writeFlatSvg(art + "blue.svg", "#0000ff") &&
             writeFlatSvg(art + "xp/green.svg", "#00ff00") &&
             writeFlatSvg(art + "green.svg", "#ffff00") &&
             QDir().mkpath(art + "folder.svg");
    }
    ~SkinFolder()
    {
        // This body runs before the members are destroyed, so the process has left the temporary
        // folder by the time it is removed. It also runs when a failed check returns early from
        // the test, so neither the folder nor the theme leaks into the next one.
        QDir::setCurrent(previous);
        HMITheme.clear();
    }
    QTemporaryDir dir;
    QString previous;
    bool ok = false;
};

} // namespace

// The panel's attribute vocabulary in both attribute constructors, its window form, its
// exclusivity groups, its background pictures and colour, and the panels it shows with it.
class TstZelItemsWidgetAttributes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test does not run a slot ending in _data as a test but calls it to fill the rows of the
    // slot with the same stem, so the two must be renamed together.
    void baseSize_data();
    void baseSize();
    void spacing_data();
    void spacing();
    void plainAttributes();
    void nullItem();
    void window();
    void exclusiveGroups();
    void skins_data();
    void skins();
    void backgroundColour();
    void showList();
};

void TstZelItemsWidgetAttributes::baseSize_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QSize>("base");
    QTest::newRow("none") << QStringList{} << QSize(1024, 768);
    // 0x400 is 1024 and 0x200 is 512. As 1024 is also the default width, it is the height that
    // proves the prefix is understood.
    QTest::newRow("hexadecimal") << QStringList{"basewidth=0x400", "baseheight=0x200"}
                                 << QSize(1024, 512);
    // A leading zero means octal, so 010 gives 8. A plain 0 is a valid number and is kept, not
    // replaced by 768.
    QTest::newRow("octal") << QStringList{"basewidth=010", "baseheight=0"} << QSize(8, 0);
    QTest::newRow("not numbers") << QStringList{"basewidth=abc", "baseheight=1e3"}
                                 << QSize(1024, 768);
    // An empty basewidth counts as absent, so width steps in, as height does for the missing
    // baseheight.
    QTest::newRow("empty base, width and height")
        << QStringList{"basewidth=", "width=800", "height=600"} << QSize(800, 600);
    // Each dimension is settled separately: basewidth 900 beats width 800, while the height has no
    // base and takes 600.
    QTest::newRow("base before width") << QStringList{"basewidth=900", "width=800", "height=600"}
                                       << QSize(900, 600);
    // This type turns the precedence round: 500 beats the base of 1000, and 300 beats 700.
    QTest::newRow("zelitems: width and height win")
        << QStringList{"type=zelitems", "basewidth=1000", "width=500", "baseheight=700",
                       "height=300"}
        << QSize(500, 300);
    // The unreadable height falls back to baseheight 700, not to the default 768, and the width
    // still becomes 500.
    QTest::newRow("zelitems: a height not a number keeps the base")
        << QStringList{"type=zelitems", "basewidth=1000", "width=500", "baseheight=700",
                       "height=max"}
        << QSize(500, 700);
}

void TstZelItemsWidgetAttributes::baseSize()
{
    QFETCH(QStringList, attributes);
    QFETCH(QSize, base);
    PanelFixture f;
    attributes << "name=p";
    QXmlStreamAttributes a = attributesOf(attributes);
    ZelItemsWidget fromLayout(nullptr, a);
    QCOMPARE(QSize(fromLayout.baseWidth, fromLayout.baseHeight), base);
    KXmlItem item = panels::itemWith(attributes);
    ZelItemsWidget fromItem(nullptr, &item);
    QCOMPARE(QSize(fromItem.baseWidth, fromItem.baseHeight), base);
}

void TstZelItemsWidgetAttributes::spacing_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<bool>("horizontal");
    // -1: the style's own spacing.
    QTest::addColumn<int>("spacing");
    QTest::newRow("absent") << QStringList{} << false << 2;
    QTest::newRow("empty") << QStringList{"spacing="} << false << 2;
    QTest::newRow("number") << QStringList{"spacing=7", "orientation=horizontal"} << true << 7;
    // Text that is no number differs from an empty value: it gives the style's spacing, not the
    // panel's default of 2.
    QTest::newRow("not a number") << QStringList{"spacing=wide"} << false << -1;
    // The orientation is matched by case, so "Horizontal" leaves the panel vertical. Spacing 0 is
    // a real value and does not turn into 2.
    QTest::newRow("other orientation") << QStringList{"orientation=Horizontal", "spacing=0"}
                                       << false << 0;
}

void TstZelItemsWidgetAttributes::spacing()
{
    QFETCH(QStringList, attributes);
    QFETCH(bool, horizontal);
    QFETCH(int, spacing);
    PanelFixture f;
    QWidget plain;
    // A style may space rows and columns differently, so the reference layout runs in the same
    // direction as the panel's.
    QBoxLayout styled(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, &plain);
    if (spacing < 0) {
        spacing = styled.spacing();
        // Else the row could not tell the style's spacing from the panel's.
        QVERIFY(spacing != 2);
    }
    QXmlStreamAttributes a = attributesOf(attributes);
    KXmlItem item = panels::itemWith(attributes);
    ZelItemsWidget fromLayout(nullptr, a);
    ZelItemsWidget fromItem(nullptr, &item);
    for (ZelItemsWidget *panel : {&fromLayout, &fromItem}) {
        // QVERIFY leaves the test on failure, which keeps the lines below from following a null
        // pointer.
        QVERIFY(panel->boxLayout);
        QCOMPARE(panel->layout(), panel->boxLayout);
        // 1 and 2 are the values of Qt::Horizontal and Qt::Vertical.
        QCOMPARE(panel->orientation, horizontal ? 1 : 2);
        QCOMPARE(panel->boxLayout->direction(),
                 horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        QCOMPARE(panel->boxLayout->spacing(), spacing);
        QCOMPARE(panel->boxLayout->contentsMargins(), QMargins());
        QCOMPARE(panel->boxLayout->sizeConstraint(), QLayout::SetMinimumSize);
    }
}

void TstZelItemsWidgetAttributes::plainAttributes()
{
    PanelFixture f;
    // Without a name, widget-name supplies it. Both lists are split at semicolons with empty parts
    // dropped, so "a;;b" gives two names and "c;" gives one.
    const QStringList attributes{"widget-name=w", "id=12", "hide-list=a;;b", "chain-list=c;",
                                 "autohide=1", "bgroup=g"};
    QXmlStreamAttributes a = attributesOf(attributes);
    KXmlItem item = panels::itemWith(attributes);
    // Declared before the panels, so they are destroyed first and leave its child list. The other
    // way round, root would delete objects that live on the stack.
    QWidget root;
    ZelItemsWidget fromLayout(&root, a);
    ZelItemsWidget fromItem(&root, &item);
    for (ZelItemsWidget *panel : {&fromLayout, &fromItem}) {
        QCOMPARE(panel->name, QStringLiteral("w"));
        QCOMPARE(panel->id, 12);
        QCOMPARE(panel->hideList, (QStringList{"a", "b"}));
        QCOMPARE(panel->chainList, QStringList{"c"});
        QVERIFY(panel->autohide);
        // The group is read only for an exclusive panel.
        QVERIFY(!panel->exclusive);
        QVERIFY(panel->bgroup.isEmpty());
        QVERIFY(!panel->isWindow());
    }
    // The panel keeps the caller's pointer, so the item must outlive it.
    QCOMPARE(fromItem.item, &item);
    QCOMPARE(fromLayout.item, nullptr);

    QXmlStreamAttributes other = attributesOf(
        {"name=n", "widget-name=w", "id=x", "autohide=yes", "exclusive=yes", "bgroup=g"});
    // Here name beats widget-name and an unreadable id gives -1. The word "yes" switches on
    // exclusive but not autohide, which was set by "1" above.
    ZelItemsWidget panel(nullptr, other);
    QCOMPARE(panel.name, QStringLiteral("n"));
    QCOMPARE(panel.id, -1);
    QVERIFY(!panel.autohide);
    QVERIFY(panel.exclusive);
    QCOMPARE(panel.bgroup, QStringLiteral("g"));

    // The hide list replaced, empty names kept.
    fromLayout.setExclusiveList(QStringLiteral("x;;y"));
    QCOMPARE(fromLayout.hideList, (QStringList{"x", "", "y"}));
}

void TstZelItemsWidgetAttributes::nullItem()
{
    PanelFixture f;
    // The cast selects the item constructor, which must cope with null by using the defaults.
    ZelItemsWidget panel(nullptr, static_cast<KXmlItem *>(nullptr));
    QCOMPARE(panel.item, nullptr);
    QVERIFY(qobject_cast<QVBoxLayout *>(panel.boxLayout));
    QCOMPARE(panel.orientation, 2);
    QCOMPARE(panel.boxLayout->spacing(), 2);
    QCOMPARE(QSize(panel.baseWidth, panel.baseHeight), QSize(1024, 768));
    QVERIFY(panel.name.isEmpty());
    // A panel enters this static list during construction, even without an item or a name.
    QVERIFY(ZelItemsWidget::zelwidgets.contains(&panel));

    // The fill 100 ms after construction, fired here, finds no name to fill by.
    QVERIFY(panel.fillTimer());
    QVERIFY(panel.fillTimer()->isActive());
    QCOMPARE(panel.fillTimer()->interval(), 100);
    LogCapture log;
    // Invoking the signal by name runs the fill at once, without an event loop or a 100 ms wait.
    // The log capture is already in place to catch its message.
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
    QVERIFY(log.contains("Widget Name is Empty"));
    QCOMPARE(panel.boxLayout->count(), 0);
    QVERIFY(panel.flexList().isEmpty());
}

void TstZelItemsWidgetAttributes::window()
{
    PanelFixture f;
    // Declared before root, so it is still there when root deletes the panel that points to it.
    KXmlItem item = panels::itemWith({"name=i", "wf=window", "caption=Item"});
    QWidget root;
    QXmlStreamAttributes titled =
        attributesOf({"name=w", "wf=popup-window", "caption=Torch settings"});
    QXmlStreamAttributes untitled = attributesOf({"name=u", "wf=window"});
    // Form names are matched by case too: "Window" gives an ordinary child, and its caption is
    // then not used as a title.
    QXmlStreamAttributes capital = attributesOf({"name=c", "wf=Window", "caption=x"});
    auto *window = new ZelItemsWidget(&root, titled);
    auto *plainWindow = new ZelItemsWidget(&root, untitled);
    auto *inside = new ZelItemsWidget(&root, capital);
    auto *fromItem = new ZelItemsWidget(&root, &item);

    QVERIFY(window->isWindow());
    // Becoming a window does not cut the tie to the parent, so root still deletes it.
    QCOMPARE(window->parentWidget(), &root);
    QCOMPARE(window->windowTitle(), QStringLiteral("Torch settings"));
    QVERIFY(plainWindow->isWindow());
    QVERIFY(plainWindow->windowTitle().isEmpty());
    QVERIFY(!inside->isWindow());
    QVERIFY(inside->windowTitle().isEmpty());
    // The item constructor reads no window attributes.
    QVERIFY(!fromItem->isWindow());
    QVERIFY(fromItem->windowTitle().isEmpty());
}

void TstZelItemsWidgetAttributes::exclusiveGroups()
{
    PanelFixture f;
    QWidget root;
    auto make = [&root](const QStringList &attributes) {
        QXmlStreamAttributes a = attributesOf(attributes);
        return new ZelItemsWidget(&root, a);
    };
    ZelItemsWidget *one = make({"name=one", "exclusive=yes", "bgroup=tools"});
    ZelItemsWidget *two = make({"name=two", "exclusive=yes", "bgroup=tools"});
    ZelItemsWidget *notExclusive = make({"name=plain", "exclusive=no", "bgroup=tools"});
    ZelItemsWidget *lone = make({"name=lone", "exclusive=yes", "bgroup="});
    ZelItemsWidget *alsoLone = make({"name=alsolone", "exclusive=yes"});
    // A child counts as visible only while its parents are shown, so root comes first. After the
    // two hides, two, plain and alsolone remain on screen.
    root.show();
    one->hide();
    lone->hide();

    // Showing one hides two, which shares its group. The panel named plain has the same bgroup but
    // is not exclusive, so it stays.
    one->toggleShow();
    QVERIFY(one->isVisible());
    QVERIFY(!two->isVisible());
    QVERIFY(notExclusive->isVisible());
    QVERIFY(!lone->isVisible() && alsoLone->isVisible());

    // The same exchange in the other direction, so the effect does not depend on which panel was
    // created first.
    two->toggleShow();
    QVERIFY(two->isVisible() && !one->isVisible());

    // An exclusive panel without a group hides nobody, not even others without one.
    lone->toggleShow();
    QVERIFY(lone->isVisible() && alsoLone->isVisible() && two->isVisible());
}

// The debug column is text the log must contain; when empty, the log is not checked.
void TstZelItemsWidgetAttributes::skins_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("theme");
    // Invalid: the style's own ground, no picture.
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("debug");
    QTest::newRow("background") << QStringList{"background=blue"} << QString() << QColor(Qt::blue)
                                << "art/buttons-no-theme/blue.svg: Skin image wasn't found";
    QTest::newRow("skin wins over background")
        << QStringList{"background=blue", "skin=red"} << QString() << QColor(Qt::red) << QString();
    QTest::newRow("skin before background") << QStringList{"skin=red", "background=blue"}
                                            << QString() << QColor(Qt::red) << QString();
    // The theme carries its own slash and is put before the name, so "xp/green.svg" is chosen over
    // the yellow file.
    QTest::newRow("themed skin") << QStringList{"skin=green"} << "xp/" << QColor(Qt::green)
                                 << QString();
    // There is no "xp/xp/green.svg", so the green can only come from the name taken without the
    // theme in front.
    QTest::newRow("themed name given") << QStringList{"skin=xp/green"} << "xp/"
                                       << QColor(Qt::green) << QString();
    // Only green exists under "xp/", so red falls back to the picture outside the theme and the
    // miss is logged.
    QTest::newRow("theme without the skin") << QStringList{"skin=red"} << "xp/"
                                            << QColor(Qt::red)
                                            << "red: Skin wasn't found in resource.";
    // A theme of just "/" counts as none, which leads to the yellow file.
    QTest::newRow("no theme") << QStringList{"skin=green"} << "/" << QColor(Qt::yellow)
                              << QString();
    // A skin that cannot be found does not fall back to the background: blue exists but must not
    // be painted.
    QTest::newRow("missing skin") << QStringList{"skin=none", "background=blue"} << QString()
                                  << QColor() << "::setBgSkin():: Skin does not exists:";
    QTest::newRow("missing background") << QStringList{"background=none"} << QString() << QColor()
                                        << "none.svg: Skin image wasn't found";
    QTest::newRow("folder in place of the skin")
        << QStringList{"skin=folder"} << QString() << QColor() << QString();
}

void TstZelItemsWidgetAttributes::skins()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, theme);
    QFETCH(QColor, colour);
    QFETCH(QString, debug);
    PanelFixture f;
    SkinFolder folder;
    QVERIFY(folder.ok);
    // Set after the folder object, whose destructor clears it, and before the panel, which picks
    // its picture while being constructed.
    HMITheme = theme;
    QWidget plain;
    plain.resize(40, 30);
    // The bare ground is sampled from a plain widget at the same size and point, so the check
    // holds for whatever palette the platform has.
    const QColor ground = plain.grab().toImage().pixelColor(20, 15);

    LogCapture log;
    QXmlStreamAttributes a = attributesOf(attributes);
    ZelItemsWidget panel(nullptr, a);
    if (!debug.isEmpty())
        QVERIFY2(log.contains(debug), qPrintable(log.lines().join('\n')));
    if (colour.isValid()) {
        QVERIFY(panel.bgRenderer && panel.bgRenderer->isValid());
        QCOMPARE(middle(panel), colour);
    } else {
        // A missing renderer and one that failed to load both count as no picture.
        QVERIFY(!panel.bgRenderer || !panel.bgRenderer->isValid());
        QCOMPARE(middle(panel), ground);
    }
}

void TstZelItemsWidgetAttributes::backgroundColour()
{
    PanelFixture f;
    LogCapture log;
    // With both colours given, bcolor wins over bgColor. Hexadecimal 10, 20 and 30 are 16, 32 and
    // 48, and bgAlpha becomes the fourth component, 128.
    KXmlItem item = panels::itemWith({"name=i", "bcolor=#102030", "bgColor=#ffffff",
                                      "bgAlpha=128"});
    ZelItemsWidget panel(nullptr, &item);
    QCOMPARE(panel.bgColor, QStringLiteral("#102030"));
    QVERIFY(panel.autoFillBackground());
    // A palette stores a colour for each group, so one left unset would show only when the panel
    // is inactive or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(panel.palette().color(group, panel.backgroundRole()), QColor(16, 32, 48, 128));
    QVERIFY(log.contains("setALPHA="));

    // An alpha that is no number leaves the colour opaque, hence pure red in the middle.
    QXmlStreamAttributes a = attributesOf({"name=l", "bgColor=#ff0000", "bgAlpha=x"});
    ZelItemsWidget second(nullptr, a);
    QCOMPARE(second.bgColor, QStringLiteral("#ff0000"));
    QCOMPARE(middle(second), QColor(Qt::red));

    // An alpha without a colour does nothing.
    QXmlStreamAttributes alphaOnly = attributesOf({"name=n", "bgAlpha=10"});
    ZelItemsWidget third(nullptr, alphaOnly);
    QVERIFY(third.bgColor.isEmpty());
    QVERIFY(!third.autoFillBackground());
}

void TstZelItemsWidgetAttributes::showList()
{
    PanelFixture f;
    QWidget root;
    QXmlStreamAttributes aa = attributesOf({"name=a", "hide-list=c"});
    QXmlStreamAttributes ba = attributesOf({"name=b"});
    QXmlStreamAttributes ca = attributesOf({"name=c"});
    auto *a = new ZelItemsWidget(&root, aa);
    auto *b = new ZelItemsWidget(&root, ba);
    auto *c = new ZelItemsWidget(&root, ca);
    // The name "missing" belongs to no panel and must be passed over without stopping the list
    // before b.
    KXmlItem *item = f.addScreenItem({"name=s", "show-list=a;missing;b"});
    auto *shower = new ZelItemsWidget(&root, item);
    root.show();
    // Hidden only after root is shown, since showing a parent also shows children not explicitly
    // hidden. c stays visible, so its later disappearance must come from the hide list of a.
    for (QWidget *w : {(QWidget *)a, (QWidget *)b, (QWidget *)shower})
        w->hide();
    shower->show();
    QVERIFY(a->isVisible() && b->isVisible());
    // Shown through showX: their hide lists go.
    QVERIFY(!c->isVisible());
}

// The moc include below is needed because a class with Q_OBJECT is defined in a source file, not
// in a header.
ZEL_TEST(TstZelItemsWidgetAttributes)
#include "tst_zelitemswidget_attributes.moc"
