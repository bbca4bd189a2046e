// Fuzz target: a library shape's program through the shape library panel. The input is written
// as the program (".lbf") beside a picture and a small variable file of two variables; the
// panel loads the shape, a value is edited, and the shape is taken as CAM parts and as CAD
// polylines. A program that stops on a fault (an endless one at the shape parser's bound)
// shows the fault on the panel and gives neither. Every part holds finite segments of a line
// or arc kind, the first part is on layer "lib" and the others on "cad", every polyline holds
// one finite line or arc (a whole turn two) named "cad", and the variable file written back
// still reads with both variables. Then the shape library page takes the input once as the
// program and once as the variable file: the shape loaded, a value entered in its editor, a
// variable edited one by one and as a list, and the preview drawn again; every "value" element
// of a variable file that read is one variable and one entry of the editor.
#include "fuzzcore.h"
#include "fuzzwidgets.h"

#include <cad/kentitypolyline.h>
#include <core/kdiskmanager.h>
#include <cam/kentitysegment.h>
#include <cam/kimportpart.h>
#include <cam/gui/libapp.h>
#include <cam/gui/libsettings.h>
#include <cadcam/klibwidget.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>
#include <screen/klabel.h>
#include <settings/kxmlsettingsitem.h>
#include <settings/kxmlsettingsview.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QWidget>

#include <cmath>
#include <memory>

namespace
{

bool writeShapeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// The page loads `base`, a variable is edited alone and in a list, the preview drawn again.
void runLibraryPage(QWidget &host, const QString &base)
{
    auto *page = new LibApp(&host);
    page->setShape(base);
    if (page->variables.size() != page->editor->itemView->items.size())
        zelFuzzFail("the variables and the editor's rows differ", base);
    // A value entered in the editor's view reaches the preview as a list of variables.
    if (!page->editor->itemView->items.isEmpty())
        page->editor->itemView->items.first()->display->qwertyAccepted(QStringLiteral("12.5"));
    page->updateVariable(100, 55);
    QList<shape_variable_t> edits = {{101, 7, QString(), nullptr}, {-1, 1, QString(), nullptr},
                                     {16000, 2, QString(), nullptr}};
    page->updateVariables(&edits);
    page->updateVariables(nullptr);
    page->updateShape();
    delete page;
}
} // namespace

ZEL_FUZZ_WIDGETS_TARGET(shapelibrary)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    zelFuzzCore([](ZelCNC &) {});
    const QString folder = zelFuzzFolder() + QStringLiteral("/lib/plates");
    QDir().mkpath(folder);
    const QString base = folder + QStringLiteral("/shape");
    if (!writeShapeFile(base + QStringLiteral(".lbf"), zelFuzzBytes(data, size)) ||
        !writeShapeFile(base + QStringLiteral(".xml"),
                   "<shape><item><value number=\"100\" min=\"0\" max=\"500\"><message>Width</message>"
                   "40</value><value number=\"101\">20</value></item></shape>\n") ||
        !writeShapeFile(base + QStringLiteral(".svg"),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>\n"))
        zelFuzzFail("the shape files cannot be written", folder);

    QWidget page;
    page.resize(1366, 768);
    auto *panel = new KLibWidget(&page);
    panel->setShape(base);
    if (panel->variables.size() != 2 || panel->valueFields.size() != 2)
        zelFuzzFail("the variables of the shape are not two");
    panel->valueFields.at(0)->setText(QStringLiteral("55"));
    emit panel->valueFields.at(0)->dataChanged(QStringLiteral("55"));
    if (panel->variables.at(0)->value != 55)
        zelFuzzFail("an edited value is not taken");

    // A program that stops on a fault (an endless one within the shape's bound of executed
    // lines) shows the fault on the panel and gives no parts and no polylines.
    const QString fault = panel->parseFault();
    if (panel->faultLine->isHidden() != fault.isEmpty() ||
        (!fault.isEmpty() && panel->faultLine->text() != fault))
        zelFuzzFail("the panel does not show the parse's fault", fault);
    std::unique_ptr<QVector<KImportPart *>> parts(panel->getParts());
    if (!fault.isEmpty() && parts)
        zelFuzzFail("a shape that did not parse gave parts", fault);
    if (fault.isEmpty() &&
        (!parts || parts->isEmpty() || parts->first()->layer != QLatin1String("lib")))
        zelFuzzFail("no first part on the layer lib");
    for (int i = 0; parts && i < parts->size(); ++i) {
        const KImportPart *part = parts->at(i);
        if (i > 0 && part->layer != QLatin1String("cad"))
            zelFuzzFail("a later part not on the layer cad", part->layer);
        if (!part->import_2d)
            continue;
        for (const KImport2D *s : *part->import_2d) {
            if (s->action < KImport2D::Line || s->action > KImport2D::ArcCounterClockwise)
                zelFuzzFail("a segment neither line nor arc", QString::number(s->action));
            if (!zelFuzzFinite(s->start.x, s->start.y) || !zelFuzzFinite(s->end.x, s->end.y))
                zelFuzzFail("a segment not finite");
        }
    }
    if (parts)
        qDeleteAll(*parts);

    const QList<KEntityPolyline *> lines = panel->getPolylines();
    if (!fault.isEmpty() && !lines.isEmpty())
        zelFuzzFail("a shape that did not parse gave polylines", fault);
    for (const KEntityPolyline *line : lines) {
        if (line->name != QLatin1String("cad") || line->segments.isEmpty() ||
            line->segments.size() > 2)
            zelFuzzFail("a polyline not one piece named cad", line->name);
        for (const KEntitySegment *s : line->segments) {
            if (!zelFuzzFinite(s->start.x, s->start.y) || !zelFuzzFinite(s->end.x, s->end.y) ||
                !std::isfinite(s->bulge))
                zelFuzzFail("a polyline segment not finite");
        }
    }
    for (KEntityPolyline *line : lines)
        qDeleteAll(line->segments);
    qDeleteAll(lines);

    // The variable file written back reads again with its two variables. The configuration
    // writer's own pass of that file, asked for by the edits, ends first and waits meanwhile.
    KDiskManager *writer = static_cast<ZelCNC *>(zelcnc)->diskManager();
    writer->holdWrites();
    zelcnc->saveXmlLConfig_thread();
    panel->setShape(base);
    writer->releaseWrites();
    if (panel->variables.size() != 2)
        zelFuzzFail("the variable file written back lost a variable");
    delete panel;

    const QString program = folder + QStringLiteral("/page");
    if (!writeShapeFile(program + QStringLiteral(".lbf"), zelFuzzBytes(data, size)) ||
        !writeShapeFile(program + QStringLiteral(".xml"),
                        "<shape><value number=\"100\">40</value></shape>\n"))
        zelFuzzFail("the page's shape files cannot be written", folder);
    runLibraryPage(page, program);
    const QString variables = folder + QStringLiteral("/vars");
    if (!writeShapeFile(variables + QStringLiteral(".xml"), zelFuzzBytes(data, size)) ||
        !writeShapeFile(variables + QStringLiteral(".lbf"), "G0 X0 Y0\nG1 X#100 Y#101\n"))
        zelFuzzFail("the page's shape files cannot be written", folder);
    runLibraryPage(page, variables);
    return 0;
}
