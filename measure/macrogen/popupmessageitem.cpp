/*
 * Fetches an item from the core object by name and fills in its window attributes from one table,
 * row by row, so the row order is the write order.
 */
#include <measure/macrogen/popupmessageitem.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <utility>

KXmlItem *PopupMessageItem::write(const QString &name, const QString &message, int boxWidth,
                                  int fontSize)
{
    // The cast gives null both without a core object and for one of another type; either way
    // nothing is written and the caller gets null.
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    KXmlItem *item = cnc ? cnc->addItem(name, 0) : nullptr;
    if (!item)
        return nullptr;
    const QString box = QString::number(boxWidth);
    const std::pair<const char *, QString> attributes[] = {
        {"position", QString()},
        {"header", QString()},
        {"message", message},
        {"footer", QString()},
        {"K", QStringLiteral("1")},
        {"headerWidth", box},
        {"messageWidth", box},
        {"footerWidth", box},
        {"headerHeight", QString()},
        {"messageHeight", QStringLiteral("50")},
        {"footerHeight", QString()},
        {"headerFontSize", QString()},
        {"footerFontSize", QString()},
        {"fontSize", QString::number(fontSize)},
        {"buttonImage", QStringLiteral("_ok")},
        {"buttonWidth", QStringLiteral("60")},
        {"buttonHeight", QStringLiteral("60")},
        {"buttonAction", QString()},
        {"width", QStringLiteral("600")},
        {"height", QStringLiteral("200")},
        {"timeout", QStringLiteral("20")},
    };
    // Empty values are passed on as well, so a repeated call sets every attribute in the table
    // again.
    for (const auto &attribute : attributes)
        item->setAttribute(QLatin1String(attribute.first), attribute.second);
    return item;
}
