/*
 * Holds the value, range and item of a display element; its text and view operations only log.
 */
#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>

#include <QDebug>
#include <cmath>

KDisplayBase::KDisplayBase(KXmlItem *item) : item(item) {}

KDisplayBase::~KDisplayBase() = default;

void KDisplayBase::setValue(double v, bool forced)
{
    qWarning() << static_cast<const void *>(this)
               << "KDisplayBase::setValue(double v, bool forced)";
    if (!IsVisible())
        return;
    // The change is measured from the last stored value, so small steps in one direction add up
    // until they reach the tolerance. A return to exactly zero is stored even below it: with
    // tolerance 0.01, going from 0.004 to 0 is taken, to 0.001 is not.
    const double change = double(float(std::fabs(v - value)));
    if (change >= tolerance || (change > 0 && v == 0) || forced)
        value = v;
}

void KDisplayBase::setRange(double minimum, double maximum, bool flag)
{
    this->minimum = minimum;
    this->maximum = maximum;
    rangeFlag = flag;
}

void KDisplayBase::updateView()
{
    qDebug() << "Virtual:KDisplayBase::updateView()";
}

bool KDisplayBase::IsVisible()
{
    return true;
}

void KDisplayBase::setKText(QString text)
{
    Q_UNUSED(text);
    qDebug() << "VIRTUAL!!!! KDisplayBase::setKText(QString)";
}

QString KDisplayBase::ktext()
{
    qDebug() << "VIRTUAL!!!! KDisplayBase::ktext(QString)";
    return QString();
}

QString KDisplayBase::itype() const
{
    if (!item)
        return QStringLiteral("(///)");
    return "(" + item->attribute("type") + "///" + item->attribute("name") + ")";
}
