#pragma once

#include <core/kitemregistry.h>
#include <core/kitemregistryhost.h>
#include <core/kxmlitem.h>
#include <core/zelcncbase.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class KXmlConfig;
class QXmlStreamReader;

// ZelCNC: the core object. One exists while a profile is loaded, and the global `zelcnc`
// addresses it for its whole life; its construction switches the debug log on and its
// destruction off. It owns the machine's profile (the documents and item lists of its item
// registry) and the G-variable register file. Lives on the GUI thread; the configuration
// writer thread reaches the registry during the variables save.
class ZelCNC : public QObject, public ZelCNCBase, public KItemRegistryHost
{
    Q_OBJECT

    // Declared first: the item list references below bind to it.
    KItemRegistry m_registry;

public:
    explicit ZelCNC(QObject *parent = nullptr);
    ~ZelCNC() override;

    // G-variable register file, numbers 0 to 15999.
    double getFVariable(int n) override;
    int getIVariable(int n) override;
    void setGVariable(int n, double value) override;
    void setVariable(int index, double value) override;

    // Item registry (zelcnc_registry.cpp).
    KItemRegistry &registry() { return m_registry; }
    KXmlItem *getItem(const QString &name);
    KXmlItem *getScreenItem(const QString &name);
    KXmlItem *getPItem(const QString &pname);
    KXmlItem *getPFunc(const QString &name);
    double getPItemValue(const QString &pname);
    double getItemValue(const QString &name, bool &ok);
    double getItemValue(const QString &name);
    KXmlItem *addItem(const QString &name, double value);
    KXmlItem *addItem(const QString &name, int value);
    KXmlItem *addItem(const QString &name, const QString &text);
    KXmlItem *addItem(QString name, QString text, QString tag);
    void appendItem(const QString &name, const QString &text);
    KXmlItem *addPItem(const QString &pname, double value);
    bool setItem(const QString &name, const QString &text);
    KXmlItem *setItem(const QString &name, double value);
    void setItem(KXmlItem *item, double value);
    bool set123Item(const QString &name, double value);
    KXmlItem *setPItem(const QString &pname, double value);
    void setPItem(KXmlItem *item, double value);
    void toggleItem(KXmlItem *item);
    double changeItem(const QString &name, double steps);
    void changeItem(KXmlItem *item, double steps);
    void updateItem(const QString &name, const QString &text);
    bool updateItem(const QString &name, double &value, bool display);
    void removeItem(const QString &name);

    // Profile parsers.
    void parseSettings(QXmlStreamReader &reader, KXmlConfig *doc, QString fileName,
                       QList<KXmlItem> *list);
    void parseConfig(QXmlStreamReader &reader, QList<KXmlItem> *list, bool included);
    void includeXml(QString name);
    bool validateXml(QString text, QStringList &errors);

    // Settings readers: apply an item to the run-time settings. Until the settings
    // application is built no item is a numeric setting and texts change nothing.
    bool readCfgValue(KXmlItem *item, double value) override;
    void readCfgTextValue(KXmlItem *item, const QString &text) override;
    // Shows an item's value on the displays bound to it; no display exists yet.
    void updateDisplay(KXmlItem *item) override;
    // Screen layouts of a profile file; the screen engine reads them.
    void parseScreenLayout(QXmlStreamReader &reader, bool included) override;
    // Sends the torch height control enable state to the boards; no link exists yet.
    void sendTHC_enabled();
    int thcEnabled() const { return m_thcEnabled; }

    // Item lists of the profile, kept by the registry.
    QList<KXmlItem> &configItems;
    QList<KXmlItem> &plcMessageItems;
    QStringList &includeList;
    QStringList &pendingWorkCoordinates;

signals:
    // A profile item changed: its operator message, or an empty text after a load or a save.
    void itemValueChanged(QString message);
    void itemPlcValueChanged(QString message);

public slots:
    // The tools save timer's slot: stops the timer and requests the write of the tools
    // document from the configuration writer (which does not exist yet).
    void saveXmlTConfig();
    // The PLC push timer's slot: stops the timer and sends the PLC configuration values to
    // the controller (no link exists yet).
    void sendPLCFunctions__();

private:
    void announceItemChange(const QString &message) override;
    void announcePlcItemChange(const QString &message) override;
    void setThcEnabled(int state) override;

    QVector<double> m_variables;
    int m_thcEnabled = 0;
};
