#pragma once

// The world of the CAM canvas tests: one real core object in a temporary home folder for a
// test class, the nesting sheet and the project's globals put back before every test, and the
// parts the tests draw.
#include "../cam/partbuilders.h"

#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>
#include <cadcam/camarea.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <screen/kruler.h>
#include <support/testfiles.h>

#include <QApplication>
#include <QImage>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

class CanvasScope
{
public:
    CanvasScope() : m_saved(kglobal)
    {
        m_home.reset(new ScopedHomeAndWorkingDir(home.path(), home.path()));
        core = std::make_unique<ZelCNC>();
        m_itemCount = core->configItems.size();
    }
    ~CanvasScope()
    {
        clearSequence();
        core.reset();
        m_home.reset();
        kglobal = m_saved;
    }
    CanvasScope(const CanvasScope &) = delete;
    CanvasScope &operator=(const CanvasScope &) = delete;

    // Before every test: the items the test added gone, the sheet 100 x 50, an empty sequence,
    // every layer enabled with process 0, no project processing run.
    void reset()
    {
        while (core->configItems.size() > m_itemCount)
            core->configItems.removeLast();
        core->xml_cfg.nest_sheet_x = 100.0;
        core->xml_cfg.nest_sheet_y = 50.0;
        clearSequence();
        std::fill(std::begin(KImportPart::LayerEnabled), std::end(KImportPart::LayerEnabled), true);
        std::fill(std::begin(KImportPart::LayerProcess), std::end(KImportPart::LayerProcess), 0);
        std::fill(std::begin(KImportPart::LayerKerf), std::end(KImportPart::LayerKerf), 0.0);
        kproject_processing = 0;
    }

    // The CAM page tests' profile: kerf 1, lead size 8, part distance 0.2, no nesting sheet.
    void loadPageProfile()
    {
        const QString xml = QStringLiteral(
            "<zelcnc-config>"
            "<value name=\"cnc-interface-hpgl-import\" kerf=\"1\" lead_size=\"8\">0</value>"
            "<value name=\"cnc-cfg-nesting\" sheet_x=\"0\" sheet_y=\"0\" distance=\"0.2\">0</value>"
            "</zelcnc-config>");
        QXmlStreamReader reader(xml);
        reader.readNextStartElement();
        core->parseConfig(reader, &core->configItems, false);
        core->dxf_options_init();
        core->nesting_init();
    }

    QTemporaryDir home;
    std::unique_ptr<ZelCNC> core;

private:
    kglobal_t m_saved;
    QScopedPointer<ScopedHomeAndWorkingDir> m_home;
    int m_itemCount = 0;
};

// A label item of the profile for the panel named `panel`, showing `text`.
inline KXmlItem labelItemFor(const QString &panel, const QString &text)
{
    KXmlItem item;
    item.Tag = QStringLiteral("value");
    item.setAttribute(QStringLiteral("type"), QStringLiteral("label"));
    item.setAttribute(QStringLiteral("widget-name"), panel);
    item.Messages << text;
    item.parseAttributes();
    return item;
}

// A part list that owns its parts.
struct CanvasParts {
    QVector<KImportPart *> list;
    CanvasParts() = default;
    CanvasParts(const CanvasParts &) = delete;
    CanvasParts &operator=(const CanvasParts &) = delete;
    ~CanvasParts() { qDeleteAll(list); }
    KImportPart *add(KImportPart *part)
    {
        list << part;
        return part;
    }
};

// A closed square on a layer with its cut path at kerf 0 (a copy of its contour), external.
inline KImportPart *canvasSquare(double x, double y, double a, int layer)
{
    KImportPart *part = squareOf(x, y, a, false);
    part->layer_id = layer;
    part->updatePaths(0.0, true);
    return part;
}

// A lead of the line style, type 0, pierced at `pierce`, touching at `contact`, leaving to
// `exit`.
inline KLead *canvasLead(QPointF pierce, QPointF contact, QPointF exit, int type = 0)
{
    auto *lead = new KLead;
    lead->type = type;
    lead->style = 2;
    lead->overcut = 0;
    lead->radius0 = 2.5;
    lead->x0 = pierce.x();
    lead->y0 = pierce.y();
    lead->x1 = pierce.x();
    lead->y1 = pierce.y();
    lead->x2 = contact.x();
    lead->y2 = contact.y();
    lead->x3 = exit.x();
    lead->y3 = exit.y();
    return lead;
}

// The 400 x 300 canvas of the tests, shown as a top-level widget with a horizontal ruler at
// step index 8 (a 20 mm step: a 10 mm grid), fitted to (0, 0)-(100, 50): 3.6 pixels a
// millimetre, (0, 0) at the pixel (20, 240).
struct TestCanvas {
    KRuler ruler{nullptr, 0};
    CAMArea area;
    TestCanvas()
    {
        ruler.stepIndex = 8;
        area.hRuler = &ruler;
        area.resize(400, 300);
        area.show();
    }
    void fit(QVector<KImportPart *> *parts, QPointF min = QPointF(0, 0),
             QPointF max = QPointF(100, 50))
    {
        area.updateDxfView(parts, min, max);
    }
    QImage shot() { return area.grab().toImage(); }
};
