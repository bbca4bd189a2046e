#pragma once

#include <screen/nceditorbase.h>

#include <QWidget>

// NCEditor: the NC program editor page. So far an empty page: it builds no views from the
// layouts and has no line list. GUI thread.
class NCEditor : public QWidget, public NCEditorBase
{
    Q_OBJECT

public:
    explicit NCEditor(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }
    QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes) override;
    void setVScroll(QScrollBar *scrollBar) override;
};
