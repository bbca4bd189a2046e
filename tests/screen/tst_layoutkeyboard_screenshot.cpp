// What a machine builder's profile shows on a real X server (xvfb-run -a): a screen layout
// saved in Latin-1 with its panel and buttons, and the floating keyboard of a profile of the
// default style, probed for its key sizes and the key labels.
#include "panelcore.h"
#include "windowshot.h"

#include <core/kglobal.h>
#include <screen/ksvgbutton.h>
#include <screen/kvirtualkeyboard.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace
{

// An operate screen whose "zelitems" view is a real screen panel.
class PanelPage : public RecordingPage
{
public:
    QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes) override
    {
        asked << name;
        if (name != QLatin1String("zelitems"))
            return nullptr;
        return new ZelItemsWidget(&page, attributes);
    }
};

bool darkKeyboard(const QColor &c)
{
    return c.lightness() < 100;
}

int countPixels(const QImage &shot, const QRect &rect, bool (*test)(const QColor &))
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += test(shot.pixelColor(x, y)) ? 1 : 0;
    return n;
}

} // namespace

class TstLayoutKeyboardScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void init();
    void cleanup();
    void latin1LayoutShowsItsPanel();
    void floatingKeyboardOfTheDefaultStyle();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    kglobal_t m_kept;
};

void TstLayoutKeyboardScreenshot::init()
{
    m_kept = kglobal;
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    kglobal.profilesRoot = m_root->path();
    kglobal.currentProfile = QStringLiteral("builder");
    QVERIFY(QDir().mkpath(kglobal.profileFolder(kglobal.currentProfile)));
}

void TstLayoutKeyboardScreenshot::cleanup()
{
    kglobal = m_kept;
    m_root.reset();
}

void TstLayoutKeyboardScreenshot::latin1LayoutShowsItsPanel()
{
    // Saved by a Latin-1 editor: "°" is the one byte 0xB0, in a file that calls itself UTF-8.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-screen><screen>\n"
        "<work-layouts><current>main</current><layout name=\"main\" orientation=\"vertical\">"
        "<widget name=\"main\">zelitems</widget></layout></work-layouts>\n"
        "<gitem name=\"heat\" type=\"button\" where=\"main\" action=\"zmap-save\" "
        "skin=\"_ok\"><message>Preheat 40 \xB0" "C</message></gitem>\n"
        "<gitem name=\"cool\" type=\"button\" where=\"main\" action=\"zmap-open\" "
        "skin=\"_cancel\"><message>Cool to 20 \xB0" "C</message></gitem>\n"
        "</screen></zelcnc-screen>\n";
    QFile file(kglobal.profileFolder(kglobal.currentProfile) + "/cnc-screen.xml");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();

    InstalledScreens screens;
    PanelPage work;
    screens.engine.setWorkView(&work);
    PanelCore cnc;
    cnc.loadXMLs();
    cnc.loadXmlLayouts();
    work.page.resize(1024, 768);
    work.page.setFixedSize(1024, 768);
    auto *panel = work.page.findChild<ZelItemsWidget *>();
    QVERIFY(panel);
    WindowShot shot(work.page);
    QVERIFY(shot.show());
    QTRY_COMPARE(panel->findChildren<KSvgButton *>().size(), 2);
    QCOMPARE(panel->geometry(), QRect(0, 0, 1024, 768));
    // Each button of the panel's box layout with its caption, the degree sign read as such.
    const QStringList captions{QString::fromUtf8("Preheat 40 °C"), QString::fromUtf8("Cool to 20 °C")};
    for (const QString &caption : captions) {
        QLabel *label = nullptr;
        for (QLabel *candidate : panel->findChildren<QLabel *>())
            if (candidate->text() == caption)
                label = candidate;
        QVERIFY2(label, qPrintable(caption));
        QTRY_VERIFY(label->isVisible());
        const QRect area(label->mapTo(&work.page, QPoint(0, 0)), label->size());
        QVERIFY(QRect(0, 0, 1024, 768).contains(area));
        QTRY_VERIFY(anyPixel(shot.take(), area, darkKeyboard));
    }
    for (KSvgButton *button : panel->findChildren<KSvgButton *>()) {
        QVERIFY(button->isVisible());
        const QRect area(button->mapTo(&work.page, QPoint(0, 0)), button->size());
        QVERIFY(QRect(0, 0, 1024, 768).contains(area));
        QVERIFY(!area.isEmpty());
    }
}

void TstLayoutKeyboardScreenshot::floatingKeyboardOfTheDefaultStyle()
{
    InstalledScreens screens;
    QWidget &container = screens.container.widget;
    makeWhiteWindow(container, QSize(1024, 600));
    // The screen container lays out its pages; the keyboard floats over them.
    auto *column = new QVBoxLayout(&container);
    column->addWidget(new QWidget(&container));
    ZelCNC cnc;
    QCOMPARE(cnc.hmiStyle(), 0);
    WindowShot shot(container);
    QVERIFY(shot.show());
    cnc.showVKeyboard();
    auto *keyboard = qobject_cast<KVirtualKeyboard *>(cnc.vKeyboard.data());
    QVERIFY(keyboard);
    QTRY_VERIFY(keyboard->isVisible());
    QVERIFY(keyboard->keyButton(0)->width() >= 40);
    QVERIFY(keyboard->keyButton(0)->height() >= 40);
    const QRect whole(keyboard->pos(), keyboard->size());
    QVERIFY(QRect(0, 0, 1024, 600).contains(whole));
    // The key "Q" (row 2, first key) and "5": the face around, a dark label in the middle,
    // neither a blank face nor a solid block.
    for (int key : {13, 4}) {
        KSvgButton *button = keyboard->keyButton(key);
        const QRect area(button->mapTo(&container, QPoint(0, 0)), button->size());
        QTRY_VERIFY(countPixels(shot.take(), area, darkKeyboard) > 0);
        const int labelPixels = countPixels(shot.shot, area, darkKeyboard);
        const int all = area.width() * area.height();
        QVERIFY2(labelPixels >= 30 && labelPixels < all / 2,
                 qPrintable(QStringLiteral("key %1: %2 of %3").arg(key).arg(labelPixels).arg(all)));
        QVERIFY(near(shot.shot.pixelColor(area.topLeft() + QPoint(6, 6)), Face, 40));
    }
}

ZEL_TEST(TstLayoutKeyboardScreenshot)
#include "tst_layoutkeyboard_screenshot.moc"
