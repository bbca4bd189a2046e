/*
 * Builds the labels the size panels share and carries a wall thickness through to the cut chart
 * values shown in them. lookUp converts the wall, gets its name from getCutchartGauge, stores the
 * name and has show ask the view for speed, height and current. build has to run before show is
 * called with a view, because show writes to the four labels without checking them for null.
 */
#include <tube/cad3dschedulelabels.h>

#include <core/gui/czelcolorcode.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <process/gui/kcutchartview.h>
#include <screen/ksvgbutton.h>
#include <screen/zelitemswidget.h>
#include <tube/usecutchart.h>

#include <QDebug>
#include <QLabel>

namespace
{

QLabel *makeLabel(ZelItemsWidget *panel, const QString &background, const QString &text,
                  Qt::Alignment alignment)
{
    auto *label = new QLabel(panel);
    QFont font = panel->font();
    font.setFamily(QStringLiteral("Titillium Web"));
    font.setWeight(75);
    font.setPixelSize(16);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    const QString back = background.isEmpty() ? QString() : getCodeColor(background);
    palette.setColor(QPalette::Window, back.isEmpty() ? QColor(Qt::transparent) : QColor(back));
    const QString fore = getCodeColor(text);
    // When no colour comes back for the text code, the label keeps the text colour its palette
    // already had.
    if (!fore.isEmpty())
        palette.setColor(QPalette::WindowText, QColor(fore));
    label->setPalette(palette);
    // A child label paints its Window colour only with auto fill on, so value labels turn it on
    // and captions let the panel's skin show through.
    label->setAutoFillBackground(!background.isEmpty());
    return label;
}

} // namespace

QLabel *CAD3DScheduleLabels::caption(ZelItemsWidget *panel, const QString &text, int x, int y,
                                     int width, int height, bool right)
{
    QLabel *label = makeLabel(panel, QString(), QStringLiteral("##f-label"),
                              right ? Qt::AlignRight : Qt::AlignLeft);
    label->setText(text);
    panel->putFlexWidget(label, x, y, width, height, false);
    return label;
}

QLabel *CAD3DScheduleLabels::value(ZelItemsWidget *panel, int x, int y)
{
    QLabel *label =
        makeLabel(panel, QStringLiteral("##b-display"), QStringLiteral("##f-display"), Qt::AlignLeft);
    panel->putFlexWidget(label, x, y, 100, 24, false);
    return label;
}

// Comes back unconnected: each panel connects the button's pressed signal to its own slot of the
// picker.
KSvgButton *CAD3DScheduleLabels::selectButton(ZelItemsWidget *panel)
{
    auto *button = new KSvgButton(panel, nullptr);
    button->setImage(QStringLiteral("ucad/schedule-select"));
    panel->putFlexWidget(button, 585, 350, 100, 35, false);
    return button;
}

void CAD3DScheduleLabels::build(ZelItemsWidget *panel)
{
    caption(panel, QStringLiteral("CUT HEIGHT:"), 20, 300);
    height = value(panel, 200, 300);
    caption(panel, QStringLiteral("CUT SPEED:"), 350, 300);
    speed = value(panel, 530, 300);
    caption(panel, QStringLiteral("CUTCHART THICKNESS:"), 20, 330);
    thickness = value(panel, 200, 330);
    caption(panel, QStringLiteral("CUTCHART CURRENT:"), 20, 360);
    current = value(panel, 200, 360);
}

bool CAD3DScheduleLabels::show(KCutchartView *view, const QString &name, int heightDigits,
                               double &speed_, double &height_)
{
    // Cleared before the view is checked, so the caller gets zeros and not its earlier values when
    // there is no view.
    speed_ = 0.0;
    height_ = 0.0;
    if (!view)
        return false;
    QString amperes;
    view->getSpeedHeight(name, speed_, height_, amperes);
    height->setText(QString::number(height_, 'g', heightDigits));
    speed->setText(QString::number(iround(speed_)));
    thickness->setText(name);
    current->setText(amperes);
    return true;
}

double CAD3DScheduleLabels::lookUp(KCutchartView *view, double wall, int heightDigits,
                                   QString &name, QString &setting, const char *tag)
{
    double thickness_ = wall;
    // On a machine in inches a wall of 0.25 becomes 6.35, and this is the value getCutchartGauge
    // receives and the caller gets back.
    if (zelcnc && zelcnc->inchDisplay())
        thickness_ *= 25.4;
    name = getCutchartGauge(thickness_);
    // Written before show runs, so the settings field changes even without a view, and as soon as
    // a panel displays a row, not when the select button is pressed.
    setting = name;
    double speed_ = 0.0;
    double height_ = 0.0;
    const bool shown = show(view, name, heightDigits, speed_, height_);
    if (shown && tag)
        qDebug() << tag << thickness_ << "speed=" << speed_ << "height=" << height_;
    return thickness_;
}
