// Fuzz target: the wireless pendant's keys, axis selector and wheel turns through the
// stand-alone menus (XStandAlone), as the pendant glue hands them on, each followed by a
// redraw as the pendant driver makes one while the menus are active.
//
// Input: a set-up of nine bytes (the page modulo 24, the number of listed files modulo 8, the
// selected file and menu entry as signed bytes, flags: bit 0 another pendant model, bit 1
// Shift held, bit 2 machine coordinates, bit 3 no pendant record; then X, Y, Z and A as
// signed bytes times 787.3), then events of three bytes: key, selector and a signed wheel
// turn. Key 255 opens the menus again on page selector modulo 24 with the turn as the
// selection. The menus may only leave (page and active flag 0, the pendant's page 0,
// G-variable 8160 0), never open a page; a selection inside the list stays inside it; the
// main page's lines keep the display's widths; and every number format keeps its prefix and
// eight characters for the numbers the display shows.
#include "fuzzsupport.h"

#include <machine/print2lcd.h>
#include <machine/xhc_data_t.h>
#include <machine/xstandalone.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/zel_xhc_t.h>

#include <cmath>
#include <memory>

static constexpr size_t SetUpBytes = 9;
static constexpr int Pages = 24;
static constexpr int OpenKey = 255;

namespace
{

// Runs, loads and resets nothing: the menus' requests end here.
class MenuCore : public ZelCNC
{
public:
    bool directRun(QStringList *) override { return true; }
    void loadJobFile(const QString &, bool, bool, bool) override {}
    void resetProgramState(bool) override {}
    void playerNcReset() override {}

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

// A listed file of the set-up: long names and characters above 255 among them.
QString fileName(int i)
{
    QString name(1 + (i * 43) % 300, QChar(ushort('a' + i)));
    if (i % 3 == 1)
        name[0] = QChar(ushort(0x3A9));
    return name;
}

void checkFormat(const QString &prefix, double x)
{
    const QString text = print2lcd(prefix, x);
    if (!text.startsWith(prefix) || text.size() < 8)
        zelFuzzFail("a number format lost its prefix or its width", text);
    // Numbers the display shows in full take exactly eight characters with a one-letter
    // prefix.
    if (prefix.size() == 1 && x > -99999.5 && x < 99999.5 && text.size() != 8)
        zelFuzzFail("a displayed number of other than eight characters", text);
}

struct MenuState {
    int active;
    int mode;
    int file;
    int entry;
};

} // namespace

ZEL_FUZZ_TARGET(standalone)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1024;
    if (size < SetUpBytes || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<MenuCore> cnc(new MenuCore);
    XStandAlone *menu = cnc->standAlone();
    if (!menu)
        zelFuzzFail("the core object holds no stand-alone menus");

    const int flags = data[4];
    zel_xhc_t &pendant = ::xhc;
    pendant.product_id.store((flags & 8) ? 0 : (flags & 1) ? 0xEB93 : 0xEB91);
    pendant.page.store(3);
    cnc->jogShiftMode = (flags & 2) != 0;
    cnc->setVariable(7072, 100);
    cnc->spindle_default_speed[0] = 3000;
    cnc->setVariable(7020, 0);
    for (int axis = 0; axis < 4; ++axis) {
        const double x = double(int8_t(data[5 + axis])) * 787.3;
        cnc->setVariable(5041 + axis, x);
        cnc->setVariable(5021 + axis, -x);
        checkFormat(QStringLiteral("X"), x);
        checkFormat(QStringLiteral("AB:"), x / 7);
    }

    QStringList files;
    for (int i = 0; i < data[1] % 8; ++i)
        files << fileName(i);
    const auto open = [&](int mode, int file, int entry) {
        menu->files = files;
        menu->selectedFile = file;
        menu->selectedMenuEntry = entry;
        menu->mode = mode;
        menu->menuActive = 1;
        menu->machineCoordinates = (flags & 4) ? 1 : 0;
        pendant.page.store(3);
        cnc->setVariable(8160, 5);
    };
    open(data[0] % Pages, int8_t(data[2]), int8_t(data[3]));
    const int n = files.size();
    const auto fileInside = [n](int file) { return n == 0 ? file == 0 : file >= 0 && file < n; };
    const auto entryInside = [](int entry) { return entry >= 0 && entry <= 2; };

    int lastCount = 0;
    for (size_t pos = SetUpBytes; pos + 3 <= size; pos += 3) {
        const int key = data[pos];
        const int turn = int8_t(data[pos + 2]);
        if (key == OpenKey) {
            open(data[pos + 1] % Pages, turn % 9 - 1, turn % 4);
            continue;
        }
        const MenuState before{menu->menuActive, menu->mode, menu->selectedFile,
                               menu->selectedMenuEntry};
        xhc_data_t event;
        event.key = key;
        event.axis = data[pos + 1];
        event.wheel = lastCount + turn;
        // As ZelCNC::checkXHC hands them on.
        if (key >= 1 && key <= 63) {
            if (menu->menuActive && menu->mode != 0 && menu->mode != 7 && menu->mode != 8)
                menu->keyPressHandler(key);
            else
                menu->keyPressHandler0(key, &event);
        }
        if (turn != 0 && menu->menuActive)
            menu->wheelHandler(lastCount, event.wheel);
        lastCount = event.wheel;
        if (menu->menuActive)
            menu->displayHandler();

        if (menu->menuActive != 0 && menu->menuActive != 1)
            zelFuzzFail("an active flag the menus do not set", QString::number(menu->menuActive));
        if (menu->mode != before.mode && menu->mode != 0)
            zelFuzzFail("the menus opened a page", QString::number(menu->mode));
        if (menu->menuActive > before.active || (menu->menuActive == 0 && menu->mode != 0))
            zelFuzzFail("the menus opened themselves");
        if (before.active && !menu->menuActive &&
            (pendant.page.load() != 0 || cnc->getFVariable(8160) != 0.0))
            zelFuzzFail("a leave kept the pendant's page or G-variable 8160");
        if (fileInside(before.file) && !fileInside(menu->selectedFile))
            zelFuzzFail("the file selection left the list", QString::number(menu->selectedFile));
        if (entryInside(before.entry) && !entryInside(menu->selectedMenuEntry))
            zelFuzzFail("the menu selection left the menu",
                        QString::number(menu->selectedMenuEntry));
        if (menu->menuActive && (menu->mode == 0 || menu->mode == 7 || menu->mode == 8) &&
            (XHCLines[0].size() != 11 || XHCLines[1].size() != 16 || XHCLines[2].size() != 16 ||
             XHCLines[3].size() != 16))
            zelFuzzFail("a main page line of another width",
                        XHCLines[0] + '|' + XHCLines[1] + '|' + XHCLines[2] + '|' + XHCLines[3]);
    }
    menu->menuActive = 0;
    menu->mode = 0;
    pendant.product_id.store(0);
    return 0;
}
