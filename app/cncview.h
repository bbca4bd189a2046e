#pragma once

#include <screen/cncviewbase.h>
#include <screen/zeltabwidget.h>

#include <QList>
#include <QStringList>

class CSoftLimitsChecker;
class FlipWidget;
class KTabConfig;
class KTabCutchart;
class LibApp;
class MessageWidget;
class NCEditor;
class GVarsView;
class QIODevice;
class WorkView;
class ZelCNC;

// Log lines made before logging is on; the screen container writes them out once it has made
// the core object.
extern QStringList aDebug;
// The application style sheet read from the profile's style file (HMIStyle is the widgets').
extern QString HMIStyleApp;
// The soft-limit checker of the current core object; null between containers.
extern CSoftLimitsChecker *SoftLimitsChecker;

// The style-sheet text of a style file: read in pieces of at most 1022 bytes (a longer line is
// cut, each piece a line), Latin-1, each piece cut at its first "//", simplified and, when not
// empty, ended with a newline. Colour codes are left as they are.
QString readStyleSheet(QIODevice &device);
// HMIStyle and HMIStyleApp from the current profile's style file, colour codes replaced; the
// application style sheet applied while ReloadStyleCount is 0 or IsReloadStyle is set. A
// missing file changes nothing; one that does not open puts "Error Open file:" and its path on
// aDebug.
void updateStyleSheet();

// TogglePressAndHold: the pen press-and-hold switch exists only on Windows; here it answers
// false.
bool TogglePressAndHold(void *window, bool enable);

// CNCView: the main window's screen container. Building one makes the job object, the core
// object with its profile, the pages and their tabs, the style sheet and the motion core;
// deleting one takes all of it down. The core object's page signals switch its pages. GUI
// thread.
class CNCView : public ZelTabWidget, public CNCViewBase
{
    Q_OBJECT

public:
    explicit CNCView(QWidget *parent = nullptr);
    ~CNCView() override;

    // CNCViewBase.
    void addQuickTab(QBoxLayout *layout, const QString &name, const QString &image,
                     bool separator) override;
    ZelItemsWidget *addQuickPopup(QBoxLayout *layout, const QString &name, const QString &wa,
                                  const QString &skin) override;
    QList<QuickTabItem_t> quickTabs() const override { return m_quickTabs; }
    QList<ZelItemsWidget *> quickPopups() const override { return m_quickPopups; }
    QSize containerSize() const override { return size(); }
    QWidget *containerWidget() override { return this; }
    QWidget *currentPage() const override;
    QPoint containerPos() const override { return pos(); }
    void removeToolsView() override;
    bool hasLogScreen() const override;
    void clearLogList() override;
    // The rotate page's extRotate, when the profile has the page.
    void rotateNC() override;

    void setTitle(const QString &text);
    void setCurrentWidget(QWidget *page);
    void initMainview();
    void initMoving();
    // The tabs of the quick-tab pages, in list order, with their stretches.
    void addQuickList();
    // The link mode of the controller protocol (0 other, 1 TCP, 2 UDP): 5, 3 and 6; -1 for
    // any other value.
    static int linkModeOfProtocol(int protocol);

    // The pages; null where the profile has none.
    WorkView *workView = nullptr;
    WorkView *diagView = nullptr;
    NCEditor *editView = nullptr;
    LibApp *libView = nullptr;
    GVarsView *varsView = nullptr;
    QWidget *toolsView = nullptr;
    KTabCutchart *cutchartView = nullptr;
    FlipWidget *flipView = nullptr;
    KTabConfig *cfgView = nullptr;

public slots:
    void go2work() override;
    void go2log() override;
    void go2support() override;
    void go2report() override;
    void go2cfg() override;
    void go2diag() override;
    void go2lib() override;
    void go2rotation();
    void go2tools() override;
    void go2vars() override;
    void go2edit() override;
    void go2cutcharts();
    void toggle2cfg();
    void go2user();
    void go2user(const QString &name) override;
    void toggleUser(const QString &name) override;
    void toggleUser() {}
    void refreshMainView() {}
    void clearMainview();
    void clearUpdate();
    void close() override { QWidget::close(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ZelCNC *core() const;
    void clearPages();

    QList<QuickTabItem_t> m_quickTabs;
    QList<ZelItemsWidget *> m_quickPopups;
};
