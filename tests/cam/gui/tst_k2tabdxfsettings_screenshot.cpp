// The drawing-import settings page on a real X server: the technology tabs, the layer row and
// every control drawn inside the page, none covering another; the page scrolls to its last
// switch.
#include "screen/windowshot.h"

#include <cam/gui/dxf_layer_show_t.h>
#include <cam/gui/k2tabdxfsettings.h>
#include <cam/gui/kdxftech.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Shows the drawing-import page in a real window, with one layer prepared in the core, and checks
// first where its controls lie and then that they are painted. The core and its layer item come
// before the page, since the page is expected to hold that layer's row from its first show.
// Rectangles are mapped to page coordinates, so controls with different parents can be compared.
// The painted check takes a new picture on each try and looks for pixels that differ from the
// ground colour. The page is then scrolled to its end for the last switches.
class TstK2TabDXFSettingsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    // Qt needs this explicit call when a resource collection is compiled into a static library,
    // where the linker may drop its automatic registration.
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void pageDrawn();
};

void TstK2TabDXFSettingsScreenshot::pageDrawn()
{
    // Read before the working directory is changed, because the picture is saved under this path
    // and the temporary directory is deleted with its QTemporaryDir object.
    const QString here = QDir::currentPath();
    QTemporaryDir home;
    ScopedHomeAndWorkingDir dirs(home.path(), home.path());
    auto core = std::make_unique<ZelCNC>();
    // This one item accounts for the single entry expected in layerRows; its tool and technology
    // are set before the page is built.
    KXmlItem *layer = core->addItem(QStringLiteral("cnc-hpgl-layers-cfg-000"), QStringLiteral("-"));
    QVERIFY(layer);
    layer->setAttribute(QStringLiteral("label"), QStringLiteral("0"));
    layer->setAttribute(QStringLiteral("tool"), QStringLiteral("2"));
    layer->setAttribute(QStringLiteral("technology"), QStringLiteral("A) Plasma/Laser M71/M74"));

    K2TabDXFSettings page;
    page.resize(1100, 800);
    WindowShot shown(page);
    QVERIFY(shown.show());
    QCOMPARE(page.layerRows.size(), 1);
    QCOMPARE(page.dxfTech->count(), 16);
    // The content keeps its least height: the page scrolls.
    QTRY_VERIFY(page.scrollArea->verticalScrollBar()->maximum() > 0);
    QCOMPARE(page.content->height(), page.content->minimumSizeHint().height());
    // QRect::right() is the last column inside the rectangle, so a widget at x 10 with width 50
    // ends at 59 and a neighbour may start at 60.
    auto at = [&page](const QWidget *w) { return QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
    // Scrolling moves the content and not the viewport, so this rectangle still holds for the
    // checks after the scroll.
    const QRect view = at(page.scrollArea->viewport());
    const dxf_layer_show_t *row = page.layerRows.at(0);
    // The controls of the upper part: each inside the view and clear of the others.
    const QList<QWidget *> controls{page.dxfTech,
                                    page.clearLayersButton,
                                    row->name_label,
                                    row->tool_spin,
                                    row->technology_combo,
                                    page.headerEdit,
                                    page.footerEdit,
                                    page.toolsCombo,
                                    page.hideTabsBox,
                                    page.scaleEdit,
                                    page.mergeToleranceEdit,
                                    page.offsetXEdit,
                                    page.offsetYEdit,
                                    page.ellipseModeCombo,
                                    page.ellipseSegmentsSpin,
                                    page.optimisationBox,
                                    page.contourDirectionCombo,
                                    page.originCombo,
                                    page.splineSegmentsSpin,
                                    page.splineSizeEdit};
    // The inner loop stops before i, so the 20 controls give 190 pairs, each compared once; the
    // failure text carries the list indexes.
    for (int i = 0; i < controls.size(); ++i) {
        const QRect r = at(controls.at(i));
        QVERIFY2(view.contains(r), qPrintable(QString::number(i)));
        for (int j = 0; j < i; ++j)
            QVERIFY2(!r.intersects(at(controls.at(j))), qPrintable(QString("%1 %2").arg(i).arg(j)));
    }
    // And drawn there: a pixel unlike the page's ground right of the clear button.
    const QPoint beside = at(page.clearLayersButton).bottomRight() + QPoint(8, 8);
    // The sample point is fixed, but its colour is read again from each picture. Widgets are
    // shrunk by a pixel on each side, so an outline alone does not count as drawn.
    auto drawn = [&](const QList<QWidget *> &widgets) {
        const QImage &shot = shown.take();
        const QColor ground = shot.pixelColor(beside);
        for (const QWidget *w : widgets)
            if (!anyPixel(shot, at(w).adjusted(1, 1, -1, -1),
                          [&](const QColor &c) { return !near(c, ground, 8); }))
                return false;
        return true;
    };
    QTRY_VERIFY(drawn(controls));
    shown.shot.save(here + QStringLiteral("/tst_camgui_gui-dxfsettings.png"));
    // The layer row: name, tool and technology left to right.
    QVERIFY(at(row->name_label).right() < at(row->tool_spin).left());
    QVERIFY(at(row->tool_spin).right() < at(row->technology_combo).left());
    QCOMPARE(row->technology_combo->currentText(), QString("A) Plasma/Laser M71/M74"));

    // Scrolled to its end the page shows its last switch.
    page.scrollArea->verticalScrollBar()->setValue(page.scrollArea->verticalScrollBar()->maximum());
    QVERIFY(view.contains(at(page.layersPriorityBox)));
    QTRY_VERIFY(drawn({page.layersPriorityBox, page.knifeBox, page.laserBox}));
    for (QCheckBox *box : {page.knifeBox, page.halfKnifeBox, page.laserPointerBox, page.laserBox})
        QVERIFY(view.contains(at(box)));
    QVERIFY(at(page.knifeBox).right() < at(page.halfKnifeBox).left());
}

ZEL_TEST(TstK2TabDXFSettingsScreenshot)
#include "tst_k2tabdxfsettings_screenshot.moc"
