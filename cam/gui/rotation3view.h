#pragma once

#include <core/kfliptransformation.h>
#include <screen/nwidget.h>

#include <QPointF>
#include <QVector>
#include <memory>

class KLabel;
class KSvgButton;
class KSvgToggleSwitch;
class KXmlItem;
class NCView;
class QCmdRec;
class QLabel;
class QTimer;

// Rotation3View: the three-point alignment panel of the work screen (item "rotation3view").
// At the machine position (machine coordinates) the operator takes P1, the sheet corner, which
// becomes X0 Y0 of the active work offset; then P2 on the sheet's Y edge above it or P3 on its
// X edge to its right: either gives the angle, which the operator may also type into the angle
// display (the poll takes it within a second). The preview "ncflip2" shows the job mirrored and
// turned by the stored sheet angle plus that angle; the OK button writes it between the import
// header and footer lines as the job name + "__rotated__.nc" and loads that file.
//
// The preview is set up by init, 200 ms after construction, and refreshed 200 ms after that.
// Every show sets the angle and the points to 0 and runs "M6T6". Owns its controls, its angle
// item (of no profile document) and the transformed records. Angles in degrees. GUI thread.
class Rotation3View : public NWidget
{
    Q_OBJECT

public:
    Rotation3View(QWidget *parent, KXmlItem *item);
    ~Rotation3View() override;

    const KFlipTransformation &transform() const { return m_transform; }
    const QVector<QCmdRec *> &transformedRecords() const { return m_records; }
    // P1 (n 0), P2 (1) and P3 (2).
    QPointF point(int n) const { return m_points[qBound(0, n, 2)]; }
    int buttonSize() const { return m_size; }
    bool polling() const;
    // The preview updates so far.
    int updateCount() const { return m_updates; }

    NCView *preview = nullptr;
    KSvgToggleSwitch *mirrorXSwitch = nullptr;
    KSvgToggleSwitch *mirrorYSwitch = nullptr;
    KSvgButton *p1Button = nullptr;
    KSvgButton *p2Button = nullptr;
    KSvgButton *p3Button = nullptr;
    KSvgButton *okButton = nullptr;
    QLabel *p1Label = nullptr;
    QLabel *p2Label = nullptr;
    QLabel *p3Label = nullptr;
    KLabel *angleDisplay = nullptr;

public slots:
    void init();
    void refreshFlip();
    void updateFlip();
    void checkboxChanged();
    void slotP0();
    void slotP1();
    void slotP2();
    void testAngle();
    void generate();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The present machine position X and Y.
    QPointF machineXY() const;
    // The measured angle made the transform's, shown and previewed.
    void measured(double degrees, const QPointF &difference);
    void takeFlags();
    // The import header or footer text as CR LF lines in Latin-1.
    static QByteArray importLines(const QString &text);

    KFlipTransformation m_transform;
    QVector<QCmdRec *> m_records;
    QPointF m_points[3];
    int m_size = 80;
    std::unique_ptr<KXmlItem> m_angleItem;
    QTimer *m_poll = nullptr;
    QTimer *m_updateTimer = nullptr;
    int m_updates = 0;
};
