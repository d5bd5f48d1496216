#include "grading/structurematch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <tuple>
#include <vector>

// Last: its macros (TRUE, MAX, ...) would reach into the headers above.
#include <nauty/nauty.h>
#include <nauty/nausparse.h>
#include <nauty/nautinv.h>

namespace grading {

namespace {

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
    Refiner(const Graph& g, int sideSize)
        : m_graph(g)
        , m_sideSize(sideSize)
    {
        m_queue.reserve(2 * MaxVertices);
        m_touched.reserve(MaxVertices);
    }

    void setBudget(int64_t budget) { m_budget = budget; }
    int64_t steps() const { return m_steps; }
    bool exhausted() const { return m_steps > m_budget; }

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
        // The walk through the cell, and the copy of the partition before it.
        m_steps += size + 16;
    }

    // False when a cell loses its balance or the budget runs out.
    bool refine(Partition& p);

private:
    bool splitCell(Partition& p, const Vertex* touched, int hits);

    const Graph& m_graph;
    const int m_sideSize;
    int64_t m_budget = std::numeric_limits<int64_t>::max();
    int64_t m_steps = 0;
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
        if (exhausted())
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

    const bool wasQueued = m_queued[start];
    int largest = start;
    int largestSize = untouched;
    if (untouched > 0) {
        p.cellSize[start] = Vertex(untouched);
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
        if (2 * firstSide != e - f)
            return false;
        p.cellSize[f] = Vertex(e - f);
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
        if (2 * firstSide != end - start)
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

// nauty's search, first plain: molecules and highly symmetric graphs (the
// projective planes) end within a few dozen nodes. A search that goes past
// PlainNodes is stopped, and every piece of both molecules is labelled again
// with a vertex invariant, below, that tells apart the atoms of graphs that
// are regular in every way refinement sees (incidence graphs of Steiner
// systems, Latin squares as designs), where the plain search would run
// through thousands of nodes. Either way both molecules are labelled alike,
// so alike molecules come out alike.
constexpr long PlainNodes = 64;

// The nodes of the running search; it is stopped past the limit (0: none).
// nauty runs on one thread here, as the check does.
long nodesSearched = 0;
long nodeLimit = 0;

void countNode(graph*, int*, int*, int, int, int, int, int, int)
{
    if (nodeLimit > 0 && ++nodesSearched > nodeLimit)
        nauty_kill_request = 1;
}

// Does `invar` tell apart two vertices of one cell?
bool splitsCell(const int* lab, const int* ptn, int level, const int* invar, int n)
{
    for (int first = 0; first < n;) {
        int last = first;
        while (ptn[last] > level)
            ++last;
        for (int k = first + 1; k <= last; ++k)
            if (invar[lab[k]] != invar[lab[first]])
                return true;
        first = last + 1;
    }
    return false;
}

// For each four vertices of one cell, the number of vertices joined to an
// odd number of them, summed into each of the four; cells are tried from the
// smallest, up to the first that splits. The idea of nauty's cellquads,
// which costs 6–7 ms on an 88-atom Latin square design where this costs
// 2 ms: Debian builds nauty without the processor's popcount instruction,
// and here the rows are a fixed number of words.
template <int Words, typename Popcount>
void countQuads(graph* g, const int* lab, const int* ptn, int level, int* invar, int n, Popcount popcount)
{
    std::vector<std::pair<int, int>> cells; // size, first position
    for (int first = 0; first < n;) {
        int last = first;
        while (ptn[last] > level)
            ++last;
        if (last - first >= 3)
            cells.emplace_back(last - first + 1, first);
        first = last + 1;
    }
    // Ties keep the cells' order, which the refinement gives alike for alike graphs.
    std::stable_sort(cells.begin(), cells.end(), [](auto a, auto b) { return a.first < b.first; });
    std::vector<unsigned> sum(n, 0);
    for (const auto& [size, first] : cells) {
        const int* cell = lab + first;
        for (int a = 0; a + 3 < size; ++a) {
            const set* rowA = GRAPHROW(g, cell[a], Words);
            for (int b = a + 1; b + 2 < size; ++b) {
                const set* rowB = GRAPHROW(g, cell[b], Words);
                setword ab[Words];
                for (int w = 0; w < Words; ++w)
                    ab[w] = rowA[w] ^ rowB[w];
                for (int c = b + 1; c + 1 < size; ++c) {
                    const set* rowC = GRAPHROW(g, cell[c], Words);
                    setword abc[Words];
                    for (int w = 0; w < Words; ++w)
                        abc[w] = ab[w] ^ rowC[w];
                    unsigned abcSum = 0;
                    for (int d = c + 1; d < size; ++d) {
                        const set* rowD = GRAPHROW(g, cell[d], Words);
                        unsigned odd = 0;
                        for (int w = 0; w < Words; ++w)
                            odd += unsigned(popcount(abc[w] ^ rowD[w]));
                        const unsigned weight = (odd * 0x9E3779B1u) >> 8;
                        abcSum += weight;
                        sum[cell[d]] += weight;
                    }
                    sum[cell[a]] += abcSum;
                    sum[cell[b]] += abcSum;
                    sum[cell[c]] += abcSum;
                }
            }
        }
        for (int k = 1; k < size; ++k)
            if (sum[cell[k]] != sum[cell[0]]) {
                for (int v = 0; v < n; ++v)
                    invar[v] = int(sum[v] & 0x7fffffff);
                return;
            }
    }
    std::fill(invar, invar + n, 0);
}

template <typename Popcount> void countQuads(graph* g, const int* lab, const int* ptn, int level, int* invar, int m, int n, Popcount popcount)
{
    static_assert(SETWORDSNEEDED(MaxAtoms) <= 4);
    switch (m) {
    case 1: return countQuads<1>(g, lab, ptn, level, invar, n, popcount);
    case 2: return countQuads<2>(g, lab, ptn, level, invar, n, popcount);
    case 3: return countQuads<3>(g, lab, ptn, level, invar, n, popcount);
    default: return countQuads<4>(g, lab, ptn, level, invar, n, popcount);
    }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("popcnt"))) void countQuadsWithPopcnt(graph* g, const int* lab, const int* ptn, int level, int* invar, int m, int n)
{
    countQuads(g, lab, ptn, level, invar, m, n, [](setword w) { return __builtin_popcountll(w); });
}
#endif

void quadsInvariant(graph* g, const int* lab, const int* ptn, int level, int* invar, int m, int n)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static const bool popcnt = __builtin_cpu_supports("popcnt");
    if (popcnt)
        return countQuadsWithPopcnt(g, lab, ptn, level, invar, m, n);
#endif
    countQuads(g, lab, ptn, level, invar, m, n, [](setword w) { return std::popcount(w); });
}

// At the root only: nauty's count of Fano-like quadrilaterals, which splits
// the points of Steiner systems and planes at little cost; where it splits
// nothing, the count of four above, which splits Latin squares' cells.
void designInvariant(graph* g, int* lab, int* ptn, int level, int numcells, int tvpos, int* invar, int invararg,
    boolean digraph, int m, int n)
{
    cellfano2(g, lab, ptn, level, numcells, tvpos, invar, invararg, digraph, m, n);
    if (!splitsCell(lab, ptn, level, invar, n))
        quadsInvariant(g, lab, ptn, level, invar, m, n);
}

// One connected piece of a molecule as nauty labels it canonically: each
// position's colour, the piece's graph renumbered by the labelling, and the
// molecule's atom (from 0) at each position.
struct CanonicalPiece {
    std::vector<int> colour;
    std::vector<setword> graph;
    std::vector<int> atom;

    bool operator<(const CanonicalPiece& other) const
    {
        return std::tie(colour, graph) < std::tie(other.colour, other.graph);
    }
    bool operator==(const CanonicalPiece& other) const
    {
        return colour == other.colour && graph == other.graph;
    }
};

// Labels `atoms`, a connected piece of a molecule whose rows (with
// `complement`, the pairs not joined) are `rows`. Its first colours are the
// cells of `root`, the refined partition of both molecules, read from
// `cellOf`: the same cell stands for the same colour in both molecules.
CanonicalPiece labelPiece(const std::vector<AtomSet>& rows, const std::vector<int>& atoms,
    const std::vector<int>& cellOf, bool plain, bool& stopped)
{
    const int size = int(atoms.size());
    const int m = SETWORDSNEEDED(size);
    std::vector<int> local(MaxAtoms, -1);
    for (int k = 0; k < size; ++k)
        local[atoms[k]] = k;
    std::vector<int> lab(size), ptn(size), orbits(size);
    for (int k = 0; k < size; ++k)
        lab[k] = k;
    std::sort(lab.begin(), lab.end(), [&](int a, int b) { return cellOf[atoms[a]] < cellOf[atoms[b]]; });
    for (int k = 0; k < size; ++k)
        ptn[k] = k + 1 < size && cellOf[atoms[lab[k]]] == cellOf[atoms[lab[k + 1]]] ? 1 : 0;

    statsblk stats;
    CanonicalPiece out;
    out.graph.assign(size_t(m) * size_t(size), 0);
    nodesSearched = 0;
    nodeLimit = plain ? PlainNodes : 0;
    if (plain) {
        // The plain search on the sparse form, whose refinement costs by the
        // joins rather than by the atoms squared.
        std::vector<size_t> first(size);
        std::vector<int> degree(size);
        std::vector<int> ends;
        ends.reserve(size_t(size) * 4 + 1);
        for (int k = 0; k < size; ++k) {
            first[k] = ends.size();
            forEachMember(rows[atoms[k]], [&](int a) { ends.push_back(local[a]); });
            degree[k] = int(ends.size() - first[k]);
        }
        const size_t joins = ends.size();
        ends.push_back(0); // never empty
        SG_DECL(sg);
        sg.nv = size;
        sg.nde = joins;
        sg.v = first.data();
        sg.d = degree.data();
        sg.e = ends.data();
        sg.vlen = size_t(size);
        sg.dlen = size_t(size);
        sg.elen = joins;
        SG_DECL(canonical);
        DEFAULTOPTIONS_SPARSEGRAPH(options);
        options.getcanon = TRUE;
        options.defaultptn = FALSE;
        options.usernodeproc = countNode;
        sparsenauty(&sg, lab.data(), ptn.data(), orbits.data(), &options, &stats, &canonical);
        if (stats.errstatus == 0)
            for (int k = 0; k < size; ++k)
                for (int e = 0; e < canonical.d[k]; ++e)
                    ADDELEMENT(GRAPHROW(out.graph.data(), k, m), canonical.e[canonical.v[k] + e]);
        SG_FREE(canonical);
    } else {
        std::vector<graph> g(size_t(m) * size_t(size), 0);
        for (int k = 0; k < size; ++k)
            forEachMember(rows[atoms[k]], [&](int a) { ADDELEMENT(GRAPHROW(g.data(), k, m), local[a]); });
        DEFAULTOPTIONS_GRAPH(options);
        options.getcanon = TRUE;
        options.defaultptn = FALSE;
        options.invarproc = designInvariant;
        options.mininvarlevel = 0;
        options.maxinvarlevel = 1;
        densenauty(g.data(), lab.data(), ptn.data(), orbits.data(), &options, &stats, m, size, out.graph.data());
    }
    if (stats.errstatus != 0) {
        nauty_kill_request = 0;
        stopped = true;
    }
    for (int k = 0; k < size; ++k) {
        out.atom.push_back(atoms[lab[k]]);
        out.colour.push_back(cellOf[atoms[lab[k]]]);
    }
    return out;
}

// The connected pieces of the graph `rows`, each a list of its atoms.
std::vector<std::vector<int>> pieces(const std::vector<AtomSet>& rows, int n)
{
    std::vector<std::vector<int>> found;
    std::vector<bool> seen(n, false);
    for (int start = 0; start < n; ++start) {
        if (seen[start])
            continue;
        std::vector<int>& piece = found.emplace_back(1, start);
        seen[start] = true;
        for (size_t k = 0; k < piece.size(); ++k)
            forEachMember(rows[piece[k]], [&](int a) {
                if (!seen[a]) {
                    seen[a] = true;
                    piece.push_back(a);
                }
            });
    }
    return found;
}

// Pairs the molecules through nauty's canonical labellings of their connected
// pieces (of the complements, for dense molecules), alike pieces paired
// atom by atom; false when the pieces differ. Each piece is labelled on its
// own: one search over the whole would try every leaf of one piece with
// every leaf of another.
bool pairCanonically(const Molecules& mol, const Partition& root, Partners& partner)
{
    const int n = mol.n;
    static const bool linked = [] {
        // Stops the program at once should the headers and the library disagree on the word size.
        nauty_check(WORDSIZE, SETWORDSNEEDED(MaxAtoms), MaxAtoms, NAUTYVERSIONID);
        return true;
    }();
    (void)linked;
    std::array<std::vector<CanonicalPiece>, 2> labelled;
    bool stopped = false;
    for (const bool plain : { true, false }) {
        for (int side = 0; side < 2 && !stopped; ++side) {
            const Side& molecule = side == 0 ? mol.targetSide : mol.answerSide;
            std::vector<int> cellOf(n);
            for (int k = 0; k < 2 * n; ++k)
                if (const int v = root.lab[k] - side * n; v >= 0 && v < n)
                    cellOf[v] = root.cellOf[root.lab[k]];
            std::vector<AtomSet> rows(n);
            for (int i = 0; i < n; ++i)
                rows[i] = neighbours(molecule, i, n, mol.complement);
            for (const std::vector<int>& atoms : pieces(rows, n))
                if (!stopped)
                    labelled[side].push_back(labelPiece(rows, atoms, cellOf, plain, stopped));
            std::sort(labelled[side].begin(), labelled[side].end());
        }
        if (!stopped)
            break;
        labelled = {};
        stopped = false;
    }
    if (labelled[0] != labelled[1])
        return false;
    for (size_t piece = 0; piece < labelled[0].size(); ++piece)
        for (size_t k = 0; k < labelled[0][piece].atom.size(); ++k)
            partner[labelled[1][piece].atom[k] + 1] = int16_t(labelled[0][piece].atom[k] + 1);
    return mol.kept(partner);
}

} // namespace

StructureMatch matchStructure(
    int n, const AtomSymbols& symbols, const BondMatrix& target, const BondMatrix& answer, int64_t quickSearch)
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
    // quick search's steps.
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
    // over in parts that are images of one another; nauty sees those images,
    // and settles the rest without a bound.
    refiner.setBudget(rootSteps + quickSearch);
    bool found = pairs.descend(0, accept);
    r.searchSteps = refiner.steps() - rootSteps;
    if (!found && refiner.exhausted()) {
        partner = {};
        r.labelled = true;
        found = pairCanonically(m, pairs.root(), partner);
    }
    if (!found)
        return r;
    r.found = true;
    r.partner = partner;
    return r;
}

} // namespace grading
