// Fuzz target: a variables document through the pen/layer table of the drawing import. The
// input is read into the variables document as the profile loader reads "cnc-variables.xml";
// a table (scale and offset fields shown) loads the stored side states, fields and layer items,
// builds rows for the stored layer names and a fixed drawing ("CUT", "V"), accepts and is built
// again from what the accept wrote, once outside and once in die-board mode. The rows carry
// the names in order, every box shows one of its items, the contour records come from enabled
// V-Knife and Knife-L180 rows only, the stored side texts have one "1;" or "0;" per side box,
// the scale and offsets stay finite, and the second table shows the same rows.
#include "fuzzwidgets.h"

#include <cam/gui/cut_k45_t.h>
#include <cam/gui/hpglpenswidget.h>
#include <cam/gui/k45sideselection.h>
#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <core/kxmlitem.h>
#include <machine/dxf_layer_cfg_t.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <views/ncview.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

void penDrawing()
{
    clearImportLayers();
    const char *names[] = {"CUT", "V"};
    for (int l = 0; l < 2; ++l) {
        KImportLayer *layer = addImportLayer();
        layer->name = QLatin1String(names[l]);
        for (int p = 0; p < 3; ++p) {
            auto *part = new KImportPart(p, layer->name);
            auto *line = new KImport2D(KImport2D::Line);
            line->initLine(0, 10 * p, 5, 10 * p + 2 * l);
            part->appendCmd(line);
            layer->appendContour(part);
        }
    }
}

// The rows as "enable|priority|dir|double pass|name|technology|tool" lines.
QStringList penRows(const HPGLPensWidget &table)
{
    auto box = [](const QCheckBox *b) {
        return b ? QString::number(b->isChecked()) : QStringLiteral("-");
    };
    QStringList rows;
    for (int r = 0; r < table.layerLabels.size(); ++r) {
        const KomboBox *priority = table.priorityBoxes.at(r);
        const KomboBox *technology = table.techBoxes.at(r);
        rows << QStringList{box(table.enableBoxes.at(r)),
                            priority ? priority->currentText() : QStringLiteral("-"),
                            box(table.dirBoxes.at(r)),
                            box(table.doublePassBoxes.at(r)),
                            table.layerLabels.at(r)->text(),
                            technology ? technology->currentText() : QStringLiteral("-"),
                            table.toolBoxes.at(r)->currentText()}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

void checkPenTable(const HPGLPensWidget &table, const QStringList &names)
{
    if (table.layerLabels.size() != names.size())
        zelFuzzFail("a row count unlike the names");
    for (int r = 0; r < names.size(); ++r) {
        if (table.layerLabels.at(r)->text() != names.at(r))
            zelFuzzFail("a row's name unlike its layer", names.at(r));
        for (const KomboBox *b :
             {table.priorityBoxes.at(r), table.techBoxes.at(r), table.toolBoxes.at(r)})
            if (b && (b->currentIndex() < 0 || b->currentIndex() >= b->count()))
                zelFuzzFail("a box on none of its items", names.at(r));
    }
    for (const QList<cut_k45_t *> *cuts : {&table.k45Cuts, &table.k180Cuts})
        for (const cut_k45_t *cut : *cuts) {
            if (cut->row < 0 || cut->row >= names.size() ||
                !table.enableBoxes.at(cut->row)->isChecked())
                zelFuzzFail("a contour of a disabled or missing row");
            const int t = HPGLPensWidget::technologyIndex(
                table.techBoxes.at(cut->row) ? table.techBoxes.at(cut->row)->currentText()
                                             : QString());
            if (t != cut->rowTechnology || (t != 9 && t != 10))
                zelFuzzFail("a contour of another technology");
        }
}

void sidesStored(ZelCNC &cnc, const char *attribute, int boxes)
{
    const KXmlItem *item = cnc.getItem(QStringLiteral("cnc-interface-hpgl-import"));
    if (!item)
        zelFuzzFail("no import item after accept");
    const QString text = item->attribute(QLatin1String(attribute));
    if (!text.isEmpty() && text.size() != 2 * boxes)
        zelFuzzFail("side states unlike the side boxes", text);
    for (int i = 0; i + 1 < text.size(); i += 2)
        if ((text.at(i) != QLatin1Char('0') && text.at(i) != QLatin1Char('1')) ||
            text.at(i + 1) != QLatin1Char(';'))
            zelFuzzFail("a side state that is not 0 or 1", text);
}

void runPenTable(const QByteArray &input, bool dieBoard)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    QXmlStreamReader reader(input);
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);
    cnc->hide_dxf_options = false;
    cnc->laser_die_board = dieBoard ? 1 : 0;
    penDrawing();

    NCView view(nullptr, QStringLiteral("pens"));
    K45SideSelection sides;
    QStringList names{QStringLiteral("CUT"), QStringLiteral("V")};
    QStringList shown;
    {
        HPGLPensWidget table(nullptr, &view, &sides);
        for (const dxf_layer_cfg_t &entry : cnc->dxf_layer_table)
            if (!names.contains(entry.label))
                names << entry.label;
        if (cnc->dxf_layer_table.size() > 202)
            zelFuzzFail("more than 200 stored layers read");
        table.updateCDR(names, QStringLiteral("/drawing.dxf"), 1);
        checkPenTable(table, names);
        // An operator's choice: the V-knife on the drawing's second layer.
        if (KomboBox *technology = table.techBoxes.at(1)) {
            const int knife = technology->findText(QStringLiteral("K) "), Qt::MatchStartsWith);
            if (knife >= 0)
                technology->setCurrentIndex(knife);
        }
        checkPenTable(table, names);
        shown = penRows(table);
        table.accept();
        sidesStored(*cnc, "k45-sides", sides.sides45.size());
        sidesStored(*cnc, "k180-sides", sides.sides180.size());
        if (!std::isfinite(cnc->hpgl_scale) || !std::isfinite(cnc->hpgl_offset_x) ||
            !std::isfinite(cnc->hpgl_offset_y))
            zelFuzzFail("a scale or offset not finite");
    }
    cnc->dxf_layer_table.clear();
    HPGLPensWidget again(nullptr, &view, &sides);
    again.updateCDR(names, QStringLiteral("/drawing.dxf"), 1);
    if (penRows(again) != shown)
        zelFuzzFail("the stored rows read back differ", penRows(again).join(QLatin1Char(';')));
    clearImportLayers();
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(penlayertable)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray input = zelFuzzBytes(data, size);
    runPenTable(input, false);
    runPenTable(input, true);
    return 0;
}
