#include <settings/visualisationcolorline.h>

#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/kcolorlabel.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace
{

QSpinBox *colorRowSpin(int width)
{
    auto *spin = new QSpinBox;
    spin->setRange(0, 255);
    spin->setValue(0);
    spin->setFixedWidth(width);
    return spin;
}

KColorLabel *colorRowLabel(const char *colour)
{
    auto *label = new KColorLabel(nullptr, nullptr);
    label->setFixedWidth(100);
    label->setColor(QLatin1String(colour));
    return label;
}

} // namespace

VisualisationColorLine::~VisualisationColorLine()
{
    delete toolLabel;
    delete highlightLabel;
    delete text;
    delete color;
    delete width;
    delete alpha;
    delete colorH;
    delete widthH;
    delete alphaH;
    delete del;
    delete layout;
    rowText.clear();
}

VisualisationColorLine *VisualisationColorLine::makeFixedRow(int kind, const QString &name,
                                                             const char *colour, bool withAlpha)
{
    auto *row = new VisualisationColorLine;
    row->rowType = FixedRow;
    row->rowKind = kind;
    row->layout = new QHBoxLayout;
    row->text = new QLineEdit(name);
    row->text->setFixedWidth(170);
    row->text->setEnabled(false);
    row->color = colorRowLabel(colour);
    row->layout->addWidget(row->text);
    row->layout->addWidget(row->color);
    if (withAlpha) {
        row->alpha = colorRowSpin(60);
        row->layout->addWidget(row->alpha);
    }
    row->layout->addStretch(1);
    return row;
}

VisualisationColorLine *VisualisationColorLine::makeToolRow()
{
    auto *row = new VisualisationColorLine;
    row->rowType = ToolRow;
    row->layout = new QHBoxLayout;
    row->toolLabel = new SLabel(QCoreApplication::translate("K2TabVisualisationColors", "Tool:"), nullptr);
    row->toolLabel->setFixedWidth(80);
    row->text = new QLineEdit;
    row->text->setFixedWidth(80);
    row->color = colorRowLabel("#808000");
    row->width = colorRowSpin(80);
    row->alpha = colorRowSpin(80);
    row->highlightLabel = new SLabel(QCoreApplication::translate("K2TabVisualisationColors", "2D/Highlight:"), nullptr);
    row->highlightLabel->setFixedWidth(100);
    row->highlightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->colorH = colorRowLabel("#008080");
    row->widthH = colorRowSpin(60);
    row->del = new KSvgButton(nullptr, nullptr);
    row->del->setSkin(QStringLiteral("check/cancel"), false);
    row->del->setFixedSize(20, 20);
    row->layout->addWidget(row->toolLabel);
    row->layout->addWidget(row->text);
    row->layout->addWidget(row->color);
    row->layout->addWidget(row->width);
    row->layout->addWidget(row->alpha);
    row->layout->addWidget(row->highlightLabel);
    row->layout->addWidget(row->colorH);
    row->layout->addWidget(row->widthH);
    row->layout->addWidget(row->del);
    row->layout->addStretch(1);
    return row;
}

bool VisualisationColorLine::isToolEntry() const
{
    return text && color && colorH && width && widthH && alpha;
}
