#pragma once

#include <QString>

class KSvgButton;
class KWidget;
class QWidget;
class QBoxLayout;

// The buttons of the job preparation popups, PopupButtonSize pixels square.
constexpr int PopupButtonSize = 60;

// A skinned button of `skin` on `popup`, added to `row`.
KSvgButton *popupButton(QWidget *popup, QBoxLayout *row, const QString &skin);
// The accept ("_ok") and cancel ("_cancel") buttons of `popup` in `row`: a click accepts or
// rejects the popup.
void addAcceptCancel(KWidget *popup, QBoxLayout *row, KSvgButton *&accept, KSvgButton *&cancel);
// The popup's own layout: a stretch above the row of the accept and cancel buttons, which
// sit at its right.
void layOutAcceptCancel(KWidget *popup, KSvgButton *&accept, KSvgButton *&cancel);
