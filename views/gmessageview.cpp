/*
 * Shows message texts of the program in a one-column table beside a close button. line() picks the
 * entries between the last line handled and the new one, puts variable values into their texts,
 * appends them as rows and shows the widget. closePressed() removes the texts and hides it. The
 * list of lines is held by pointer and read on each line() call, so it must outlive those calls.
 */
#include <views/gmessageview.h>

#include <core/zelcncbase.h>
#include <screen/ksvgbutton.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

QString attribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

double variable(int n)
{
    // Without a zelcnc object variables read as 0.
    return zelcnc ? zelcnc->getFVariable(n) : 0.0;
}

} // namespace

GMessageView::GMessageView(QWidget *parent, QList<nc_line_t> *lines,
                           QXmlStreamAttributes &attributes)
    : NWidget(parent), lines(lines)
{
    auto *layout = new QHBoxLayout(this);
    table = new QTableWidget(0, 1, this);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setWordWrap(true);
    closeButton = new KSvgButton(this, QStringLiteral("_cancel"), 64);
    closeButton->setFixedSize(64, 64);
    layout->addWidget(table, 1);
    layout->addWidget(closeButton, 0);

    const QString family = attribute(attributes, "font");
    font.setFamily(family.isEmpty() ? QStringLiteral("Arial") : family);
    bool ok = false;
    const int size = attribute(attributes, "fontSize").toInt(&ok);
    // A size that is missing, not a number or not positive becomes 10 points.
    font.setPointSize(ok && size > 0 ? size : 10);
    const QString style = attribute(attributes, "fontStyle");
    font.setWeight(style.contains(QLatin1String("bold")) ? QFont::Bold : QFont::Normal);
    font.setItalic(style.contains(QLatin1String("italic")));

    // line() copies this item for each message, so later changes to it affect new rows only.
    itemTemplate.setTextAlignment(Qt::AlignCenter);
    itemTemplate.setBackground(QColor(10, 10, 100));
    itemTemplate.setForeground(QBrush(QColor(200, 200, 200), Qt::SolidPattern));
    itemTemplate.setFont(font);

    connect(closeButton, &QAbstractButton::released, this, &GMessageView::closePressed);
}

// Replaces each '#' and the digits after it by the variable's value in quotes. If variable 12 is
// 5, "X #12" becomes X "5"; if it is 2.5, the quotes hold 2.500 padded to eight characters. A '#'
// without digits reads variable 0.
QString GMessageView::withVariables(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('#')) {
            out += text.at(i);
            continue;
        }
        int end = i + 1;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        // A number too long for an int names no variable; it reads as variable 0.
        bool ok = false;
        int number = text.mid(i + 1, end - i - 1).toInt(&ok);
        if (!ok)
            number = 0;
        const double value = variable(number);
        const double whole = std::trunc(value);
        // The fraction is measured from the truncated value: 2.0005 prints as 2, while 1.9999
        // differs from 1 by 0.9999 and prints with decimals, as 2.000.
        if (std::fabs(value - whole) > 0.001)
            out += QString::asprintf("\"%8.3f\"", value);
        else
            // + 0.0 turns a negative zero into 0.
            out += QLatin1Char('"') + QString::number(whole + 0.0, 'f', 0) + QLatin1Char('"');
        // The loop's own increment then lands on the first character after the number.
        i = end - 1;
    }
    return out;
}

void GMessageView::line(int n)
{
    if (n < 0)
        return;
    // shownUpTo is one past the last line handled, so a smaller n means a step back, and entries
    // are taken from the beginning again.
    if (n < shownUpTo)
        shownUpTo = -1;
    qDebug() << "GMessageView::line(int n)" << n;
    int rows = table->rowCount();
    QTableWidgetItem *last = rows > 0 ? table->item(rows - 1, 0) : nullptr;
    if (lines) {
        // The entries of the lines from shownUpTo to n, by line and in list order within a
        // line: taken from the list, not by counting through the line numbers, so that a far
        // line number costs no more than a near one.
        QVector<const nc_line_t *> passed;
        for (const nc_line_t &entry : qAsConst(*lines)) {
            if (entry.index >= shownUpTo && entry.index <= n)
                passed.append(&entry);
        }
        std::stable_sort(passed.begin(), passed.end(), [](const nc_line_t *a, const nc_line_t *b) {
            return a->index < b->index;
        });
        for (const nc_line_t *entry : qAsConst(passed)) {
            if (last && last->text() == entry->text)
                continue;
            // Each message takes two rows, an empty one and then the text: the first text goes to
            // row 1, the next to row 3.
            table->setRowCount(rows + 2);
            auto *item = new QTableWidgetItem(itemTemplate);
            table->setItem(rows + 1, 0, item);
            rows += 2;
            last = item;
            item->setText(withVariables(entry->text));
            table->setRowHeight(rows - 1, table->height() - 8);
            table->setCurrentCell(rows - 1, 0);
        }
        // Adding 1 to the largest int would overflow, so that value is kept as it is.
        shownUpTo = n < std::numeric_limits<int>::max() ? n + 1 : n;
    }
    if (!isVisible())
        show();
}

void GMessageView::closePressed()
{
    // takeItem() passes ownership to the caller, hence the delete; it gives null for the empty
    // rows, which delete accepts. The rows themselves remain, and with no last item left line()
    // can show the same text again.
    for (int row = 0; row < table->rowCount(); ++row)
        delete table->takeItem(row, 0);
    hide();
}

void GMessageView::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    if (table->columnWidth(0) != table->width() - 6)
        table->setColumnWidth(0, table->width() - 6);
    // Only the last row follows the table's new height; earlier rows keep theirs.
    const int last = table->rowCount() - 1;
    if (last >= 0 && table->rowHeight(last) != table->height() - 6)
        table->setRowHeight(last, table->height() - 6);
}
