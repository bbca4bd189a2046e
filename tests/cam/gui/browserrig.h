#pragma once

// The world of the file browser tests: a real core object with HOME and the working directory
// in a temporary folder, the job-folder settings a profile gives, reset before every test.
#include <cam/gui/dirviewdialog.h>
#include <machine/zelcnc.h>
#include <screen/kqwertydialog.h>
#include <support/testfiles.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

class BrowserScope
{
public:
    BrowserScope()
    {
        m_dirs.reset(new ScopedHomeAndWorkingDir(home.path(), home.path()));
        core = std::make_unique<ZelCNC>();
    }
    ~BrowserScope()
    {
        core.reset();
        m_dirs.reset();
    }
    BrowserScope(const BrowserScope &) = delete;
    BrowserScope &operator=(const BrowserScope &) = delete;

    // The profile's values of a fresh test: one root "~/jobs", no network folders, the job
    // pattern "*.nc", the widget's own font, square buttons of 80, the side tab bar shown.
    void reset()
    {
        core->xml_cfg.dnc_folder = QStringLiteral("~/jobs");
        core->xml_cfg.network_folders.clear();
        core->xml_cfg.dnc_filter = QStringLiteral("*.nc");
        core->xml_cfg.tabs_hide = 0;
        core->tab_size_x = 80;
        core->button_size_x = 80;
        core->button_size_y = 80;
        core->settings_tree_font.clear();
        core->mdi_width = 0;
        core->mdi_height = 0;
    }

    QString path(const QString &relative) const { return QDir(home.path()).filePath(relative); }

    QTemporaryDir home;
    std::unique_ptr<ZelCNC> core;

private:
    std::unique_ptr<ScopedHomeAndWorkingDir> m_dirs;
};

// The names of the entries below `entry` (the top level without one), in tree order.
inline QStringList childNames(QTreeWidget *tree, QTreeWidgetItem *entry = nullptr)
{
    QTreeWidgetItem *parent = entry ? entry : tree->invisibleRootItem();
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(0);
    return names;
}

// After a test: the widgets it made deleted, and every on-screen keyboard left open.
inline void deleteBrowserWidgets(QList<QPointer<QWidget>> &made)
{
    for (const QPointer<QWidget> &widget : qAsConst(made))
        delete widget.data();
    made.clear();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<KQwertyDialog *>(top))
            delete top;
}
