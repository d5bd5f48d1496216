#include "grading/structurematch.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <tuple>
#include <vector>

namespace grading {

namespace {

// Automorphisms kept for pruning; the first ones found do most of it.
constexpr size_t MaxAutomorphisms = 2 * MaxAtoms;

// Vertices number atoms from 0. In the graph of both molecules, vertex v < n
// is the target's atom v + 1 and vertex n + j - 1 the student's atom j.
constexpr int MaxVertices = 2 * MaxAtoms;
using Vertex = uint8_t;
static_assert(MaxVertices <= std::numeric_limits<Vertex>::max());

using AtomSet = std::array<uint64_t, (MaxAtoms + 63) / 64>;
using Partners = std::array<int16_t, MaxAtoms + 1>;

bool joined(const BondMatrix& m, int i, int j)
{
    return m[i][j] != 0 || m[j][i] != 0;
}

// Calls visit(j) for each j in 1..n whose entry in `row` is not 0. Rows are
// mostly zeros, so they are read four entries at a time.
template <typename Visit>
void forEachBond(const std::array<int16_t, MaxAtoms + 1>& row, int n, const Visit& visit)
{
    int j = 1;
    for (; j + 3 <= n; j += 4) {
        uint64_t four;
        std::memcpy(&four, &row[j], sizeof four);
        if (four != 0)
            for (int k = j; k < j + 4; ++k)
                if (row[k] != 0)
                    visit(k);
    }
    for (; j <= n; ++j)
        if (row[j] != 0)
            visit(j);
}

template <typename Visit> void forEachMember(const AtomSet& set, const Visit& visit)
{
    for (int w = 0; w < int(set.size()); ++w)
        for (uint64_t bits = set[w]; bits != 0; bits &= bits - 1)
            visit(64 * w + std::countr_zero(bits));
}

// What the search needs of one molecule, read from its matrix in one pass.
struct Side {
    std::array<int, MaxAtoms + 1> sum {}; // row sums, self-bonds included
    std::array<AtomSet, MaxAtoms> joins {}; // bit j - 1 of joins[i - 1]: atoms i != j joined
    int joinCount = 0;
};

Side readSide(const BondMatrix& m, int n)
{
    Side s;
    for (int i = 1; i <= n; ++i)
        forEachBond(m[i], n, [&](int j) {
            s.sum[i] += m[i][j];
            if (j != i) {
                s.joins[i - 1][(j - 1) / 64] |= uint64_t(1) << ((j - 1) % 64);
                s.joins[j - 1][(i - 1) / 64] |= uint64_t(1) << ((i - 1) % 64);
            }
        });
    for (int i = 0; i < n; ++i)
        for (const uint64_t word : s.joins[i])
            s.joinCount += std::popcount(word);
    s.joinCount /= 2;
    return s;
}

// The atoms joined to atom i (from 0); or, with `complement`, the others.
AtomSet neighbours(const Side& side, int i, int n, bool complement)
{
    AtomSet set = side.joins[i];
    if (complement)
        for (int w = 0; w < int(set.size()); ++w) {
            const int atomsInWord = std::clamp(n - 64 * w, 0, 64);
            set[w] = ~set[w] & (atomsInWord == 64 ? ~uint64_t(0) : (uint64_t(1) << atomsInWord) - 1);
            if (w == i / 64)
                set[w] &= ~(uint64_t(1) << (i % 64));
        }
    return set;
}

// How many sets of four mutually joined atoms hold each atom (with
// `complement`, four atoms no two of them joined). Colour refinement cannot
// count these, and they tell apart many graphs that are regular in every
// other way: the 4 x 4 rook's graph from the Shrikhande graph, Latin squares
// by their 2 x 2 subsquares. A molecule's atoms have few neighbours, so this
// costs it next to nothing.
std::vector<int> cliquesOfFour(const Side& side, int n, bool complement)
{
    std::vector<AtomSet> rows(n);
    for (int i = 0; i < n; ++i)
        rows[i] = neighbours(side, i, n, complement);
    std::vector<int> count(n, 0);
    for (int v = 0; v < n; ++v)
        forEachMember(rows[v], [&](int a) {
            AtomSet common;
            for (size_t w = 0; w < common.size(); ++w)
                common[w] = rows[v][w] & rows[a][w];
            forEachMember(common, [&](int b) {
                if (b > a)
                    for (size_t w = 0; w < common.size(); ++w)
                        count[v] += std::popcount(common[w] & rows[b][w]);
            });
        });
    // Each set {v, a, b, c} was met once for each pair out of a, b, c.
    for (int& c : count)
        c /= 3;
    return count;
}

// Neighbour lists, packed: v's neighbours are next[first[v]] .. next[first[v + 1] - 1].
struct Graph {
    int vertices = 0;
    std::vector<int> first;
    std::vector<Vertex> next;
};

// The joins of the molecules' atoms, numbered one molecule after the other;
// or, with `complement`, the pairs not joined. A partition is equitable for a
// graph exactly when it is for its complement, and the sparser is the
// quicker to count.
Graph makeGraph(std::initializer_list<const Side*> sides, int n, bool complement)
{
    Graph g;
    g.first.reserve(sides.size() * n + 1);
    g.first.push_back(0);
    for (const Side* side : sides) {
        for (int i = 0; i < n; ++i) {
            forEachMember(neighbours(*side, i, n, complement),
                [&](int j) { g.next.push_back(Vertex(g.vertices + j)); });
            g.first.push_back(int(g.next.size()));
        }
        g.vertices += n;
    }
    return g;
}

// An atom's first colour: its symbol, its bond sum and its sets of four.
using Key = std::array<int, 3>;

// An ordered partition of the vertices into cells. Cells are made and
// ordered only by what is counted, never by numbering, so the k-th cell
// means the same in any numbering of the graph.
struct Partition {
    std::array<Vertex, MaxVertices> lab {}; // the vertices, cell by cell
    std::array<Vertex, MaxVertices> position {}; // of each vertex in lab
    std::array<Vertex, MaxVertices> cellOf {}; // where each vertex's cell starts in lab
    std::array<Vertex, MaxVertices> cellSize {}; // indexed by where a cell starts

    void place(Vertex v, int at)
    {
        const Vertex other = lab[at];
        lab[position[v]] = other;
        position[other] = position[v];
        lab[at] = v;
        position[v] = Vertex(at);
    }
};

// Refines a partition to the coarsest equitable one below it: every vertex
// of a cell has as many neighbours in each cell as the others. Counts the
// work in steps (about a vertex or a neighbour looked at each) and stops
// when they run past the budget.
class Refiner {
public:
    // With both molecules in the graph (vertices below `sideSize` are the
    // target's), every cell must hold as many of each, or no pairing exists.
    // 0: a single molecule.
    Refiner(const Graph& g, int sideSize)
        : m_graph(g)
        , m_sideSize(sideSize)
    {
        m_queue.reserve(2 * MaxVertices);
        m_touched.reserve(MaxVertices);
    }

    void setBudget(int64_t budget) { m_budget = budget; }
    int64_t steps() const { return m_steps; }
    void spend(int64_t steps) { m_steps += steps; }
    bool exhausted() const { return m_steps > m_budget; }

    // Records what the refinements from here on do, event by event (which
    // cell splits, into parts of which counts and sizes): the same in any
    // numbering of the graph. The record is compared with `reference` (if
    // any) as it grows, so that a refinement that falls below it stops at
    // once.
    void startTrace(const std::vector<uint64_t>* reference)
    {
        m_tracing = true;
        m_reference = reference;
        m_events.clear();
        m_order = 0;
    }
    const std::vector<uint64_t>& events() const { return m_events; }
    // The record against the reference: -1, 0 or 1.
    int order() const { return m_order; }

    void enqueue(int cell)
    {
        if (!m_queued[cell]) {
            m_queued[cell] = true;
            m_queue.push_back(Vertex(cell));
        }
    }

    // Gives the `count` vertices (one, or one of each molecule) a cell of
    // their own at the front of `cell`.
    void individualise(Partition& p, int cell, const Vertex* vertices, int count)
    {
        const int size = p.cellSize[cell];
        for (int k = 0; k < count; ++k)
            p.place(vertices[k], cell + k);
        p.cellSize[cell] = Vertex(count);
        p.cellSize[cell + count] = Vertex(size - count);
        for (int k = cell + count; k < cell + size; ++k)
            p.cellOf[p.lab[k]] = Vertex(cell + count);
        enqueue(cell);
        event(uint64_t(cell));
        // The walk through the cell, and the copy of the partition before it.
        m_steps += size + 16;
    }

    // False when a cell loses its balance, the budget runs out or the record
    // falls below its reference.
    bool refine(Partition& p);

private:
    void event(uint64_t x)
    {
        if (!m_tracing)
            return;
        if (m_order == 0 && m_reference) {
            const size_t k = m_events.size();
            if (k >= m_reference->size() || x > (*m_reference)[k])
                m_order = 1;
            else if (x < (*m_reference)[k])
                m_order = -1;
        }
        m_events.push_back(x);
    }
    bool splitCell(Partition& p, const Vertex* touched, int hits);

    const Graph& m_graph;
    const int m_sideSize;
    int64_t m_budget = std::numeric_limits<int64_t>::max();
    int64_t m_steps = 0;
    bool m_tracing = false;
    const std::vector<uint64_t>* m_reference = nullptr;
    std::vector<uint64_t> m_events;
    int m_order = 0;
    std::array<int, MaxVertices> m_count {}; // neighbours in the splitter
    std::array<bool, MaxVertices> m_queued {};
    std::vector<Vertex> m_queue;
    std::vector<Vertex> m_touched;
};

bool Refiner::refine(Partition& p)
{
    bool ok = true;
    size_t head = 0;
    while (ok && head < m_queue.size()) {
        const int splitter = m_queue[head++];
        m_queued[splitter] = false;
        const int end = splitter + p.cellSize[splitter];
        m_touched.clear();
        for (int k = splitter; k < end; ++k) {
            const int v = p.lab[k];
            const int last = m_graph.first[v + 1];
            for (int e = m_graph.first[v]; e < last; ++e) {
                const Vertex x = m_graph.next[e];
                if (m_count[x]++ == 0)
                    m_touched.push_back(x);
            }
            m_steps += 1 + last - m_graph.first[v];
        }
        // The touched vertices cell by cell, in the order the cells stand (so
        // that any numbering splits alike), each cell's by count.
        std::sort(m_touched.begin(), m_touched.end(), [&](Vertex a, Vertex b) {
            return p.cellOf[a] != p.cellOf[b] ? p.cellOf[a] < p.cellOf[b] : m_count[a] < m_count[b];
        });
        m_steps += int64_t(m_touched.size()) * std::bit_width(m_touched.size());
        for (size_t k = 0; ok && k < m_touched.size();) {
            const int cell = p.cellOf[m_touched[k]];
            size_t e = k;
            while (e < m_touched.size() && p.cellOf[m_touched[e]] == cell)
                ++e;
            const int hits = int(e - k);
            if (hits < p.cellSize[cell] || m_count[m_touched[k]] != m_count[m_touched[e - 1]])
                ok = splitCell(p, &m_touched[k], hits);
            k = e;
        }
        for (const Vertex x : m_touched)
            m_count[x] = 0;
        if (exhausted() || m_order < 0)
            ok = false;
    }
    // A record that agrees with the start of a longer reference comes below it.
    if (ok && m_order == 0 && m_reference && m_events.size() < m_reference->size()) {
        m_order = -1;
        ok = false;
    }
    for (size_t k = head; k < m_queue.size(); ++k)
        m_queued[m_queue[k]] = false;
    m_queue.clear();
    return ok;
}

// Splits the cell of the `hits` touched vertices (given in ascending count)
// into parts of equal count, in ascending count: the untouched ones, of
// count 0, stay in front. Every part but the largest becomes a splitter (all
// of them if the cell was already waiting to be one): the counts in the
// whole cell are known, so those in its largest part follow from the rest.
bool Refiner::splitCell(Partition& p, const Vertex* touched, int hits)
{
    const int start = p.cellOf[touched[0]];
    const int size = p.cellSize[start];
    const int untouched = size - hits;
    for (int k = 0; k < hits; ++k)
        p.place(touched[k], start + untouched + k);
    m_steps += hits;
    event(uint64_t(start));

    const bool wasQueued = m_queued[start];
    int largest = start;
    int largestSize = untouched;
    if (untouched > 0) {
        p.cellSize[start] = Vertex(untouched);
        event(uint64_t(untouched));
    }
    for (int f = start + untouched; f < start + size;) {
        const int count = m_count[p.lab[f]];
        int e = f;
        int firstSide = 0;
        for (; e < start + size && m_count[p.lab[e]] == count; ++e) {
            firstSide += p.lab[e] < m_sideSize ? 1 : 0;
            p.cellOf[p.lab[e]] = Vertex(f);
        }
        // The cell was balanced, so the untouched part is when these are.
        if (m_sideSize > 0 && 2 * firstSide != e - f)
            return false;
        p.cellSize[f] = Vertex(e - f);
        event(uint64_t(count) << 16 | uint64_t(e - f));
        if (e - f > largestSize) {
            largest = f;
            largestSize = e - f;
        }
        f = e;
    }
    for (int f = start; f < start + size; f += p.cellSize[f])
        if (wasQueued ? f != start : f != largest)
            enqueue(f);
    return true;
}

// The first cells of `vertices` vertices whose keys are `key`: one cell per
// key, in the keys' order, each waiting to split the others. False when a
// cell holds more atoms of one molecule (vertices below `sideSize`) than of
// the other.
bool startPartition(Partition& p, Refiner& refiner, const std::vector<Key>& key, int vertices, int sideSize)
{
    for (int v = 0; v < vertices; ++v)
        p.lab[v] = Vertex(v);
    std::sort(p.lab.begin(), p.lab.begin() + vertices, [&](Vertex a, Vertex b) { return key[a] < key[b]; });
    for (int k = 0; k < vertices; ++k)
        p.position[p.lab[k]] = Vertex(k);
    for (int start = 0; start < vertices;) {
        int end = start;
        int firstSide = 0;
        for (; end < vertices && key[p.lab[end]] == key[p.lab[start]]; ++end) {
            firstSide += p.lab[end] < sideSize ? 1 : 0;
            p.cellOf[p.lab[end]] = Vertex(start);
        }
        if (sideSize > 0 && 2 * firstSide != end - start)
            return false;
        p.cellSize[start] = Vertex(end - start);
        refiner.enqueue(start);
        start = end;
    }
    return true;
}

// The first cell of the smallest size above `unit`, or -1 when every cell
// is that small.
int cellToSplit(const Partition& p, int vertices, int unit)
{
    int chosen = -1;
    for (int c = 0; c < vertices; c += p.cellSize[c])
        if (p.cellSize[c] > unit && (chosen < 0 || p.cellSize[c] < p.cellSize[chosen]))
            chosen = c;
    return chosen;
}

// Individualisation and refinement over both molecules at once: take the
// smallest cell still holding several atoms of each, pair its first target
// atom with each of its student atoms in turn (a cell of their own), refine
// and go deeper; a partition with one atom of each molecule in every cell is
// a pairing. Any pairing keeps cells, so a cell with more atoms of one
// molecule rules out every pairing below it.
class PairSearch {
public:
    PairSearch(Refiner& refiner, int n)
        : m_refiner(refiner)
        , m_n(n)
        , m_levels(size_t(n) + 1)
    {
    }

    Partition& root() { return m_levels[0]; }

    // Looks for a pairing below the refined m_levels[level]; each one found
    // goes to `accept`, which says whether to take it. False also when the
    // budget runs out.
    template <typename Accept> bool descend(int level, const Accept& accept)
    {
        const Partition& p = m_levels[level];
        const int cell = cellToSplit(p, 2 * m_n, 2);
        if (cell < 0)
            return accept(p);
        const int size = p.cellSize[cell];
        std::array<Vertex, MaxVertices> members;
        std::copy(p.lab.begin() + cell, p.lab.begin() + cell + size, members.begin());
        std::array<Vertex, 2> pair { *std::find_if(
            members.begin(), members.begin() + size, [&](Vertex v) { return v < m_n; }) };
        for (int k = 0; k < size; ++k) {
            pair[1] = members[k];
            if (pair[1] < m_n)
                continue;
            Partition& q = m_levels[level + 1];
            q = p;
            m_refiner.individualise(q, cell, pair.data(), 2);
            if (m_refiner.refine(q) && descend(level + 1, accept))
                return true;
            if (m_refiner.exhausted())
                return false;
        }
        return false;
    }

private:
    Refiner& m_refiner;
    const int m_n;
    std::vector<Partition> m_levels;
};

// A graph renumbered by the positions of a discrete partition: row k holds
// the positions of the neighbours of the vertex at position k.
using LeafGraph = std::array<AtomSet, MaxAtoms>;

// Canonical labelling of one molecule, in the established way: the same tree
// of individualisations and refinements over its atoms alone, of which it
// keeps the greatest leaf by (the refinements' records along its path, the
// graph renumbered by it). Isomorphic graphs have the same greatest leaf, so
// two molecules pair exactly when their greatest leaves' graphs are equal.
// What keeps the tree small: a refinement whose record falls below the best
// path's stops, and its subtree is left out; a leaf whose graph equals the
// first or the best leaf's shows an automorphism, so the search returns to
// where their paths part (what is left there is an image of what was
// searched); and on the first path, a child in the orbit of one already
// searched, under the automorphisms found that fix the path to it, is left
// out.
class CanonicalSearch {
public:
    CanonicalSearch(const Graph& g, Refiner& refiner)
        : m_graph(g)
        , m_refiner(refiner)
        , m_n(g.vertices)
        , m_levels(size_t(m_n) + 1)
        , m_events(size_t(m_n) + 1)
        , m_parent(size_t(m_n))
        , m_orbitSearched(size_t(m_n))
        , m_merged(size_t(m_n))
    {
    }

    // False when the budget ran out.
    bool run(const Partition& root)
    {
        m_levels[0] = root;
        explore(0);
        return !m_refiner.exhausted();
    }

    const Partition& best() const { return m_best.leaf; }
    const LeafGraph& bestGraph() const { return m_best.graph; }

private:
    struct Leaf {
        int depth = -1;
        std::array<Vertex, MaxAtoms> path {};
        std::vector<std::vector<uint64_t>> events; // per depth, from 1
        Partition leaf;
        LeafGraph graph;
    };

    void explore(int level);
    void reachLeaf(int level);
    void joinOrbits(int level);
    void recordAutomorphism(const Partition& from, const Partition& to);

    // The depth where the path to `level` parts from `other`'s path.
    int parting(int level, const Leaf& other) const
    {
        int d = 0;
        while (d < level && d < other.depth && m_path[d] == other.path[d])
            ++d;
        return d;
    }
    bool sameRecords(int level, const Leaf& other) const
    {
        return level == other.depth
            && std::equal(m_events.begin() + 1, m_events.begin() + level + 1, other.events.begin() + 1);
    }
    void keep(Leaf& leaf, int level)
    {
        leaf.depth = level;
        leaf.path = m_path;
        leaf.events.assign(m_events.begin(), m_events.begin() + level + 1);
        leaf.leaf = m_levels[level];
        leaf.graph = m_current;
    }
    int orbit(int level, int v)
    {
        while (m_parent[level][v] != v)
            v = m_parent[level][v] = m_parent[level][m_parent[level][v]];
        return v;
    }

    const Graph& m_graph;
    Refiner& m_refiner;
    const int m_n;
    std::vector<Partition> m_levels;
    std::array<Vertex, MaxAtoms> m_path {};
    std::vector<std::vector<uint64_t>> m_events; // of the refinement that made each depth
    // Per depth, the path's records so far against the best path's: -1, 0, 1.
    std::array<int, MaxAtoms + 1> m_order {};
    LeafGraph m_current {};
    Leaf m_first;
    Leaf m_best;
    int m_returnTo = -1;
    // The automorphisms found; and per depth of the first path, the orbits of
    // those that fix the path above it, how many of them have been taken in, and
    // which orbits have had a child searched.
    std::vector<std::array<Vertex, MaxAtoms>> m_automorphisms;
    std::vector<std::array<Vertex, MaxAtoms>> m_parent;
    std::vector<std::array<bool, MaxAtoms>> m_orbitSearched;
    std::vector<size_t> m_merged;
};

void CanonicalSearch::explore(int level)
{
    const Partition& p = m_levels[level];
    const int cell = cellToSplit(p, m_n, 1);
    if (cell < 0) {
        reachLeaf(level);
        return;
    }
    // Orbits are kept on the first path only. Anywhere else an automorphism
    // found sends the search back to where the paths part, which leaves out
    // most of what orbits would; merging them afresh at every node cost more
    // than all the rest of the search.
    const bool firstPath = m_first.depth < 0 || parting(level, m_first) == level;
    if (firstPath) {
        for (int v = 0; v < m_n; ++v) {
            m_parent[level][v] = Vertex(v);
            m_orbitSearched[level][v] = false;
        }
        m_merged[level] = 0;
        m_refiner.spend(m_n);
    }

    const int size = p.cellSize[cell];
    std::array<Vertex, MaxAtoms> members;
    std::copy(p.lab.begin() + cell, p.lab.begin() + cell + size, members.begin());
    for (int k = 0; k < size; ++k) {
        const Vertex v = members[k];
        if (firstPath) {
            joinOrbits(level);
            bool& searched = m_orbitSearched[level][orbit(level, v)];
            if (searched)
                continue;
            searched = true;
        }

        // Only a path that agrees with the best so far is compared as it
        // grows; one already above it needs no comparing, and nor does one
        // that goes on where the best has ended (it comes after it).
        const bool compared = m_best.depth > level && m_order[level] == 0;
        m_refiner.startTrace(compared ? &m_best.events[level + 1] : nullptr);
        Partition& q = m_levels[level + 1];
        q = p;
        m_refiner.individualise(q, cell, &v, 1);
        const bool refined = m_refiner.refine(q);
        if (m_refiner.exhausted())
            return;
        if (!refined)
            continue; // below the best
        m_path[level] = v;
        m_events[level + 1] = m_refiner.events();
        m_order[level + 1] = m_best.depth < 0 ? 0 : compared ? m_refiner.order() : 1;
        explore(level + 1);
        if (m_refiner.exhausted())
            return;
        if (m_returnTo >= 0) {
            if (m_returnTo < level)
                return;
            m_returnTo = -1;
        }
    }
}

// Takes the automorphisms found since last time that fix the path to the
// node at `level` into its orbits.
void CanonicalSearch::joinOrbits(int level)
{
    for (; m_merged[level] < m_automorphisms.size(); ++m_merged[level]) {
        const auto& image = m_automorphisms[m_merged[level]];
        m_refiner.spend(level);
        bool fixesPath = true;
        for (int d = 0; d < level && fixesPath; ++d)
            fixesPath = image[m_path[d]] == m_path[d];
        if (!fixesPath)
            continue;
        m_refiner.spend(m_n);
        for (int v = 0; v < m_n; ++v) {
            const int a = orbit(level, v);
            const int b = orbit(level, image[v]);
            if (a != b) {
                m_parent[level][b] = Vertex(a);
                m_orbitSearched[level][a] = m_orbitSearched[level][a] || m_orbitSearched[level][b];
            }
        }
    }
}

void CanonicalSearch::reachLeaf(int level)
{
    const Partition& p = m_levels[level];
    m_current = LeafGraph {};
    for (int k = 0; k < m_n; ++k) {
        const int v = p.lab[k];
        for (int e = m_graph.first[v]; e < m_graph.first[v + 1]; ++e) {
            const int w = p.position[m_graph.next[e]];
            m_current[k][w / 64] |= uint64_t(1) << (w % 64);
        }
    }
    m_refiner.spend(m_n + m_graph.first[m_n]);

    if (m_first.depth < 0) {
        keep(m_first, level);
        keep(m_best, level);
        return;
    }
    if (sameRecords(level, m_first) && m_current == m_first.graph) {
        recordAutomorphism(m_first.leaf, p);
        m_returnTo = parting(level, m_first);
        return;
    }
    int order = m_order[level];
    if (order == 0 && level != m_best.depth)
        order = level < m_best.depth ? -1 : 1;
    if (order == 0)
        order = m_current < m_best.graph ? -1 : m_current == m_best.graph ? 0 : 1;
    if (order > 0) {
        keep(m_best, level);
        // The path to the new best agrees with it all the way.
        std::fill(m_order.begin(), m_order.begin() + level + 1, 0);
    } else if (order == 0) {
        recordAutomorphism(m_best.leaf, p);
        m_returnTo = parting(level, m_best);
    }
}

// Keeps the automorphism that takes the vertex at each position of `from`
// to the one at the same position of `to`.
void CanonicalSearch::recordAutomorphism(const Partition& from, const Partition& to)
{
    if (m_automorphisms.size() >= MaxAutomorphisms)
        return;
    std::array<Vertex, MaxAtoms>& image = m_automorphisms.emplace_back();
    for (int k = 0; k < m_n; ++k)
        image[from.lab[k]] = to.lab[k];
    m_refiner.spend(m_n);
}

// Does partner (student's atom -> target atom, 1-based) keep symbols, sums
// and joins? The joins are read from the matrices themselves, so that a pass
// never rests on the search alone. Both molecules have as many joins, so it
// is enough that every join on the canvas has one in the target.
bool keepsStructure(int n, const AtomSymbols& symbols, const BondMatrix& target, const BondMatrix& answer,
    const Side& targetSide, const Side& answerSide, const Partners& partner)
{
    std::array<bool, MaxAtoms + 1> taken {};
    for (int j = 1; j <= n; ++j) {
        const int t = partner[j];
        if (t < 1 || t > n || taken[t])
            return false;
        taken[t] = true;
        if (symbols[j] != symbols[t] || answerSide.sum[j] != targetSide.sum[t])
            return false;
    }
    bool kept = true;
    for (int i = 1; i <= n && kept; ++i)
        forEachBond(
            answer[i], n, [&](int j) { kept = kept && (j == i || joined(target, partner[i], partner[j])); });
    return kept;
}

// What matchStructure knows of both molecules.
struct Molecules {
    int n = 0;
    const AtomSymbols& symbols;
    const BondMatrix& target;
    const BondMatrix& answer;
    Side targetSide;
    Side answerSide;
    bool complement = false;
    std::vector<Key> key; // target's atoms, then the student's

    bool kept(const Partners& partner) const
    {
        return keepsStructure(n, symbols, target, answer, targetSide, answerSide, partner);
    }
};

// The connected pieces of a molecule, each a list of its atoms (from 0) in
// ascending order.
std::vector<std::vector<int>> pieces(const Side& side, int n)
{
    std::vector<std::vector<int>> found;
    std::vector<bool> seen(n, false);
    for (int start = 0; start < n; ++start) {
        if (seen[start])
            continue;
        std::vector<int>& piece = found.emplace_back(1, start);
        seen[start] = true;
        for (size_t k = 0; k < piece.size(); ++k)
            forEachMember(side.joins[piece[k]], [&](int a) {
                if (!seen[a]) {
                    seen[a] = true;
                    piece.push_back(a);
                }
            });
        std::sort(piece.begin(), piece.end());
    }
    return found;
}

// One connected piece of a molecule in the order of its canonical labelling.
struct CanonicalPiece {
    std::vector<int> atoms; // the molecule's atoms (from 0)
    std::vector<Key> keys; // and their first colours
    bool complement = false; // graph holds the pairs not joined
    LeafGraph graph {};

    auto operator<=>(const CanonicalPiece& other) const
    {
        return std::tie(keys, complement, graph) <=> std::tie(other.keys, other.complement, other.graph);
    }
    bool operator==(const CanonicalPiece& other) const
    {
        return keys == other.keys && complement == other.complement && graph == other.graph;
    }
};

// Labels `atoms`, a connected piece of the molecule `side` whose first
// colours are `key`, spending the refiner's budget. False when it runs out.
bool labelPiece(const Side& side, const std::vector<Key>& key, const std::vector<int>& atoms, int64_t budget,
    int64_t& steps, CanonicalPiece& out)
{
    const int size = int(atoms.size());
    std::vector<int> local(MaxAtoms, -1);
    for (int k = 0; k < size; ++k)
        local[atoms[k]] = k;
    Side piece;
    std::vector<Key> pieceKey(size);
    for (int k = 0; k < size; ++k) {
        pieceKey[k] = key[atoms[k]];
        forEachMember(side.joins[atoms[k]], [&](int a) {
            piece.joins[k][local[a] / 64] |= uint64_t(1) << (local[a] % 64);
            ++piece.joinCount;
        });
    }
    piece.joinCount /= 2;
    out.complement = 4 * piece.joinCount > size * (size - 1);
    if (out.complement) {
        // The complement may fall apart, and one search over it would try
        // every leaf of one part with every leaf of another. Each part is
        // labelled on its own and the parts follow in their labellings'
        // order, so alike pieces still come out alike.
        Side flipped;
        for (int k = 0; k < size; ++k)
            flipped.joins[k] = neighbours(piece, k, size, true);
        const std::vector<std::vector<int>> parts = pieces(flipped, size);
        if (parts.size() > 1) {
            std::vector<CanonicalPiece> labelled(parts.size());
            for (size_t k = 0; k < parts.size(); ++k)
                if (!labelPiece(flipped, pieceKey, parts[k], budget, steps, labelled[k]))
                    return false;
            std::sort(labelled.begin(), labelled.end());
            std::vector<int> order;
            for (const CanonicalPiece& part : labelled) {
                order.insert(order.end(), part.atoms.begin(), part.atoms.end());
                out.keys.insert(out.keys.end(), part.keys.begin(), part.keys.end());
            }
            std::vector<int> at(size);
            for (int k = 0; k < size; ++k) {
                at[order[k]] = k;
                out.atoms.push_back(atoms[order[k]]);
            }
            for (int k = 0; k < size; ++k)
                forEachMember(flipped.joins[order[k]],
                    [&](int a) { out.graph[k][at[a] / 64] |= uint64_t(1) << (at[a] % 64); });
            return true;
        }
    }

    const Graph g = makeGraph({ &piece }, size, out.complement);
    Refiner refiner(g, 0);
    refiner.setBudget(budget - steps);
    Partition root;
    startPartition(root, refiner, pieceKey, size, 0);
    CanonicalSearch canonical(g, refiner);
    const bool done = refiner.refine(root) && canonical.run(root);
    steps += refiner.steps();
    if (!done)
        return false;
    out.atoms.resize(size);
    out.keys.resize(size);
    for (int k = 0; k < size; ++k) {
        out.atoms[k] = atoms[canonical.best().lab[k]];
        out.keys[k] = pieceKey[canonical.best().lab[k]];
    }
    out.graph = canonical.bestGraph();
    return true;
}

// Gives each connected piece of both molecules its canonical labelling, and
// pairs the pieces that are alike, atoms in the same place of both. Each
// piece is labelled on its own: the search over a whole molecule would try
// every leaf of one piece against every leaf of another. False when the
// molecules differ or the budget (steps spent so far in `steps`) runs out
// first; which of the two, `exhausted` says.
bool pairCanonically(const Molecules& m, int64_t budget, int64_t& steps, bool& exhausted, Partners& partner)
{
    std::array<std::vector<CanonicalPiece>, 2> labelled;
    for (int side = 0; side < 2; ++side) {
        const Side& molecule = side == 0 ? m.targetSide : m.answerSide;
        const std::vector<Key> key(m.key.begin() + side * m.n, m.key.begin() + (side + 1) * m.n);
        for (const std::vector<int>& atoms : pieces(molecule, m.n)) {
            exhausted = !labelPiece(molecule, key, atoms, budget, steps, labelled[side].emplace_back());
            if (exhausted)
                return false;
        }
        std::sort(labelled[side].begin(), labelled[side].end());
    }
    if (labelled[0] != labelled[1])
        return false;
    for (size_t piece = 0; piece < labelled[0].size(); ++piece)
        for (size_t k = 0; k < labelled[0][piece].atoms.size(); ++k)
            partner[labelled[1][piece].atoms[k] + 1] = int16_t(labelled[0][piece].atoms[k] + 1);
    return m.kept(partner);
}

} // namespace

StructureMatch matchStructure(
    int n, const AtomSymbols& symbols, const BondMatrix& target, const BondMatrix& answer, int64_t budget,
    int64_t quickSearch)
{
    StructureMatch r;
    n = std::clamp(n, 0, MaxAtoms);
    Molecules m { n, symbols, target, answer, readSide(target, n), readSide(answer, n), false, {} };
    if (m.answerSide.joinCount != m.targetSide.joinCount)
        return r;
    m.complement = 4 * m.targetSide.joinCount > n * (n - 1);

    // The first colours. Both molecules share the symbols, so numbering them
    // by first appearance means the same in either.
    std::vector<QString> distinctSymbols;
    m.key.resize(2 * n);
    const std::vector<int> targetCliques = cliquesOfFour(m.targetSide, n, m.complement);
    const std::vector<int> answerCliques = cliquesOfFour(m.answerSide, n, m.complement);
    for (int i = 1; i <= n; ++i) {
        const auto found = std::find(distinctSymbols.begin(), distinctSymbols.end(), symbols[i]);
        const int symbol = int(found - distinctSymbols.begin());
        if (found == distinctSymbols.end())
            distinctSymbols.push_back(symbols[i]);
        m.key[i - 1] = { symbol, m.targetSide.sum[i], targetCliques[i - 1] };
        m.key[n + i - 1] = { symbol, m.answerSide.sum[i], answerCliques[i - 1] };
    }

    const Graph both = makeGraph({ &m.targetSide, &m.answerSide }, n, m.complement);
    Refiner refiner(both, n);
    PairSearch pairs(refiner, n);
    // The first refinement is bounded by itself; only what follows spends the
    // budget.
    if (!startPartition(pairs.root(), refiner, m.key, 2 * n, n) || !refiner.refine(pairs.root()))
        return r;
    const int64_t rootSteps = refiner.steps();

    Partners partner {};
    const auto accept = [&](const Partition& leaf) {
        for (int c = 0; c < 2 * n; c += 2) {
            const int a = std::min(leaf.lab[c], leaf.lab[c + 1]);
            const int b = std::max(leaf.lab[c], leaf.lab[c + 1]);
            partner[b - n + 1] = int16_t(a + 1);
        }
        return m.kept(partner);
    };
    // Molecules, and most symmetric graphs, pair within a few thousand steps.
    // Where this search runs long, it mostly tries the same choice over and
    // over in parts that are images of one another; canonical labelling sees
    // those images, and settles the rest.
    refiner.setBudget(rootSteps + std::min(budget, quickSearch));
    bool found = pairs.descend(0, accept);
    r.searchSteps = refiner.steps() - rootSteps;
    bool exhausted = refiner.exhausted();
    if (!found && exhausted && budget > quickSearch)
        found = pairCanonically(m, budget, r.searchSteps, exhausted, partner);
    if (!found) {
        r.cutShort = exhausted;
        return r;
    }
    r.found = true;
    r.partner = partner;
    return r;
}

} // namespace grading
