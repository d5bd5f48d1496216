#pragma once

#include "workspace/moleculeworkspace.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <vector>

// Graphs that are hard for a structure comparison, shared by the answer
// check's tests and its benchmark. Atoms are numbered from 1 as in the
// workspace.
namespace hardgraphs {

inline void join(BondMatrix& m, int a, int b, int order = 1)
{
    m[a][b] = m[b][a] = int16_t(order);
}

// The generalised Petersen graph GP(n, k): a ring u_0 .. u_(n-1), a spoke
// from each u_i to v_i, and v_i joined to v_(i+k); u_i is atom i + 1, v_i
// atom n + i + 1. Every atom has three bonds, so colours alone see one kind
// of atom.
inline void petersen(BondMatrix& m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        join(m, 1 + i, 1 + (i + 1) % n);
        join(m, 1 + i, n + 1 + i);
        join(m, n + 1 + i, n + 1 + (i + k) % n);
    }
}

// A Steiner triple system on v points (v = 1 or 3 mod 6): blocks of three
// points, every pair of points in exactly one. Grown at random by Stinson's
// hill climbing.
inline std::vector<std::array<int, 3>> steinerSystem(int v, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<std::vector<int>> blockOf(v, std::vector<int>(v, -1)); // the block holding each pair
    std::vector<std::array<int, 3>> blocks;
    std::vector<bool> kept;
    std::vector<int> degree(v, 0);
    const auto cover = [&](const std::array<int, 3>& b, int index) {
        for (int x : b)
            for (int y : b)
                if (x != y)
                    blockOf[x][y] = index;
    };
    for (int count = 0; count < v * (v - 1) / 6;) {
        std::vector<int> live;
        for (int x = 0; x < v; ++x)
            if (degree[x] < (v - 1) / 2)
                live.push_back(x);
        const int x = live[random.bounded(int(live.size()))];
        std::vector<int> free;
        for (int y = 0; y < v; ++y)
            if (y != x && blockOf[x][y] < 0)
                free.push_back(y);
        const int y = free[random.bounded(int(free.size()))];
        free.erase(std::find(free.begin(), free.end(), y));
        const int z = free[random.bounded(int(free.size()))];
        if (const int old = blockOf[y][z]; old >= 0) {
            cover(blocks[old], -1);
            kept[old] = false;
            for (int p : blocks[old])
                --degree[p];
            --count;
        }
        blocks.push_back({ x, y, z });
        kept.push_back(true);
        cover(blocks.back(), int(blocks.size()) - 1);
        for (int p : blocks.back())
            ++degree[p];
        ++count;
    }
    std::vector<std::array<int, 3>> system;
    for (size_t b = 0; b < blocks.size(); ++b)
        if (kept[b])
            system.push_back(blocks[b]);
    return system;
}

// The incidence graph of `blocks` on v points, from atom `first` on: the
// points, then the blocks, each joined to its three points.
inline void incidence(BondMatrix& m, const std::vector<std::array<int, 3>>& blocks, int v, int first = 1)
{
    for (size_t b = 0; b < blocks.size(); ++b)
        for (int p : blocks[b])
            join(m, first + p, first + v + int(b));
}

// The incidence graph of any blocks on v points, from atom `first` on.
inline void incidence(BondMatrix& m, const std::vector<std::vector<int>>& blocks, int v, int first = 1)
{
    for (size_t b = 0; b < blocks.size(); ++b)
        for (int p : blocks[b])
            join(m, first + p, first + v + int(b));
}

// The lines of the projective plane over GF(q), q prime: q^2 + q + 1 points,
// as many lines, q + 1 points on each line and q + 1 lines through each
// point, two points on exactly one line. Points and lines are the vectors of
// GF(q)^3 whose first entry that is not 0 is 1; a point lies on a line when
// their product is 0.
inline std::vector<std::vector<int>> projectivePlane(int q)
{
    std::vector<std::array<int, 3>> vectors;
    for (int a = 0; a < q; ++a)
        for (int b = 0; b < q; ++b)
            vectors.push_back({ 1, a, b });
    for (int b = 0; b < q; ++b)
        vectors.push_back({ 0, 1, b });
    vectors.push_back({ 0, 0, 1 });
    std::vector<std::vector<int>> lines(vectors.size());
    for (size_t l = 0; l < vectors.size(); ++l)
        for (size_t p = 0; p < vectors.size(); ++p) {
            int product = 0;
            for (int k = 0; k < 3; ++k)
                product += vectors[l][k] * vectors[p][k];
            if (product % q == 0)
                lines[l].push_back(int(p));
        }
    return lines;
}

// A Latin square of order n as a design: n rows, n columns and n symbols
// from atom `first` on, then one atom for each of the n^2 cells, joined to
// its row, its column and its symbol square[r][c].
inline void latinSquareDesign(BondMatrix& m, const std::vector<std::vector<int>>& square, int first = 1)
{
    const int n = int(square.size());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int cell = first + 3 * n + r * n + c;
            join(m, cell, first + r);
            join(m, cell, first + n + c);
            join(m, cell, first + 2 * n + square[r][c]);
        }
}

// Sixteen alike atoms, from atom `first` on, joined six times each in one of
// two ways that colour refinement cannot tell apart: a 4 x 4 grid joined
// along rows and columns (the rook's graph), or along rows, columns and one
// diagonal (the Shrikhande graph), both wrapping round. Both are strongly
// regular with the same numbers, srg(16, 6, 2, 2).
inline void rookOrShrikhande(BondMatrix& m, int first, bool diagonal)
{
    for (int a = 0; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b) {
            const int dr = (b / 4 - a / 4 + 4) % 4;
            const int dc = (b % 4 - a % 4 + 4) % 4;
            if (diagonal ? (dr == 0 && dc % 2 == 1) || (dc == 0 && dr % 2 == 1) || (dr == dc && dr % 2 == 1)
                         : dr == 0 || dc == 0)
                join(m, first + a, first + b);
        }
}

} // namespace hardgraphs
