/*
 * Builds the knife settings as one value from profile items and the three lift feeds held in the
 * object. A profile item that is absent leaves its fields at the defaults of KnifeSettings. The
 * document lock is taken before m_knifeLock, an order that other code needing both must keep;
 * setKnifeLiftFeeds takes just the second, so a reader gets the three feeds of a single call.
 */
#include <machine/zelcnc.h>

#include <QMutexLocker>
#include <cmath>

KnifeSettings ZelCNC::knifeSettings() const
{
    KnifeSettings s;
    // The items are looked up and read under the registry's lock: the knife pass runs on the
    // thread that reads the job while the GUI thread may change the profile.
    auto &registry = const_cast<KItemRegistry &>(m_registry);
    QMutexLocker locker(registry.documentLock());
    if (const KXmlItem *item = registry.getItem(QStringLiteral("cnc-tangent-knife-min-angle"))) {
        // The profile holds degrees, the settings radians: 90 becomes about 1.571.
        s.liftAngle = item->Value * M_PI / 180.0;
        bool ok = false;
        const double min2 = item->attribute(QStringLiteral("min2")).toDouble(&ok);
        // Without a numeric "min2" the lift angle serves for both.
        s.inPlaceAngle = ok ? min2 * M_PI / 180.0 : s.liftAngle;
    }
    if (const KXmlItem *item = registry.getItem(QStringLiteral("cnc-tangent-knife-z-programming")))
        s.relativeLift = item->Value != 0.0;
    if (const KXmlItem *item = registry.getItem(QStringLiteral("cnc-tangent-knife-enable")))
        s.glass = item->attribute(QStringLiteral("glass")) == QLatin1String("1");
    if (const KXmlItem *item = registry.getItem(QStringLiteral("cnc-interface-hpgl-import")))
        s.liftByCommands = item->attribute(QStringLiteral("knife-2d")) == QLatin1String("1");
    if (const KXmlItem *item = registry.getItem(QStringLiteral("cnc-controller-dxf-options"))) {
        bool ok = false;
        const int up = item->attribute(QStringLiteral("M-knife-up")).toInt(&ok);
        // A code that does not parse leaves the default; toInt sets ok afresh for the second one.
        if (ok)
            s.mKnifeUp = up;
        const int down = item->attribute(QStringLiteral("M-knife-down")).toInt(&ok);
        if (ok)
            s.mKnifeDown = down;
    }
    QMutexLocker feeds(&m_knifeLock);
    s.liftFeed10 = m_knifeLiftFeeds[0];
    s.liftFeed11 = m_knifeLiftFeeds[1];
    s.liftFeed13 = m_knifeLiftFeeds[2];
    return s;
}

void ZelCNC::setKnifeLiftFeeds(double variant10, double variant11, double variant13)
{
    QMutexLocker locker(&m_knifeLock);
    m_knifeLiftFeeds[0] = variant10;
    m_knifeLiftFeeds[1] = variant11;
    m_knifeLiftFeeds[2] = variant13;
}
