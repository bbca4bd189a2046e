// The tube CAD screen's project file and backup, and its settings file.
#include <tube/cad3d.h>

#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <screen/kxbutton.h>
#include <tube/cad3dproperties.h>
#include <tube/cad3dsettingsfile.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/tubelogging.h>
#include <tube/widget3d.h>

#include <QDebug>
#include <QFileInfo>

QString CAD3D::backupPath()
{
    return kglobal.profileFolder(kglobal.currentProfile) + QStringLiteral("/cad3d-backup.dat");
}

void CAD3D::jsonSave(QString name)
{
    if (!name.isEmpty())
        file_dialog = nullptr;
    if (!zelcnc)
        return;
    const QString path = name.isEmpty() ? backupPath() : cad3dProjectFileName(name);
    cad3dProjectSave(path, cad3dProjectToJson(project, StepCfg, nesting, NestingList));
}

void CAD3D::keepDamagedBackup(const QString &path)
{
    const QString kept = keepFileAside(path);
    if (kept.isEmpty())
        kmessage(QStringLiteral("The tube project backup %1 cannot be read and cannot be kept "
                                "aside; a new project is shown and will be saved over it.")
                     .arg(path),
                 1);
    else
        kmessage(QStringLiteral("The tube project backup %1 cannot be read; it is kept as %2 "
                                "and a new project is shown.")
                     .arg(path, kept),
                 1);
}

void CAD3D::jsonLoad(QString name)
{
    if (!name.isEmpty())
        file_dialog = nullptr;
    const QString path = name.isEmpty() ? backupPath() : name;
    qDebug() << "void CAD3D::json_Load()" << path;

    // The editor lets go of the old nodes before they go.
    properties->updateProperties(nullptr);
    Cad3DProperties::CurrentProp = nullptr;
    cad3d_properties_t loaded;
    step_cfg_t step = StepCfg;
    const bool read = cad3dProjectLoad(path, loaded, step);
    bool hasCutouts = false;
    for (const cad3d_properties_t &section : qAsConst(loaded.children))
        hasCutouts = hasCutouts || section.name == QLatin1String("Cutouts");
    if (!read || !hasCutouts) {
        // Every cutout operation needs the section; a file without it (not a project, or
        // hand-edited) would also be saved over the backup as an empty tree.
        if (read)
            qCDebug(lcTube).noquote() << "CAD3D::jsonLoad: no \"Cutouts\" section in" << path
                                      << "- a new project instead";
        // The backup is the operator's last work: the next save would write the new project
        // over a backup cut short or of another encoding, so it goes aside first.
        if (name.isEmpty() && QFileInfo::exists(path))
            keepDamagedBackup(path);
        newProject();
        setSTEP(false);
        StepCfg.Shape = 100;
        return;
    }
    project = loaded;
    StepCfg = step;
    rebuildTree();

    rotate_x_button->setValue(StepCfg.ToggleX, true);
    rotate_y_button->setValue(StepCfg.ToggleY, true);
    rotate_z_button->setValue(StepCfg.ToggleZ, true);
    updateProperties();
    if (StepCfg.IsStep != 0) {
        qDebug() << "PROJECT==STEP==" << StepCfg.StepName;
        loadStep(StepCfg.StepName);
    } else {
        if (widget3d)
            widget3d->setSTEP(false);
        updateTubeDelayed();
    }
}

void CAD3D::jsonLoadSettings()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    int pipeType = cnc ? cnc->tubeType() : 100;
    KPart3d *part = widget3d ? widget3d->getTubePart() : nullptr;
    if (cad3dLoadSettings(cad3dSettingsPath(), cad3d_settings, &pipeType, part) && cnc)
        cnc->tubeTypeCode = pipeType;
}

void CAD3D::jsonSaveSettings()
{
    cad3dSaveSettings(cad3dSettingsPath(), cad3d_settings, zelcnc ? zelcnc->tubeType() : 100);
}
