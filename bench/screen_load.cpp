// Loads a generated "cnc-screen.xml" of button items as a profile load does, for
// /usr/bin/time -v:   screen_load [buttons]
// The profile loader reads the file into the panels' item list and the layout loader mirrors it
// into the screen document, with plain pages that make a widget for every view name. Prints the
// file's size, the items kept and the time of the two loads.
#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/zelscreenengine.h>
#include <support/plainscreenpages.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

static bool writeScreenFile(const QString &path, int buttons)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-screen>\n<screen>\n"
                     "<work-layouts><current>main</current><layout name=\"main\" "
                     "orientation=\"vertical\"><widget name=\"main\">zelitems</widget>"
                     "</layout></work-layouts>\n";
    for (int i = 0; i < buttons; ++i) {
        xml += "<gitem name=\"button-" + QByteArray::number(i) +
               "\" type=\"button\" where=\"main\" skin=\"start\" action=\"G:9100:1\"/>\n";
        if (xml.size() > (1 << 20)) {
            file.write(xml);
            xml.clear();
        }
    }
    xml += "</screen>\n</zelcnc-screen>\n";
    return file.write(xml) == xml.size() && file.flush();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int buttons = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir root;
    kglobal.profilesRoot = root.path();
    kglobal.currentProfile = QStringLiteral("bench");
    const QString dir = kglobal.profileFolder(kglobal.currentProfile);
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/cnc-screen.xml");
    if (!writeScreenFile(path, buttons))
        return 1;
    // The debug log of the loads is not what is measured.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    ZelCNC cnc;
    ZelScreenEngine engine;
    PlainScreenPage work;
    engine.setWorkView(&work);
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, nullptr, nullptr, &engine});
    QElapsedTimer clock;
    clock.start();
    cnc.loadXMLs();
    const qint64 items = clock.elapsed();
    cnc.loadXmlLayouts();
    const qint64 total = clock.elapsed();
    QVector<KXmlItem *> mirrored;
    cnc.registry().screenDocument()->Root->buildList(&mirrored);
    std::printf("file %.1f MB, list items %d, screen document items %d, sizeof(KXmlItem) %zu, "
                "item list %lld ms, layouts %lld ms, both %lld ms\n",
                QFileInfo(path).size() / 1e6, cnc.configItems.size(), mirrored.size(),
                sizeof(KXmlItem), static_cast<long long>(items),
                static_cast<long long>(total - items), static_cast<long long>(total));
    setZelGuiNeighbours(previous);
    return 0;
}
