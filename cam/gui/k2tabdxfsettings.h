#pragma once

#include <screen/nwidget.h>

#include <QList>
#include <QStringList>

class KDxfTech;
class KomboBox;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class ZelCNC;
struct dxf_layer_show_t;

// K2TabDXFSettings: the settings page "DXF import settings". It edits how drawings become
// programs: the technology tabs (KDxfTech) on top, the layer table (tool number and technology
// of each stored drawing layer), header and footer, tool grouping, scale and offsets, curve
// approximation, segment merge tolerance, the knife lift's M numbers and the 17 technology
// switches. The values live in the items "cnc-controller-dxf-options" and (six attributes of
// it) "cnc-interface-hpgl-import", in the layer items "cnc-hpgl-layers-cfg-000" to "-199", in
// the core object's run-time import settings and in dxf_config.
//
// The controls are built on the first show and filled from the items; the run-time settings
// change only when the page is accepted, so a show and a cancel leave them as the profile load
// set them. Every show rebuilds the layer table and the core object's layer list from the layer
// items. accept acts only while the page is visible and writes the items, the layer items and
// the run-time settings. GUI thread.
class K2TabDXFSettings : public NWidget
{
    Q_OBJECT

public:
    explicit K2TabDXFSettings(QWidget *parent = nullptr);
    ~K2TabDXFSettings() override;

    // Fills the controls from the two items by their read rules; changes no run-time setting.
    void init();
    // The curve and path controls into dxf_config; a spline segment size that is no number
    // gives 0.01.
    void setDxfConfig();
    // dxf_config's values without an options item: 32 ellipse and spline segments, ellipses
    // as arcs, the drawing's own contour direction.
    void setDxfConfigDefault();
    // Empties the core object's layer list and rebuilds it and the rows from the layer items
    // 000 to 199 (the first item of a name wins; an item without a name or with a tool that is
    // no whole number gives no row), deleting the unused items "cnc-controller-dxf-layers-000"
    // to "-199" on the way.
    void initLayers();
    // Writes the page back while it is visible: the rows into the layer list and the layer
    // items, the technology tabs, the two items and the run-time settings.
    void accept() override;
    // Each row's name, tool and technology into the core object's layer list.
    void acceptLayers();

    // The technology names every layer row offers (20).
    QStringList technologyNames;
    QList<dxf_layer_show_t *> layerRows;

    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QPushButton *clearLayersButton = nullptr;
    KDxfTech *dxfTech = nullptr;
    QCheckBox *hideTabsBox = nullptr;
    QLineEdit *offsetXEdit = nullptr;
    QLineEdit *offsetYEdit = nullptr;
    QLineEdit *scaleEdit = nullptr;
    QFrame *layersFrame = nullptr;
    QVBoxLayout *layersBox = nullptr;
    QLineEdit *headerEdit = nullptr;
    QLineEdit *footerEdit = nullptr;
    KomboBox *toolsCombo = nullptr;
    KomboBox *ellipseModeCombo = nullptr;
    QSpinBox *ellipseSegmentsSpin = nullptr;
    QCheckBox *optimisationBox = nullptr;
    KomboBox *contourDirectionCombo = nullptr;
    KomboBox *originCombo = nullptr;
    QLineEdit *mergeToleranceEdit = nullptr;
    QSpinBox *splineSegmentsSpin = nullptr;
    QLineEdit *splineSizeEdit = nullptr;
    QSpinBox *knifeUpSpin = nullptr;
    QSpinBox *knifeDownSpin = nullptr;
    // The technology switches.
    QCheckBox *layersPriorityBox = nullptr;
    QCheckBox *knifeBox = nullptr;
    QCheckBox *vKnifeBox = nullptr;
    QCheckBox *sKnifeBox = nullptr;
    QCheckBox *kissKnifeBox = nullptr;
    QCheckBox *halfKnifeBox = nullptr;
    QCheckBox *creasingBox = nullptr;
    QCheckBox *spindleMultiBox = nullptr;
    QCheckBox *spindleSingleBox = nullptr;
    QCheckBox *penBox = nullptr;
    QCheckBox *laserPointerBox = nullptr;
    QCheckBox *laserBox = nullptr;
    QCheckBox *pocketBox = nullptr;
    QCheckBox *routerVBox = nullptr;
    QCheckBox *routerSBox = nullptr;
    QCheckBox *plasmaBox = nullptr;
    QCheckBox *markingBox = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void clearRows();
    static ZelCNC *core();
};
