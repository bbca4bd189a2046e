/*
 * Builds a fixed-size dialog that lists the camera's points in a grid, two coordinate pairs per
 * row, above a cancel and an ok button. The points are read once, in the constructor, so later
 * changes to the camera data do not show. A running row counter places everything that follows the
 * list. The buttons lead to reject() and accept(), and accept() also calls the measurement helper.
 */
#include <measure/camerareportwidget.h>

#include <machine/zelcnc.h>
#include <measure/engine/zelcameradata.h>
#include <measure/engine/zelcorrectiondata.h>
#include <measure/zelmeasurement.h>
#include <screen/ksvgbutton.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace
{

constexpr int Width = 650;
constexpr int Height = 550;
constexpr int ReportButtonSide = 60;
constexpr int Margin = 30;

QString pair(double a, double b)
{
    // Each number is padded to seven characters with two decimals, so 12.5 becomes "  12.50".
    return QString::asprintf("(%7.2f, %7.2f)", a, b);
}

} // namespace

CameraReportWidget::CameraReportWidget(QWidget *parent) : KWidget(parent, true)
{
    setFixedSize(Width, Height);
    if (parent)
        move(parent->width() / 2 - Width / 2, parent->height() / 2 - Height / 2);
    auto *row = new QHBoxLayout(this);
    auto *grid = new QGridLayout;
    row->addLayout(grid, 1);
    row->addStretch();

    grid->setColumnMinimumWidth(0, Margin);
    grid->setRowMinimumHeight(0, Margin);
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // A title spans two grid columns, as the pairs below it do: columns 1 and 2 for the expected
    // position, 3 and 4 for the found one.
    auto title = [this, grid, align](const QString &text, int column) {
        auto *label = new QLabel(text, this);
        QFont font = label->font();
        font.setItalic(true);
        font.setWeight(75);
        label->setFont(font);
        grid->addWidget(label, 0, column, 1, 2, align);
    };
    title(tr("Pattern expected"), 1);
    title(tr("Pattern found"), 3);

    // Row 0 holds the titles, so the points start at row 1. With two points r ends at 3: row 3 is
    // a gap, row 4 takes the spare height, row 5 holds the buttons and row 6 is the bottom margin.
    int r = 1;
    const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    // Without a core object or camera data of the expected types the list stays empty, and the
    // dialog still gets its buttons.
    if (const auto *data = cnc ? dynamic_cast<ZelCameraData *>(cnc->cameraData()) : nullptr) {
        for (const ZelCorrectionData *point : data->points) {
            grid->addWidget(new QLabel(pair(point->x, point->y), this), r, 1, 1, 2, align);
            grid->addWidget(new QLabel(pair(point->dx, point->dy), this), r, 3, 1, 2, align);
            ++r;
        }
    }
    grid->setRowMinimumHeight(r, Margin);
    grid->setRowStretch(r + 1, 1);
    cancelButton = new KSvgButton(this, QStringLiteral("_cancel"), ReportButtonSide);
    okButton = new KSvgButton(this, QStringLiteral("camera/camera-ok"), ReportButtonSide);
    for (KSvgButton *button : {cancelButton, okButton})
        button->setFixedSize(ReportButtonSide, ReportButtonSide);
    grid->addWidget(cancelButton, r + 2, 1, 1, 2, Qt::AlignCenter);
    grid->addWidget(okButton, r + 2, 3, 1, 2, Qt::AlignCenter);
    grid->setRowMinimumHeight(r + 3, Margin);
    connect(okButton, &QAbstractButton::released, this, &CameraReportWidget::accept);
    connect(cancelButton, &QAbstractButton::released, this, &CameraReportWidget::reject);
}

void CameraReportWidget::accept()
{
    // The base class accepts first; the correction is then requested only if the core object has a
    // measurement helper of this type.
    KWidget::accept();
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (auto *measurement = cnc ? dynamic_cast<ZelMeasurement *>(cnc->measurement()) : nullptr)
        measurement->applyDistortionCorrection();
}
