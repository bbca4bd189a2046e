// Fuzz target: the attributes of an image button's profile item, one "attribute=value" pair
// per line, read by the button's constructor on the offscreen platform under the theme named
// by a "theme" line (none without one). The button, shown at 64 x 64, then takes a run of
// values, polls, a resize to 17 x 93 and paints. Its picture index stays within the pictures
// or points at none, its picture rectangle is empty while the base area is 0, and an inner
// display sits where the picture rectangle says.
#include "fuzzcore.h"
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/kdisplay.h>
#include <screen/kxbutton.h>

#include <QApplication>
#include <QStringList>
#include <QTimerEvent>
#include <memory>

static void checkPicture(const KXButton &button)
{
    const QRect picture = button.pictureRect();
    if ((!(button.baseWidth > 0) || !(button.baseHeight > 0)) && !picture.isNull())
        zelFuzzFail("a picture rectangle on a base area of 0");
    // Sizes a widget can take: the display is placed exactly there.
    const bool placeable = picture.width() > 0 && picture.height() > 0 &&
                           picture.width() < QWIDGETSIZE_MAX && picture.height() < QWIDGETSIZE_MAX;
    if (button.innerDisplay && placeable && button.innerDisplay->geometry() != picture)
        zelFuzzFail("an inner display away from the picture rectangle");
}

// Paints the button; not one whose item's size made it larger than any screen (the skinned
// button's minimum size follows `width` and `height` up to the widget limit), whose grab would
// only test the allocator.
static void paint(KXButton &button)
{
    constexpr int Largest = 8192;
    if (button.width() <= Largest && button.height() <= Largest)
        button.grab();
}

ZEL_FUZZ_WIDGETS_TARGET(xbutton)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    zelFuzzCore([](ZelCNC &cnc) {
        for (int n : {0, 1, 16, 5001, 15999})
            cnc.setVariable(n, n * 0.5);
    });

    KXmlItem item;
    HMITheme = QStringLiteral("/");
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        if (line.left(equals) == QLatin1String("theme"))
            HMITheme = line.mid(equals + 1);
        else
            item.Attributes.append(line.left(equals), line.mid(equals + 1));
    }
    item.parseAttributes();
    auto button = std::make_unique<KXButton>(nullptr, &item);
    button->resize(64, 64);
    button->show();
    checkPicture(*button);
    const double values[] = {0, 1, -1, 0.5, 4.9995, 5.0009, 6, 1e300, -1e300, 2, 3, 0};
    for (double v : values) {
        button->setValue(v, false);
        const int n = button->images.size();
        // A list of pictures over 0..n - 1 (not inverted) always shows one of them.
        if (!button->rangeFlag && !button->inverted && n > 0 && button->refMode == 0 &&
            button->minimum == 0 && button->maximum == n - 1 &&
            (button->imageIndex < 0 || button->imageIndex >= n))
            zelFuzzFail("a picture index past the pictures");
        paint(*button);
    }
    for (int i = 0; i < 5; ++i) {
        QTimerEvent event(button->pollTimerId);
        QCoreApplication::sendEvent(button.get(), &event);
    }
    button->resize(17, 93);
    checkPicture(*button);
    paint(*button);
    button.reset();
    HMITheme.clear();
    return 0;
}
