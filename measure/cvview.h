#pragma once

#include <screen/nwidget.h>

#include <QTimer>
#include <QXmlStreamAttributes>
#include <cstdint>

class CVCapture;

// CVView: the whole picture of one capture controller fitted into the view (aspect kept, the
// sensor correction stretching it vertically), drawn at the top left; nothing while the
// controller's stream never opened. It binds the controller of its "channel" in `cvcapture` at
// the first paint that finds one there, and repaints every 50 ms. GUI thread.
class CVView : public NWidget
{
    Q_OBJECT

public:
    CVView(QWidget *parent, QXmlStreamAttributes &attributes);

    // Null until bound.
    CVCapture *capture = nullptr;
    // The index into `cvcapture`; -1 when the attribute is missing or not a number.
    int32_t channel = -1;
    // The size last painted: the picture's width and its height stretched by the correction.
    int32_t frameWidth = 0;
    int32_t scaledHeight = 0;
    // The controller's flag at the last paint.
    bool connected = false;
    QTimer repaintTimer;

protected:
    void paintEvent(QPaintEvent *event) override;
};
