#pragma once

#include "library/molformat.h"
#include "workspace/moleculeworkspace.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

// Random library records that look like molecules: atoms of common elements
// with their usual valences, joined into one piece by a random tree, then
// some rings of five or six closed and some bonds made double
// where both atoms have valence to spare. Seeded, so a failing seed can be
// run again.
namespace randomrecord {

struct Record {
    int n = 0;
    molformat::SymbolArray symbols {};
    BondMatrix bonds {};
};

inline Record molecule(int n, uint32_t seed)
{
    struct Element {
        const char* symbol;
        int valence;
        int weight; // in a hundred atoms
    };
    static constexpr std::array<Element, 6> elements { { { "C", 4, 36 }, { "H", 1, 44 }, { "O", 2, 8 },
        { "N", 3, 6 }, { "Cl", 1, 3 }, { "S", 2, 3 } } };

    std::mt19937 random(seed);
    auto below = [&random](int bound) { return int(random() % uint32_t(bound)); };
    Record r;
    r.n = std::clamp(n, 0, MaxAtoms);
    std::vector<int> spare(r.n + 1, 0);
    std::vector<std::vector<int>> next(r.n + 1);
    int spareTotal = 0;
    auto join = [&](int a, int b, int16_t order) {
        r.bonds[a][b] = r.bonds[b][a] = order;
        spare[a] -= order;
        spare[b] -= order;
        spareTotal -= 2 * order;
        next[a].push_back(b);
        next[b].push_back(a);
    };
    for (int k = 1; k <= r.n; ++k) {
        int pick = below(100);
        const Element* e = &elements[0];
        for (const Element& candidate : elements) {
            if (pick < candidate.weight) {
                e = &candidate;
                break;
            }
            pick -= candidate.weight;
        }
        // The tree must be able to grow to the next atom.
        if (k > 1 && k < r.n && e->valence == 1 && spareTotal == 1)
            e = &elements[0];
        if (k == 1)
            e = &elements[0];
        r.symbols[k] = QString::fromLatin1(e->symbol);
        spare[k] = e->valence;
        spareTotal += e->valence;
        if (k == 1)
            continue;
        // The guard above leaves at least one spare bond: one piece.
        std::vector<int> open;
        for (int a = 1; a < k; ++a)
            if (spare[a] > 0)
                open.push_back(a);
        join(open[below(int(open.size()))], k, 1);
    }

    // Hops from a to every atom, for rings of five or six.
    auto hops = [&](int a) {
        std::vector<int> h(r.n + 1, -1);
        std::vector<int> queue { a };
        h[a] = 0;
        for (size_t head = 0; head < queue.size(); ++head)
            for (const int v : next[queue[head]])
                if (h[v] < 0) {
                    h[v] = h[queue[head]] + 1;
                    queue.push_back(v);
                }
        return h;
    };
    for (int ring = 0; ring < r.n / 12; ++ring) {
        std::vector<int> open;
        for (int a = 1; a <= r.n; ++a)
            if (spare[a] > 0 && r.symbols[a] != QLatin1String("H"))
                open.push_back(a);
        if (open.size() < 2)
            break;
        const int a = open[below(int(open.size()))];
        const std::vector<int> h = hops(a);
        std::vector<int> ends;
        for (const int b : open)
            if (h[b] == 4 || h[b] == 5)
                ends.push_back(b);
        if (!ends.empty())
            join(a, ends[below(int(ends.size()))], 1);
    }
    for (int a = 1; a <= r.n; ++a)
        for (const int b : next[a])
            if (b > a && spare[a] > 0 && spare[b] > 0 && below(3) == 0) {
                r.bonds[a][b] = r.bonds[b][a] = int16_t(r.bonds[a][b] + 1);
                --spare[a];
                --spare[b];
            }
    return r;
}

} // namespace randomrecord
