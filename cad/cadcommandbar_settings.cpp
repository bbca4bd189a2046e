/*
 * Carries the drawing settings between the shared CADdata and two places. When the bar is shown,
 * its fields and buttons are filled from CADdata; when it is hidden, CADdata is written as
 * attributes to a settings item of the CNC document. The hiding step changes the document in
 * memory and does not call for a save here.
 */
#include <cad/cadcommandbar.h>

#include <core/kitemregistry.h>
#include <core/kxmlitem.h>
#include <machine/cad_settings_t.h>
#include <machine/zelcnc.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>

#include <QMutexLocker>

void CADCommandBar::showEvent(QShowEvent *)
{
    filletRadius1Field->setValue(CADdata.fillet1);
    filletRadius2Field->setValue(CADdata.fillet2);
    chamferSizeField->setValue(CADdata.chamfer_size);
    splitCountField->setValue(CADdata.split_count);
    updateFaceState();
    snapGridButton->setValue(CADdata.snap_grid, true);
    snapVertexButton->setValue(CADdata.snap_vertex, true);
    snapTangentButton->setValue(CADdata.snap_tangent, true);
    snapXLineButton->setValue(CADdata.snap_xline, true);
    updateFontList();
    updateTextBar();
    const int kind = CADdata.tangent_mode;
    // The mode counts from 1 and the array from 0, so mode 3 lights buttons[2], tangent3Button.
    // The range test keeps the index inside the array; another value leaves the three buttons as
    // they are.
    if (kind >= 1 && kind <= 3) {
        KXButton *const buttons[] = {tangent1Button, tangent2Button, tangent3Button};
        lightOne(buttons[kind - 1], {tangent1Button, tangent2Button, tangent3Button});
    }
    // Sent for any mode, also one that lit no button.
    emit tangentChanged();
}

// The caller holds the document lock and passes an item that is not null, as neither is checked
// here.
void CADCommandBar::storeShapeAndSnapSettings(KXmlItem *item)
{
    const cad_settings_t &d = CADdata;
    item->setAttribute(QStringLiteral("chamfer-type"), d.chamfer_type);
    item->setAttributeD(QStringLiteral("chamfer-size"), d.chamfer_size);
    item->setAttributeD(QStringLiteral("fillet1"), d.fillet1);
    item->setAttributeD(QStringLiteral("fillet2"), d.fillet2);
    item->setAttribute(QStringLiteral("snap-grid"), d.snap_grid);
    item->setAttribute(QStringLiteral("snap-vertex"), d.snap_vertex);
    item->setAttribute(QStringLiteral("snap-tangent"), d.snap_tangent);
}

void CADCommandBar::hideEvent(QHideEvent *)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    // The attributes change in place: under the document lock, as the writer copies under it.
    QMutexLocker lock(cnc->registry().documentLock());
    // The cutout editor has an item of its own, so the settings of one editor do not overwrite
    // those of the other.
    KXmlItem *item = cnc->getItem(cutoutEditor ? QStringLiteral("cnc-cad3d-cad-settings1")
                                               : QStringLiteral("cnc-cad-settings1"));
    // Without an item the values stay in CADdata alone.
    if (!item)
        return;
    const cad_settings_t &d = CADdata;
    storeShapeAndSnapSettings(item);
    item->setAttribute(QStringLiteral("snap-xline"), d.snap_xline);
    item->setAttribute(QStringLiteral("split-count"), d.split_count);
    item->setAttribute(QStringLiteral("image-sketch"), d.image_sketch);
    item->setAttribute(QStringLiteral("image-inverse"), d.image_inverse);
    item->setAttribute(QStringLiteral("image-contour"), d.image_contour);
    item->setAttributeD(QStringLiteral("font-angle"), d.font_angle);
    item->setAttributeD(QStringLiteral("font-radius"), d.font_radius);
    item->setAttributeD(QStringLiteral("font-size"), d.font_size);
    item->setAttributeD(QStringLiteral("font-space"), d.font_space);
    item->setAttribute(QStringLiteral("font-mode"), d.font_mode);
    item->setAttribute(QStringLiteral("tangent-mode"), d.tangent_mode);
    item->setAttributeD(QStringLiteral("smooth-segment"), d.smooth_segment);
}
