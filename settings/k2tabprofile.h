#pragma once

#include <QTabWidget>

// K2TabProfile: the settings window's page "Profile": one tab "XML Configuration" holding the
// editor of the current profile folder's XML files (the PLC builder page of that kind, which
// saves its files itself), made by the maker the application registers under XmlEditorName;
// without one the page has no tab. Lives as long as the settings window. GUI thread.
class K2TabProfile : public QTabWidget
{
    Q_OBJECT

public:
    static constexpr const char *XmlEditorName = "Profile XML Configuration";

    explicit K2TabProfile(QWidget *parent = nullptr);

    // The editor of the tab "XML Configuration"; null without one.
    QWidget *editor() const { return m_editor; }

public slots:
    // Nothing to store: the editor writes its files itself.
    void accept() {}

private:
    QWidget *m_editor = nullptr;
};
