/*
 * Builds a probing panel entirely in its constructor from the attributes of one layout element.
 * Size and background are read first, since the height also sets the scale of the picture and the
 * value fields. The type number then picks the picture and decides which captioned rows exist. A
 * type outside 0 to 6 ends construction early, leaving an empty picture and null field pointers.
 */
#include <screen/probingwidget.h>

#include <core/gui/czelcolorcode.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QColor>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace {

// An unsigned number, decimal, hexadecimal with "0x" or octal with "0".
bool readUnsigned(const QString &text, uint &value)
{
    // Base 0 lets the prefix choose the base, so "010" reads as 8 and "0x10" as 16. On failure
    // `value` is 0.
    bool ok = false;
    value = text.toUInt(&ok, 0);
    return ok;
}

} // namespace

ProbingWidget::ProbingWidget(QWidget *parent, QXmlStreamAttributes &attributes)
    : NWidget(parent)
{
    auto value = [&attributes](const char *name) {
        return attributes.value(QLatin1String(name)).toString();
    };
    bool ok = false;
    const int typeId = value("typeid").toInt(&ok);
    // Without a readable number the type stays 0, which is the first corner picture.
    if (ok)
        type = typeId;

    const QString heightText = value("height");
    int reference = 80;
    if (!heightText.isEmpty()) {
        reference = heightText.toInt(&ok);
        if (ok)
            setFixedHeight(reference);
    }
    const int width = value("width").toInt(&ok);
    if (ok)
        setFixedWidth(width);

    const QString colour = getCodeColor(value("bgColor"));
    if (!colour.isEmpty()) {
        QColor background(colour);
        uint argb = 0;
        // Names and "#" forms are taken by QColor itself; only other texts are tried as an ARGB
        // number, so "0xFF0000FF" gives opaque blue.
        if (!QColor::isValidColor(colour) && readUnsigned(colour, argb))
            background = QColor::fromRgba(argb);
        QPalette palette = this->palette();
        palette.setColor(QPalette::All, backgroundRole(), background);
        setPalette(palette);
        setAutoFillBackground(true);
    }

    auto *box = new QHBoxLayout(this);
    auto *pictureColumn = new QVBoxLayout;
    box->addLayout(pictureColumn);
    uint buttonWidth = 0;
    const int w = readUnsigned(value("bwidth"), buttonWidth) ? int(buttonWidth) : reference;
    picture = new KSvgButton(this, QString(), reference);
    picture->setFixedSize(w, reference);
    pictureColumn->addWidget(picture);
    // This range check also keeps the index `type - 4` below within the three skins.
    if (type < 0 || type > 6)
        return;

    static const char *const skins[] = {"probing/probing-square-hole-01",
                                        "probing/probing-circle-hole-01",
                                        "probing/probing-circle--01"};
    // Types 0 to 3 give the names ending in "-10" to "-13"; type 5 takes skins[1].
    picture->setSkin(type <= 3 ? QStringLiteral("probing/probing-corner-1%1").arg(type)
                               : QString::fromLatin1(skins[type - 4]));
    auto *rows = new QVBoxLayout;
    box->addLayout(rows);
    auto row = [this, rows, reference](const QString &caption) {
        auto *line = new QHBoxLayout;
        line->addWidget(new SLabel(caption, this));
        auto *field = new K2Display(this, nullptr);
        field->setText(QStringLiteral("######"));
        // Three rows share the reference height: at 80 a field is 80 / 3 - 3 = 23 pixels high.
        field->setFixedHeight(reference / 3 - 3);
        line->addWidget(field);
        rows->addLayout(line);
        return field;
    };
    // Types 5 and 6 have a single diameter, so `secondValue` stays null for them.
    if (type <= 4) {
        firstValue = row(tr("Window X:"));
        secondValue = row(tr("Window Y:"));
    } else {
        firstValue = row(tr("Diameter:"));
    }
    depthValue = row(tr("Deep Z:"));
}

ProbingWidget::~ProbingWidget() = default;

void ProbingWidget::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event);
}
