/*
 * Builds its widgets on the first show, fills them from the core object, and on accept writes them
 * back to the profile item and the core object's two log fields. The widgets are null until that
 * show, so init and accept test for them and do nothing when called earlier. Both also do nothing
 * when debugCore finds no core object. Accept checks the name before it stores anything, which is
 * what keeps a refusal from leaving half a change behind.
 */
#include <settings/k2tabdebug.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kscreenmessages.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

static constexpr int DebugLabelWidth = 150;

static ZelCNC *debugCore()
{
    // Null when zelcnc is null or is not a ZelCNC.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

K2TabDebug::K2TabDebug(QWidget *parent) : KScrolledPage(parent)
{
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The settings screen has no message box of its own: a refused name or a log that cannot
    // be opened shows here, where the operator saved.
    messages = new KScreenMessages(this);
}

void K2TabDebug::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    // Set once, so a later show neither builds a second layout nor calls init again; text typed
    // but not accepted stays in the fields.
    built = true;
    auto *layout = new QVBoxLayout(page);

    auto *first = new QHBoxLayout;
    auto *enabledLabel = new SLabel(tr("Enabled"), page);
    enabledLabel->setFixedWidth(DebugLabelWidth);
    enabledLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = font();
    bold.setBold(true);
    bold.setItalic(true);
    enabledLabel->setFont(bold);
    first->addWidget(enabledLabel);
    enabled = new QCheckBox(page);
    first->addWidget(enabled);
    first->addStretch();
    layout->addLayout(first);

    auto *second = new QHBoxLayout;
    auto *nameLabel = new SLabel(tr("Filename"), page);
    nameLabel->setFixedWidth(DebugLabelWidth);
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    second->addWidget(nameLabel);
    fileName = new QLineEdit(page);
    second->addWidget(fileName);
    second->addStretch();
    layout->addLayout(second);
    layout->addStretch();
    init();
}

void K2TabDebug::init()
{
    ZelCNC *cnc = debugCore();
    if (!cnc || !enabled)
        return;
    cnc->tabdebug_init();
    enabled->setChecked(cnc->debug_log_enabled);
    fileName->setText(cnc->debug_log_file);
}

void K2TabDebug::accept()
{
    ZelCNC *cnc = debugCore();
    if (!isVisible() || !cnc || !enabled)
        return;
    const QString name = fileName->text();
    if (!ZelCNC::debugLogNameAllowed(name)) {
        kmessage(tr("The debug log name \"%1\" is refused: give a file name inside the folder "
                    "zelCNC of the home folder, without \"..\" and not starting with \"/\". "
                    "The debug settings are unchanged.")
                     .arg(name),
                 1);
        return;
    }
    KXmlItem *item = cnc->addItem(QStringLiteral("cnc-debug-cfg"), 0);
    item->setAttribute(QStringLiteral("enabled"),
                       enabled->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"));
    item->setAttribute(QStringLiteral("filename"), name);
    cnc->debug_log_enabled = enabled->isChecked();
    cnc->debug_log_file = name;
    // With the log off or unnamed there is no file to try; the settings above are already stored
    // by then.
    if (!cnc->debug_log_enabled || name.isEmpty())
        return;
    // Opened once now, so that a log that cannot be written is told at the save and not lost
    // line by line without a word.
    QDir home = QDir::home();
    // Opening for append creates a missing file but not a missing folder, so the folder has to
    // come first.
    home.mkpath(QStringLiteral("zelCNC"));
    QFile file(home.filePath(QStringLiteral("zelCNC/") + name));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        kmessage(tr("The debug log file \"%1\" cannot be opened: no lines will be written to "
                    "it.")
                     .arg(file.fileName()),
                 1);
}
