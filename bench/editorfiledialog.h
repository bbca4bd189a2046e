/*
 * Stands in for the real file-open dialog, so that code asking for one gets a file name with no
 * user present. Once install() has registered the factory, each dialog it makes answers from one
 * shared static string, and the remaining overrides give empty, null or no-op replies.
 */
#pragma once

#include <screen/dirviewdialogbase.h>
#include <screen/kwidget.h>
#include <screen/zelviewfactories.h>

#include <QXmlStreamAttributes>

// The job-file chooser of the editor benchmarks: a popup whose file field holds `chosenFile`,
// registered as the maker of the file-open dialog.
class EditorFileDialog : public KWidget, public DirViewDialogBase
{
public:
    explicit EditorFileDialog(QWidget *parent) : KWidget(parent, false) {}

    static void install()
    {
        // Only the parent is used; the attributes and the item handed to the factory are ignored.
        ZelViewFactories::setFactory(QLatin1String(FileOpenDialogName),
                                     [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                         return new EditorFileDialog(parent);
                                     });
    }

    QString fileFieldText() const override { return chosenFile; }
    QString fileName() const override { return QString(); }
    void setFileName(const QString &) override {}
    QString destinationFolder() const override { return QString(); }
    QString fileSuffix() const override { return QStringLiteral("nc"); }
    QAbstractButton *saveButton() override { return nullptr; }
    QAbstractButton *copyFileButton() override { return nullptr; }
    void loadTreeStart() override {}
    void makeView(const QString &) override {}

    // Shared by all instances, so it can be set before any dialog exists.
    inline static QString chosenFile;
};
