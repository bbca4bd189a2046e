// The pages of the stand-alone menus on the wireless pendant's display.
#include <machine/xstandalone.h>

#include <machine/print2lcd.h>
#include <machine/zelcnc.h>
#include <motion/zel_xhc_t.h>

static const int GVarFeedOverride = 7072;
static const int GVarMachineX = 5021;
static const int GVarWorkX = 5041;
// The menu and file pages show three rows on lines 2 to 4.
static const int Rows = 3;

QString XStandAlone::mark() const
{
    return QLatin1String(m_core && m_core->jogShiftMode ? "*" : " ");
}

void XStandAlone::drawMain()
{
    const int first = machineCoordinates ? GVarMachineX : GVarWorkX;
    const auto at = [this, first](int axis) {
        return m_core ? m_core->getFVariable(first + axis) : 0.0;
    };
    const int speed = m_core ? int(m_core->spindleSpeedSetting()) : 0;
    const int feed = m_core ? m_core->getIVariable(GVarFeedOverride) : 0;
    XHCLines[0] = QLatin1String(machineCoordinates ? "M " : "W ") + mark() + print2lcd("X", at(0));
    XHCLines[1] = print5Int2lcd("S:", speed) + print2lcd("Y", at(1));
    XHCLines[2] = print3Int2lcd("F: ", feed) + QLatin1String("% ") + print2lcd("Z", at(2));
    XHCLines[3] = QString(8, QLatin1Char(' ')) + print2lcd("A", at(3));
}

void XStandAlone::drawFiles()
{
    if (selectedFile < 0)
        selectedFile = 0;
    const int n = files.size();
    const int first = qMax(0, selectedFile + 2 < n ? selectedFile : n - Rows);
    XHCLines[0] = QStringLiteral("File Open:");
    for (int row = 0; row < Rows; ++row) {
        const int index = first + row;
        XHCLines[row + 1] = index < n
                                ? QLatin1String(index == selectedFile ? ">" : " ") + files.at(index)
                                : QString();
    }
}

void XStandAlone::drawMenu()
{
    const int n = menuEntries.size();
    const int first = qMax(0, qMin(selectedMenuEntry, n - Rows));
    XHCLines[0] = QStringLiteral(" Menu");
    for (int row = 0; row < Rows; ++row) {
        const int index = first + row;
        QString line;
        if (index < n) {
            const QString entry =
                index == LiftEntry
                    ? print5Int2lcd("Lift:", m_core ? m_core->getIVariable(LiftHeightVariable) : 0)
                    : menuEntries.at(index);
            line = QLatin1String(index == selectedMenuEntry ? ">" : " ") + entry;
        }
        XHCLines[row + 1] = line;
    }
}

void XStandAlone::displayHandler()
{
    // The question pages: the mark on line 1, the question on line 3 and the note on line 4.
    const auto question = [this](const char *text, const char *note) {
        XHCLines[0] = mark();
        XHCLines[1].clear();
        XHCLines[2] = QLatin1String(text);
        XHCLines[3] = QLatin1String(note);
    };
    const auto lines = [](const char *l1, const char *l2, const char *l3, const char *l4) {
        XHCLines[0] = QLatin1String(l1);
        XHCLines[1] = QLatin1String(l2);
        XHCLines[2] = QLatin1String(l3);
        XHCLines[3] = QLatin1String(l4);
    };
    switch (mode) {
    case 0:
    case 7:
    case 8:
        drawMain();
        return;
    case 1:
        drawFiles();
        return;
    case 2:
    case 3:
        lines("", "  Homing X,Y,Z", "  Press START", "");
        return;
    case 9:
        question(" Reset Work X?", "");
        return;
    case 10:
        question(" Reset Work Y?  ", "");
        return;
    case 11:
        question(" Reset Work Z?  ", "");
        return;
    case 12:
        question("Reset Work XYZ?  ", "");
        return;
    case 13:
        question("  Move to X0Y0?", "");
        return;
    case 14:
    case 15:
        if (!selectedFileListed()) {
            leave();
            return;
        }
        lines("", mode == 14 ? "  Load File:" : "  Start Job:", "", " Are you sure?");
        XHCLines[2] = files.at(selectedFile);
        return;
    case 16:
        question("Probing Surface?", "   (M400)");
        return;
    case 17:
        question(" Reset Program?", "");
        return;
    case 18:
        question(" Lift Spindle?", "    (M309)");
        return;
    case 19:
        question("  Power Off?", "");
        return;
    case 20:
        lines("", " Cannot Start.", "    No File.", "");
        return;
    case 21:
        drawMenu();
        return;
    default:
        // 4, 5 and 6 keep the lines; the modes past 21 draw nothing.
        return;
    }
}
