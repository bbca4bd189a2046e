#pragma once

#include <screen/kmessagebox.h>

#include <QButtonGroup>
#include <QList>
#include <QPointer>
#include <QStringList>

class KXmlItem;
class QRadioButton;

// KRadioBox: a message box with one radio button per text of its item's `text` attribute
// (split at ";", empty parts dropped), placed below the label; a click stores the chosen text
// and its index as the core object's radio selection. For an item whose action contains
// "profile-change", the choice naming the active profile starts checked and selected. Its
// radio buttons leave the shared popup with it. The item is not owned. GUI thread.
class KRadioBox : public KMessageBox
{
    Q_OBJECT

public:
    KRadioBox(const QString *lines, int style, KXmlItem *item);
    ~KRadioBox() override;

    void setFontSize(int points) override;
    void setFontFamily(QString family) override;
    // Accepted; the choices keep their size.
    void setRadioSize(int) {}

    QButtonGroup group;
    KXmlItem *item = nullptr;
    QStringList texts;
    const QList<QPointer<QRadioButton>> &choices() const { return m_choices; }

public slots:
    void buttonClicked(int idx);

private:
    QList<QPointer<QRadioButton>> m_choices;
};
