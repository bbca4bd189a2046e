#include <screen/klabel.h>
#include <screen/numberformat.h>

#include <core/getformat.h>
#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QMouseEvent>
#include <cmath>

QList<KLabel *> KDisplayList;

static ZelCNC *coreObject()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

static QString languageCode()
{
    return zelcnc ? zelcnc->languageCode() : QString();
}

static QString itemFormat(const KXmlItem *item)
{
    return item ? getFormat(item) : QString();
}

KLabel::KLabel(QWidget *parent, KXmlItem *item) : QLabel(parent), KButtonHandler(item)
{
    if (!item)
        return;
    passwordEcho = item->attribute(QStringLiteral("echo")) == QLatin1String("password");

    QString tip = item->attribute(QStringLiteral("tooltip"));
    if (!tip.isEmpty()) {
        const QString language = languageCode();
        const QString variant = item->attribute(QStringLiteral("tooltip_") + language);
        if (!variant.isEmpty()) {
            qWarning() << "T2::" << language << variant;
            tip = variant;
        }
        setToolTip(tip);
    }

    const QString type = item->attribute(QStringLiteral("type"));
    const QString action = item->attribute(QStringLiteral("action"));
    if (type == QLatin1String("kdisplay")) {
        readOnly = false;
        kind = item->attribute(QStringLiteral("noclick")) == QLatin1String("1")
                   ? kind_kdisplay_noclick
                   : kind_kdisplay;
        KDisplayList.append(this);
    } else if (type == QLatin1String("bdisplay") || type == QLatin1String("numpad")) {
        readOnly = false;
        kind = action == QLatin1String("mdi-edit") ? kind_mdi_edit : kind_bdisplay;
    } else if (type == QLatin1String("radio-display") || type == QLatin1String("radio2-display")) {
        if (!action.isEmpty()) {
            readOnly = false;
            kind = kind_radio;
        }
    } else if (type == QLatin1String("b2display")) {
        readOnly = false;
        kind = kind_b2display;
    }
}

KLabel::~KLabel()
{
    KDisplayList.removeAll(this);
}

void KLabel::setType(QString type)
{
    if (type == QLatin1String("kdisplay")) {
        setKDisplay();
    } else if (type == QLatin1String("bdisplay") || type == QLatin1String("numpad")) {
        kind = kind_bdisplay;
        readOnly = false;
    } else if (type == QLatin1String("b2display")) {
        kind = kind_b2display;
        readOnly = false;
    } else if (type == QLatin1String("radio-display") || type == QLatin1String("radio2-display")) {
        readOnly = true;
    } else {
        kind = kind_display;
        readOnly = true;
    }
}

void KLabel::setKDisplay()
{
    kind = kind_kdisplay;
    readOnly = false;
    KDisplayList.append(this);
}

void KLabel::setAction(QString action)
{
    if (!item) {
        qDebug() << "KLabel::setAction()::: Item is NULLPTR, cannot set action:" << action;
        return;
    }
    item->setAttribute(QStringLiteral("action"), action);
}

void KLabel::clearOptions()
{
    radioTexts.clear();
    radioValues.clear();
    radioSizes.clear();
}

void KLabel::parseFormat(QString text)
{
    clearOptions();
    format = text.isEmpty() ? QStringLiteral("%1.2f") : text;
}

void KLabel::parseFormat(KXmlItem *source)
{
    clearOptions();
    format = itemFormat(source);
    if (format.isEmpty())
        format = QStringLiteral("%4.2f");
    if (format.contains(QLatin1Char('%')))
        return;
    if (source) {
        const QString variant = source->attribute(QStringLiteral("format_") + languageCode());
        if (!variant.isEmpty())
            format = variant;
    }
    parseOptions(format, item ? item->attribute(QStringLiteral("data")) : QString());
    qDebug() << "KLabel::parse_Format(KXmlItem* item)" << format << radioTexts << radioValues;
}

void KLabel::setFormat(QString text, QString data)
{
    clearOptions();
    format = text.isEmpty() ? QStringLiteral("%4.2f") : text;
    if (format.contains(QLatin1Char('%')))
        return;
    parseOptions(format, data);
}

void KLabel::setRadioDisplay(QString list, QString data, QString variable)
{
    kind = kind_radio;
    readOnly = false;
    actionType = action_gvariable_switch;
    target = variable;
    parseRadioData(list, data);
}

void KLabel::parseRadioData(QString list, QString data)
{
    clearOptions();
    switchData.clear();
    parseOptions(list, data);
}

static bool readNumber(const QString &text, double &x)
{
    bool ok = false;
    x = text.toDouble(&ok);
    return ok;
}

void KLabel::parseOptions(const QString &list, const QString &data)
{
    const QStringList parts = list.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        double x = 0;
        if (part.contains(QLatin1Char('='))) {
            const QStringList pieces = part.split(QLatin1Char('='), Qt::SkipEmptyParts);
            if (pieces.size() < 2)
                continue;
            if (readNumber(pieces[1], x)) {
                radioTexts.append(pieces[0]);
                radioValues.append(x);
            }
            double size = 1.0;
            if (pieces.size() < 3 || !readNumber(pieces[2], size))
                size = 1.0;
            radioSizes.append(size);
        } else {
            radioTexts.append(part);
            if (readNumber(part, x))
                radioValues.append(x);
        }
    }
    if (radioTexts.isEmpty())
        return;
    if (!data.isEmpty()) {
        setSwitchData(data);
    } else if (!radioValues.isEmpty()) {
        switchData = radioValues;
    } else {
        switchData.clear();
        for (int i = 0; i < radioTexts.size(); ++i)
            switchData.append(i);
    }
}

void KLabel::setPixelSize(int px)
{
    if (px <= 0)
        return;
    QFont font = this->font();
    font.setPixelSize(px);
    setFont(font);
}

QString KLabel::radioText(double v)
{
    if (radioValues.isEmpty()) {
        const int i = iround(v);
        return i >= 0 && i < radioTexts.size() ? radioTexts[i] : QString();
    }
    for (int i = 0; i < radioValues.size() && i < radioTexts.size(); ++i) {
        if (std::fabs(v - radioValues[i]) < 1e-6) {
            if (fontPixelSize > 0)
                setPixelSize(iround(fontPixelSize * (i < radioSizes.size() ? radioSizes[i] : 1.0)));
            return radioTexts[i];
        }
    }
    if (fontPixelSize > 0 && !radioSizes.isEmpty())
        setPixelSize(iround(fontPixelSize * radioSizes[0]));
    return QString::number(v, 'g', 6);
}

QString KLabel::updateRadio(double v)
{
    const QString text = radioText(v);
    setText(text);
    return text;
}

void KLabel::setValue(double v)
{
    value = v;
    QString text;
    if (format.isEmpty()) {
        text = QString::number(v, 'f', 12);
        truncateValue(text);
    } else {
        text = formatNumber(format, v);
    }
    if (!passwordEcho)
        setText(text);
}

void KLabel::setKText(QString text)
{
    if (passwordEcho)
        return;
    if (item)
        text = item->attribute(QStringLiteral("prefix")) + text +
               item->attribute(QStringLiteral("suffix"));
    setText(text);
}

QString KLabel::updateTime(double seconds)
{
    const int s = iround(seconds);
    const QString text = QString::asprintf("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
    setText(text);
    return text;
}

void KLabel::updateItem(QString text)
{
    double x = 0;
    if (!readNumber(text, x))
        return;
    const QString f = itemFormat(item);
    if (f.isEmpty())
        text = QString::asprintf("%8.3f", x);
    else if (!radioTexts.isEmpty())
        text = updateRadio(x);
    else if (f.contains(QLatin1Char('%')))
        text = formatNumber(f, x);
    setKText(text);
}

void KLabel::setPaletteColor(QPalette::ColorRole role, const QString &name)
{
    if (name.isEmpty())
        return;
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, role, QBrush(QColor(name)));
    setPalette(palette);
}

void KLabel::setFCodeColor(QString code)
{
    setPaletteColor(foregroundRole(), getCodeColor(code));
}

void KLabel::setBCodeColor(QString code)
{
    const QString name = getCodeColor(code);
    if (name.isEmpty())
        return;
    setPaletteColor(backgroundRole(), name);
    setAutoFillBackground(true);
}

void KLabel::setBColor(QString colour)
{
    if (colour.isEmpty())
        return;
    setPaletteColor(backgroundRole(), colour);
    setAutoFillBackground(true);
}

void KLabel::toggleZelWidgetS(QString name)
{
    if (ZelCNC *core = coreObject())
        core->toggleZelWidget(name, this);
}

void KLabel::showZelWidgetS(QString name)
{
    if (ZelCNC *core = coreObject())
        core->showZelWidget(name, this);
}

void KLabel::hideZelWidgetS(QString name)
{
    if (ZelCNC *core = coreObject())
        core->hideZelWidget(name, this);
}

void KLabel::selfUpdate()
{
    if (!item)
        return;
    const QString name = item->attribute(QStringLiteral("name"));
    if (passwordEcho)
        qDebug() << "void KLabel::selfUpdate()" << name;
    else
        qDebug() << "void KLabel::selfUpdate()" << item->Value << name;

    double v = item->Value;
    if (name.startsWith(QLatin1String("display-"))) {
        if (targetItem) {
            v = targetItem->Value;
        } else {
            ZelCNC *core = coreObject();
            bool found = false;
            if (core)
                v = core->getItemValue(QString(name).remove(QStringLiteral("display-")), found);
            if (!found)
                return;
        }
    }

    QString text;
    if (format.isEmpty())
        format = itemFormat(item);
    if (format.isEmpty())
        text = QString::asprintf("%8.3f", v);
    else if (!radioTexts.isEmpty())
        text = radioText(v);
    else
        text = formatNumber(format, v);
    if (!passwordEcho)
        setKText(text);
    editing = false;
}

void KLabel::editThis()
{
    editing = true;
}

void KLabel::mousePressEvent(QMouseEvent *event)
{
    if (readOnly || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (kind == kind_radio || kind == kind_b2display || kind == kind_kdisplay_noclick) {
        checkAction();
        emit buttonPressed();
    } else if (!editing) {
        editThis();
    }
    event->accept();
}

void KLabel::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
}

void KLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    if (!item || item->Tag != QLatin1String("value"))
        return;
    const QString f = getFormat(item);
    const double v = item->Value;
    QString text;
    if (f.isEmpty()) {
        text = QString::number(v, 'g', 6);
    } else if (!radioTexts.isEmpty()) {
        text = radioText(v);
    } else if (f.contains(QLatin1Char('%'))) {
        if (f.contains(QLatin1Char('d')) || f.contains(QLatin1Char('x'))) {
            text = formatNumber(f, v);
        } else if (f.contains(QLatin1Char('f'))) {
            text = formatNumber(f, v);
            if (!passwordEcho)
                qDebug() << "UPDATE-KLABEL" << v * 1000000;
        } else if (f.contains(QLatin1Char('s'))) {
            text = item->TextValue;
        }
    }
    if (!passwordEcho)
        setText(text);
}
