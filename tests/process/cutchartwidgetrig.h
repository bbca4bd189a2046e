#pragma once

#include "cutchartprofilerig.h"

#include <core/kxmlitem.h>
#include <process/gui/kcutchartwidget.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QTest>
#include <memory>

// The cut chart editor's fixture: a profile "P1" in a temporary folder whose cut chart database
// "Cutcharts/editor.sqlite" (named relative to the profile) was made by initDB and holds the
// processes of cutchartwidget.sql; the working folder and HOME point elsewhere. `makeCore`
// makes the core object (a CutchartsStoreCore when null).
class CutchartWidgetRig : public CutchartProfileRig
{
public:
    explicit CutchartWidgetRig(CoreMaker makeCore = nullptr)
        : CutchartProfileRig(QStringLiteral("Cutcharts/editor.sqlite"), makeCore)
    {
        fixtureError =
            CutchartFixture::runSqlFile(databaseFile, ZEL_TEST_DATA "/cutchartwidget.sql");
    }
    ~CutchartWidgetRig() { widget.reset(); }

    // The stored selection "cnc-plasma-cut-process" with the attributes given.
    void storeSelection(const QList<QPair<QString, QString>> &attributes)
    {
        KXmlItem *item = core->addItem(QStringLiteral("cnc-plasma-cut-process"), 0.0);
        for (const auto &a : attributes)
            item->setAttribute(a.first, a.second);
    }
    // The selection of HPR, Mild Steel, 130 A, O2/Air, 6.0 mm.
    void storeHprSelection()
    {
        storeSelection({{"torch", "3"},
                        {"material", "0"},
                        {"process-current", "23"},
                        {"gases", "1"},
                        {"thickness", "24"}});
    }

    // Makes the editor and waits for its delayed start.
    bool start()
    {
        widget = std::make_unique<KCutchartWidget>();
        return QTest::qWaitFor([this] { return widget->isInitialised(); }, 5000);
    }

    QList<int> listedIds() const
    {
        QList<int> ids;
        for (const cut_process_line_t &line : widget->listLines())
            ids << line.id;
        return ids;
    }
    const cut_process_line_t *line(int id) const
    {
        for (const cut_process_line_t &l : widget->listLines())
            if (l.id == id)
                return &l;
        return nullptr;
    }
    QStringList databaseValues() const
    {
        QStringList values;
        for (int row = 0; row < KCutchartWidget::ValueRows; ++row)
            values << widget->databaseValue(row)->text();
        return values;
    }
    // The selector texts of torch, material, current, gases and thickness.
    QStringList selection() const
    {
        return {widget->selector(KCutchartWidget::TorchRow)->currentText(),
                widget->selector(KCutchartWidget::MaterialRow)->currentText(),
                widget->selector(KCutchartWidget::CurrentRow)->currentText(),
                widget->selector(KCutchartWidget::GasesRow)->currentText(),
                widget->selector(KCutchartWidget::ThicknessRow)->currentText()};
    }
    void checkAll()
    {
        for (int row = 0; row < KCutchartWidget::SelectionRows; ++row)
            widget->checkBox(row)->setChecked(true);
    }

    static QByteArray png(int width, int height, const QColor &colour)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    std::unique_ptr<KCutchartWidget> widget;
};
