// The support page's profile exchange: the list of stored archives on the support server, the
// filter by profile name and controller, the question before a load, and the restore of the
// chosen parts from the fetched archive.
#include <settings/ktabsupport.h>

#include <core/kdownload.h>
#include <core/kglobal.h>
#include <core/profilearchive.h>
#include <core/supportprofilelist.h>
#include <core/supportprofilerestore.h>
#include <machine/zelcnc.h>
#include <screen/kmessagebox.h>
#include <screen/kombobox.h>

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

static ZelCNC *profileExchangeCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

static const QString DefaultContentUid = QStringLiteral("----------------");

KMessageBox *KTabSupport::showProfileBox(const QString &text, int style, int width, int height)
{
    auto *box = new KMessageBox(&text, style, false);
    box->setFixedSize(width, height);
    profileBox = box;
    box->show();
    return box;
}

void KTabSupport::checkLoadList()
{
    delete listDownload;
    listDownload = new KDownload(this);
    connect(listDownload, &KDownload::finished, this, &KTabSupport::profileListReady);
    listDownload->append(ZelCNC::supportFtpUrl(QStringLiteral("--list--")));
}

void KTabSupport::profileListReady()
{
    profileEntries = SupportProfileList::parse(listDownload ? listDownload->data : QByteArray());
    filterProfiles();
}

void KTabSupport::filterProfiles()
{
    const QString name = profileNameField->text().simplified();
    const QString uid = controllerUIDField->text().simplified();
    const bool defaults = uid == QLatin1String("*");
    dateList->clear();
    for (const profile_name_t &entry : qAsConst(profileEntries)) {
        if (entry.name == name && (entry.uid == uid || (defaults && entry.uid == DefaultContentUid)))
            dateList->addItem(entry.date);
    }
}

void KTabSupport::profileNameFinished()
{
    if (profileNameField->text().isEmpty())
        profileNameField->setText(kglobal.currentProfile);
    filterProfiles();
}

void KTabSupport::controllerUIDFinished()
{
    if (controllerUIDField->text().isEmpty()) {
        const ZelCNC *cnc = profileExchangeCore();
        const quint64 uid = cnc ? cnc->controllerUID : ~quint64(0);
        controllerUIDField->setText(
            QString::asprintf("%08x%08x", unsigned(uid >> 32), unsigned(uid & 0xFFFFFFFFu)));
    }
    filterProfiles();
}

QString KTabSupport::loadQuestion() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = tr("Update Current Profile from zelCNC Server.") + crlf + crlf;
    text += tr("Will be updated:") + crlf + crlf;
    if (screenBox->isChecked())
        text += QStringLiteral("* ") + tr("Screen XML configuration files like") + crlf +
                QStringLiteral("  * cnc-screen.xml") + crlf + QStringLiteral("  * diagnose.xml") +
                crlf + QStringLiteral("  * user-m5.xml") + crlf + QStringLiteral("   etc") + crlf +
                crlf;
    if (variablesBox->isChecked())
        text += QStringLiteral("* ") + tr("Current settings XML configuration files like") + crlf +
                QStringLiteral("  * cnc-variables.xml") + crlf + QStringLiteral("  * cnc-tools") +
                crlf + crlf;
    if (macrosBox->isChecked())
        text += QStringLiteral("* ") + tr("The Macros Folder") + crlf + crlf;
    if (plcBox->isChecked())
        text += QStringLiteral("* ") +
                tr("The PLC Folder with all PLC procedures sources, binary and XML configuration") +
                crlf + crlf;
    text += tr("All your previous data will be lost!") + crlf;
    text += tr("It is HIGHLY recommended to save current configuration on the Server") + crlf +
            tr("by pressing ") + QLatin1Char('"') + tr("Save Profile on zelCNC Server") +
            QLatin1Char('"') + tr(" button.") + crlf + crlf;
    text += QStringLiteral("**  ") + tr("ARE YOU SURE?") + QStringLiteral("  **") + crlf + crlf;
    return text;
}

void KTabSupport::ftp2profile_ask()
{
    if (dateList->count() == 0) {
        showProfileBox(tr("No profile date selected. Load aborted."), 1, 300, 200);
        return;
    }
    if (!screenBox->isChecked() && !variablesBox->isChecked() && !macrosBox->isChecked() &&
        !plcBox->isChecked()) {
        showProfileBox(tr("No Content selected. Load aborted."), 1, 300, 200);
        return;
    }
    KMessageBox *box = showProfileBox(loadQuestion(), 0, 500, 450);
    connect(box, &KMessageBox::acceptedFirst, this, &KTabSupport::ftp2profile);
}

QString KTabSupport::chosenArchiveName() const
{
    static const QRegularExpression uidRule(QStringLiteral("^[0-9a-f]{16}$"));
    static const QRegularExpression dateRule(QStringLiteral("^[0-9]{4}-[0-9]{4}-[0-9]{6}$"));
    const QString name = profileNameField->text();
    const QString uid = controllerUIDField->text();
    const QString date = dateList->currentText();
    bool control = false;
    for (const QChar c : name)
        control = control || c.category() == QChar::Other_Control;
    if (!isProfileFolderName(name) || control ||
        (uid != QLatin1String("*") && !uidRule.match(uid).hasMatch()) ||
        !dateRule.match(date).hasMatch())
        return QString();
    return name + QLatin1Char('_') + (uid == QLatin1String("*") ? DefaultContentUid : uid) +
           QLatin1Char('_') + date + QStringLiteral(".prf");
}

void KTabSupport::ftp2profile()
{
    const QString name = chosenArchiveName();
    if (name.isEmpty()) {
        showProfileBox(tr("Wrong profile name, identifier or date. Load aborted."), 1, 300, 200);
        return;
    }
    delete archiveDownload;
    archiveDownload = new KDownload(this);
    connect(archiveDownload, &KDownload::finished, this, &KTabSupport::profileReady);
    archiveDownload->append(ZelCNC::supportFtpUrl(name));
}

// Removes what `folder` holds and the folder itself; a folder that is not there is no error.
static bool removeRestoredFolder(const QString &folder)
{
    QDir dir(folder);
    return !dir.exists() || dir.removeRecursively();
}

void KTabSupport::profileReady()
{
    const QByteArray archive = archiveDownload ? archiveDownload->data : QByteArray();
    qDebug().noquote() << "profileReady():" << archive.size();
    SupportProfileRestore::Choice choice;
    choice.screen = screenBox->isChecked();
    choice.variables = variablesBox->isChecked();
    choice.macros = macrosBox->isChecked();
    choice.plc = plcBox->isChecked();
    // Nothing of the profile goes before the whole archive is known to be sound: a damaged
    // or failed download must not leave it without its macros, its PLC or its settings.
    const SupportProfileRestore::Plan plan =
        SupportProfileRestore::plan(archive, kglobal.profilesRoot, choice);
    if (!plan.accepted) {
        qDebug().noquote() << "Profile restore: the archive is not sound, nothing was changed.";
        return;
    }
    const QString target = kglobal.profileFolder(kglobal.currentProfile);
    if (choice.macros && !removeRestoredFolder(target + QStringLiteral("/macros")))
        qDebug().noquote() << "Folder cannot be removed:" << target + QStringLiteral("/macros");
    if (choice.plc && !removeRestoredFolder(target + QStringLiteral("/plc")))
        qDebug().noquote() << "Folder cannot be removed:" << target + QStringLiteral("/plc");
    if (choice.variables) {
        const QStringList backups{"*.xml.bk0", "*.xml.bk1", "*.xml.bk9", "*.xml.reserved",
                                  "*.xml.sync"};
        QDir folder(target);
        for (const QString &file : folder.entryList(backups, QDir::Files | QDir::Hidden))
            folder.remove(file);
    }
    for (const SupportProfileRestore::Write &write : plan.writes) {
        QDir().mkpath(QFileInfo(write.file).absolutePath());
        QFile file(write.file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(write.data) != write.data.size()) {
            qDebug().noquote() << "QFile:Error Open:" << write.file;
            continue;
        }
    }
    if (choice.variables) {
        if (ZelCNC *cnc = profileExchangeCore())
            cnc->loadXMLs();
    }
}
