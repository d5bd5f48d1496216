#include "grading/structurematch.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/vf2_sub_graph_iso.hpp>

#include <algorithm>
#include <numeric>
#include <vector>

namespace grading {

namespace {

// Both molecules side by side: vertices 0..n-1 are the target's atoms 1..n,
// vertices n..2n-1 the student's, so that one colouring serves both and equal
// colours mean the same thing on either side.
struct Union {
    int n = 0;
    bool complement = false; // neighbours are the atoms NOT joined
    std::vector<std::vector<int>> neighbours;
    std::vector<int> colour;
    int colourCount = 0;
};

bool joined(const BondMatrix& m, int i, int j)
{
    return m[i][j] != 0 || m[j][i] != 0;
}

int rowSum(const BondMatrix& m, int i, int n)
{
    int sum = 0;
    for (int j = 1; j <= n; ++j)
        sum += m[i][j];
    return sum;
}

int joinCount(const BondMatrix& m, int n)
{
    int count = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            count += joined(m, i, j) ? 1 : 0;
    return count;
}

// Gives equal keys equal colours, numbered in the keys' sorted order, so the
// numbers do not depend on how either side is numbered. Returns the count.
int renumber(const std::vector<std::vector<int>>& keys, std::vector<int>& order, std::vector<int>& colour)
{
    const int vertices = int(keys.size());
    order.resize(vertices);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    colour.resize(vertices);
    int count = 0;
    for (int k = 0; k < vertices; ++k) {
        if (k > 0 && keys[order[k]] != keys[order[k - 1]])
            ++count;
        colour[order[k]] = count;
    }
    return vertices > 0 ? count + 1 : 0;
}

// Appends how many atoms lie at each distance from v, the unreachable ones
// first.
void appendDistanceCounts(
    const Union& u, int v, std::vector<int>& distance, std::vector<int>& queue, std::vector<int>& key)
{
    const int base = v < u.n ? 0 : u.n;
    std::fill(distance.begin(), distance.end(), -1);
    queue.clear();
    distance[v - base] = 0;
    queue.push_back(v);
    const size_t first = key.size();
    key.push_back(0);
    key.push_back(1);
    for (size_t head = 0; head < queue.size(); ++head) {
        const int x = queue[head];
        const int d = distance[x - base] + 1;
        for (int y : u.neighbours[x]) {
            if (distance[y - base] >= 0)
                continue;
            distance[y - base] = d;
            queue.push_back(y);
            if (key.size() <= first + d + 1)
                key.push_back(0);
            ++key[first + d + 1];
        }
    }
    key[first] = u.n - int(queue.size());
}

// The joins, or when more than half of all pairs are joined, the pairs not
// joined: the same pairings keep either, and the sparser is the quicker to
// search.
Union makeUnion(int n, const AtomSymbols& symbols, const BondMatrix& target, const BondMatrix& answer)
{
    Union u;
    u.n = n;
    u.complement = 4 * joinCount(target, n) > n * (n - 1);
    u.neighbours.resize(2 * n);
    for (int side = 0; side < 2; ++side) {
        const BondMatrix& m = side == 0 ? target : answer;
        const int base = side * n;
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (joined(m, i, j) != u.complement) {
                    u.neighbours[base + i - 1].push_back(base + j - 1);
                    u.neighbours[base + j - 1].push_back(base + i - 1);
                }
    }

    // Both sides share the symbols, so numbering them in order of first
    // appearance means the same on either side.
    std::vector<QString> distinctSymbols;
    std::vector<int> symbolNumber(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const auto found = std::find(distinctSymbols.begin(), distinctSymbols.end(), symbols[i]);
        symbolNumber[i] = int(found - distinctSymbols.begin());
        if (found == distinctSymbols.end())
            distinctSymbols.push_back(symbols[i]);
    }

    // The first colours: symbol, bond sum, the self mark and the counts of
    // atoms at each distance. The distances tell apart rings of other sizes
    // that refinement alone cannot (a 6-ring from two 3-rings).
    std::vector<std::vector<int>> keys(2 * n);
    std::vector<int> distance(n);
    std::vector<int> queue;
    for (int side = 0; side < 2; ++side) {
        const BondMatrix& m = side == 0 ? target : answer;
        for (int i = 1; i <= n; ++i) {
            std::vector<int>& key = keys[side * n + i - 1];
            key = { symbolNumber[i], rowSum(m, i, n), m[i][i] != 0 ? 1 : 0 };
            appendDistanceCounts(u, side * n + i - 1, distance, queue, key);
        }
    }
    std::vector<int> order;
    u.colourCount = renumber(keys, order, u.colour);
    return u;
}

// True when every colour has as many atoms in the target as on the canvas.
bool sidesBalance(const Union& u)
{
    std::vector<int> balance(u.colourCount, 0);
    for (int v = 0; v < u.n; ++v) {
        ++balance[u.colour[v]];
        --balance[u.colour[u.n + v]];
    }
    return std::all_of(balance.begin(), balance.end(), [](int b) { return b == 0; });
}

// Colour refinement: an atom's next colour is its colour with the sorted
// colours of its neighbours. Any pairing keeps colours, so an unbalanced
// colour at any round rules every pairing out. Ends when a round splits no
// colour. Returns false on imbalance.
bool refine(Union& u)
{
    if (!sidesBalance(u))
        return false;
    const int vertices = 2 * u.n;
    std::vector<std::vector<int>> signature(vertices);
    std::vector<int> order;
    std::vector<int> next;
    for (;;) {
        for (int v = 0; v < vertices; ++v) {
            std::vector<int>& s = signature[v];
            s.clear();
            s.push_back(u.colour[v]);
            for (int w : u.neighbours[v])
                s.push_back(u.colour[w]);
            std::sort(s.begin() + 1, s.end());
        }
        const int count = renumber(signature, order, next);
        const bool split = count > u.colourCount;
        u.colour.swap(next);
        u.colourCount = count;
        if (!sidesBalance(u))
            return false;
        if (!split)
            return true;
    }
}

// Does partner (student's atom -> target atom, 1-based) keep symbols, sums,
// self marks and joins?
bool keepsStructure(int n, const AtomSymbols& symbols, const BondMatrix& target, const BondMatrix& answer,
    const std::array<int16_t, MaxAtoms + 1>& partner)
{
    std::array<bool, MaxAtoms + 1> taken {};
    for (int j = 1; j <= n; ++j) {
        const int t = partner[j];
        if (t < 1 || t > n || taken[t])
            return false;
        taken[t] = true;
        if (symbols[j] != symbols[t] || rowSum(answer, j, n) != rowSum(target, t, n)
            || (answer[j][j] != 0) != (target[t][t] != 0))
            return false;
    }
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (joined(answer, i, j) != joined(target, partner[i], partner[j]))
                return false;
    return true;
}

// A set of neighbours per atom: no parallel edges, so VF2 looks a join up
// directly instead of keeping a set of the edges it has matched.
using Graph = boost::adjacency_list<boost::setS, boost::vecS, boost::undirectedS>;

Graph sideGraph(const Union& u, int side)
{
    Graph g(u.n);
    const int base = side * u.n;
    for (int v = 0; v < u.n; ++v)
        for (int w : u.neighbours[base + v])
            if (w - base > v)
                boost::add_edge(v, w - base, g);
    return g;
}

} // namespace

StructureMatch matchStructure(
    int n, const AtomSymbols& symbols, const BondMatrix& target, const BondMatrix& answer, int64_t budget)
{
    StructureMatch r;
    n = std::clamp(n, 0, MaxAtoms);

    if (joinCount(target, n) != joinCount(answer, n))
        return r;
    Union u = makeUnion(n, symbols, target, answer);
    if (!refine(u))
        return r;

    std::array<int16_t, MaxAtoms + 1> partner {};
    if (u.colourCount == n) {
        // Every colour holds one atom on each side: the pairing is forced.
        std::vector<int> targetOf(n, 0);
        for (int v = 0; v < n; ++v)
            targetOf[u.colour[v]] = v + 1;
        for (int j = 1; j <= n; ++j)
            partner[j] = int16_t(targetOf[u.colour[n + j - 1]]);
    } else {
        // The student's molecule is searched into the target's. Atoms of the
        // rarest colours are placed first, as they leave the fewest choices.
        const Graph student = sideGraph(u, 1);
        const Graph answerKey = sideGraph(u, 0);
        std::vector<int> classSize(u.colourCount, 0);
        for (int v = 0; v < n; ++v)
            ++classSize[u.colour[v]];
        std::vector<Graph::vertex_descriptor> placeOrder(n);
        std::iota(placeOrder.begin(), placeOrder.end(), 0);
        std::stable_sort(placeOrder.begin(), placeOrder.end(), [&](auto a, auto b) {
            const int ca = u.colour[n + a];
            const int cb = u.colour[n + b];
            return std::tie(classSize[ca], ca) < std::tie(classSize[cb], cb);
        });

        int64_t steps = 0;
        bool outOfBudget = false;
        // Steps stand for VF2's work: a pair of unlike colours costs one; a
        // like pair also the joins VF2 then compares and, should the pair be
        // taken, the look through every target atom for the next candidates.
        // Once the budget is spent every pair is refused, so the search
        // unwinds at once and reports no pairing.
        const auto sameColour = [&](Graph::vertex_descriptor s, Graph::vertex_descriptor t) {
            if (steps >= budget) {
                outOfBudget = true;
                return false;
            }
            ++steps;
            if (u.colour[n + s] != u.colour[t])
                return false;
            steps += int64_t(u.neighbours[n + s].size()) + n;
            return true;
        };
        const auto keepFirst = [&](const auto& studentToTarget, const auto&) {
            for (int v = 0; v < n; ++v)
                partner[v + 1] = int16_t(boost::get(studentToTarget, v) + 1);
            return false; // one pairing is enough
        };
        const bool found = boost::vf2_graph_iso(
            student, answerKey, keepFirst, placeOrder, boost::vertices_equivalent(sameColour));
        r.searchSteps = steps;
        if (!found) {
            r.cutShort = outOfBudget;
            return r;
        }
    }

    if (!keepsStructure(n, symbols, target, answer, partner))
        return r;
    r.found = true;
    r.partner = partner;
    return r;
}

} // namespace grading
