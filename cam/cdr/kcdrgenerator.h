#pragma once

#include <librevenge/librevenge.h>

class KImport2D;
class KImportLayer;
class KImportPart;

namespace librevenge
{

// KCdrGenerator: the drawing callbacks of a CorelDRAW parse (libcdr over librevenge) turned into
// ImportLayers (cam/importlayers.h). Each layer at the outermost depth of a page adds an import
// layer, numbered, not named; paths before any layer go into one made on the spot. Every
// sub-path of a path becomes a part of lines, circular arcs and flattened cubic curves, all
// parts of one path carrying its path number. Lengths are taken to millimetres by their unit
// and Y is negated (the drawing's Y points down). Z closes the sub-path with a line back to its
// start (when the pen is not there already) and marks the part closed; H and V are lines along
// X and Y. Q, S, T and elliptical arcs whose radii differ by more than 5 % are skipped, and so
// is an element with a value that is not finite or beyond CamCoordinateLimit, each with a
// debug line. The shape, text and group callbacks make no geometry.
class KCdrGenerator : public RVNGDrawingInterface
{
public:
    KCdrGenerator() = default;

    void startDocument(const RVNGPropertyList &propList) override;
    void endDocument() override {}
    void setDocumentMetaData(const RVNGPropertyList &propList) override;
    void defineEmbeddedFont(const RVNGPropertyList &propList) override;
    void startPage(const RVNGPropertyList &propList) override;
    void endPage() override {}
    void startMasterPage(const RVNGPropertyList &propList) override;
    void endMasterPage() override;
    void setStyle(const RVNGPropertyList &) override {}
    void startLayer(const RVNGPropertyList &propList) override;
    void endLayer() override;
    void startEmbeddedGraphics(const RVNGPropertyList &propList) override;
    void endEmbeddedGraphics() override;
    void openGroup(const RVNGPropertyList &propList) override;
    void closeGroup() override;
    void drawRectangle(const RVNGPropertyList &propList) override;
    void drawEllipse(const RVNGPropertyList &propList) override;
    void drawPolygon(const RVNGPropertyList &propList) override;
    void drawPolyline(const RVNGPropertyList &propList) override;
    void drawPath(const RVNGPropertyList &propList) override;
    void drawGraphicObject(const RVNGPropertyList &propList) override;
    void drawConnector(const RVNGPropertyList &propList) override;
    void startTextObject(const RVNGPropertyList &propList) override;
    void endTextObject() override;
    void startTableObject(const RVNGPropertyList &) override {}
    void openTableRow(const RVNGPropertyList &) override {}
    void closeTableRow() override {}
    void openTableCell(const RVNGPropertyList &) override {}
    void closeTableCell() override {}
    void insertCoveredTableCell(const RVNGPropertyList &) override {}
    void endTableObject() override {}
    void insertTab() override {}
    void insertSpace() override {}
    void insertText(const RVNGString &) override {}
    void insertLineBreak() override {}
    void insertField(const RVNGPropertyList &) override {}
    void openOrderedListLevel(const RVNGPropertyList &propList) override;
    void openUnorderedListLevel(const RVNGPropertyList &propList) override;
    void closeOrderedListLevel() override;
    void closeUnorderedListLevel() override {}
    void openListElement(const RVNGPropertyList &propList) override;
    void closeListElement() override;
    void defineParagraphStyle(const RVNGPropertyList &) override {}
    void openParagraph(const RVNGPropertyList &) override {}
    void closeParagraph() override {}
    void defineCharacterStyle(const RVNGPropertyList &) override {}
    void openSpan(const RVNGPropertyList &) override {}
    void closeSpan() override {}
    void openLink(const RVNGPropertyList &) override {}
    void closeLink() override {}

    // The property's value in millimetres: inch and generic units times 25.4, points 25.4 / 72,
    // twips 25.4 / 1440; percent and a unit error as the value stands.
    static double getMmValue(const RVNGProperty &p);
    // a + (b - a) t.
    static double getPt(double a, double b, double t);
    // Appends s to the part's segments; without a part a debug line with s's kind, and s is
    // deleted.
    static void appendImport2D(KImport2D *s, KImportPart *part);
    // Flattens the cubic of s (start, p1, p2, end) into lines appended to the part, one per
    // 0.02 mm of the control polygon's larger extent in X or Y, at most MaxCurveLines in all
    // (the last one s itself, made the line to the end).
    static void addSpline(KImport2D *s, KImportPart *part);

    static constexpr int MaxCurveLines = 100000;

    int pathCount = 0;
    int layerDepth = 0;
    KImportLayer *currentLayer = nullptr; // not owned: the layers belong to ImportLayers
};

} // namespace librevenge
