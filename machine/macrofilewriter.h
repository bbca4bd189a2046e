#pragma once

#include <QString>

// MacroFileWriter: writes the files of the macro wizard pages into the active profile: macro
// files into its "macros" folder, hardware PLC sources into its "plc/hard" folder. A file is
// written whole in Latin-1, one byte per character, through a save file, so that a failed write
// keeps the old file intact; the folder is made when it is missing.
//
// Every refusal and failure posts a level-1 operator message and writes nothing: an empty
// macro name ("no macro name"), a macro name that is not a letter followed by digits (a name
// taken from the page must not lead anywhere else in the profile), a text with characters
// outside Latin-1, and a file that cannot be written (its path named). GUI thread.
class MacroFileWriter
{
public:
    enum Reload {
        // The macro list keeps what it has.
        KeepMacroList,
        // The core object's macro list reads the folder again once the file is in place.
        ReloadMacroList,
    };

    // The active profile's "macros" and "plc/hard" folders.
    static QString macroFolder();
    static QString plcFolder();
    // Whether `name` can name a macro file: a letter followed by one or more digits ("M6",
    // "T12").
    static bool isMacroName(const QString &name);

    // Writes `text` as the macro file `name`; with ReloadMacroList the macro list is reloaded
    // after the file was committed, never after a failure. True when the file was written.
    static bool writeMacro(const QString &name, const QString &text, Reload reload);
    // Writes `text` as the hardware PLC source `fileName`, a fixed source name of the pages
    // ("M288.plc"). True when the file was written.
    static bool writePlcSource(const QString &fileName, const QString &text);

private:
    static bool writeFile(const QString &folder, const QString &fileName, const QString &text);
};
