/*
 * Replaces the makers of the two file dialogs in ZelViewFactories while a RecordingDialogs object
 * lives, so that code asking for a dialog gets a RecordingDialog. The test sets that dialog's
 * public fields, which its overrides return, and reads back the calls and arguments it recorded.
 * RecordingDialogs finds a dialog again by the name it was registered under.
 */
#pragma once

#include <screen/dirviewdialogbase.h>
#include <screen/kwidget.h>
#include <screen/zelviewfactories.h>

#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QXmlStreamAttributes>

// A file dialog that keeps its fields as the test sets them and records what its user asks.
class RecordingDialog : public KWidget, public DirViewDialogBase
{
public:
    RecordingDialog(QWidget *parent, QXmlStreamAttributes &attributes)
        : KWidget(parent, false), saveButtonWidget(new QPushButton(this)),
          copyButtonWidget(new QPushButton(this))
    {
        for (const QXmlStreamAttribute &a : attributes)
            arguments << a.name().toString() + QLatin1Char('=') + a.value().toString();
        // Hidden explicitly, so it stays hidden when the dialog is shown, until it is shown
        // itself.
        saveButtonWidget->hide();
    }

    QString fileFieldText() const override { return file; }
    QString fileName() const override { return name; }
    void setFileName(const QString &n) override { name = n; }
    QString destinationFolder() const override { return folder; }
    QString fileSuffix() const override { return suffix; }
    QAbstractButton *saveButton() override { return saveButtonWidget; }
    QAbstractButton *copyFileButton() override { return copyButtonWidget; }
    void loadTreeStart() override { calls << QStringLiteral("loadTreeStart"); }
    void makeView(const QString &path) override { calls << QStringLiteral("makeView ") + path; }

    QStringList arguments;
    QStringList calls;
    QString file;
    QString name;
    QString folder;
    QString suffix = QStringLiteral("nc");
    QPushButton *saveButtonWidget;
    QPushButton *copyButtonWidget;
};

// Registers recording makers of both file dialogs for its lifetime and keeps what they made.
class RecordingDialogs
{
public:
    RecordingDialogs()
    {
        for (const char *name :
             {DirViewDialogBase::FileOpenDialogName, DirViewDialogBase::DirViewDialogName}) {
            const QString kind = QLatin1String(name);
            // The maker keeps this object's address and its own copy of kind, as the loop variable
            // is gone when it runs. The list only watches the dialog through a QPointer and does
            // not own it.
            ZelViewFactories::setFactory(
                kind, [this, kind](QWidget *parent, QXmlStreamAttributes &attributes, KXmlItem *) {
                    auto *dialog = new RecordingDialog(parent, attributes);
                    made << qMakePair(kind, QPointer<RecordingDialog>(dialog));
                    return dialog;
                });
        }
    }
    // Takes the makers out again, since they hold the address of this object; it sets null and
    // does not bring back makers registered before.
    ~RecordingDialogs()
    {
        ZelViewFactories::setFactory(QLatin1String(DirViewDialogBase::FileOpenDialogName), nullptr);
        ZelViewFactories::setFactory(QLatin1String(DirViewDialogBase::DirViewDialogName), nullptr);
    }
    RecordingDialogs(const RecordingDialogs &) = delete;
    RecordingDialogs &operator=(const RecordingDialogs &) = delete;

    // Counts every dialog made, including those already deleted, whose entries stay with a null
    // pointer.
    int count(const char *kind) const
    {
        int n = 0;
        for (const auto &entry : made)
            n += entry.first == QLatin1String(kind);
        return n;
    }
    // Null means that none was made or that the latest one has been deleted; an earlier one still
    // alive is not looked for.
    RecordingDialog *last(const char *kind) const
    {
        for (int i = made.size() - 1; i >= 0; --i)
            if (made.at(i).first == QLatin1String(kind))
                return made.at(i).second;
        return nullptr;
    }

    QList<QPair<QString, QPointer<RecordingDialog>>> made;
};
