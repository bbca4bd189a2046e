// The tube CAD screen's project tree kept in step with the project, new projects, the cutouts
// and the custom-cutout editor.
#include <tube/cad3d.h>

#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cadcam/ucad.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <nc/kimport2d.h>
#include <screen/kmessagebox.h>
#include <screen/kxbutton.h>
#include <tube/cad3dproperties.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/cad3dproject.h>
#include <tube/widget3d.h>

#include <QDebug>
#include <QTreeWidget>

#include <cmath>

namespace
{

// Holds the project as a tree of records, each with a pointer to its row in the tree widget.
// Children are stored by value, so adding or removing one can move its siblings and leave pointers
// to them invalid, while the rows stay where they are. That is why the editor's two node pointers
// are turned into rows by editorRows before such a change and looked up again by
// refreshEditorPointers after it. Custom cutouts are drawn in a separate editor, whose parts
// addCustomCutout copies into the current node.
const QString CutoutsSection = QStringLiteral("Cutouts");
const QString CutoutPrefix = QStringLiteral("Cutout #");

// A straight line whose ends lie within 1e-6 of each other in space.
bool zeroLengthLine(const KImport2D &segment)
{
    // Only lines are tested: another kind of segment, such as a full circle, may start and end at
    // one point and still be real geometry.
    if (segment.action != KImport2D::Line)
        return false;
    const double dx = segment.end.x - segment.start.x;
    const double dy = segment.end.y - segment.start.y;
    const double dz = segment.end.z - segment.start.z;
    // Offsets of 3e-7 and 4e-7 make a length of 5e-7, which counts as zero; exactly 1e-6 does too.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= 1e-6;
}

// The profile's sizes of a new project ("cnc-cad3d-new-project": "diameter", "thickness",
// "length", "width", "height", "corner-radius", in the machine's unit) over the built-in ones,
// which are inch sizes: a metric machine starts from a tube of its own. A size that is no
// positive number is logged and left as it was.
void takeProfileSizes(QVector<cad3d_propertes_item_t> &list)
{
    // Without a machine object or this config item the built-in sizes stay.
    const KXmlItem *item =
        zelcnc ? zelcnc->getConfigItem(QStringLiteral("cnc-cad3d-new-project")) : nullptr;
    if (!item)
        return;
    static const struct {
        const char *attribute;
        int code;
    } Sizes[] = {{"diameter", Cad3dParameter::tube_diameter},
                 {"thickness", Cad3dParameter::tube_thickness},
                 {"length", Cad3dParameter::tube_length},
                 {"width", Cad3dParameter::tube_width},
                 {"height", Cad3dParameter::tube_height},
                 {"corner-radius", Cad3dParameter::tube_corner_radius}};
    for (const auto &size : Sizes) {
        const QString text = item->attribute(QLatin1String(size.attribute));
        // A missing or empty attribute is normal and passes without a warning.
        if (text.isEmpty())
            continue;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value) || value <= 0.0) {
            qWarning().noquote() << "cnc-cad3d-new-project: the" << size.attribute << text
                                 << "is no size; the built-in one stays";
            continue;
        }
        for (cad3d_propertes_item_t &parameter : list)
            if (parameter.type == size.code)
                parameter.value = value;
    }
}

} // namespace

// Adds a named child and its row, and returns a pointer into the parent's children. It holds only
// until that list changes again, so fill the record in straight away. A parent without a row gets
// the new one at the top level.
cad3d_properties_t *CAD3D::addProperties(cad3d_properties_t *parent, const QString &name)
{
    auto *row = parent->tree_item ? new QTreeWidgetItem(parent->tree_item) : new QTreeWidgetItem(tree);
    // The new row becomes the current one, so a later updateProperties() opens the new record in
    // the editor.
    tree->setCurrentItem(row);
    row->setText(0, name);
    cad3d_properties_t record;
    record.name = name;
    record.tree_item = row;
    parent->children.append(record);
    return &parent->children.last();
}

// Searches the record and all its descendants, depth first, by comparing row pointers. A null row
// gives null, so callers can pass on a row they may not have.
cad3d_properties_t *CAD3D::findProperties(cad3d_properties_t *record, QTreeWidgetItem *row)
{
    if (!row || !record)
        return nullptr;
    if (record->tree_item == row)
        return record;
    for (cad3d_properties_t &child : record->children)
        if (cad3d_properties_t *found = findProperties(&child, row))
            return found;
    return nullptr;
}

// Looks at the root and its direct children only, so single cutouts are not found by name here.
cad3d_properties_t *CAD3D::findProperties(const QString &name)
{
    if (project.name == name)
        return &project;
    for (cad3d_properties_t &child : project.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

cad3d_propertes_item_t *CAD3D::findRootItem(int type)
{
    for (cad3d_propertes_item_t &parameter : project.list)
        if (parameter.type == type)
            return &parameter;
    return nullptr;
}

void CAD3D::updateProperties(cad3d_properties_t *record)
{
    properties->updateProperties(record);
}

void CAD3D::updateProperties()
{
    QTreeWidgetItem *row = tree->currentItem();
    // With nothing selected the first top-level row is selected and used. If the row belongs to no
    // record, the editor stays as it was.
    if (!row && tree->topLevelItemCount() > 0) {
        row = tree->topLevelItem(0);
        tree->setCurrentItem(row);
    }
    if (cad3d_properties_t *record = findProperties(&project, row))
        updateProperties(record);
}

// Must be called before the records change: it reads both nodes through pointers that the change
// may invalidate. A missing node leaves its row unset.
CAD3D::EditorRows CAD3D::editorRows() const
{
    EditorRows rows;
    if (properties->P)
        rows.edited = properties->P->tree_item;
    if (Cad3DProperties::CurrentProp)
        rows.custom = Cad3DProperties::CurrentProp->tree_item;
    return rows;
}

void CAD3D::refreshEditorPointers(const EditorRows &rows)
{
    // A row whose record has been removed is no longer found, so the pointer becomes null instead
    // of pointing at freed memory.
    Cad3DProperties::CurrentProp = findProperties(&project, rows.custom);
    cad3d_properties_t *edited = findProperties(&project, rows.edited);
    // The editor's rows point into the node's parameters: laid out again on the node found.
    properties->updateProperties(edited);
}

void CAD3D::treeClicked(QTreeWidgetItem *row, int column)
{
    Q_UNUSED(column)
    qDebug() << "CAD3D::treeClicked(" << row << ")";
    if (cad3d_properties_t *record = findProperties(&project, row)) {
        updateProperties(record);
        // Selecting a node also schedules a tube update.
        updateTubeDelayed();
    }
}

void CAD3D::newProject()
{
    hideNestingView();
    setSTEP(false);
    StepCfg.StepName.clear();
    // Nothing of the old tree is kept: the editor lets go of its nodes first.
    properties->updateProperties(nullptr);
    Cad3DProperties::CurrentProp = nullptr;
    // This deletes the rows, the root's included, so the records' row pointers are invalid until
    // the project is cleared and the root gets a new row below.
    tree->clear();
    clearCadProperties(&project);
    project.tree_item = new QTreeWidgetItem();
    project.name = QStringLiteral("Main");
    project.tree_item->setText(0, project.name);
    tree->addTopLevelItem(project.tree_item);

    const cad3d_properties_t defaults = cad3dNewProject();
    project.list = defaults.list;
    // The machine's sizes go over the defaults, so this must follow the copy. They touch the root
    // list only, not the sections.
    takeProfileSizes(project.list);
    // Each list is assigned through the returned pointer before the next section is added, as that
    // could move the record. The last section added ends up as the current row, which the editor
    // then shows.
    for (const cad3d_properties_t &section : defaults.children)
        addProperties(&project, section.name)->list = section.list;
    updateProperties();
    updateTubeDelayed();
}

void CAD3D::addCutout()
{
    cad3d_properties_t *cutouts = findProperties(CutoutsSection);
    if (!cutouts) {
        qDebug() << "CAD3D::addCutout(): the project has no \"Cutouts\" section";
        return;
    }
    // Numbering goes on from the last cutout: "Cutout #4" leaves "4", so the next is 5, even if
    // earlier ones were removed. If the last name holds no number, the count is used: two cutouts
    // give 3.
    int number = 1;
    if (!cutouts->children.isEmpty()) {
        QString last = cutouts->children.last().name;
        last.remove(CutoutPrefix);
        bool ok = false;
        const int read = last.toInt(&ok);
        number = ok ? read + 1 : cutouts->children.size() + 1;
    }
    // Taken before the append, which may move the cutouts the editor points to.
    const EditorRows rows = editorRows();
    cad3d_properties_t *cutout = addProperties(cutouts, QStringLiteral("Cutout #%1").arg(number));
    // Filled before the editor is laid out again and before anything else can change the list.
    cutout->list = cad3dNewCutoutParameters();
    refreshEditorPointers(rows);
    updateProperties();
}

void CAD3D::removeCutout()
{
    const QString text = tr("Remove selected cutout") + QStringLiteral("\n") + tr("Are you sure?");
    auto *box = new KMessageBox(&text, 0, false);
    // Nothing is removed yet: the work waits for the box's signal, and the row current at that
    // moment is the one that goes.
    connect(box, &KMessageBox::acceptedFirst, this, &CAD3D::removeCutoutConfirmed);
    box->show();
}

void CAD3D::removeCutoutConfirmed()
{
    qDebug() << "CAD3D::removeCutoutConfirmed()";
    removeCurrentCutout();
    updateProperties();
}

void CAD3D::removeCurrentCutout()
{
    QTreeWidgetItem *row = tree->currentItem();
    if (!row)
        return;
    const QString text = row->text(0);
    // The "Cutouts" section row passes this test too, but removeCutout looks only among the
    // section's children, finds no such name and leaves the section alone.
    if (!text.startsWith(QStringLiteral("Cutout")))
        return;
    // removeCutout finds the editor's nodes again while the row still exists.
    if (!removeCutout(text))
        return;
    // The record is gone by now; the row is detached from its parent or the top level and then
    // deleted, as a detached row belongs to the caller.
    if (QTreeWidgetItem *parentRow = row->parent())
        parentRow->removeChild(row);
    else
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(row));
    delete row;
}

bool CAD3D::removeCutout(const QString &name)
{
    cad3d_properties_t *cutouts = findProperties(CutoutsSection);
    if (!cutouts)
        return false;
    for (int i = 0; i < cutouts->children.size(); ++i) {
        if (cutouts->children.at(i).name == name) {
            // If the removed cutout is the one being edited, its row finds no record afterwards
            // and the editor is given null.
            const EditorRows rows = editorRows();
            cutouts->children.remove(i);
            refreshEditorPointers(rows);
            // Returning at once keeps the loop from going on with an index that the removal has
            // shifted. Only the first record of that name goes.
            return true;
        }
    }
    return false;
}

void CAD3D::showCutouts()
{
    if (!widget3d)
        return;
    const int shown = iround(show_cutouts_button->value);
    show_cutouts_button->setValue(1 - shown, true);
    widget3d->showCutouts = shown == 1;
    updateTubeDelayed();
}

void CAD3D::openCAD()
{
    // There is one editor at most; asking again brings it forward with its drawing untouched.
    if (cutout_editor) {
        cutout_editor->raise();
        return;
    }
    cutout_editor = new UCAD(this, item, true);
    cutout_editor->setBgColor(QStringLiteral("#323232"));
    cutout_editor->baseWidth = 1366;
    cutout_editor->baseHeight = 768;
    cutout_editor->newProject();
    cad3d_properties_t *current = Cad3DProperties::CurrentProp;
    // A node that already has custom cutouts opens with them, loaded after newProject. Plain
    // pointers are handed over, while the node's shared pointers go on owning the parts.
    if (current && !current->custom_cutouts.isEmpty()) {
        QVector<KImportPart *> parts;
        for (const QSharedPointer<KImportPart> &part : qAsConst(current->custom_cutouts))
            parts.append(part.data());
        cutout_editor->loadParts(parts);
    }
    // Covers the whole 1366 by 768 layout, the same height the side panels are measured in.
    putFlexWidget(cutout_editor, 0, 0, 1366, 768, false);
    cutout_editor->show();
    cutout_editor->raise();
    connect(cutout_editor, &UCAD::addCustomCutout, this, &CAD3D::addCustomCutout);
}

void CAD3D::addCustomCutout()
{
    // With no list of drawn parts the node's cutouts stay and the editor just closes. A list that
    // exists but is empty clears them.
    if (QVector<KImportPart *> *drawn = KCamProject::Cad3dParts) {
        cad3d_properties_t *current = Cad3DProperties::CurrentProp;
        // Without a current node there is nowhere to put the parts, and the editor stays open.
        if (!current)
            return;
        current->custom_cutouts.clear();
        for (KImportPart *source : qAsConst(*drawn)) {
            if (!source)
                continue;
            auto *part = new KImportPart(0, QString());
            if (source->import_2d) {
                for (const KImport2D *segment : qAsConst(*source->import_2d)) {
                    if (zeroLengthLine(*segment)) {
                        qDebug() << "SKIP==APPEND==SEGMENT" << segment->start.x << segment->start.y
                                 << segment->start.z << segment->end.x << segment->end.y
                                 << segment->end.z << segment->action;
                        continue;
                    }
                    // Each segment is copied, so the node's part has its own and does not depend
                    // on the editor's drawing.
                    part->appendCmd(new KImport2D(*segment));
                }
            }
            // A part left with no segments, for instance one of zero-length lines only, is
            // dropped. The lead is added once the contour is complete, and the shared pointer then
            // owns the part.
            if (part->import_2d && !part->import_2d->isEmpty()) {
                part->addTubeLead();
                current->custom_cutouts.append(QSharedPointer<KImportPart>(part));
            } else {
                delete part;
            }
        }
    }
    closeCAD();
    properties->updateCutoutCustom();
    updateTubeDelayed();
}

void CAD3D::closeCAD()
{
    qDebug() << "closeCAD";
    if (!cutout_editor)
        return;
    qDebug() << ">>closeCAD::removeCAD";
    removeFlexWidget(cutout_editor);
    // The editor's close button calls this from its own signal: it goes once control returns.
    cutout_editor->hide();
    cutout_editor->deleteLater();
    // Cleared straight away, so openCAD can build a new editor while the old one still waits to be
    // destroyed.
    cutout_editor = nullptr;
}

// Makes new rows for the records as they are; names and parameters are untouched. Rows obtained
// from editorRows before this call are no longer valid, since clear deletes them.
void CAD3D::rebuildTree()
{
    tree->clear();
    project.tree_item = new QTreeWidgetItem();
    project.tree_item->setText(0, project.name);
    tree->addTopLevelItem(project.tree_item);
    for (cad3d_properties_t &child : project.children)
        addRows(child, project.tree_item);
}

void CAD3D::addRows(cad3d_properties_t &record, QTreeWidgetItem *parentRow)
{
    // The row pointer is replaced before the children are visited, as they hang their rows under
    // it.
    record.tree_item = new QTreeWidgetItem(parentRow);
    record.tree_item->setText(0, record.name);
    // Each row takes the selection in turn, so the last one added stays current.
    tree->setCurrentItem(record.tree_item);
    for (cad3d_properties_t &child : record.children)
        addRows(child, record.tree_item);
}
