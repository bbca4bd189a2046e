#pragma once

#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QString>

class KSvgButton;
class QBoxLayout;
class SLabel;
class QWidget;

// ZelListBox: a list with a caption and three repeating buttons under it (previous row, next
// row, select all), put into a given layout; the cut-chart pages use it. The list, the caption
// and the buttons are children of the parent widget; the list box deletes its list with
// itself. GUI thread.
class ZelListBox : public QObject
{
    Q_OBJECT

public:
    ZelListBox(const QString &title, QWidget *parent, QBoxLayout *layout);
    ~ZelListBox() override;

    // Hides or shows the list, the caption and the buttons together.
    void setHidden(bool hidden);

    QListWidget *list() const { return m_list; }
    SLabel *caption() const { return m_caption; }
    KSvgButton *prevButton() const { return m_prev; }
    KSvgButton *nextButton() const { return m_next; }
    KSvgButton *allButton() const { return m_all; }

public slots:
    // The current row one up (not above the first) or down (not below the last).
    void selectPrev();
    void selectNext();
    void selectAll();

private:
    QPointer<QListWidget> m_list;
    SLabel *m_caption = nullptr;
    KSvgButton *m_prev = nullptr;
    KSvgButton *m_next = nullptr;
    KSvgButton *m_all = nullptr;
};
