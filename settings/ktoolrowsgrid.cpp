#include <settings/ktoolrowsgrid.h>

#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace
{
constexpr int RefreshSize = 32;
} // namespace

KToolRowsGrid::KToolRowsGrid(QWidget *content, QGridLayout *grid, int listRow, int firstRow,
                             int cellColumns)
    : QObject(content), firstToolRow(firstRow), columns(cellColumns), m_content(content),
      m_grid(grid), m_cells(cellColumns)
{
    listLabel = new SLabel(tr("Tool List"), content);
    listLabel->setWordWrap(true);
    m_grid->addWidget(listLabel, listRow, 0, CellAlignment);
    auto *line = new QHBoxLayout;
    listEdit = new QLineEdit(content);
    refreshButton = new KSvgButton(content, nullptr);
    refreshButton->setSkin(QStringLiteral("button-refresh"));
    refreshButton->setFixedSize(RefreshSize, RefreshSize);
    line->addWidget(listEdit, 1);
    line->addWidget(refreshButton);
    m_grid->addLayout(line, listRow, 1, 1, 5);
    connect(refreshButton, &QAbstractButton::pressed, this, &KToolRowsGrid::refresh);
}

QList<int> KToolRowsGrid::parseList(const QString &text, int lowest, int highest)
{
    QList<int> tools;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        int tool = 0;
        if (!KSettingsText::readInt(part, tool)) {
            if (!part.trimmed().isEmpty())
                qDebug() << "KToolRowsGrid: not a tool number:" << part;
            continue;
        }
        if (tool < lowest || tool > highest) {
            qDebug() << "KToolRowsGrid: tool number out of range:" << tool;
            continue;
        }
        tools.append(tool);
    }
    return tools;
}

QLineEdit *KToolRowsGrid::cell(int row, int column) const
{
    if (column < 0 || column >= m_cells.size())
        return nullptr;
    return m_cells[column].value(row);
}

void KToolRowsGrid::clearRows()
{
    // The last row first, so a half-built table never shows a gap.
    while (!m_labels.isEmpty()) {
        delete m_labels.takeLast();
        for (QList<QLineEdit *> &column : m_cells)
            delete column.takeLast();
    }
    m_tools.clear();
}

void KToolRowsGrid::setRows(const QList<int> &tools)
{
    clearRows();
    m_tools = tools;
    for (int i = 0; i < tools.size(); ++i) {
        auto *label = new SLabel(QString::asprintf("Tool #%d", tools[i]), m_content);
        m_grid->addWidget(label, firstToolRow + i, 0, CellAlignment);
        m_labels.append(label);
        for (int c = 0; c < columns; ++c) {
            auto *edit = new QLineEdit(m_content);
            m_grid->addWidget(edit, firstToolRow + i, c + 1, CellAlignment);
            m_cells[c].append(edit);
        }
    }
}
