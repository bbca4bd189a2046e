// The screen layout parser: builds the box layouts of the chosen pages, places the views the
// `widget` elements name, and mirrors every element read into the screen document.
#include <screen/zelscreenengine.h>

#include <screen/cncviewbase.h>
#include <screen/nceditorbase.h>
#include <screen/workviewbase.h>
#include <screen/zelitemswidget.h>

#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/kxmlconfig.h>
#include <core/numeric.h>

#include <QBoxLayout>
#include <QDebug>
#include <QCoreApplication>
#include <QScrollBar>
#include <QSet>
#include <QWidget>
#include <QXmlStreamReader>

static const QString ScreenRootName = QStringLiteral("zelcnc-screen-custom");
// Starts with a slash because it is appended directly to the profile folder's path.
static const QString ScreenFileName = QStringLiteral("/cnc-screen-custom.xml");

// The state of one parse.
struct ZelScreenEngine::Parse {
    // Never null during a parse: without a document from the caller it points to a scratch one
    // that dies with the parse.
    KXmlConfig *document = nullptr;
    bool included = false;
    // Names of the open elements, outermost first. The "root" entry at the bottom gives even the
    // outermost element a parent name.
    QStringList elements{QStringLiteral("root")};
    QString text;
    // Those of the element started last. A leaf's end tag therefore still finds its own attributes
    // here, which placeStretch() and placeView() rely on.
    QXmlStreamAttributes attributes;
    KXmlItem *current = nullptr;
    // The last name a layout start gave. A nested layout without a name leaves it unchanged and so
    // counts as part of the named one.
    QString layoutName;
    QString currentWork;
    QString currentEdit;
    QString currentDiagnose;
    QStringList quickTabs;
    QStringList quickPopups;
    // Carries over from layout to layout: one without a valid `orientation` takes the direction of
    // the layout started before it.
    bool vertical = false;
    bool found = false;
    // One entry per open `layout` element: whether its start pushed a layout.
    QVector<bool> pushed;
    // Top-level layouts that no page took; deleted with their nested layouts at the end. What
    // stands inside one is skipped as inside a layout that was not chosen.
    QList<QBoxLayout *> unplaced;
    // Names of the layouts the parse met.
    QSet<QString> layoutNames;
    // The attribute names and values of the items, each kept once.
    QSet<QString> texts;

    // A layout name is chosen when a `current` element named it; an empty name never is.
    bool chosen(const QString &name) const
    {
        // Layouts are judged at their start tag, so a `current` element has an effect only on the
        // layouts that follow it in the file.
        return !name.isEmpty() &&
               (name == currentWork || name == currentEdit || name == currentDiagnose ||
                quickTabs.contains(name) || quickPopups.contains(name));
    }
    QString attribute(const QString &name) const { return attributes.value(name).toString(); }
};

// The layout has no parent yet; the caller must place it in a page or another layout, or delete
// it. Both casts are there because the two branches need one common pointer type.
static QBoxLayout *makeLayout(bool vertical)
{
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout)
                                  : static_cast<QBoxLayout *>(new QHBoxLayout);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Gives a page its top-level layout and the background of `bgColor` and `bgAlpha`; false when
// the page has a layout already.
static bool setPageLayout(QWidget *page, QBoxLayout *layout, const QXmlStreamAttributes &attrs)
{
    // Qt does not replace a layout that a widget already has. On false the caller still owns the
    // new layout and must see to its deletion.
    if (!page || page->layout())
        return false;
    page->setLayout(layout);
    const QString code = attrs.value(QStringLiteral("bgColor")).toString();
    if (code.isEmpty())
        return true;
    QColor colour(getCodeColor(code));
    int alpha = 0;
    // A missing, unreadable or out-of-range alpha leaves the colour as it is: "128" makes it half
    // transparent, "300" is ignored.
    if (readDecimalInt(attrs.value(QStringLiteral("bgAlpha")).toString(), alpha) && alpha >= 0 &&
        alpha <= 255)
        colour.setAlpha(alpha);
    QPalette palette = page->palette();
    palette.setBrush(QPalette::All, page->backgroundRole(), QBrush(colour));
    page->setPalette(palette);
    // Without this a child widget does not paint the background its palette names.
    page->setAutoFillBackground(true);
    return true;
}

// Walks the XML once, building layouts while it fills the document. m_layouts is the stack of open
// layouts: startLayout() pushes, endLayout() pops, and the place functions add to its last entry.
// The result is true when at least one element two levels below a `screen` element was read.
// Attributes are handled at the start tag, texts at the end tag.
bool ZelScreenEngine::parseScreenLayout(QXmlStreamReader &reader, bool included,
                                        KXmlConfig *document)
{
    KXmlConfig scratch;
    Parse parse;
    parse.document = document ? document : &scratch;
    parse.included = included;
    KXmlConfig *doc = parse.document;
    doc->RootName = ScreenRootName;
    doc->FileName = kglobal.profileFolder(kglobal.currentProfile) + ScreenFileName;
    // Each parse appends at the top of the document, and takes back only what it appended.
    doc->Tail = doc->Root;
    // The number of items from earlier parses, which must survive if this one finds nothing.
    const int kept = doc->Root->Children.size();
    m_layouts.clear();

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
            // The whitespace between elements empties the text, so a closing container does not
            // inherit the text of the leaf before it.
            parse.text = reader.isWhitespace() ? QString() : reader.text().toString();
            break;
        case QXmlStreamReader::StartElement: {
            const QString name = reader.name().toString();
            // A leaf's text is its own, not that of the element before it.
            parse.text.clear();
            parse.attributes = reader.attributes();
            parse.current = doc->append(name);
            parse.current->setAttributes(parse.attributes, &parse.texts);
            if (included)
                parse.current->setAttribute(QStringLiteral("included123"), QStringLiteral("yes"));
            parse.current->parseAttributes();
            if (name == QLatin1String("layout"))
                startLayout(parse);
            parse.elements.append(name);
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QString name = reader.name().toString();
            // `current` is still the item started last. The name check keeps a container with
            // another tag from overwriting that leaf's text when it closes.
            if (parse.current && parse.current->Tag == name)
                parse.current->Text = parse.text;
            doc->up();
            if (!parse.elements.isEmpty() && parse.elements.last() == name)
                parse.elements.removeLast();
            // The closed element is already off the list, so the last name is its parent. Closing
            // `current` with root, screen and work-layouts left gives depth 3, parent work-layouts
            // and grandparent screen.
            const int depth = parse.elements.size();
            const QString parent = parse.elements.value(depth - 1);
            const QString grandparent = parse.elements.value(depth >= 2 ? depth - 2 : 0);
            if (grandparent == QLatin1String("screen")) {
                parse.found = true;
                if (name == QLatin1String("current")) {
                    if (parent == QLatin1String("work-layouts"))
                        parse.currentWork = parse.text;
                    else if (parent == QLatin1String("edit-layouts"))
                        parse.currentEdit = parse.text;
                    else if (parent == QLatin1String("diagnose-layouts"))
                        parse.currentDiagnose = parse.text;
                    else if (parent == QLatin1String("quick-widget-layout"))
                        parse.quickTabs.append(parse.text);
                    else if (parent == QLatin1String("quick-popup-layout"))
                        parse.quickPopups.append(parse.text);
                }
            } else if (parent == QLatin1String("layout")) {
                // These wait for the end tag because a widget's view name is its text, which is
                // not known at the start tag.
                if (name == QLatin1String("stretch"))
                    placeStretch(parse);
                else if (name == QLatin1String("widget"))
                    placeView(parse);
            }
            if (name == QLatin1String("layout"))
                endLayout(parse);
            break;
        }
        case QXmlStreamReader::Invalid:
            // After an error atEnd() turns true, so the loop ends by itself. What was placed up to
            // that point stays in the pages.
            qDebug() << "(0)Xreader: error:" << reader.error();
            break;
        default:
            break;
        }
    }

    // Not earlier, since placing() compares against these pointers as long as the parse runs.
    qDeleteAll(parse.unplaced);
    // Input that broke off can leave layouts open. Only the pointers are dropped; the layouts
    // belong to their pages.
    m_layouts.clear();
    reportMissingLayouts(parse);
    doc->Tail = doc->Root;
    // Nothing found: a document that was empty before is cleared, otherwise just the new items go.
    // With 3 items kept and 5 there now, the last 2 are deleted.
    if (!parse.found) {
        if (kept == 0) {
            doc->clear();
        } else {
            while (doc->Root->Children.size() > kept)
                delete doc->Root->Children.takeLast();
        }
    }
    return parse.found;
}

// Pushes exactly one flag per layout element, chosen or not, so that endLayout() can pair each end
// tag with its start.
void ZelScreenEngine::startLayout(Parse &parse)
{
    const QString name = parse.attribute(QStringLiteral("name"));
    if (!name.isEmpty()) {
        parse.layoutName = name;
        parse.layoutNames.insert(name);
    }
    const QString orientation = parse.attribute(QStringLiteral("orientation"));
    if (orientation == QLatin1String("vertical"))
        parse.vertical = true;
    else if (orientation == QLatin1String("horizontal"))
        parse.vertical = false;
    if (!parse.chosen(parse.layoutName)) {
        parse.pushed.append(false);
        return;
    }

    QBoxLayout *layout = makeLayout(parse.vertical);
    // An empty stack means a top-level layout, which goes to the page its name was chosen for. The
    // comparisons run in order, so a name chosen for both work and edit goes to the work page. A
    // missing page, or one that has a layout already, leaves it unplaced.
    if (m_layouts.isEmpty()) {
        const QString &chosen = parse.layoutName;
        bool placed = false;
        if (chosen == parse.currentWork) {
            placed = m_work && setPageLayout(m_work->pageWidget(), layout, parse.attributes);
        } else if (chosen == parse.currentEdit) {
            placed = m_editor && setPageLayout(m_editor->pageWidget(), layout, parse.attributes);
        } else if (chosen == parse.currentDiagnose) {
            placed =
                m_diagnose && setPageLayout(m_diagnose->pageWidget(), layout, parse.attributes);
        } else if (parse.quickTabs.contains(chosen)) {
            if ((placed = m_container != nullptr))
                m_container->addQuickTab(layout, chosen, parse.attribute(QStringLiteral("image")),
                                         parse.attribute(QStringLiteral("separator")) ==
                                             QLatin1String("yes"));
        } else if (m_container) {
            placed = true;
            m_container->addQuickPopup(layout, chosen, parse.attribute(QStringLiteral("wa")),
                                       parse.attribute(QStringLiteral("skin")));
        }
        if (!placed)
            parse.unplaced.append(layout);
    } else {
        int stretch = 0;
        readDecimalInt(parse.attribute(QStringLiteral("stretch")), stretch);
        m_layouts.last()->addLayout(layout, stretch);
    }
    // An unplaced layout is stacked too: nested ones then join it and are deleted along with it.
    m_layouts.append(layout);
    parse.pushed.append(true);
}

void ZelScreenEngine::endLayout(Parse &parse)
{
    // Only what the start pushed: a skipped layout leaves its enclosing layout open.
    if (!parse.pushed.isEmpty() && parse.pushed.takeLast() && !m_layouts.isEmpty())
        m_layouts.removeLast();
}

// Looking at the outermost layout is enough, since everything nested shares its fate.
bool ZelScreenEngine::placing(const Parse &parse) const
{
    return !m_layouts.isEmpty() && !parse.unplaced.contains(m_layouts.first());
}

// Warns about chosen names that no layout element carried, each name once: with tabs "a", "a" and
// "b" chosen and only "b" met, there is one message, for "a".
void ZelScreenEngine::reportMissingLayouts(const Parse &parse)
{
    QStringList chosen{parse.currentWork, parse.currentEdit, parse.currentDiagnose};
    chosen << parse.quickTabs << parse.quickPopups;
    QSet<QString> reported;
    for (const QString &name : qAsConst(chosen)) {
        if (name.isEmpty() || parse.layoutNames.contains(name) || reported.contains(name))
            continue;
        reported.insert(name);
        qDebug().noquote() << QStringLiteral("ZelScreenEngine: no layout of the chosen name:") << name;
        kmessage(QCoreApplication::translate("ZelScreenEngine",
                                             "The chosen screen layout does not exist:") +
                     QLatin1Char(' ') + name,
                 1);
    }
}

void ZelScreenEngine::placeStretch(Parse &parse)
{
    if (!placing(parse))
        return;
    int stretch = 0;
    readDecimalInt(parse.attribute(QStringLiteral("stretch")), stretch);
    // A stretch of 0 would take no share of the spare room, so a missing or zero value becomes 1,
    // while 3 stays 3.
    m_layouts.last()->addStretch(stretch == 0 ? 1 : stretch);
}

// The name of the layout decides which page makes the view, and the view then goes into the
// innermost open layout. A page that is missing or makes no view for the name leaves the layout as
// it was.
void ZelScreenEngine::placeView(Parse &parse)
{
    if (!placing(parse))
        return;
    const QString &layoutName = parse.layoutName;
    const QString viewName = parse.text;
    QXmlStreamAttributes &attributes = parse.attributes;
    QWidget *view = nullptr;
    QScrollBar *scrollBar = nullptr;
    if (!layoutName.isEmpty() && layoutName == parse.currentWork && m_work) {
        qDebug() << "WORK==LAYOUT==" << viewName;
        // Handed over before appendView(), so that the name is already in place when the view is
        // made.
        if (viewName == QLatin1String("zelitems"))
            m_work->setCentralName(parse.attribute(QStringLiteral("name")));
        view = m_work->appendView(viewName, attributes);
    } else if (!layoutName.isEmpty() && layoutName == parse.currentEdit && m_editor) {
        view = m_editor->appendView(viewName, attributes);
        int width = 0;
        // Only views of the edit page get a scroll bar, and only when `vscroll` is a positive
        // width.
        if (view && readDecimalInt(parse.attribute(QStringLiteral("vscroll")), width) &&
            width > 0) {
            scrollBar = new QScrollBar(Qt::Vertical, m_editor->pageWidget());
            scrollBar->setFixedWidth(width);
            m_editor->setVScroll(scrollBar);
        }
    } else if (!layoutName.isEmpty() && layoutName == parse.currentDiagnose && m_diagnose) {
        view = m_diagnose->appendView(viewName, attributes);
    } else if (parse.quickTabs.contains(layoutName)) {
        if (m_container) {
            for (const QuickTabItem_t &tab : m_container->quickTabs()) {
                if (tab.name == layoutName) {
                    view = tab.page ? tab.page->appendView(viewName, attributes) : nullptr;
                    break;
                }
            }
        }
    } else if (parse.quickPopups.contains(layoutName)) {
        if (m_container) {
            for (ZelItemsWidget *panel : m_container->quickPopups()) {
                if (panel->name == layoutName) {
                    view = panel->appendView(viewName, attributes, nullptr);
                    break;
                }
            }
        }
    }
    if (!view)
        return;

    int width = 0;
    // Without a readable `width` the view keeps its own size limits.
    if (readDecimalInt(parse.attribute(QStringLiteral("width")), width))
        view->setFixedWidth(width);
    int stretch = 0;
    readDecimalInt(parse.attribute(QStringLiteral("stretch")), stretch);
    if (!scrollBar) {
        m_layouts.last()->addWidget(view, stretch);
        return;
    }
    // A row of its own puts the bar beside the view even when the enclosing layout is vertical.
    // The view takes the stretch within the row and the bar keeps its fixed width.
    QBoxLayout *row = makeLayout(false);
    m_layouts.last()->addLayout(row, 0);
    row->addWidget(view, stretch);
    row->addWidget(scrollBar, 0);
}
