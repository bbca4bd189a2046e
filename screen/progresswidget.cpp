/*
 * Stacks a caption and a progress bar at fixed positions and passes values straight on to the bar.
 * The range is set before the value in both setup and setMax, while setProgress relies on the
 * range set earlier. Only the width follows the widget's size.
 */
#include <screen/progresswidget.h>

#include <screen/kprogressbar.h>
#include <screen/slabel.h>

#include <QFont>
#include <QPalette>
#include <QResizeEvent>

namespace
{

// Changes two roles in a copy of the widget's palette, so its other colours are kept.
void setColours(QWidget *widget, const QColor &background, const QColor &foreground)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::Window, background);
    palette.setColor(QPalette::All, QPalette::WindowText, foreground);
    widget->setPalette(palette);
}

} // namespace

ProgressWidget::ProgressWidget(QWidget *parent) : NWidget(parent)
{
    setColours(this, QColor("darkblue"), QColor("white"));

    m_caption = new SLabel(QStringLiteral("000empty"), this);
    setColours(m_caption, QColor("blue"), QColor("white"));
    m_caption->setAutoFillBackground(true);
    m_caption->setFixedSize(130, 18);
    m_caption->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    m_caption->move(5, 3);

    m_bar = new KProgressBar(this);
    m_bar->move(5, 23);
    m_bar->setFixedHeight(16);
}

void ProgressWidget::setup(const QString &caption, int type, int value, int total)
{
    m_caption->setText(caption);
    if (type == 3)
        m_bar->setTotalTime(total);
    else
        m_bar->setTotalSteps(1, total, 1);
    m_bar->setIntProgress(value);
}

void ProgressWidget::setMax(int value, int total)
{
    // Counts in steps whatever type setup was given, and leaves the caption alone.
    m_bar->setTotalSteps(1, total, 1);
    m_bar->setIntProgress(value);
}

void ProgressWidget::setProgress(int value)
{
    m_bar->setIntProgress(value);
}

void ProgressWidget::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // Leaves 5 pixels on either side, so 200 gives 190; a widget narrower than 10 gives 0, not a
    // negative width.
    const int width = qMax(0, event->size().width() - 10);
    m_caption->setFixedWidth(width);
    m_bar->setFixedWidth(width);
}
