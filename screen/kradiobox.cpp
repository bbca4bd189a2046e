/*
 * Adds a column of radio buttons to a message box and records the user's choice in the core
 * object. A choice's position in `texts` is also its id in the group and its index in m_choices,
 * so a click's id leads straight to its text. The buttons sit in the popup and may be destroyed
 * with it, hence the QPointers.
 */
#include <screen/kmessageboxcontent.h>
#include <screen/kradiobox.h>
#include <screen/kwidget.h>
#include <screen/messagelabel.h>

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <QRadioButton>
#include <QVBoxLayout>

KRadioBox::KRadioBox(const QString *lines, int style, KXmlItem *item)
    : KMessageBox(lines, style, false), item(item)
{
    // "A;;B" gives two choices, A with id 0 and B with id 1. Without an item there are none.
    if (item)
        texts = item->attribute(QStringLiteral("text")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    KWidget *p = popup();
    if (p && layout) {
        // Directly below the label, each next choice below the previous.
        int at = content->label ? layout->indexOf(content->label) + 1 : 0;
        // With the label at index 2 the choices go to 3, 4 and so on. A label not found in the
        // layout yields -1 + 1 = 0, the top.
        for (int i = 0; i < texts.size(); ++i) {
            auto *choice = new QRadioButton(texts.at(i), p);
            group.addButton(choice, i);
            layout->insertWidget(at++, choice);
            m_choices << choice;
        }
    }
    if (item &&
        item->attribute(QStringLiteral("action")).contains(QLatin1String("profile-change"))) {
        const int active = texts.indexOf(kglobal.currentProfile);
        // m_choices stays empty when there was no popup or layout, even though `texts` is filled,
        // so both bounds are checked.
        if (active >= 0 && active < m_choices.size() && m_choices.at(active)) {
            m_choices.at(active)->setChecked(true);
            if (ZelCNC *cnc = zelCore()) {
                // setChecked() does not emit idClicked, so the initial selection has to be stored
                // here.
                cnc->radioSelectionText = texts.at(active);
                cnc->radioSelectionIndex = active;
            }
        }
    }
    connect(&group, &QButtonGroup::idClicked, this, &KRadioBox::buttonClicked);
}

KRadioBox::~KRadioBox()
{
    // Buttons that went with the popup are null here, and deleting null does nothing.
    for (const QPointer<QRadioButton> &choice : m_choices)
        delete choice.data();
}

void KRadioBox::buttonClicked(int idx)
{
    if (idx < 0 || idx >= texts.size())
        return;
    if (ZelCNC *cnc = zelCore()) {
        cnc->radioSelectionText = texts.at(idx);
        cnc->radioSelectionIndex = idx;
    }
}

void KRadioBox::setFontSize(int points)
{
    KMessageBox::setFontSize(points);
    for (const QPointer<QRadioButton> &choice : m_choices)
        changeFont(choice, [points](QFont &f) { f.setPointSize(points); });
}

void KRadioBox::setFontFamily(QString family)
{
    KMessageBox::setFontFamily(family);
    for (const QPointer<QRadioButton> &choice : m_choices)
        changeFont(choice, [&family](QFont &f) { f.setFamily(family); });
}
