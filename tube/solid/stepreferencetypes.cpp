/*
 * Checks a STEP file's references by type in two passes, without building any geometry. Scanner
 * walks the text; the first pass notes the kind bits of the entities defined in `defined` and
 * parses the parameters of those that have a rule into `checked`. The second pass holds these
 * parameters against entityRules() and looks the referenced numbers up in `defined`. It has to
 * wait for the end of the first, as an exchange file may name an entity before defining it. The
 * lookup tables are built at first use and read-only from then on, the rest is local to the call,
 * and the first mismatch ends the check.
 */
#include <tube/solid/stepreferencetypes.h>

#include <QHash>

#include <limits>
#include <unordered_map>
#include <vector>

namespace
{

// The kinds of entity a parameter may take; an entity type belongs to every kind it is a
// subtype of, as the kernel's classes are.
enum Kind : quint32 {
    // One bit a kind, so that a type can carry several and the test of a reference is a single AND
    // of two masks. A new kind needs a free bit: 21 of the 32 are taken.
    CartesianPointKind = 1u << 0,
    PointKind = 1u << 1,
    DirectionKind = 1u << 2,
    VectorKind = 1u << 3,
    Axis1Kind = 1u << 4,
    Axis2Kind = 1u << 5, // in the plane or in space
    // Narrower than Axis2Kind. AXIS2_PLACEMENT_3D carries both bits, 32 | 64 = 96, so a CIRCLE
    // (mask 32) and a PLANE (mask 64) both take it. AXIS2_PLACEMENT_2D has 32 alone, which fits
    // the circle but gives 32 & 64 = 0 for the plane.
    Axis2In3DKind = 1u << 6,
    CurveKind = 1u << 7,
    // What the list in a SURFACE_CURVE or SEAM_CURVE may name. A PCURVE has this bit beside
    // CurveKind and surfaces have it beside SurfaceKind, while a LINE has CurveKind alone and is
    // refused there.
    PcurveOrSurfaceKind = 1u << 8,
    SurfaceKind = 1u << 9,
    DefinitionalRepresentationKind = 1u << 10,
    VertexKind = 1u << 11,
    EdgeKind = 1u << 12,
    // Kept apart from EdgeKind because an EDGE_LOOP takes oriented edges: an EDGE_CURVE listed in
    // it directly is refused.
    OrientedEdgeKind = 1u << 13,
    LoopKind = 1u << 14,
    FaceBoundKind = 1u << 15,
    FaceKind = 1u << 16,
    ClosedShellKind = 1u << 17,
    OpenShellKind = 1u << 18,
    OrientedClosedShellKind = 1u << 19,
    ShellKind = 1u << 20,
};

struct TypeKinds {
    const char *name;
    quint32 kinds;
};

constexpr quint32 CurveKinds = CurveKind;
constexpr quint32 SurfaceKinds = SurfaceKind | PcurveOrSurfaceKind;

// The types a reference may name, with the kinds they satisfy. A type missing here counts as 0 and
// matches no checked parameter, so a new subtype belongs here even when it has no rule of its own.
// POINT_REPLICA is such a case: it can stand for a point, but its own parameters are not looked
// at.
const TypeKinds typeKinds[] = {
    {"CARTESIAN_POINT", CartesianPointKind | PointKind},
    {"POINT", PointKind},
    {"POINT_ON_CURVE", PointKind},
    {"POINT_ON_SURFACE", PointKind},
    {"POINT_REPLICA", PointKind},
    {"DEGENERATE_PCURVE", PointKind},
    {"EVALUATED_DEGENERATE_PCURVE", PointKind},
    {"DIRECTION", DirectionKind},
    {"VECTOR", VectorKind},
    {"AXIS1_PLACEMENT", Axis1Kind},
    {"AXIS2_PLACEMENT_2D", Axis2Kind},
    {"AXIS2_PLACEMENT_3D", Axis2Kind | Axis2In3DKind},
    {"CURVE", CurveKinds},
    {"BOUNDED_CURVE", CurveKinds},
    {"LINE", CurveKinds},
    {"CONIC", CurveKinds},
    {"CIRCLE", CurveKinds},
    {"ELLIPSE", CurveKinds},
    {"HYPERBOLA", CurveKinds},
    {"PARABOLA", CurveKinds},
    {"B_SPLINE_CURVE", CurveKinds},
    {"B_SPLINE_CURVE_WITH_KNOTS", CurveKinds},
    {"BEZIER_CURVE", CurveKinds},
    {"UNIFORM_CURVE", CurveKinds},
    {"QUASI_UNIFORM_CURVE", CurveKinds},
    {"RATIONAL_B_SPLINE_CURVE", CurveKinds},
    {"POLYLINE", CurveKinds},
    {"TRIMMED_CURVE", CurveKinds},
    {"COMPOSITE_CURVE", CurveKinds},
    {"COMPOSITE_CURVE_ON_SURFACE", CurveKinds},
    {"BOUNDARY_CURVE", CurveKinds},
    {"OUTER_BOUNDARY_CURVE", CurveKinds},
    {"SURFACE_CURVE", CurveKinds},
    {"SEAM_CURVE", CurveKinds},
    {"INTERSECTION_CURVE", CurveKinds},
    {"BOUNDED_SURFACE_CURVE", CurveKinds},
    {"PCURVE", CurveKinds | PcurveOrSurfaceKind},
    {"BOUNDED_PCURVE", CurveKinds | PcurveOrSurfaceKind},
    {"OFFSET_CURVE_2D", CurveKinds},
    {"OFFSET_CURVE_3D", CurveKinds},
    {"CURVE_REPLICA", CurveKinds},
    {"SURFACE", SurfaceKinds},
    {"BOUNDED_SURFACE", SurfaceKinds},
    {"ELEMENTARY_SURFACE", SurfaceKinds},
    {"PLANE", SurfaceKinds},
    {"CYLINDRICAL_SURFACE", SurfaceKinds},
    {"CONICAL_SURFACE", SurfaceKinds},
    {"SPHERICAL_SURFACE", SurfaceKinds},
    {"TOROIDAL_SURFACE", SurfaceKinds},
    {"DEGENERATE_TOROIDAL_SURFACE", SurfaceKinds},
    {"B_SPLINE_SURFACE", SurfaceKinds},
    {"B_SPLINE_SURFACE_WITH_KNOTS", SurfaceKinds},
    {"BEZIER_SURFACE", SurfaceKinds},
    {"UNIFORM_SURFACE", SurfaceKinds},
    {"QUASI_UNIFORM_SURFACE", SurfaceKinds},
    {"RATIONAL_B_SPLINE_SURFACE", SurfaceKinds},
    {"SWEPT_SURFACE", SurfaceKinds},
    {"SURFACE_OF_LINEAR_EXTRUSION", SurfaceKinds},
    {"SURFACE_OF_REVOLUTION", SurfaceKinds},
    {"OFFSET_SURFACE", SurfaceKinds},
    {"ORIENTED_SURFACE", SurfaceKinds},
    {"RECTANGULAR_TRIMMED_SURFACE", SurfaceKinds},
    {"RECTANGULAR_COMPOSITE_SURFACE", SurfaceKinds},
    {"CURVE_BOUNDED_SURFACE", SurfaceKinds},
    {"SURFACE_REPLICA", SurfaceKinds},
    {"DEFINITIONAL_REPRESENTATION", DefinitionalRepresentationKind},
    {"VERTEX", VertexKind},
    {"VERTEX_POINT", VertexKind},
    {"EDGE", EdgeKind},
    {"EDGE_CURVE", EdgeKind},
    {"SUBEDGE", EdgeKind},
    {"ORIENTED_EDGE", EdgeKind | OrientedEdgeKind},
    {"LOOP", LoopKind},
    {"EDGE_LOOP", LoopKind},
    {"VERTEX_LOOP", LoopKind},
    {"POLY_LOOP", LoopKind},
    {"FACE_BOUND", FaceBoundKind},
    {"FACE_OUTER_BOUND", FaceBoundKind},
    {"FACE", FaceKind},
    {"FACE_SURFACE", FaceKind},
    {"ADVANCED_FACE", FaceKind},
    {"ORIENTED_FACE", FaceKind},
    {"CLOSED_SHELL", ClosedShellKind | ShellKind},
    {"ORIENTED_CLOSED_SHELL", ClosedShellKind | OrientedClosedShellKind | ShellKind},
    {"OPEN_SHELL", OpenShellKind | ShellKind},
    {"ORIENTED_OPEN_SHELL", OpenShellKind | ShellKind},
};

// What one parameter of a checked entity holds.
enum class Takes {
    Anything,          // not checked here
    Reference,         // one reference
    OptionalReference, // one reference or "$"
    References,        // a list of references
    ReferenceRows,     // a list of lists of references
};

// One position in an entity's parameter list. A target needs at least one bit of `kinds`, not all
// of them.
struct ParameterRule {
    Takes takes;
    quint32 kinds;
    const char *what; // the kinds in words, for the log
};

// A mask of 0 would match no entity; it does no harm here because the check does not read the mask
// for Anything.
constexpr ParameterRule anything{Takes::Anything, 0, ""};
constexpr ParameterRule cartesianPoint{Takes::Reference, CartesianPointKind, "a cartesian point"};
constexpr ParameterRule cartesianPoints{Takes::References, CartesianPointKind,
                                        "cartesian points"};
constexpr ParameterRule cartesianPointRows{Takes::ReferenceRows, CartesianPointKind,
                                           "cartesian points"};
constexpr ParameterRule point{Takes::Reference, PointKind, "a point"};
constexpr ParameterRule direction{Takes::Reference, DirectionKind, "a direction"};
constexpr ParameterRule optionalDirection{Takes::OptionalReference, DirectionKind,
                                          "a direction"};
constexpr ParameterRule vector{Takes::Reference, VectorKind, "a vector"};
constexpr ParameterRule axis1{Takes::Reference, Axis1Kind, "an axis placement"};
constexpr ParameterRule axis2{Takes::Reference, Axis2Kind, "an axis placement"};
constexpr ParameterRule axis2In3D{Takes::Reference, Axis2In3DKind, "a placement in space"};
constexpr ParameterRule curve{Takes::Reference, CurveKind, "a curve"};
constexpr ParameterRule pcurvesOrSurfaces{Takes::References, PcurveOrSurfaceKind,
                                          "curves on a surface or surfaces"};
constexpr ParameterRule surface{Takes::Reference, SurfaceKind, "a surface"};
constexpr ParameterRule definitionalRepresentation{
    Takes::Reference, DefinitionalRepresentationKind, "a definitional representation"};
constexpr ParameterRule vertex{Takes::Reference, VertexKind, "a vertex"};
constexpr ParameterRule edge{Takes::Reference, EdgeKind, "an edge"};
constexpr ParameterRule orientedEdges{Takes::References, OrientedEdgeKind, "oriented edges"};
constexpr ParameterRule loop{Takes::Reference, LoopKind, "a loop"};
constexpr ParameterRule faceBounds{Takes::References, FaceBoundKind, "face bounds"};
constexpr ParameterRule face{Takes::Reference, FaceKind, "a face"};
constexpr ParameterRule faces{Takes::References, FaceKind, "faces"};
constexpr ParameterRule closedShell{Takes::Reference, ClosedShellKind, "a closed shell"};
constexpr ParameterRule openShell{Takes::Reference, OpenShellKind, "an open shell"};
constexpr ParameterRule orientedClosedShells{Takes::References, OrientedClosedShellKind,
                                             "oriented closed shells"};
constexpr ParameterRule shells{Takes::References, ShellKind, "shells"};

using EntityRules = QHash<QByteArray, std::vector<ParameterRule>>;

// Every parameter, the name first, in the order of the exchange file.
const EntityRules &entityRules()
{
    // Built by the first call under the language's guard for static locals, so threads that call
    // at once share one finished table.
    static const EntityRules rules = [] {
        const ParameterRule &name = anything;
        const std::vector<ParameterRule> bSplineCurve{name,     anything, cartesianPoints,
                                                      anything, anything, anything};
        // A subtype's parameters follow those of its supertype: 6 + 3 = 9 here, and 8 + 5 = 13 for
        // the surface below. The unchecked ones must be listed too, since the check compares the
        // count; with one `anything` left out, every such curve would be refused.
        std::vector<ParameterRule> bSplineCurveWithKnots = bSplineCurve;
        bSplineCurveWithKnots.insert(bSplineCurveWithKnots.end(), {anything, anything, anything});
        const std::vector<ParameterRule> bSplineSurface{
            name, anything, anything, cartesianPointRows, anything, anything, anything, anything};
        std::vector<ParameterRule> bSplineSurfaceWithKnots = bSplineSurface;
        bSplineSurfaceWithKnots.insert(bSplineSurfaceWithKnots.end(),
                                       {anything, anything, anything, anything, anything});
        const std::vector<ParameterRule> surfaceCurve{name, curve, pcurvesOrSurfaces, anything};
        const std::vector<ParameterRule> faceBound{name, loop, anything};
        const std::vector<ParameterRule> faceSurface{name, faceBounds, surface, anything};
        const std::vector<ParameterRule> shell{name, faces};
        EntityRules r;
        r.insert("VECTOR", {name, direction, anything});
        r.insert("AXIS1_PLACEMENT", {name, cartesianPoint, optionalDirection});
        r.insert("AXIS2_PLACEMENT_2D", {name, cartesianPoint, optionalDirection});
        // The location is required but both directions may be "$": AXIS2_PLACEMENT_3D('',#4,$,$)
        // passes, while "$" in place of #4 is refused.
        r.insert("AXIS2_PLACEMENT_3D",
                 {name, cartesianPoint, optionalDirection, optionalDirection});
        r.insert("LINE", {name, cartesianPoint, vector});
        r.insert("CIRCLE", {name, axis2, anything});
        r.insert("ELLIPSE", {name, axis2, anything, anything});
        r.insert("HYPERBOLA", {name, axis2, anything, anything});
        r.insert("PARABOLA", {name, axis2, anything});
        r.insert("B_SPLINE_CURVE", bSplineCurve);
        r.insert("BEZIER_CURVE", bSplineCurve);
        r.insert("UNIFORM_CURVE", bSplineCurve);
        r.insert("QUASI_UNIFORM_CURVE", bSplineCurve);
        r.insert("B_SPLINE_CURVE_WITH_KNOTS", bSplineCurveWithKnots);
        r.insert("POLYLINE", {name, cartesianPoints});
        // The trims may hold points, parameter values or both, a mix that no Takes value
        // describes, so they are left unchecked.
        r.insert("TRIMMED_CURVE", {name, curve, anything, anything, anything, anything});
        r.insert("SURFACE_CURVE", surfaceCurve);
        r.insert("SEAM_CURVE", surfaceCurve);
        r.insert("PCURVE", {name, surface, definitionalRepresentation});
        r.insert("OFFSET_CURVE_3D", {name, curve, anything, anything, direction});
        r.insert("PLANE", {name, axis2In3D});
        r.insert("CYLINDRICAL_SURFACE", {name, axis2In3D, anything});
        r.insert("CONICAL_SURFACE", {name, axis2In3D, anything, anything});
        r.insert("SPHERICAL_SURFACE", {name, axis2In3D, anything});
        r.insert("TOROIDAL_SURFACE", {name, axis2In3D, anything, anything});
        r.insert("DEGENERATE_TOROIDAL_SURFACE", {name, axis2In3D, anything, anything, anything});
        r.insert("B_SPLINE_SURFACE", bSplineSurface);
        r.insert("BEZIER_SURFACE", bSplineSurface);
        r.insert("UNIFORM_SURFACE", bSplineSurface);
        r.insert("QUASI_UNIFORM_SURFACE", bSplineSurface);
        r.insert("B_SPLINE_SURFACE_WITH_KNOTS", bSplineSurfaceWithKnots);
        r.insert("SURFACE_OF_LINEAR_EXTRUSION", {name, curve, vector});
        r.insert("SURFACE_OF_REVOLUTION", {name, curve, axis1});
        r.insert("OFFSET_SURFACE", {name, surface, anything, anything});
        r.insert("RECTANGULAR_TRIMMED_SURFACE",
                 {name, surface, anything, anything, anything, anything, anything, anything});
        r.insert("VERTEX_POINT", {name, point});
        r.insert("EDGE_CURVE", {name, vertex, vertex, curve, anything});
        // The two vertices are derived from the edge and written as "*", as in
        // ORIENTED_EDGE('',*,*,#5,.T.), so no reference is asked of them.
        r.insert("ORIENTED_EDGE", {name, anything, anything, edge, anything});
        r.insert("EDGE_LOOP", {name, orientedEdges});
        r.insert("VERTEX_LOOP", {name, vertex});
        r.insert("POLY_LOOP", {name, cartesianPoints});
        r.insert("FACE_BOUND", faceBound);
        r.insert("FACE_OUTER_BOUND", faceBound);
        r.insert("ADVANCED_FACE", faceSurface);
        r.insert("FACE_SURFACE", faceSurface);
        r.insert("ORIENTED_FACE", {name, anything, face, anything});
        r.insert("CLOSED_SHELL", shell);
        r.insert("OPEN_SHELL", shell);
        r.insert("ORIENTED_CLOSED_SHELL", {name, anything, closedShell, anything});
        r.insert("ORIENTED_OPEN_SHELL", {name, anything, openShell, anything});
        // The solids and the surface model have rules but no row in typeKinds, as no checked
        // parameter takes them; a checked parameter that names one is refused.
        r.insert("MANIFOLD_SOLID_BREP", {name, closedShell});
        // The outer shell may be plain or oriented, but the voids must be ORIENTED_CLOSED_SHELL
        // entities.
        r.insert("BREP_WITH_VOIDS", {name, closedShell, orientedClosedShells});
        r.insert("SHELL_BASED_SURFACE_MODEL", {name, shells});
        return r;
    }();
    return rules;
}

const QHash<QByteArray, quint32> &kindsByType()
{
    // typeKinds hashed by name, built once. A name it lacks reads as 0 through QHash::value, which
    // adds no bit.
    static const QHash<QByteArray, quint32> kinds = [] {
        QHash<QByteArray, quint32> k;
        for (const TypeKinds &t : typeKinds)
            k.insert(QByteArray(t.name), t.kinds);
        return k;
    }();
    return kinds;
}

// One parameter value as far as the check needs it.
struct Value {
    // Unset is "$". Other covers "*", numbers, strings, enumerations and typed parameters, whose
    // contents are dropped because no rule asks for them. `id` has a meaning for Reference alone
    // and `items` for List alone.
    enum Type { Reference, List, Unset, Other } type = Other;
    quint64 id = 0;
    std::vector<Value> items;
};

// Lists nest two deep in the entities checked; deeper nesting is no model of ours.
constexpr int MaxListDepth = 8;

// A forward-only cursor over the caller's bytes, which it neither copies nor owns, so they must
// outlive it. Reads are bounded by `end`, not by a terminator; a string, comment or skipped
// parenthesis left open runs on to `end`.
class Scanner
{
public:
    Scanner(const char *begin, const char *end) : p(begin), end(end) {}

    bool atEnd() const { return p >= end; }
    char peek() const { return p < end ? *p : '\0'; }
    const char *position() const { return p; }
    void advance()
    {
        if (p < end)
            ++p;
    }

    // Blanks, line ends and comments.
    void skipSpace()
    {
        while (p < end) {
            if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
                ++p;
            } else if (*p == '/' && p + 1 < end && p[1] == '*') {
                // The search starts past the opening pair, so that its star cannot serve as half
                // of the closing pair.
                const char *close = p + 2;
                while (close + 1 < end && !(close[0] == '*' && close[1] == '/'))
                    ++close;
                p = close + 1 < end ? close + 2 : end;
            } else {
                break;
            }
        }
    }

    // A string ('...' with '' for a quote, or "..." of hexadecimal digits), p on its quote.
    void skipString()
    {
        const char quote = *p;
        for (++p; p < end; ++p) {
            if (*p == quote) {
                // A doubled quote is one character of the string: in 'it''s' the scan steps over
                // the pair and stops at the last quote. Stopping at the first of the pair would
                // make the text behind it read as entities or parentheses.
                if (quote == '\'' && p + 1 < end && p[1] == '\'')
                    ++p;
                else
                    break;
            }
        }
        if (p < end)
            ++p;
    }

    // An entity or type name; empty when there is none here.
    QByteArray name()
    {
        // Upper case, so that the result matches the table keys however the file writes it. "!"
        // opens the name of a user-defined entity. Where there is no name, p stays put.
        const char *start = p;
        while (p < end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') ||
                           (*p >= '0' && *p <= '9') || *p == '_' || *p == '!'))
            ++p;
        return QByteArray(start, int(p - start)).toUpper();
    }

    // An entity number after '#'; false when there are no digits or too many.
    bool number(quint64 &id)
    {
        id = 0;
        const char *digits = p;
        while (p < end && *p >= '0' && *p <= '9') {
            // Tested before the multiplication, so that the number cannot wrap round and pass for
            // another entity's. At the limit, 1844674407370955160, a further 9 gives
            // 18446744073709551609, which still fits 64 bits.
            if (id > (std::numeric_limits<quint64>::max() - 9) / 10)
                return false;
            id = id * 10 + quint64(*p - '0');
            ++p;
        }
        return p != digits;
    }

    // From '(' to past its matching ')', whatever it holds.
    void skipParenthesised()
    {
        // p must be on the '(' whose partner is sought, as the count ends where it returns to 0:
        // for ((1,2),3) it goes 1, 2, 1, 0. Strings and comments are stepped over whole, so a ')'
        // inside them does not count.
        int depth = 0;
        while (p < end) {
            const char c = *p;
            if (c == '\'' || c == '"') {
                skipString();
                continue;
            }
            if (c == '/' && p + 1 < end && p[1] == '*') {
                skipSpace();
                continue;
            }
            ++p;
            if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return;
            }
        }
    }

    // The parameter list from '(' to past its ')'; false when it cannot be read.
    bool parameters(std::vector<Value> &values, int depth)
    {
        // An entity's own list is at depth 0 and a row of control points in a B_SPLINE_SURFACE at
        // 2. The limit bounds the recursion between this method and value(), which the nesting in
        // the file would otherwise drive until the stack ran out.
        if (peek() != '(' || depth > MaxListDepth)
            return false;
        ++p;
        skipSpace();
        // An empty list has to end here, because value() fails on a ')'. For the same reason a
        // list with a trailing comma, (1,), is refused.
        if (peek() == ')') {
            ++p;
            return true;
        }
        while (true) {
            Value v;
            if (!value(v, depth))
                return false;
            values.push_back(std::move(v));
            skipSpace();
            // At the end of the data c is a zero character, neither ')' nor ',', so a list left
            // open is refused.
            const char c = peek();
            ++p;
            if (c == ')')
                return true;
            if (c != ',')
                return false;
        }
    }

private:
    bool value(Value &v, int depth)
    {
        skipSpace();
        const char c = peek();
        if (c == '#') {
            ++p;
            v.type = Value::Reference;
            // Whether the entity exists is not asked here, since it may be defined further on.
            return number(v.id);
        }
        if (c == '(') {
            v.type = Value::List;
            return parameters(v.items, depth + 1);
        }
        v.type = Value::Other;
        if (c == '$') {
            v.type = Value::Unset;
            ++p;
        } else if (c == '*') {
            ++p;
        } else if (c == '\'' || c == '"') {
            skipString();
        } else if (c == '.') {
            // An enumeration value, ".T.".
            for (++p; p < end && *p != '.'; ++p) {
            }
            if (p >= end)
                return false;
            ++p;
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '+') {
            // Takes the run of characters a number is made of, such as 1.5E-3, without testing its
            // form; the value is not kept.
            while (p < end && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'E' || *p == 'e' ||
                               *p == '-' || *p == '+'))
                ++p;
        } else if (!name().isEmpty()) {
            // A typed parameter, PARAMETER_VALUE(0.).
            skipSpace();
            if (peek() != '(')
                return false;
            // The value stays Other whatever the parentheses hold, so a rule that takes a
            // reference refuses it.
            skipParenthesised();
        } else {
            return false;
        }
        return true;
    }

    const char *p;
    const char *const end;
};

struct Defined {
    quint32 kinds = 0;
    QByteArray type; // the first type of a complex entity
};

// An entity whose type has a rule, kept with its parameters until all targets are known. A number
// defined twice can have two entries here but has one in `defined`, so both definitions are
// checked.
struct Checked {
    quint64 id = 0;
    QByteArray type;
    std::vector<Value> values;
};

QString typeName(const Defined &d)
{
    // An empty type means that no name followed the "=". A type that typeKinds lacks is still
    // shown by its name.
    return d.type.isEmpty() ? QStringLiteral("an entity of no known type")
                            : QString::fromLatin1(d.type);
}

} // namespace

bool stepReferenceTypesMatch(const QByteArray &data, QString *problem)
{
    // Cleared first, so that no text of an earlier call is left when the check succeeds.
    if (problem)
        problem->clear();
    const EntityRules &rules = entityRules();
    const QHash<QByteArray, quint32> &kinds = kindsByType();
    std::unordered_map<quint64, Defined> defined;
    std::vector<Checked> checked;

    Scanner s(data.constData(), data.constData() + data.size());
    while (!s.atEnd()) {
        const char c = s.peek();
        // Strings are stepped over before "#" is looked for, as a text such as '#12=' would
        // otherwise count as a definition.
        if (c == '\'' || c == '"') {
            s.skipString();
            continue;
        }
        if (c == '/') {
            // skipSpace() does not move at a slash that opens no comment; without the extra step
            // the loop would never end.
            const char *before = s.position();
            s.skipSpace();
            if (s.position() == before)
                s.advance();
            continue;
        }
        s.advance();
        if (c != '#')
            continue;
        quint64 id = 0;
        if (!s.number(id))
            continue;
        s.skipSpace();
        // A number with no "=" behind it is a mere reference and defines nothing.
        if (s.peek() != '=')
            continue;
        s.advance();
        s.skipSpace();
        Defined &entity = defined[id];
        // The last definition of a number wins. Without the reset, a complex entity would add its
        // kinds to those of the earlier definition.
        entity = Defined{};
        if (s.peek() == '(') {
            // A complex entity: its partial types side by side.
            s.advance();
            // Collects the kinds of all parts, so a rational curve written as B_SPLINE_CURVE(...)
            // RATIONAL_B_SPLINE_CURVE(...) and more counts as a curve. Parts unknown to the table
            // add nothing. The loop ends at the closing ')', where name() is empty.
            while (!s.atEnd()) {
                s.skipSpace();
                const QByteArray part = s.name();
                if (part.isEmpty())
                    break;
                if (entity.type.isEmpty())
                    entity.type = part;
                entity.kinds |= kinds.value(part);
                s.skipSpace();
                if (s.peek() == '(')
                    s.skipParenthesised();
            }
            continue;
        }
        const QByteArray type = s.name();
        entity.type = type;
        entity.kinds = kinds.value(type);
        s.skipSpace();
        const auto rule = rules.constFind(type);
        // An entity without a rule can still be the target of a reference, as its kinds are
        // recorded by now. Its parameters are skipped in one go.
        if (type.isEmpty() || rule == rules.constEnd()) {
            if (s.peek() == '(')
                s.skipParenthesised();
            continue;
        }
        Checked entry{id, type, {}};
        // A failed read leaves `entry.values` incomplete, so the file is refused at once, before
        // any type is compared.
        if (!s.parameters(entry.values, 0)) {
            if (problem)
                *problem = QStringLiteral("#%1 %2: its parameters cannot be read")
                               .arg(id)
                               .arg(QString::fromLatin1(type));
            return false;
        }
        checked.push_back(std::move(entry));
    }

    for (const Checked &entry : checked) {
        const std::vector<ParameterRule> &ruleList = rules.value(entry.type);
        const QString where =
            QStringLiteral("#%1 %2").arg(entry.id).arg(QString::fromLatin1(entry.type));
        // Equal counts are what lets one index serve both lists below. A CIRCLE takes 3, so
        // CIRCLE('',#7) is refused with "2 parameters where it takes 3".
        if (entry.values.size() != ruleList.size()) {
            if (problem)
                *problem = QStringLiteral("%1: %2 parameters where it takes %3")
                               .arg(where)
                               .arg(entry.values.size())
                               .arg(ruleList.size());
            return false;
        }
        for (size_t i = 0; i < ruleList.size(); ++i) {
            const ParameterRule &rule = ruleList[i];
            const Value &v = entry.values[i];
            // Counted from 1 with the name as the first, so a circle's placement is parameter 2.
            const QString parameter =
                QStringLiteral("%1: parameter %2").arg(where).arg(i + 1);
            // Returns false in every case, so that a caller can set the text and leave in one
            // statement.
            auto refuse = [&](const QString &why) {
                if (problem)
                    *problem = parameter + why;
                return false;
            };
            // A reference the parameter takes; one to no entity is the other check's.
            auto accepts = [&](const Value &r) {
                if (r.type != Value::Reference)
                    return refuse(QStringLiteral(" holds no reference where it takes %1")
                                      .arg(QLatin1String(rule.what)));
                const auto target = defined.find(r.id);
                // One shared bit is enough. With #7 a DIRECTION (4) where a CIRCLE takes its
                // placement (32), 4 & 32 = 0, and the text becomes "#20 CIRCLE: parameter 2 names
                // #7, DIRECTION, where it takes an axis placement".
                if (target == defined.end() || (target->second.kinds & rule.kinds) != 0)
                    return true;
                return refuse(QStringLiteral(" names #%1, %2, where it takes %3")
                                  .arg(r.id)
                                  .arg(typeName(target->second))
                                  .arg(QLatin1String(rule.what)));
            };
            switch (rule.takes) {
            case Takes::Anything:
                break;
            case Takes::OptionalReference:
                // Under Takes::Reference a "$" goes to accepts() instead, which refuses it as no
                // reference.
                if (v.type == Value::Unset)
                    break;
                if (!accepts(v))
                    return false;
                break;
            case Takes::Reference:
                if (!accepts(v))
                    return false;
                break;
            case Takes::References:
                // Even a single reference must stand in a list: EDGE_LOOP('',#5) is refused, while
                // EDGE_LOOP('',(#5)) goes on to the type of #5. An empty list passes, having no
                // item to test.
                if (v.type != Value::List)
                    return refuse(QStringLiteral(" holds no list where it takes %1")
                                      .arg(QLatin1String(rule.what)));
                for (const Value &item : v.items) {
                    if (!accepts(item))
                        return false;
                }
                break;
            case Takes::ReferenceRows:
                if (v.type != Value::List)
                    return refuse(QStringLiteral(" holds no list where it takes %1")
                                      .arg(QLatin1String(rule.what)));
                // Rows such as ((#1,#2),(#3,#4)) are tested item by item, and a flat (#1,#2) is
                // refused at its first item. The lengths of the rows are not compared.
                for (const Value &row : v.items) {
                    if (row.type != Value::List)
                        return refuse(QStringLiteral(" holds no rows where it takes %1")
                                          .arg(QLatin1String(rule.what)));
                    for (const Value &item : row.items) {
                        if (!accepts(item))
                            return false;
                    }
                }
                break;
            }
        }
    }
    // Data that defines no entity, empty data included, also ends up here.
    return true;
}
