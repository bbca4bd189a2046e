/*
 * Sets up the core object's settings by calling a series of its own parameterless members. The
 * table pairs each member pointer with a text name, runSettingsReaders walks it from top to bottom
 * after parseXMLs, and runSettingsReader makes each call. The readers return nothing and nothing
 * is checked between them, so they pass results on through the object's fields alone and the order
 * of the rows is part of the behaviour.
 */
#include <machine/zelcnc.h>

#include <iterator>

// The group readers of the profile load, in the order they run: a later reader overwrites what
// an earlier one set, and three run twice. The readers without a body yet are those of the
// settings pages that are still to come.

const ZelCNC::SettingsReaderEntry ZelCNC::SettingsReaders[] = {
    {"vestrum_init", &ZelCNC::vestrum_init},
    {"nesting_init", &ZelCNC::nesting_init},
    {"customsensors_init", &ZelCNC::customsensors_init},
    {"lasersettings_init", &ZelCNC::lasersettings_init},
    {"tabhardpendant_init", &ZelCNC::tabhardpendant_init},
    {"tabpids_init", &ZelCNC::tabpids_init},
    {"tabqx5_init", &ZelCNC::tabqx5_init},
    {"tabplasma_init", &ZelCNC::tabplasma_init},
    {"tabgascutting_init", &ZelCNC::tabgascutting_init},
    {"tabcutcharts_init", &ZelCNC::tabcutcharts_init},
    {"tab3dvisualisation_init", &ZelCNC::tab3dvisualisation_init},
    {"tabmotion_init", &ZelCNC::tabmotion_init},
    {"tabxhc_init", &ZelCNC::tabxhc_init},
    {"tabscreen_init", &ZelCNC::tabscreen_init},
    {"tabsurfacemeasure_init", &ZelCNC::tabsurfacemeasure_init},
    {"dxfsettings_init", &ZelCNC::dxfsettings_init},
    {"tabdrivescfg_init", &ZelCNC::tabdrivescfg_init},
    {"tablimits_init", &ZelCNC::tablimits_init},
    {"tabmpgnputs_init", &ZelCNC::tabmpgnputs_init},
    {"tabiomapping_init", &ZelCNC::tabiomapping_init},
    {"tabadcmapping_init", &ZelCNC::tabadcmapping_init},
    {"tabnetwork_init", &ZelCNC::tabnetwork_init},
    {"tabgcodes_init", &ZelCNC::tabgcodes_init},
    {"tabprobingcfg_init", &ZelCNC::tabprobingcfg_init},
    {"tabpreferences_init", &ZelCNC::tabpreferences_init},
    {"tabstartstop_init", &ZelCNC::tabstartstop_init},
    {"tabthc_init", &ZelCNC::tabthc_init},
    {"tabspindle_init", &ZelCNC::tabspindle_init},
    {"tabtools_init", &ZelCNC::tabtools_init},
    {"tablathe_init", &ZelCNC::tablathe_init},
    {"tablaser_init", &ZelCNC::tablaser_init},
    {"tabknife_init", &ZelCNC::tabknife_init},
    {"tabcamera_init", &ZelCNC::tabcamera_init},
    {"tabflatbedcorrection_init", &ZelCNC::tabflatbedcorrection_init},
    {"tabheightmap_init", &ZelCNC::tabheightmap_init},
    {"tab3dprinter_init", &ZelCNC::tab3dprinter_init},
    {"tabrim2laser_init", &ZelCNC::tabrim2laser_init},
    {"tabexhaustcontrol_init", &ZelCNC::tabexhaustcontrol_init},
    {"tabhotkey_init", &ZelCNC::tabhotkey_init},
    {"tabqx5_init", &ZelCNC::tabqx5_init},
    {"tabhardwarecommon_init", &ZelCNC::tabhardwarecommon_init},
    {"tabpidanalogue_init", &ZelCNC::tabpidanalogue_init},
    {"tabpulsedir_init", &ZelCNC::tabpulsedir_init},
    {"tabxmodbus_init", &ZelCNC::tabxmodbus_init},
    {"dxf_options_init", &ZelCNC::dxf_options_init},
    {"updateWheels", &ZelCNC::updateWheels},
    {"tabiomapping_init", &ZelCNC::tabiomapping_init},
    {"tabtoollengthmeasure_init", &ZelCNC::tabtoollengthmeasure_init},
    {"tab3dvisualisation_init", &ZelCNC::tab3dvisualisation_init},
    {"tabatc_init", &ZelCNC::tabatc_init},
    {"tabgearcutting_init", &ZelCNC::tabgearcutting_init},
    {"tabhardkey_init", &ZelCNC::tabhardkey_init},
    {"tabkeypanel_init", &ZelCNC::tabkeypanel_init},
    {"uisettings_init", &ZelCNC::uisettings_init},
};
// The count comes from the table, so adding or removing a row needs no edit here. This line must
// stay below the table, whose length is known once its initializer is complete.
const int ZelCNC::SettingsReaderCount = int(std::size(ZelCNC::SettingsReaders));

void ZelCNC::runSettingsReaders()
{
    // parseXMLs is no row of the table, so SettingsReaderCount leaves it out. It goes first, and
    // the rows may overwrite what it sets.
    runSettingsReader("parseXMLs", &ZelCNC::parseXMLs);
    // A reader listed twice is really called twice: tabiomapping_init runs again right after
    // updateWheels, for instance. Such a reader must bear a second call, so one that appends to a
    // list would have to clear it first.
    for (const SettingsReaderEntry &entry : SettingsReaders)
        runSettingsReader(entry.name, entry.reader);
}

// The pointer must not be null, since a call through a null member pointer is undefined.
void ZelCNC::runSettingsReader(const char *name, void (ZelCNC::*reader)())
{
    // The text takes no part in choosing the reader: the pointer alone decides what runs.
    Q_UNUSED(name);
    (this->*reader)();
}

