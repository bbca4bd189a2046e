#pragma once

#include <machine/zelglobals.h>
#include <screen/keditxmlitem.h>

#include <QLatin1String>
#include <QString>

// What several files of the screen widgets share. The library compiles in unity batches, so a
// constant or helper two files need has its one home here.

// The item name prefixes of a display and of a board variable.
inline const QString DisplayPrefix = QStringLiteral("display-");
inline const QString GVariablePrefix = QStringLiteral("cnc-gvariable-");

// The side of an editor's and a list box's buttons, and the height of the list box's caption,
// pixels.
constexpr int ButtonSide = 40;
// The side of a key of the lock and login keypads, pixels.
constexpr int KeySize = 60;
// The messages' font size, pixels, and their warning icon.
constexpr int FontPixels = 16;
constexpr char WarningIcon[] = ":/art/buttons-no-theme/info/information_!.svg";

// The program's screen-item editor, null while none is open.
inline KEditXmlItem *itemEditor()
{
    return qobject_cast<KEditXmlItem *>(EditXmlPopup);
}

// The theme "/" stands for no theme: the buttons take the plain pictures.
inline bool noTheme()
{
    return HMITheme == QLatin1String("/");
}

inline bool themed()
{
    return !HMITheme.isEmpty() && !noTheme();
}

inline bool readDouble(const QString &text, double &x)
{
    bool ok = false;
    x = text.toDouble(&ok);
    return ok;
}
