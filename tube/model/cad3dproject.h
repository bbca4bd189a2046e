#pragma once

#include <tube/model/cad3d_properties_t.h>

#include <QByteArray>
#include <QString>
#include <QVector>

struct cad3d_nesting_item_t;
struct step_cfg_t;

// The tube project: the default records of a new project and of a new cutout, and the project
// file ".pipe3d" (also the tube CAD screen's backup "cad3d-backup.dat"): one JSON object,
// indented, keys in ascending order, no version key. It holds the project tree's three levels
// (the root's parameters, its sections with their parameters, and the sections' children with
// theirs and, for cutouts, their drawn parts), the imported model's state of `StepCfg` and the
// screen's nesting flag with the nesting list. GUI thread.

// The tree of a new project: the root "Main" with the tube's name, profile and sizes, then the
// sections "Left End" and "Right End" (the seven end parameters each), "Cutouts" and
// "Branches" (empty). Every parameter carries its caption.
cad3d_properties_t cad3dNewProject();

// The parameters of a new cutout, in the property editor's order.
QVector<cad3d_propertes_item_t> cad3dNewCutoutParameters();

// The project file's text. The drawn parts of a cutout (a node below a section whose name
// begins with "Cutout #") go to its "custom-cutouts" array through the CAM part's writer, the
// i-th part given the running counter i and the identifier 6666000 + i; without a core object
// that writer writes nothing. The nesting list is written only with `isNesting`.
QByteArray cad3dProjectToJson(const cad3d_properties_t &root, const step_cfg_t &step,
                              bool isNesting, const QVector<cad3d_nesting_item_t> &nesting);

// Replaces the project by the one in `text`: the root becomes "Main Tube" (whatever the file
// names it) with the file's parameters and sections; the root's own tree row stays. Text that
// is not a JSON object reads as an empty object. Each key is taken only with its JSON type,
// else its target keeps its value, except the is-STEP flag, which a missing or non-boolean
// "step_is_step" clears. A parameter without a numeric "type" or "value" reads 0 there.
// Elements that are no objects are skipped; the nesting flag and list are never read. The
// caller's record and `step` change only once the whole text is read.
void cad3dProjectFromJson(const QByteArray &text, cad3d_properties_t &root, step_cfg_t &step);

// The file name a save under `name` writes: `name` with ".pipe3d" appended unless it already
// ends so (case-sensitive).
QString cad3dProjectFileName(const QString &name);

// Writes `text` to `path` whole or not at all (replaceFileWhole: a temporary file renamed over
// the old one, after the temporary files a killed save of `path` left are removed). False,
// with the log warning "Couldn't open save file.", when the file cannot be written; the old
// file is then as it was.
bool cad3dProjectSave(const QString &path, const QByteArray &text);

// Reads the project file at `path` into the record (cad3dProjectFromJson). False, with the
// debug line "Couldn't open project backup file:" and the path, when the file cannot be read;
// the record and `step` are then as they were.
bool cad3dProjectLoad(const QString &path, cad3d_properties_t &root, step_cfg_t &step);
