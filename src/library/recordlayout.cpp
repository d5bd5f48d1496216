#include "library/recordlayout.h"

#include "workspace/numeric.h"

// GCC's optimiser misreads Boost's optional edge iterators as uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/kamada_kawai_spring_layout.hpp>
#include <boost/graph/topology.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace recordlayout {

void placeInRows(int n, double radius, double width, double height, Places& places)
{
    n = std::clamp(n, 0, MaxAtoms);
    float y = numeric::toSingle(height - 2.0 * radius);
    float x = 0.0f;
    for (int i = 1; i <= n; ++i) {
        float next = numeric::toSingle(double(x) + 2.5 * radius);
        if (x != 0.0f && double(next) + radius > width) {
            y = numeric::toSingle(double(y) - 2.5 * radius);
            x = 0.0f;
            next = numeric::toSingle(double(x) + 2.5 * radius);
        }
        places.x[i] = next;
        x = next;
        places.y[i] = y;
    }
    places.rows = true;
    places.bondLength = 0.0;
}

namespace {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

double distance(Point a, Point b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// Distance from c to the segment from a to b.
double distanceToSegment(Point c, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((c.x - a.x) * dx + (c.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return distance({ a.x + t * dx, a.y + t * dy }, c);
}

// A connected piece of the molecule: its atoms (workspace numbers) and its
// bonds, as pairs of places in `atoms`.
struct Piece {
    std::vector<int> atoms;
    std::vector<std::pair<int, int>> bonds;
    // Places in bond units (the bonds' mean length is 1); the box of the
    // places starts at (0, 0) and is width x height.
    std::vector<Point> at;
    double width = 0.0;
    double height = 0.0;
    // The shortest bond, in radii, at which the piece keeps its own
    // distances (ClosestCentres, BondClearance); 0 for a lone atom.
    double need = 0.0;
};

// How far a layout is from the one the springs want: the squared relative
// error of every pair's distance against its distance in bonds.
double stress(const std::vector<Point>& at, const std::vector<std::vector<int>>& hops)
{
    double sum = 0.0;
    for (size_t u = 0; u < at.size(); ++u)
        for (size_t v = u + 1; v < at.size(); ++v) {
            const double wanted = hops[u][v];
            const double error = distance(at[u], at[v]) - wanted;
            sum += error * error / (wanted * wanted);
        }
    return sum;
}

// The shortest bond, in radii, at which the places keep the distances.
// Infinite for places that coincide.
double neededBond(const std::vector<Point>& at, const std::vector<std::pair<int, int>>& bonds)
{
    double need = 0.0;
    for (size_t u = 0; u < at.size(); ++u)
        for (size_t v = u + 1; v < at.size(); ++v) {
            const double d = distance(at[u], at[v]);
            if (!(d > 0.0))
                return std::numeric_limits<double>::infinity();
            need = std::max(need, ClosestCentres / d);
        }
    for (const auto& [a, b] : bonds)
        for (size_t c = 0; c < at.size(); ++c) {
            if (int(c) == a || int(c) == b)
                continue;
            const double d = distanceToSegment(at[c], at[a], at[b]);
            if (!(d > 0.0))
                return std::numeric_limits<double>::infinity();
            need = std::max(need, BondClearance / d);
        }
    return need;
}

// Scales the places to a mean bond of 1. False when they are not usable.
bool normalise(std::vector<Point>& at, const std::vector<std::pair<int, int>>& bonds)
{
    double sum = 0.0;
    for (const auto& [a, b] : bonds)
        sum += distance(at[a], at[b]);
    const double mean = sum / double(bonds.size());
    if (!std::isfinite(mean) || !(mean > 0.0))
        return false;
    for (Point& p : at) {
        p.x /= mean;
        p.y /= mean;
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    return true;
}

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
    boost::property<boost::edge_weight_t, double>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// The plane as the springs see it, with plain Euclidean lengths. Boost's own
// topologies measure through a guarded hypot, which costs the layout most of
// its time.
struct Plane {
    using point_type = boost::convex_topology<2>::point;
    using point_difference_type = boost::convex_topology<2>::point_difference;

    point_difference_type difference(point_type a, point_type b) const
    {
        point_difference_type d;
        d[0] = a[0] - b[0];
        d[1] = a[1] - b[1];
        return d;
    }
    double norm(point_difference_type d) const { return std::sqrt(d[0] * d[0] + d[1] * d[1]); }
    double distance(point_type a, point_type b) const { return norm(difference(b, a)); }
    point_type adjust(point_type a, point_difference_type d) const
    {
        a[0] += d[0];
        a[1] += d[1];
        return a;
    }
};

// The springs are settled when no atom feels a force above Settled (in bond
// units), moving one atom by at most MovesPerAtom Newton steps at a time.
// They always stop: after StepsPerAtom global steps for each atom, and at a
// force that is not a number.
class SpringsSettled {
public:
    explicit SpringsSettled(size_t atoms)
        : m_maxSteps(StepsPerAtom * int(atoms))
    {
    }

    template <typename G> bool operator()(double force, Vertex, const G&, bool global)
    {
        if (!std::isfinite(force))
            return true;
        if (global) {
            m_moves = 0;
            return force < Settled || ++m_steps > m_maxSteps;
        }
        return force < Settled || ++m_moves >= MovesPerAtom;
    }

private:
    static constexpr double Settled = 0.05;
    static constexpr int MovesPerAtom = 10;
    static constexpr int StepsPerAtom = 40;
    int m_maxSteps;
    int m_steps = 0;
    int m_moves = 0;
};

// Kamada and Kawai's springs from the given start, all bonds of length 1.
bool springLayout(const Graph& g, std::vector<Point>& at)
{
    std::vector<Plane::point_type> position(at.size());
    for (size_t v = 0; v < at.size(); ++v) {
        position[v][0] = at[v].x;
        position[v][1] = at[v].y;
    }
    const bool done = boost::kamada_kawai_spring_layout(g,
        boost::make_iterator_property_map(position.begin(), get(boost::vertex_index, g)),
        get(boost::edge_weight, g), Plane(), boost::edge_length(1.0), SpringsSettled(at.size()));
    if (!done)
        return false;
    for (size_t v = 0; v < at.size(); ++v)
        at[v] = { position[v][0], position[v][1] };
    return true;
}

// The springs balance distances over the whole piece, and now and then leave
// two atoms much closer than a bond, or an atom on a bond it is not part of.
// Each round pushes every such pair apart, halfway each, and pulls every bond
// back towards length 1, until nothing moves by more than a hair.
void spreadOut(std::vector<Point>& at, const std::vector<std::pair<int, int>>& bonds,
    const std::vector<std::vector<int>>& hops)
{
    constexpr int Rounds = 150;
    constexpr double Apart = 1.0; // atoms not bonded
    constexpr double OffBond = BondClearance / ClosestCentres; // an atom from a bond it is not part of
    const size_t count = at.size();
    auto push = [](Point& p, double dx, double dy) {
        p.x += dx;
        p.y += dy;
    };
    for (int round = 0; round < Rounds; ++round) {
        double largest = 0.0;
        for (size_t u = 0; u < count; ++u)
            for (size_t v = u + 1; v < count; ++v) {
                if (hops[u][v] == 1)
                    continue;
                double dx = at[v].x - at[u].x, dy = at[v].y - at[u].y;
                if (dx * dx + dy * dy >= Apart * Apart)
                    continue;
                double d = std::sqrt(dx * dx + dy * dy);
                if (!(d > 1e-9)) {
                    // Coincident: apart along a direction fixed by the atoms' numbers.
                    const double angle = double(u * 7 + v * 13);
                    dx = std::cos(angle);
                    dy = std::sin(angle);
                    d = 1e-9;
                } else {
                    dx /= d;
                    dy /= d;
                }
                const double move = (Apart - d) / 2.0;
                push(at[u], -dx * move, -dy * move);
                push(at[v], dx * move, dy * move);
                largest = std::max(largest, move);
            }
        for (const auto& [a, b] : bonds) {
            const double dx = at[b].x - at[a].x, dy = at[b].y - at[a].y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (!(d > 1e-9))
                continue;
            const double move = (d - 1.0) / 2.0;
            push(at[a], dx / d * move, dy / d * move);
            push(at[b], -dx / d * move, -dy / d * move);
            largest = std::max(largest, std::abs(move));
        }
        for (const auto& [a, b] : bonds)
            for (size_t c = 0; c < count; ++c) {
                if (int(c) == a || int(c) == b)
                    continue;
                const double ex = at[b].x - at[a].x, ey = at[b].y - at[a].y;
                const double length2 = ex * ex + ey * ey;
                if (!(length2 > 0.0))
                    continue;
                const double t
                    = std::clamp(((at[c].x - at[a].x) * ex + (at[c].y - at[a].y) * ey) / length2, 0.0, 1.0);
                const Point near { at[a].x + t * ex, at[a].y + t * ey };
                double dx = at[c].x - near.x, dy = at[c].y - near.y;
                if (dx * dx + dy * dy >= OffBond * OffBond)
                    continue;
                double d = std::sqrt(dx * dx + dy * dy);
                if (!(d > 1e-9)) {
                    dx = -ey;
                    dy = ex;
                    d = std::sqrt(length2);
                    dx /= d;
                    dy /= d;
                    d = 1e-9;
                } else {
                    dx /= d;
                    dy /= d;
                }
                const double move = (OffBond - d) / 2.0;
                push(at[c], dx * move, dy * move);
                push(at[a], -dx * move * (1.0 - t), -dy * move * (1.0 - t));
                push(at[b], -dx * move * t, -dy * move * t);
                largest = std::max(largest, move);
            }
        if (largest < 1e-4)
            break;
    }
}

// Bonds between places, counted along the piece (breadth first).
std::vector<std::vector<int>> hopCounts(size_t count, const std::vector<std::vector<int>>& next)
{
    std::vector<std::vector<int>> hops(count, std::vector<int>(count, 0));
    std::vector<int> queue;
    for (size_t s = 0; s < count; ++s) {
        std::vector<int>& row = hops[s];
        std::fill(row.begin(), row.end(), -1);
        row[s] = 0;
        queue.assign(1, int(s));
        for (size_t head = 0; head < queue.size(); ++head)
            for (const int v : next[queue[head]])
                if (row[v] < 0) {
                    row[v] = row[queue[head]] + 1;
                    queue.push_back(v);
                }
    }
    return hops;
}

// A spring layout costs about the square of the piece's atoms: a large piece
// gets fewer starts (StartBudget / atoms², at least 2, at most MostStarts).
// The first FirstStarts are always tried, the rest only while every layout
// so far is tangled (needs bonds longer than Tangled radii).
constexpr size_t StartBudget = 20'000;
constexpr size_t FirstStarts = 5;
constexpr size_t MostStarts = 9;
constexpr double Tangled = 2.9;

// A tree of the piece's bonds drawn without crossings: from the atom
// nearest to all others, each atom one bond further out than its parent,
// within a wedge of its parent's wedge as wide as its share of the atoms.
std::vector<Point> radialTree(
    size_t count, const std::vector<std::vector<int>>& next, const std::vector<std::vector<int>>& hops)
{
    int root = 0;
    int rootReach = std::numeric_limits<int>::max();
    for (size_t v = 0; v < count; ++v) {
        const int reach = *std::max_element(hops[v].begin(), hops[v].end());
        if (reach < rootReach) {
            rootReach = reach;
            root = int(v);
        }
    }
    std::vector<int> parent(count, -1), order { root };
    std::vector<bool> seen(count, false);
    seen[root] = true;
    for (size_t head = 0; head < order.size(); ++head)
        for (const int w : next[order[head]])
            if (!seen[w]) {
                seen[w] = true;
                parent[w] = order[head];
                order.push_back(w);
            }
    std::vector<int> size(count, 1);
    for (size_t k = order.size(); k-- > 1;)
        size[parent[order[k]]] += size[order[k]];

    std::vector<Point> at(count);
    std::vector<double> from(count, 0.0), width(count, 2.0 * std::numbers::pi);
    std::vector<int> depth(count, 0);
    for (const int v : order) {
        double start = from[v];
        for (const int w : next[v]) {
            if (parent[w] != v)
                continue;
            depth[w] = depth[v] + 1;
            width[w] = width[v] * double(size[w]) / double(size[v] - 1);
            from[w] = start;
            start += width[w];
            const double angle = from[w] + width[w] / 2.0;
            at[w] = { double(depth[w]) * std::cos(angle), double(depth[w]) * std::sin(angle) };
        }
    }
    return at;
}

// Starting places for the springs: the tree drawn without crossings, around
// a circle in the order a walk along the bonds meets the atoms (a ring or a
// chain then starts unfolded), and around a circle in index order.
std::vector<std::vector<Point>> startingPlaces(
    size_t count, const std::vector<std::vector<int>>& next, const std::vector<std::vector<int>>& hops)
{
    const double radius = double(count) / (2.0 * std::numbers::pi);
    auto circle = [&](const std::vector<int>& order) {
        std::vector<Point> at(count);
        for (size_t k = 0; k < count; ++k) {
            const double angle = 2.0 * std::numbers::pi * double(k) / double(count);
            at[order[k]] = { radius * std::cos(angle), radius * std::sin(angle) };
        }
        return at;
    };

    std::vector<int> walk;
    std::vector<bool> seen(count, false);
    std::vector<int> stack { 0 };
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        if (seen[v])
            continue;
        seen[v] = true;
        walk.push_back(v);
        for (auto it = next[v].rbegin(); it != next[v].rend(); ++it)
            if (!seen[*it])
                stack.push_back(*it);
    }
    std::vector<int> indexOrder(count);
    for (size_t k = 0; k < count; ++k)
        indexOrder[k] = int(k);

    return { radialTree(count, next, hops), circle(walk), circle(indexOrder) };
}

// Places scattered over a square by a seeded engine, whose output is the
// same everywhere.
std::vector<Point> scattered(size_t count, std::mt19937& random)
{
    const double side = double(count) / std::numbers::pi;
    auto unit = [&random] { return double(random()) / 4294967296.0; };
    std::vector<Point> at(count);
    for (Point& p : at)
        p = { side * unit(), side * unit() };
    return at;
}

// Lays a piece out in bond units, keeping the best of the spring layouts
// from several starts (startingPlaces, then scattered places): the one that
// needs the shortest bond, and of those that need about as short a bond,
// the one the springs like best.
void layOutPiece(Piece& piece)
{
    const size_t count = piece.atoms.size();
    if (count == 1) {
        piece.at = { Point {} };
        piece.need = 0.0;
        return;
    }
    if (count == 2) {
        piece.at = { Point {}, Point { 1.0, 0.0 } };
        piece.need = neededBond(piece.at, piece.bonds);
        return;
    }

    Graph g(count);
    std::vector<std::vector<int>> next(count);
    for (const auto& [a, b] : piece.bonds) {
        add_edge(Vertex(a), Vertex(b), 1.0, g);
        next[a].push_back(b);
        next[b].push_back(a);
    }
    for (auto& n : next)
        std::sort(n.begin(), n.end());
    const std::vector<std::vector<int>> hops = hopCounts(count, next);

    double bestNeed = std::numeric_limits<double>::infinity();
    double bestStress = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<Point>> starts = startingPlaces(count, next, hops);
    std::mt19937 random(20240917u);
    const size_t mostStarts = std::clamp<size_t>(StartBudget / (count * count), 2, MostStarts);
    for (size_t k = 0; k < mostStarts && (k < FirstStarts || bestNeed > Tangled); ++k) {
        std::vector<Point> at = k < starts.size() ? starts[k] : scattered(count, random);
        if (!springLayout(g, at) || !normalise(at, piece.bonds))
            continue;
        spreadOut(at, piece.bonds, hops);
        if (!normalise(at, piece.bonds))
            continue;
        const double need = neededBond(at, piece.bonds);
        const double s = stress(at, hops);
        const bool shorter = need < bestNeed * 0.98;
        const bool aboutAsShort = need <= bestNeed * 1.02;
        if (shorter || (aboutAsShort && s < bestStress)) {
            bestNeed = need;
            bestStress = s;
            piece.at = std::move(at);
        }
    }
    if (piece.at.empty()) {
        // No start settled: the tree as it was drawn.
        piece.at = starts.front();
        normalise(piece.at, piece.bonds);
        bestNeed = neededBond(piece.at, piece.bonds);
    }
    piece.need = bestNeed;
}

// Turns the places by `angle` and moves their box to start at (0, 0).
void turn(Piece& piece, const std::vector<Point>& from, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    piece.at.resize(from.size());
    for (size_t k = 0; k < from.size(); ++k) {
        const Point p { c * from[k].x - s * from[k].y, s * from[k].x + c * from[k].y };
        piece.at[k] = p;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (Point& p : piece.at)
        p = { p.x - minX, p.y - minY };
    piece.width = maxX - minX;
    piece.height = maxY - minY;
}

// The largest scale (twips per bond unit) at which a box fits the room.
double fitScale(double width, double height, double roomX, double roomY)
{
    const double inf = std::numeric_limits<double>::infinity();
    return std::min(width > 0.0 ? roomX / width : inf, height > 0.0 ? roomY / height : inf);
}

// Turns a piece with its longest extent across (its principal axis
// horizontal), then by as few steps of 5 degrees either way as let it fit
// the room (roomX x roomY) at `wanted` twips per bond unit; where no angle
// does, by the angle at which it fits largest.
void turnToFit(Piece& piece, double roomX, double roomY, double wanted)
{
    const std::vector<Point> from = piece.at;
    double mx = 0.0, my = 0.0;
    for (const Point& p : from) {
        mx += p.x;
        my += p.y;
    }
    mx /= double(from.size());
    my /= double(from.size());
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (const Point& p : from) {
        sxx += (p.x - mx) * (p.x - mx);
        syy += (p.y - my) * (p.y - my);
        sxy += (p.x - mx) * (p.y - my);
    }
    const double across = -0.5 * std::atan2(2.0 * sxy, sxx - syy);

    double bestAngle = across;
    double bestFit = -1.0;
    for (int step = 0; step <= 36; ++step) {
        // 0, +5, -5, +10, -10, ... degrees
        const int degrees = (step + 1) / 2 * 5 * (step % 2 ? 1 : -1);
        const double angle = across + std::numbers::pi * double(degrees) / 180.0;
        turn(piece, from, angle);
        const double fit = fitScale(piece.width, piece.height, roomX, roomY);
        if (fit >= wanted) {
            bestAngle = angle;
            break;
        }
        if (fit > bestFit * (1.0 + 1e-9)) {
            bestFit = fit;
            bestAngle = angle;
        }
    }
    turn(piece, from, bestAngle);
}

// Offsets of the pieces (bond units) standing `perRow` to a row, left to
// right, rows from the top down, each piece centred in its row's height, one
// bond unit between neighbours; and the size of the whole.
struct Arrangement {
    std::vector<Point> offset;
    double width = 0.0;
    double height = 0.0;
};

Arrangement arrange(const std::vector<Piece>& pieces, size_t perRow)
{
    constexpr double Gap = 1.0;
    Arrangement a;
    a.offset.resize(pieces.size());
    double top = 0.0;
    for (size_t first = 0; first < pieces.size(); first += perRow) {
        const size_t last = std::min(pieces.size(), first + perRow);
        double rowHeight = 0.0;
        for (size_t k = first; k < last; ++k)
            rowHeight = std::max(rowHeight, pieces[k].height);
        double left = 0.0;
        for (size_t k = first; k < last; ++k) {
            a.offset[k] = { left, top + (rowHeight - pieces[k].height) / 2.0 };
            left += pieces[k].width + Gap;
        }
        a.width = std::max(a.width, left - Gap);
        top += rowHeight + Gap;
    }
    a.height = top - Gap;
    return a;
}

// Do the places keep every promise of the drawing?
bool keepsPromises(
    const Places& places, const std::vector<Piece>& pieces, int n, double radius, double width, double height)
{
    const double r = radius;
    for (int i = 1; i <= n; ++i) {
        const double x = places.x[i], y = places.y[i];
        if (!(x - r >= 0.0 && x + r <= width && y - r >= 0.0 && y + r <= height))
            return false;
        for (int j = i + 1; j <= n; ++j)
            if (!(PointDistance(places.x[i], places.y[i], places.x[j], places.y[j]) >= ClosestCentres * r))
                return false;
    }
    // Pieces stand apart by more than the clearance, so only a piece's own
    // atoms can come near its bonds.
    for (const Piece& piece : pieces)
        for (const auto& [a, b] : piece.bonds) {
            const Point pa { places.x[piece.atoms[a]], places.y[piece.atoms[a]] };
            const Point pb { places.x[piece.atoms[b]], places.y[piece.atoms[b]] };
            for (size_t c = 0; c < piece.atoms.size(); ++c) {
                if (int(c) == a || int(c) == b)
                    continue;
                const int atom = piece.atoms[c];
                if (!(distanceToSegment({ places.x[atom], places.y[atom] }, pa, pb) >= BondClearance * r))
                    return false;
            }
        }
    return true;
}

} // namespace

Places drawRecord(int n, const BondMatrix& bonds, double radius, double width, double height)
{
    n = std::clamp(n, 0, MaxAtoms);
    Places places;
    if (n == 0)
        return places;

    // The pieces, each atom's piece found by a walk from its lowest atom.
    std::vector<Piece> pieces;
    std::array<int, MaxAtoms + 1> pieceOf {};
    pieceOf.fill(-1);
    for (int s = 1; s <= n; ++s) {
        if (pieceOf[s] >= 0)
            continue;
        Piece piece;
        pieceOf[s] = int(pieces.size());
        std::vector<int> queue { s };
        for (size_t head = 0; head < queue.size(); ++head) {
            const int i = queue[head];
            for (int j = 1; j <= n; ++j)
                if (j != i && pieceOf[j] < 0 && (bonds[i][j] != 0 || bonds[j][i] != 0)) {
                    pieceOf[j] = pieceOf[s];
                    queue.push_back(j);
                }
        }
        std::sort(queue.begin(), queue.end());
        piece.atoms = queue;
        for (size_t a = 0; a < queue.size(); ++a)
            for (size_t b = a + 1; b < queue.size(); ++b) {
                const int i = queue[a], j = queue[b];
                if (bonds[i][j] != 0 || bonds[j][i] != 0)
                    piece.bonds.emplace_back(int(a), int(b));
            }
        pieces.push_back(std::move(piece));
    }

    // Centres may stand this far into the canvas (twips).
    const double edge = (1.0 + EdgeRoom) * radius;
    const double roomX = width - 2.0 * edge;
    const double roomY = height - 2.0 * edge;
    double need = ClosestCentres; // pieces a bond unit apart: the bond keeps them apart
    for (Piece& piece : pieces) {
        layOutPiece(piece);
        turnToFit(piece, roomX, roomY, PreferredBond * radius);
        need = std::max(need, piece.need);
    }
    // A margin against rounding to single precision.
    need *= 1.0 + 1e-4;

    // As few rows as give the largest drawing, up to bonds of PreferredBond.
    Arrangement best;
    double bond = -1.0;
    for (size_t perRow = pieces.size(); perRow >= 1; --perRow) {
        Arrangement a = arrange(pieces, perRow);
        const double scale = std::min(PreferredBond * radius, fitScale(a.width, a.height, roomX, roomY));
        if (scale > bond * (1.0 + 1e-9)) {
            bond = scale;
            best = std::move(a);
        }
    }

    if (roomX > 0.0 && roomY > 0.0 && bond >= need * radius) {
        const double left = (width - bond * best.width) / 2.0;
        const double top = (height - bond * best.height) / 2.0;
        for (size_t k = 0; k < pieces.size(); ++k)
            for (size_t c = 0; c < pieces[k].atoms.size(); ++c) {
                const int atom = pieces[k].atoms[c];
                const Point p = pieces[k].at[c];
                places.x[atom] = numeric::toSingle(left + bond * (best.offset[k].x + p.x));
                places.y[atom] = numeric::toSingle(top + bond * (best.offset[k].y + p.y));
            }
        places.bondLength = bond;
        if (keepsPromises(places, pieces, n, radius, width, height))
            return places;
    }
    placeInRows(n, radius, width, height, places);
    return places;
}

} // namespace recordlayout
