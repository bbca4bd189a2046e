#pragma once

#include <screen/zelitemswidget.h>

#include <QList>
#include <QMap>
#include <QString>

class KLabel;
class KXButton;
class KXmlItem;

// CAD3DSettings: the tube CAD screen's settings page (design size 300 x 728): the cutting
// parameters of cad3d_settings in value displays at x 180, the custom-mode switch and the
// pipe-rotation, chuck-position and B-axis buttons. Showing the page puts the record into the
// displays; an edit reads every editable display back (with the fallbacks and clamps of each
// row) and asks for a tube refresh when a value the tube depends on changed. The page owns the
// settings items of its displays. GUI thread.
class CAD3DSettings : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit CAD3DSettings(QWidget *parent);
    ~CAD3DSettings() override;

    // A settings item of its own for a display: "type", "format", "displayAlignment" "_center".
    KXmlItem *makeBItem(const QString &type, const QString &format);
    // The record into the displays and buttons; the web angle clamped into 35 to 45 first.
    void refreshSettings();

    // The displays by the record's file keys ("chartthickness", "current", "cutspeed", ...).
    QMap<QString, KLabel *> displays;
    KXButton *customModeButton = nullptr;
    KXButton *pipeRotationButton = nullptr;
    KXButton *chuckPositionButton = nullptr;
    KXButton *axisBButton = nullptr;

signals:
    // A value the tube's geometry or toolpath depends on changed.
    void refreshTube();

public slots:
    void settingsChanged();
    void toggleCustomMode();
    void slotPipeRotation();
    void slotChuckPosition();
    void slotAxisB();

protected:
    void showEvent(QShowEvent *event) override;

private:
    KLabel *addDisplay(const QString &key, const QString &type, const QString &format, int y);
    // A two-picture button at x 180 whose press runs `pressed`.
    KXButton *addButton(const QString &off, const QString &on, int y, int width, int height,
                        void (CAD3DSettings::*pressed)());
    // The number shown in the display of `key`, for the row read of settingsChanged.
    void showNumber(const QString &key, double value);

    QList<KXmlItem *> m_items;
    // The text each display showed when the page last put a value in: a display whose text is
    // still that one was not edited and keeps the record's value (a "%d" display shows its
    // value rounded).
    QMap<QString, QString> m_shown;
};
