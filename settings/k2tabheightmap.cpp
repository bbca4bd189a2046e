/*
 * Moves four texts between line edits, a profile item and the core object's height-map record.
 * Loading fills the edits from the item and saving fills the item from the edits; both then end in
 * toRecord, which reads the edits, so the record has one source. Without a core object or an item,
 * neither direction touches the record.
 */
#include <settings/k2tabheightmap.h>

#include <core/kxmlitem.h>
#include <machine/heightmaplogsettings.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

constexpr int HeightMapCaptionWidth = 200;
constexpr int HeightMapEditWidth = 300;

// Null when the global core object is absent or of another class; toRecord does not test for that
// and relies on its callers having done so.
ZelCNC *heightMapCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

} // namespace

K2TabHeightMap::K2TabHeightMap(QWidget *parent) : KScrolledPage(parent)
{
    auto *column = new QVBoxLayout(page);
    axesEdit = new QLineEdit;
    headerEdit = new QLineEdit;
    formatEdit = new QLineEdit;
    fileNameEdit = new QLineEdit;
    const QString captions[] = {tr("Axes to Log"), tr("Log Header"), tr("Format String"),
                                tr("Height map File Name")};
    // Same order as the captions: the row number pairs each edit with its text.
    QLineEdit *const edits[] = {axesEdit, headerEdit, formatEdit, fileNameEdit};
    for (int row = 0; row < 4; ++row) {
        auto *line = new QHBoxLayout;
        auto *caption = new SLabel(captions[row]);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setFixedWidth(HeightMapCaptionWidth);
        edits[row]->setFixedWidth(HeightMapEditWidth);
        line->addWidget(caption);
        line->addWidget(edits[row]);
        line->addStretch(1);
        column->addLayout(line);
    }
    column->addStretch(1);
    // init comes last because it writes into the four edits made above.
    built = true;
    init();
}

void K2TabHeightMap::init()
{
    ZelCNC *cnc = heightMapCore();
    if (!cnc)
        return;
    const KXmlItem *item = cnc->getItem(QLatin1String(ConfigItem));
    if (!item)
        return;
    const HeightMapLogSettings::Texts texts = HeightMapLogSettings::read(item);
    fileNameEdit->setText(texts.fileName);
    axesEdit->setText(texts.axes);
    formatEdit->setText(texts.format);
    headerEdit->setText(texts.header);
    toRecord();
}

void K2TabHeightMap::accept()
{
    ZelCNC *cnc = heightMapCore();
    if (!cnc || !isVisible())
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(ConfigItem), 0.0);
    if (!item)
        return;
    // The item gets the simplified text, so "  x   y " is stored as "x y"; toRecord hands on the
    // edits' text unsimplified.
    item->setAttribute(QStringLiteral("filename"), fileNameEdit->text().simplified());
    item->setAttribute(QStringLiteral("axes"), axesEdit->text().simplified());
    item->setAttribute(QStringLiteral("format"), formatEdit->text().simplified());
    item->setAttribute(QStringLiteral("header"), headerEdit->text().simplified());
    toRecord();
}

// The edits as typed into the core object's record.
void K2TabHeightMap::toRecord()
{
    HeightMapLogSettings::Texts texts;
    texts.axes = axesEdit->text();
    texts.fileName = fileNameEdit->text();
    texts.format = formatEdit->text();
    texts.header = headerEdit->text();
    HeightMapLogSettings::apply(texts, *heightMapCore()->heightMap());
}
