#pragma once

class KPart3d;
class QString;
struct cad3d_settings_t;

// The tube CAD screen's settings file "cad3d-settings.dat" in the active profile's folder: one
// JSON object, indented, keys in ascending order: "name" ("cam3d_settings", never read), one
// member per saved field of cad3d_settings_t under the field's key (texts as strings, every
// number as a JSON number) and "pipetype", the core object's tube type code (100 plus the
// profile type). GUI thread.

// The file's path: the active profile's folder (kglobal) and "/cad3d-settings.dat".
QString cad3dSettingsPath();

// Writes the record and `pipeType` to `path` whole or not at all (a temporary file renamed over
// the old one). False, with the debug line "Couldn't open save file::" and the path, when the
// file cannot be written; the old file is then as it was.
bool cad3dSaveSettings(const QString &path, const cad3d_settings_t &settings, int pipeType);

// Reads the file at `path` into the record: each key only with its JSON type (a number for a
// numeric field, a string for a text), else the field keeps its value; text that is no JSON
// object reads nothing. Integer fields round half away from zero, except "round_shape_sch",
// "round_shape_size", "c_shape_size_idx" and "a_shape_size_idx", which truncate toward zero;
// "pipetype" goes to `pipeType` (rounded) when given. With a tube part, the W-shape row the
// record names (row 0 for an index outside the table, none for an empty table) gives the
// part half its web thickness, its flange thickness and its fillet distance. False, with the
// debug line "Couldn't open project backup file:" and the path, when the file cannot be
// read; the record is then as it was.
bool cad3dLoadSettings(const QString &path, cad3d_settings_t &settings, int *pipeType = nullptr,
                       KPart3d *part = nullptr);
