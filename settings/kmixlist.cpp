#include <settings/kmixlist.h>

#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

static constexpr int FirstFileRow = 2;

// The creation time where the file system keeps one, else the time its entry last changed.
static QDateTime createdTime(const QFileInfo &file)
{
    const QDateTime birth = file.birthTime();
    return birth.isValid() ? birth : file.metadataChangeTime();
}

// Writes a copy of `source` beside `target` and only then puts it in the target's place, so
// a copy that fails leaves the target as it was.
static bool replaceWithCopy(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(in.readAll()) != in.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

static SLabel *mixListHeaderLabel(const QString &text, QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new SLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
}

KMixList::KMixList(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    page = new NWidget(scrollArea);
    scrollArea->setWidget(page);
    auto *box = new QVBoxLayout(page);
    grid = new QGridLayout;
    box->addLayout(grid);
    loadList();
}

KMixList::~KMixList() = default;

void KMixList::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->setGeometry(rect());
}

void KMixList::loadList()
{
    factoryFolder = kglobal.factoryProfilesFolder + QLatin1Char('/') + kglobal.currentProfile;
    workingFolder = kglobal.profilesRoot + QLatin1Char('/') + kglobal.currentProfile;

    grid->addWidget(mixListHeaderLabel(tr("\"Factory Defaults\" configuration."), page,
                                       Qt::AlignLeft | Qt::AlignVCenter),
                    0, 1);
    grid->addWidget(mixListHeaderLabel(tr("\"Working\" configuration."), page,
                                       Qt::AlignRight | Qt::AlignVCenter),
                    0, 3);
    factoryHeaderTick = new QCheckBox(page);
    workingHeaderTick = new QCheckBox(page);
    connect(factoryHeaderTick, &QCheckBox::stateChanged, this, &KMixList::box1Changed);
    connect(workingHeaderTick, &QCheckBox::stateChanged, this, &KMixList::box2Changed);
    grid->addWidget(factoryHeaderTick, 1, 0);
    grid->addWidget(mixListHeaderLabel(tr("Apply all."), page, Qt::AlignLeft | Qt::AlignVCenter), 1,
                    1);
    grid->addWidget(mixListHeaderLabel(tr("Apply all."), page, Qt::AlignRight | Qt::AlignVCenter),
                    1, 3);
    grid->addWidget(workingHeaderTick, 1, 4);
    saveAllButton = new KSvgButton(page, QStringLiteral("save-all"), 32);
    saveAllButton->setFixedSize(96, 32);
    connect(saveAllButton, &QAbstractButton::released, this, &KMixList::saveAllPressed);
    grid->addWidget(saveAllButton, 1, 5);

    factoryGroup = new QButtonGroup(this);
    factoryGroup->setExclusive(false);
    workingGroup = new QButtonGroup(this);
    workingGroup->setExclusive(false);
    saveGroup = new QButtonGroup(this);
    connect(factoryGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &KMixList::g1Clicked);
    connect(workingGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &KMixList::g2Clicked);
    connect(saveGroup, QOverload<int>::of(&QButtonGroup::buttonPressed), this,
            &KMixList::savePressed);

    walk(QString());
    grid->setRowStretch(FirstFileRow + names.size(), 1);
    grid->setColumnStretch(6, 1);
}

void KMixList::walk(const QString &relativeFolder)
{
    const QFileInfoList entries =
        QDir(factoryFolder + relativeFolder)
            .entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            walk(relativeFolder + QLatin1Char('/') + entry.fileName());
            continue;
        }
        const QString name = relativeFolder.isEmpty()
                                 ? entry.fileName()
                                 : relativeFolder + QLatin1Char('/') + entry.fileName();
        if (!fileCompare(factoryFolder + QLatin1Char('/') + name,
                         workingFolder + QLatin1Char('/') + name))
            addRow(name);
    }
}

void KMixList::addRow(const QString &relativeName)
{
    const int id = names.size();
    const int row = FirstFileRow + id;
    const QFileInfo factory(factoryFolder + QLatin1Char('/') + relativeName);
    const QFileInfo working(workingFolder + QLatin1Char('/') + relativeName);
    const QDateTime factoryTime = factory.exists() ? createdTime(factory) : QDateTime();
    const QDateTime workingTime = working.exists() ? createdTime(working) : QDateTime();
    const auto dateLabel = [this](const QDateTime &time, bool newer, Qt::Alignment alignment) {
        auto *label = new SLabel(
            time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd\r\nhh:mm")) : QString(),
            page);
        label->setAlignment(alignment | Qt::AlignVCenter);
        label->setWordWrap(true);
        if (newer) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
            label->setStyleSheet(QStringLiteral("color: darkred;"));
        }
        return label;
    };
    // A missing side has no time and counts as the older one.
    const bool factoryNewer =
        factoryTime.isValid() && (!workingTime.isValid() || factoryTime > workingTime);
    const bool workingNewer =
        workingTime.isValid() && (!factoryTime.isValid() || workingTime > factoryTime);

    auto *factoryTick = new QCheckBox(page);
    factoryTicks << factoryTick;
    factoryGroup->addButton(factoryTick, id);
    grid->addWidget(factoryTick, row, 0);
    grid->addWidget(dateLabel(factoryTime, factoryNewer, Qt::AlignLeft), row, 1);
    auto *name = new SLabel(relativeName, page);
    QFont font = name->font();
    font.setBold(true);
    font.setItalic(true);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    names << name;
    grid->addWidget(name, row, 2);
    grid->addWidget(dateLabel(workingTime, workingNewer, Qt::AlignRight), row, 3);
    auto *workingTick = new QCheckBox(page);
    workingTicks << workingTick;
    workingGroup->addButton(workingTick, id);
    grid->addWidget(workingTick, row, 4);
    auto *save = new KSvgButton(page, QStringLiteral("save"), 32);
    save->setFixedSize(96, 32);
    saveGroup->addButton(save, id);
    grid->addWidget(save, row, 5);
}

void KMixList::box1Changed(int state)
{
    if (state == 0)
        return;
    workingHeaderTick->setChecked(false);
    for (QCheckBox *tick : qAsConst(factoryTicks))
        tick->setChecked(true);
    for (QCheckBox *tick : qAsConst(workingTicks))
        tick->setChecked(false);
}

void KMixList::box2Changed(int state)
{
    if (state == 0)
        return;
    factoryHeaderTick->setChecked(false);
    for (QCheckBox *tick : qAsConst(workingTicks))
        tick->setChecked(true);
    for (QCheckBox *tick : qAsConst(factoryTicks))
        tick->setChecked(false);
}

void KMixList::g1Clicked(int id)
{
    if (id >= 0 && id < factoryTicks.size() && id < workingTicks.size() &&
        factoryTicks.at(id)->isChecked())
        workingTicks.at(id)->setChecked(false);
}

void KMixList::g2Clicked(int id)
{
    if (id >= 0 && id < factoryTicks.size() && id < workingTicks.size() &&
        workingTicks.at(id)->isChecked())
        factoryTicks.at(id)->setChecked(false);
}

bool KMixList::saveRow(int id, bool *copied)
{
    const QString name = names.at(id)->text();
    const QString factory = factoryFolder + QLatin1Char('/') + name;
    const QString working = workingFolder + QLatin1Char('/') + name;
    const auto copy = [copied](const QString &from, const QString &to) {
        if (!replaceWithCopy(from, to)) {
            qDebug() << "KMixList::error save";
            kmessage(tr("The file \"%1\" could not be copied to \"%2\"; the file there is kept.")
                         .arg(from, to),
                     1);
            return false;
        }
        *copied = true;
        return true;
    };
    if (factoryTicks.at(id)->isChecked() && !copy(factory, working))
        return false;
    if (workingTicks.at(id)->isChecked() && !copy(working, factory))
        return false;
    return true;
}

void KMixList::savePressed(int id)
{
    if (id < 0 || id >= names.size()) {
        qDebug() << "Wrong ID::::";
        return;
    }
    if (id >= factoryTicks.size()) {
        qDebug() << "Wrong ID::::BOX1";
        return;
    }
    if (id >= workingTicks.size()) {
        qDebug() << "Wrong ID::::BOX2";
        return;
    }
    bool copied = false;
    if (saveRow(id, &copied) && copied)
        reloadList();
}

void KMixList::saveAllPressed()
{
    for (int id = 0; id < factoryTicks.size(); ++id) {
        if (id >= names.size()) {
            qDebug() << "Wrong ID::::";
            return;
        }
        if (id >= workingTicks.size()) {
            qDebug() << "Wrong ID::::BOX2";
            return;
        }
        bool copied = false;
        if (!saveRow(id, &copied))
            return;
    }
    reloadList();
}

void KMixList::reloadList()
{
    factoryTicks.clear();
    workingTicks.clear();
    names.clear();
    // Deleted later: the pressed save button and its group are still on the call stack.
    for (QButtonGroup *group : {saveGroup, factoryGroup, workingGroup}) {
        for (QAbstractButton *button : group->buttons())
            group->removeButton(button);
        group->deleteLater();
    }
    saveGroup = factoryGroup = workingGroup = nullptr;
    while (QLayoutItem *item = grid->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setRowStretch(row, 0);
    loadList();
}
