#pragma once

// Drawing calls written one a line, played onto a librevenge drawing interface as libcdr would
// make them. A line holds a callback's name ("startDocument", "startLayer", "drawPath", ...);
// for drawPath the path elements follow, separated by ';'. An element is its action (the
// "librevenge:path-action" string, "-" for none) and key=value pairs: x, y, x1, y1, x2, y2, rx
// and ry stand for "svg:<key>", rotate, sweep and large-arc for "librevenge:<key>", a key with
// a ':' as written. A value is a number with its unit after it, "in" (the default), "pt",
// "tw", "%" (percent, which the reader takes as millimetres) or "gen"; "#" and a whole number
// an integer; anything else a string. Empty lines and lines starting with '#' are passed over,
// and so are unknown callbacks.
#include <librevenge/librevenge.h>

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>

namespace cdrtest
{

// With `limit` above 0 every number is made finite (0 for NaN) and kept within +-limit.
inline void addValue(librevenge::RVNGPropertyList &list, const QByteArray &key, QByteArray value,
                     double limit)
{
    if (value.startsWith('#')) {
        list.insert(key.constData(), value.mid(1).toInt());
        return;
    }
    static const struct {
        const char *suffix;
        librevenge::RVNGUnit unit;
    } units[] = {{"in", librevenge::RVNG_INCH},
                 {"pt", librevenge::RVNG_POINT},
                 {"tw", librevenge::RVNG_TWIP},
                 {"%", librevenge::RVNG_PERCENT},
                 {"gen", librevenge::RVNG_GENERIC}};
    librevenge::RVNGUnit unit = librevenge::RVNG_INCH;
    for (const auto &u : units) {
        if (value.endsWith(u.suffix)) {
            unit = u.unit;
            value.chop(int(qstrlen(u.suffix)));
            break;
        }
    }
    bool number = false;
    double v = value.toDouble(&number);
    if (!number) {
        list.insert(key.constData(), value.constData());
        return;
    }
    if (limit > 0)
        v = std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0;
    list.insert(key.constData(), v, unit);
}

inline QByteArray fullKey(const QByteArray &key)
{
    if (key.contains(':'))
        return key;
    if (key == "rotate" || key == "sweep" || key == "large-arc")
        return "librevenge:" + key;
    return "svg:" + key;
}

// The path elements of a drawPath line, after its name.
inline librevenge::RVNGPropertyListVector pathElements(const QByteArray &text, double limit)
{
    librevenge::RVNGPropertyListVector path;
    for (const QByteArray &element : text.split(';')) {
        const QList<QByteArray> words = element.simplified().split(' ');
        if (words.isEmpty() || words.first().isEmpty())
            continue;
        librevenge::RVNGPropertyList e;
        if (words.first() != "-")
            e.insert("librevenge:path-action", words.first().constData());
        for (int i = 1; i < words.size(); ++i) {
            const int eq = words[i].indexOf('=');
            if (eq > 0)
                addValue(e, fullKey(words[i].left(eq)), words[i].mid(eq + 1), limit);
        }
        path.append(e);
    }
    return path;
}

inline void play(const QByteArray &text, librevenge::RVNGDrawingInterface &painter,
                 double limit = 0)
{
    const librevenge::RVNGPropertyList none;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int space = line.indexOf(' ');
        const QByteArray name = space < 0 ? line : line.left(space);
        const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
        if (name == "drawPath") {
            librevenge::RVNGPropertyList list;
            if (rest.trimmed() != "nopath")
                list.insert("svg:d", pathElements(rest, limit));
            painter.drawPath(list);
        } else if (name == "startDocument") {
            painter.startDocument(none);
        } else if (name == "endDocument") {
            painter.endDocument();
        } else if (name == "setDocumentMetaData") {
            painter.setDocumentMetaData(none);
        } else if (name == "startPage") {
            painter.startPage(none);
        } else if (name == "endPage") {
            painter.endPage();
        } else if (name == "startLayer") {
            painter.startLayer(none);
        } else if (name == "endLayer") {
            painter.endLayer();
        } else if (name == "openGroup") {
            painter.openGroup(none);
        } else if (name == "closeGroup") {
            painter.closeGroup();
        } else if (name == "setStyle") {
            painter.setStyle(none);
        } else if (name == "drawRectangle") {
            painter.drawRectangle(none);
        } else if (name == "drawEllipse") {
            painter.drawEllipse(none);
        } else if (name == "drawPolygon") {
            painter.drawPolygon(none);
        } else if (name == "drawPolyline") {
            painter.drawPolyline(none);
        } else if (name == "startTextObject") {
            painter.startTextObject(none);
        } else if (name == "insertText") {
            painter.insertText(librevenge::RVNGString(rest.constData()));
        } else if (name == "endTextObject") {
            painter.endTextObject();
        }
    }
}

} // namespace cdrtest
