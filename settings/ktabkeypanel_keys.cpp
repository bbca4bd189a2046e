// The key panel page's key-table tools: the built-in maps, the exchange file's import and
// export, and their notices.
#include <settings/ktabkeypanel.h>

#include <screen/kmessagebox.h>
#include <settings/keyexchangefile.h>
#include <settings/keypanelmaps.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

QList<keypanel_row_t> KTabKeyPanel::rowValues() const
{
    QList<keypanel_row_t> rows;
    for (const k2tabserialkey_item_t *item : items) {
        keypanel_row_t row;
        row.code = item->code;
        row.pressed = item->pressed;
        row.released = item->released;
        row.pressAction = item->pressAction;
        row.pressParam = item->pressParam;
        row.releaseAction = item->releaseAction;
        row.releaseParam = item->releaseParam;
        row.shift = item->shift;
        rows << row;
    }
    return rows;
}

void KTabKeyPanel::loadRows(const QList<keypanel_row_t> &rows)
{
    beginRows();
    removeAllRows();
    for (const keypanel_row_t &row : rows)
        addHItem(row.code, row.pressed, row.released, row.pressAction, row.pressParam,
                 row.releaseAction, row.releaseParam, row.shift);
    endRows();
}

void KTabKeyPanel::loadDefault1()
{
    loadRows(KeyPanelMaps::defaultKeys1());
}

void KTabKeyPanel::loadDefault2()
{
    loadRows(KeyPanelMaps::defaultKeys2());
}

void KTabKeyPanel::loadDefaultNar()
{
    loadRows(KeyPanelMaps::narKeys());
}

void KTabKeyPanel::importKeys()
{
    const QString path = exportPath->text().simplified();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        showMessage(2);
        return;
    }
    removeAllRows();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    loadRows(KeyExchangeFile::read(bytes));
}

void KTabKeyPanel::exportKeys()
{
    if (items.isEmpty())
        return;
    parseSerialKeys();
    const QString path = exportPath->text().simplified();
    if (path.isEmpty())
        return;
    const QFileInfo target(path);
    // A folder of that name is no file to overwrite: the write below fails and says so.
    if (target.exists() && !target.isDir()) {
        showMessage(1);
        return;
    }
    writeExportFile(path);
}

void KTabKeyPanel::exportKeysConfirmed()
{
    const QString path = exportPath->text().simplified();
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isFile())
        QFile::remove(path);
    writeExportFile(path);
}

void KTabKeyPanel::writeExportFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        showMessage(3);
        return;
    }
    const QByteArray bytes = KeyExchangeFile::write(rowValues());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        showMessage(3);
        return;
    }
    file.close();
}

void KTabKeyPanel::showMessage(int kind)
{
    QString text;
    int style = 1;
    switch (kind) {
    case 1:
        text = tr("Export file is exists. Rewrite it?");
        style = 0;
        break;
    case 2:
        text = tr("Import file does not exists.");
        break;
    case 3:
        text = tr("Error writing export file.");
        break;
    default:
        return;
    }
    auto *box = new KMessageBox(&text, style, false);
    if (kind == 1)
        connect(box, &KMessageBox::acceptedFirst, this, &KTabKeyPanel::exportKeysConfirmed);
    box->show();
}
